// Saving, closing and quitting: Save, SaveUntouched, SaveAs, SaveAll, File, FileAll, Quit and
// QuitAll, with the questions that guard scratch, read-only and write-protected files.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "text/disk_change.h"
#include "text/emergency.h"
#include "text/file_records.h"
#include "text/journal.h"
#include "text/line_ends.h"
#include "text/lines.h"
#include "files/save_commands.h"
#include "text/save.h"
#include "text/tabs.h"

namespace wyr {

SaveHooks save_hooks;

namespace {

// How an attempt to save ended.
enum class Outcome {
  Saved,
  Refused,  // a question was answered No or abandoned
  NoName,   // the new name asked for was left empty: nothing was written
  Failed,   // the write failed (the user has been told)
};

int question_row(const WindowRecord* w) { return w->visible ? w->bottom : disp.message_line; }

bool ask_yes(const std::string& question, int row) {
  static constexpr Choice yes_no[] = {{'Y', 1}, {'N', 2}};
  return ask_choice(question.c_str(), row, CHOICE_LIST | CHOICE_ESC, yes_no) == 1;
}

std::string about_file(const char* name, const char* rest) { return build_message("File '", name, rest); }
std::string ask_about_file(const char* name, const char* rest) { return build_question("File '", name, rest); }

// A file read with both kinds of line end: the first save asks whether every line takes the
// file's style, or each keeps the end it was read with. False when the user backs out.
bool settle_line_ends(const FileRecord* f, int row) {
  if (!line_ends::mixed(f) || line_ends::answer(f) != line_ends::Answer::NotAsked) return true;
  static constexpr Choice yes_no[] = {{'Y', 1}, {'N', 2}};
  const std::string question = std::string("Make every line end ") + line_ends::style_name(f) + "?";
  const int answer = ask_choice(question.c_str(), row, CHOICE_LIST | CHOICE_ESC, yes_no);
  if (answer != 1 && answer != 2) return false;
  line_ends::set_answer(f, answer == 1 ? line_ends::Answer::Every : line_ends::Answer::AsRead);
  if (answer == 1) line_ends::make_uniform(f);
  return true;
}

bool write_back(WindowRecord* w) { return un_copy_line(w->ll, w, true, tabs_expanded(w->file_info)) == 0; }

void redraw_headers(const FileRecord* f) {
  for (WindowRecord* o : windows_on(f))
    if (o->visible) draw_header(o);
}

// The text in memory and the file on disk are the same again.
void mark_saved(FileRecord* f) {
  drop_own_copy(f);
  f->modified = 0;
  journal_saved(f);
  f->new_file = 0;
  f->long_lines_split = 0;
  for (TextLine* l = f->line_list->next; l && !is_sentinel(l); l = l->next) l->flags &= static_cast<uint16_t>(~LINE_DIRTY);
  f->dirty = DIRTY_CURRENT | DIRTY_OTHERS;
}

// Before a file is written under its own name: when another program wrote to it, replaced it or
// removed it since it was read, the user decides. Whether to write.
bool may_overwrite(const FileRecord* f, int row) {
  const char* name = f->file_name;
  switch (disk_change(f)) {
    case DiskChange::None:
      return true;
    case DiskChange::Changed:
      return ask_yes(build_question("'", name, "' was changed on disk since it was read. Overwrite it?"), row);
    case DiskChange::Replaced:
      return ask_yes(build_question("'", name, "' was replaced on disk since it was read. Overwrite it?"), row);
    case DiskChange::Removed:
      return ask_yes(build_question("'", name, "' was removed from disk since it was read. Write it again?"), row);
  }
  return false;
}

// The file on disk is the one just written.
void note_written(FileRecord* f) {
  const DiskIdentity id = written_identity();
  note_on_disk(f, id.known ? id : disk_identity(f->file_name));
}

// Whether an earlier window of the list shows the same file (it was dealt with already).
bool seen_before(const WindowRecord* w) {
  for (const WindowRecord* o = state.window_list; o && o != w; o = o->next)
    if (o->file_info == w->file_info) return true;
  return false;
}

int close_it(WindowRecord* w) {
  if (save_hooks.close_window) return save_hooks.close_window(w);
  if (state.window_list == w && !w->next) {
    state.stop = 1;
    return 0;
  }
  show_warning(WARN_WARNING, question_row(w), "cannot close current window");
  return -1;
}

Outcome save_as_outcome(WindowRecord* w) {
  FileRecord* f = w->file_info;
  if (!write_back(w)) return Outcome::Failed;
  const int row = question_row(w);
  char answer[PATH_LEN + 1];
  std::strncpy(answer, f->file_name, sizeof answer - 1);
  answer[sizeof answer - 1] = '\0';
  const int n = prompt_line("New file name: ", row, answer, sizeof answer, history(History::Files));
  if (n < 0) return Outcome::Refused;
  if (n == 0) return Outcome::NoName;

  const std::string name = full_path(answer);
  if (name.empty() || name.back() == '/' || kind_of(name.c_str()) == ATTR_DIRECTORY) return Outcome::Refused;
  // Onto its own name it is a save like any other; another name is the user's own choice.
  if (name == f->file_name && !may_overwrite(f, row)) return Outcome::Refused;
  if (!settle_line_ends(f, row)) return Outcome::Refused;
  if (file_attributes(name.c_str()) != -1 &&
      (!ask_yes("Overwrite existing file?", row) || write_protect_check(name.c_str(), row) != 0))
    return Outcome::Refused;
  if (save_to(w, name.c_str()) != 0) return Outcome::Failed;

  // The file now goes by the new name.
  const std::string old_name = f->file_name;
  std::strncpy(f->file_name, name.c_str(), sizeof f->file_name - 1);
  f->file_name[sizeof f->file_name - 1] = '\0';
  const char* slash = std::strrchr(f->file_name, '/');
  f->base_name = slash ? slash + 1 : f->file_name;
  make_backup_name(f->file_name, f->backup_name, sizeof f->backup_name);
  for (WindowRecord* o : windows_on(f)) {
    if (!o->title || old_name.empty() || old_name != o->title) continue;
    char* title = strdup(f->file_name);
    if (!title) continue;
    std::free(o->title);
    o->title = title;
  }
  mark_saved(f);
  f->scratch = 0;
  file_time(f->file_name, &f->ftime);
  note_written(f);
  const int attributes = file_attributes(f->file_name);
  if (attributes != -1) f->file_attrib = static_cast<int32_t>(attributes);
  redraw_headers(f);
  return Outcome::Saved;
}

Outcome save_outcome(WindowRecord* w, bool untouched) {
  FileRecord* f = w->file_info;
  if (!f->modified) return Outcome::Saved;
  if (!write_back(w)) return Outcome::Failed;
  const int row = question_row(w);
  const char* name = f->file_name;
  const bool named = name[0] != '\0';
  const int on_disk = named ? file_attributes(name) : -1;
  const bool protected_on_disk = on_disk != -1 && (on_disk & ATTR_READONLY);

  if (f->scratch == -1) {
    if (!ask_yes(ask_about_file(shown_name(f), "' is marked scratch. Save anyway?"), row)) return Outcome::Refused;
  } else if (f->read_only && !protected_on_disk) {
    if (!ask_yes(ask_about_file(shown_name(f), "' is marked read-only. Save anyway?"), row)) return Outcome::Refused;
  }
  if (!named) return save_as_outcome(w);
  // The reader cut the long lines of this file: saving it changes more than was edited.
  if (f->long_lines_split && !ask_yes(ask_about_file(name, "' had long lines split. Save anyway?"), row))
    return Outcome::Refused;
  if (!settle_line_ends(f, row)) return Outcome::Refused;

  if (!may_overwrite(f, row)) return Outcome::Refused;

  struct stat before;
  const bool restore = protected_on_disk && stat(name, &before) == 0;
  if (protected_on_disk && write_protect_check(name, row) != 0) return Outcome::Refused;
  const int written = save_to(w, name);
  // The protection comes back whether or not the write went through.
  if (restore) chmod(name, before.st_mode & 07777);
  if (written != 0) return Outcome::Failed;

  if (untouched && f->ftime != 0) {
    set_file_time(name, f->ftime);  // it looks as it did when it was loaded
    note_on_disk(f, disk_identity(name));
  } else {
    file_time(name, &f->ftime);
    note_written(f);
  }
  const int attributes = file_attributes(name);
  if (attributes != -1) f->file_attrib = static_cast<int32_t>(attributes);
  mark_saved(f);
  return Outcome::Saved;
}

}  // namespace

int save_to(WindowRecord* w, const char* name) {
  const int row = question_row(w);
  std::vector<Cell> saved;
  save_row(row, saved);
  show_message(build_message("Saving '", name, "'"), row);
  console_flush();
  const int result = write_lines(name, WRITE_CREATE, w->file_info, 1, w->file_info->length, WRITE_FILE);
  if (result != 0) {
    const int error = errno;
    const int attributes = file_attributes(name);
    const bool read_only = attributes != -1 && (attributes & ATTR_READONLY);
    show_warning(WARN_WARNING, row,
                 read_only ? with_reason("File '", name, "' is Read Only", error) : with_reason("cannot write to '", name, "'", error));
  }
  restore_row(row, saved);
  return result;
}

int write_protect_check(const char* name, int row) {
  const int attributes = file_attributes(name);
  if (attributes == -1 || !(attributes & ATTR_READONLY)) return 0;
  if (!ask_yes("File is write protected.  Overwrite anyway?", row)) return -1;
  errno = 0;
  if (set_file_attributes(name, attributes & ~ATTR_READONLY) != 0) {
    show_warning(WARN_WARNING, row, with_reason("File '", name, "' is Read Only", errno));
    return -1;
  }
  return 0;
}

int save(WindowRecord* w, cmd::CommandId command) {
  const Outcome o = save_outcome(w, command == cmd::SaveUntouched);
  if (o == Outcome::Saved) return 0;
  const bool closing = command == cmd::File || command == cmd::FileAll;
  // An unnamed file left without a name was not saved: that stops File and FileAll alone.
  if (o == Outcome::NoName && !closing) return 0;
  // File and FileAll go on without this file when the user lets its changes go.
  if (o != Outcome::Failed && closing && ask_yes("Abandon changes?", question_row(w))) return 0;
  return -1;
}

int save_as(WindowRecord* w, cmd::CommandId) {
  const Outcome o = save_as_outcome(w);
  return o == Outcome::Saved || o == Outcome::NoName ? 0 : -1;
}

int save_all(WindowRecord* w, cmd::CommandId command) {
  if (!write_back(w)) return -1;
  int result = 0;
  for (WindowRecord* o : all_windows()) {
    const FileRecord* f = o->file_info;
    if (f->scratch || f->read_only || seen_before(o)) continue;
    if (save(o, command) != 0) result = -1;
  }
  return result;
}

int file_command(WindowRecord* w, cmd::CommandId command) {
  FileRecord* f = w->file_info;
  if (!state.output_redir) {
    if (save(w, command) != 0) return 0;  // the window stays
    return close_it(w);
  }
  // A filter: the text goes to standard output, and nothing to the disk.
  if (!write_back(w)) return -1;
  const bool block = state.marked && state.marked_file == f && f->block_type > 0 &&
                     (!save_hooks.prepare_block || save_hooks.prepare_block(w) == 0);
  // Written whole, cut lines go out as more lines than came in: asked as a save to a file is.
  if (!block && f->long_lines_split &&
      !ask_yes(about_file(shown_name(f), "' had long lines split. Save anyway?"), question_row(w)))
    return 0;  // the window stays
  const int written = block ? write_lines("", WRITE_CREATE, f, f->block_br, f->block_er, f->block_type)
                            : write_lines("", WRITE_CREATE, f, 1, f->length, WRITE_FILE);
  if (written != 0) {
    show_warning(WARN_WARNING, question_row(w), with_reason("cannot write to 'standard output'", errno));
    return -1;
  }
  return close_it(w);
}

int file_all(WindowRecord* w, cmd::CommandId command) {
  if (state.output_redir) {
    show_warning(WARN_WARNING, disp.message_line, "Quit- and file-all are disabled during redirection");
    return -1;
  }
  if (!write_back(w)) return -1;
  int result = 0;
  for (WindowRecord* o : all_windows())
    if (!seen_before(o) && save(o, command) != 0) result = -1;
  if (result != 0) return -1;
  if (mode.auto_save_wksp && save_hooks.save_workspace) save_hooks.save_workspace(w);
  state.stop = 1;
  return 0;
}

int quit(WindowRecord* w, cmd::CommandId) {
  const FileRecord* f = w->file_info;
  // Quit takes the file's hidden windows with it: the file goes unless another window shows it.
  bool shown_elsewhere = false;
  for (const WindowRecord* o : windows_on(f)) shown_elsewhere |= o != w && o->visible;
  if (changes_would_be_lost(f) && !shown_elsewhere && !ask_yes("Abandon changes?", question_row(w))) return 0;
  close_it(w);
  return 0;
}

int quit_all(WindowRecord* w, cmd::CommandId) {
  if (state.output_redir) {
    show_warning(WARN_WARNING, disp.message_line, "Quit- and file-all are disabled during redirection");
    return -1;
  }
  bool changed = false;
  for (const WindowRecord* o : all_windows())
    if (changes_would_be_lost(o->file_info)) changed = true;
  if (changed && !ask_yes("Abandon all files?", question_row(w))) return 0;
  state.stop = 1;
  return 0;
}


}  // namespace wyr
