#include "files/load_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/files.h"
#include "core/message_text.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "text/load_options.h"
#include "core/memory.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "text/disk_change.h"
#include "text/line_changes.h"
#include "text/journal.h"
#include "text/lines.h"
#include "text/load.h"
#include "platform/patterns.h"
#include "text/tabs.h"
#include "core/window_geometry.h"

namespace wyr {

bool reload_without_asking;

namespace {
std::string reload_note;
}  // namespace

std::string take_reload_note() { return std::exchange(reload_note, std::string()); }

namespace {

bool ask(const std::string& question, int row) {
  // Without a way to ask, nothing is thrown away.
  return load_hooks.ask_yes_no && load_hooks.ask_yes_no(question.c_str(), row) == 1;
}

// Names that open the directory list instead of a file.
bool wants_list(const std::string& name) {
  const char last = name.back();
  return has_pattern(name) || last == '/' || last == '\\' || last == ':' ||
         kind_of(name.c_str()) == ATTR_DIRECTORY;
}

// The line buffer must not outlive the lines of a file that is read again: the edits it holds
// for a line of w's file go into the text first, as when the cursor leaves the line, so that
// undoing the reading brings them back.
int write_line_buffer(WindowRecord* w) {
  if (!state.lb.buff_node) return 0;
  for (TextLine* l = w->file_info->line_list; l; l = l->next)
    if (l == state.lb.buff_node) return un_copy_line(l, w, true, tabs_expanded(w->file_info));
  return 0;
}

int insert_file(WindowRecord* w, const std::string& name) {
  FileRecord* f = w->file_info;
  current_options.binary_len = static_cast<int32_t>(std::abs(default_options.binary_len));
  const int detected = detect_binary(name.c_str());
  if (detected == -1) return -1;
  int32_t type = detected == 1 ? EOL_BINARY : LOAD_DETECT;

  // The backup, when one is due, holds the file as it was before the insertion.
  const int32_t was_modified = f->modified;
  if (mode.do_backups) {
    f->modified = 1;
    backup_hook(w);
  }
  const int32_t before = f->length;
  const int32_t split = f->long_lines_split;  // the file itself keeps its lines as they were
  const int result = read_file_lines(name.c_str(), f, &type, current_options.binary_len, w->ll, true);
  f->long_lines_split = split;
  const int32_t added = f->length - before;
  if (result < 0 && added == 0) {
    f->modified = was_modified;
    return -1;
  }
  // The file keeps its own line-end style.
  syntax_changed(f, w->ll->next, added);
  adjust_for_line_count(w, added);
  lines_changed(w, w->rline, 0, added, LineChange::Added);
  f->modified = 1;
  f->dirty = DIRTY_CURRENT | DIRTY_OTHERS;
  if (load_hooks.draw_header) load_hooks.draw_header(w);
  return result < 0 ? -1 : 0;
}

// Free the file's lines and journal and read it from disk again; every window on it keeps its
// line number where the file is still long enough.
int read_again(WindowRecord* w) {
  FileRecord* f = w->file_info;
  if (write_line_buffer(w) != 0) return -1;
  TextLine* top = f->line_list;
  TextLine* end = f->line_list_end;
  // The lines go one by one from the end, so that the undo journal keeps them: a revert can be
  // taken back.
  mem::batch_free_begin();
  while (end->prev != top) {
    TextLine* l = end->prev;
    unlink_line(f, l);
    free_line(l);
  }
  mem::batch_free_end();
  if (load_hooks.free_undo) load_hooks.free_undo(f);
  f->undo_top = f->undo_reserved = f->undo_bottom = nullptr;
  f->undo_count = 0;
  // A block in this file referred to lines that are gone.
  if (state.marked_file == f) {
    state.marked = 0;
    state.marked_file = nullptr;
    f->block_type = BLOCK_NONE;
    f->block_begin = f->block_end = nullptr;
  }

  int32_t type = f->binary_len ? EOL_BINARY : LOAD_DETECT;  // the style found is not kept
  f->long_lines_split = 0;
  const DiskIdentity on_disk = disk_identity(f->file_name);
  const int result = read_file_lines(f->file_name, f, &type, f->binary_len, nullptr);
  journal_read_in(f);
  if (result >= 0) {
    file_time(f->file_name, &f->ftime);
    note_on_disk(f, on_disk);
    f->new_file = 0;
    syntax_changed(f, f->line_list->next, f->length);
  }
  if (mode.line_numbers) f->lnum_width = static_cast<int32_t>(digits(f->length) + 1);
  for (WindowRecord* o : windows_on(f)) {
    if (o->rline > f->length) o->rline = f->length + 1;
    o->ll = line_at(f, o->rline, &o->bin_offset);
    window_geometry(o);
    if (o->cline > o->first_row + o->rline) o->cline = static_cast<int32_t>(o->first_row + o->rline);
    o->ccol = static_cast<int32_t>(o->start_col + o->rcol - o->bcol);
  }
  if (load_hooks.draw_header) load_hooks.draw_header(w);
  if (load_hooks.redraw_windows) load_hooks.redraw_windows();
  f->modified = 0;
  journal_command_done(w);  // the step's cursor place, before the step is closed
  journal_saved(f);
  f->dirty = DIRTY_CURRENT | DIRTY_OTHERS | DIRTY_RULER;
  return result;
}

}  // namespace

int edit_file(WindowRecord* w, cmd::CommandId command) {
  FileRecord* f = w->file_info;
  if (un_copy_line(w->ll, w, true, tabs_expanded(f)) != 0) return -1;
  const bool insert = command == cmd::InsertFile;
  if (insert && w->ll == f->line_list_end) return -1;
  if (command == cmd::ScratchWindow) return load_into_window("", LOAD_REDRAW, command);

  if (!load_hooks.prompt_file_name) {
    show_warning(WARN_WARNING, w->bottom, "No file name prompt is available");
    return -1;
  }
  std::string name;
  if (load_hooks.prompt_file_name(insert ? "File name to insert : " : "File name to edit : ", w->bottom,
                                  &name) != 0)
    return -1;
  if (name.empty()) return 0;
  if (wants_list(name)) {
    if (!load_hooks.pick_file) {
      show_warning(WARN_WARNING, w->bottom, "No directory list is available");
      return -1;
    }
    std::string picked;
    if (load_hooks.pick_file(name.c_str(), &picked) != 0) return -1;
    name = picked;
  }
  if (name == "=") {
    if (!f->file_name[0]) {
      show_warning(WARN_WARNING, w->bottom, "Invalid path or file name");
      return -1;
    }
    name = f->file_name;
  }

  if (insert) return insert_file(w, name);
  if (!path_can_exist(name.c_str())) {
    show_warning(WARN_WARNING, w->bottom, "Invalid path or file name");
    return -1;
  }
  return load_into_window(name.c_str(), LOAD_REDRAW, command);
}

int revert_file(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = w->file_info;
  if (!f->file_name[0]) return 0;
  if (file_attributes(f->file_name) == -1) {
    show_warning(WARN_WARNING, w->bottom, "File no longer exists");
    return -1;
  }
  if (!reload_without_asking && !ask("Discard changes and reload", w->bottom)) return 0;
  return read_again(w) < 0 ? -1 : 0;
}

int reload_file(WindowRecord* w) {
  FileRecord* f = w->file_info;
  if (!reload_without_asking) {
    const bool ok = w->visible
                        ? ask("File has been modified. Reload", w->bottom)
                        : ask(build_question("File '", shown_name(f), "' has been modified. Reload"),
                              disp.message_line);
    if (!ok) return 0;
  }
  return read_again(w);
}

int reload_if_changed(WindowRecord* w, bool without_asking) {
  FileRecord* f = w->file_info;
  DiskIdentity now;
  const DiskChange change = disk_change(f, &now);
  // A file removed keeps its text: the next save asks before writing it again.
  if (change == DiskChange::None || change == DiskChange::Removed) return 0;
  if (same_identity(now, f->disk_kept)) return 0;  // the user kept the text over this one
  // Only a file that can be read takes the text's place (a directory or a pipe never does).
  struct stat st;
  if (stat(f->file_name, &st) != 0 || !S_ISREG(st.st_mode) || access(f->file_name, R_OK) != 0) return 0;
  const int row = w->visible ? w->bottom : disp.message_line;
  if (f->modified && !without_asking &&
      !ask(build_question("'", f->file_name, "' changed on disk. Reload and lose your changes?"), row)) {
    f->disk_kept = now;
    return 0;
  }
  // The reload is a step of its own, which one Undo takes back.
  const RunningCommand reloading(cmd::Revert);
  ++state.command_serial;
  const int result = read_again(w);
  if (result >= 0) reload_note = build_message("'", f->file_name, "' changed on disk: reloaded");
  return result;
}

}  // namespace wyr
