// Making the file record of a load and opening its window.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/utf8.h"
#include "platform/files.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "text/load_options.h"
#include "core/state.h"
#include "core/warning.h"
#include "text/file_records.h"
#include "text/disk_change.h"
#include "text/lines.h"
#include "text/emergency.h"
#include "text/load.h"
#include "text/directory.h"

namespace wyr {

// Zero-initialized, so every hook is null until the step that provides it sets it; each use below
// checks its hook first.
LoadHooks load_hooks;
bool loading_workspace;

namespace {

// Copies at most size - 1 bytes and always ends with a NUL, so size must be at least 1; with size
// 4, "abcdef" becomes "abc".
void copy_name(char* dst, const std::string& src, size_t size) {
  size_t n = src.size() < size - 1 ? src.size() : size - 1;
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

// An unnamed file keeps its display name after the empty path.
void set_display_name(FileRecord* f, const std::string& name) {
  // The empty path keeps file_name[0] at NUL, which is how the rest of this file tells an unnamed
  // file from a named one.
  f->file_name[0] = '\0';
  copy_name(f->file_name + 1, name, sizeof f->file_name - 1);
  f->base_name = f->file_name;
}

// Whether every line of f is well-formed UTF-8.
bool holds_utf8(const FileRecord* f) {
  // No line list means no text, which counts as valid. The walk starts below the top-of-file line
  // and stops at the first sentinel.
  if (!f->line_list) return true;
  for (const TextLine* l = f->line_list->next; l && !is_sentinel(l); l = l->next) {
    int len = 0;
    // Through line_text, so a line being edited in the line buffer is checked as it stands.
    const char* text = line_text(l, &len);
    if (!utf8::valid(text, len)) return false;
  }
  return true;
}

void set_tab_fields(FileRecord* f) {
  // A positive tab option overrides the mode's tab size and turns tab inflation on when the mode
  // has it off; a zero option or binary data turns inflation off; otherwise the mode's inflation
  // applies.
  const bool binary = f->crlf == EOL_BINARY;
  const int32_t tab = current_options.tab_size;
  f->ltab_size = mode.ltab_size;
  f->ptab_size = tab > 0 ? tab : mode.ptab_size;
  if (binary || tab == 0)
    f->inflate_tabs = 0;
  else if (tab > 0 && mode.inflate_tabs == 0)
    f->inflate_tabs = 1;
  else
    f->inflate_tabs = mode.inflate_tabs;
  f->utf8 = !binary && loaded_as_utf8(f, current_options.encoding);
}

bool is_grep_command(cmd::CommandId command) { return command == cmd::DefineGrep || command == cmd::RepeatGrep; }

// Filled by the grep search in create_file_record, then read and cleared by load_into_window.
LoadMatch grep_match;

}  // namespace

// ENCODING_AUTO first falls back to the Encoding setting; only when that is also ENCODING_AUTO
// does the locale decide.
bool text_is_utf8(int32_t option) {
  const int32_t e = option != ENCODING_AUTO ? option : mode.encoding;
  return e == ENCODING_UTF8 || (e == ENCODING_AUTO && state.locale_utf8);
}

namespace {

// The locale chooses the encoding (neither the option nor the Encoding setting does).
bool locale_chooses(int32_t option) { return (option != ENCODING_AUTO ? option : mode.encoding) == ENCODING_AUTO; }

}  // namespace

// With an explicit UTF-8 option the lines are not checked; with the locale choosing a UTF-8
// locale, one malformed line makes the file 8-bit.
bool loaded_as_utf8(const FileRecord* f, int32_t option) {
  return text_is_utf8(option) && (!locale_chooses(option) || holds_utf8(f));
}

bool loaded_as_utf8(const char* bytes, size_t len, int32_t option) {
  if (!text_is_utf8(option)) return false;
  if (!locale_chooses(option)) return true;
  // Line by line, so that no line is too long for the check.
  for (const char* p = bytes; p < bytes + len;) {
    // Searches only the bytes still unchecked; the last piece, with no line feed, runs to the end.
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(bytes + len - p)));
    const char* end = nl ? nl : bytes + len;
    if (!utf8::valid(p, static_cast<int>(end - p))) return false;
    // After a final line feed p reaches the end, so no empty piece is checked.
    p = nl ? nl + 1 : end;
  }
  return true;
}

bool path_can_exist(const char* name) {
  // Trailing slashes are dropped (a lone "/" stays), then the part up to the last slash must be a
  // directory: "/tmp/x/" checks "/tmp/", and "/a" checks "/".
  std::string full = full_path(name);
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  const size_t slash = full.rfind('/');
  if (slash == std::string::npos) return false;
  return kind_of(full.substr(0, slash + 1).c_str()) == ATTR_DIRECTORY;
}

int create_file_record(const char* name, int32_t type, int len, cmd::CommandId command) {
  const bool grep = is_grep_command(command);
  FileRecord* f = alloc_file_record();
  if (!f) {
    show_warning(WARN_WARNING, disp.message_line, "Out of memory");
    return -1;
  }
  const char* results = grep && load_hooks.grep_results_pattern ? load_hooks.grep_results_pattern() : nullptr;
  const bool scratch_window = command == cmd::ScratchWindow;

  int result = 0;
  bool is_new = false;
  // Taken before the text is read: a change while it is read shows as a change later.
  DiskIdentity on_disk{};
  // Named files, scratch windows and grep results windows; anything else reads standard input.
  if (*name || scratch_window || results) {
    const bool exists = *name && file_attributes(name) != -1;
    if (!exists) {
      // A missing file is not made during a critical error, nor by a grep; otherwise it becomes a
      // new file whose line end comes from the settings, native meaning line feed.
      if (ceh_flag || (*name && grep)) {
        free_file_record(f);
        return -1;
      }
      is_new = true;
      if (type == LOAD_DETECT) type = mode.crlf == EOL_NATIVE ? EOL_LF : mode.crlf;
    } else {
      on_disk = disk_identity(name);
      // Only this read may be stopped with Control-Break; standard input is read without that.
      result = read_file_lines(name, f, &type, len, nullptr, true);
      // Without a grep search hook no file counts as a match.
      if (result >= 0 && grep && (!load_hooks.grep_search || load_hooks.grep_search(f, &grep_match) != 1))
        result = -1;  // only files that hold a match are opened
    }
  } else {
    result = read_file_lines("", f, &type, len, nullptr);
  }
  // A partial load (1) is kept; only a failure frees the record.
  if (result < 0) {
    free_file_record(f);
    return -1;
  }

  link_file(f);
  if (*name) {
    copy_name(f->file_name, full_path(name), sizeof f->file_name);
    const char* slash = std::strrchr(f->file_name, '/');
    f->base_name = slash ? slash + 1 : f->file_name;
    // A new file has no attributes; a failed attribute query counts as none.
    const int attrib = is_new ? 0 : file_attributes(name);
    f->file_attrib = static_cast<int32_t>(attrib < 0 ? 0 : attrib);
    if (!is_new) file_time(name, &f->ftime);
    note_on_disk(f, on_disk);
    f->scratch = current_options.scratch;
  } else if (scratch_window) {
    // The first scratch file is shown as "scratch", the second as "scratch1", and so on.
    f->scratch = ++state.scratch_count;
    char shown[32];
    if (f->scratch == 1)
      std::snprintf(shown, sizeof shown, "scratch");
    else
      std::snprintf(shown, sizeof shown, "%s%d", "scratch", f->scratch - 1);
    set_display_name(f, shown);
  } else {
    f->scratch = -1;
    // Grep results are shown as "=" and the pattern, standard input as "pipe".
    set_display_name(f, results ? std::string("=") + results : std::string("pipe"));
  }

  f->modified = 0;
  f->new_file = is_new;
  f->next_letter = 0;
  f->ref_count = 0;
  f->file_no = ++state.file_count;
  f->crlf = type;
  f->read_only = (f->file_attrib & ATTR_READONLY) ? 1 : 0;
  // Only binary files keep their record length; text keeps 0.
  f->binary_len = static_cast<int32_t>(type == EOL_BINARY ? len : 0);
  set_tab_fields(f);
  // One column more than the digits of the line count: 1234 lines give a width of 5.
  f->lnum_width = mode.line_numbers ? static_cast<int32_t>(digits(f->length) + 1) : 0;
  state.file = f;

  // The backup name; new and unnamed files never get a backup.
  if (f->file_name[0]) {
    make_backup_name(f->file_name, f->backup_name, sizeof f->backup_name);
  } else {
    copy_name(f->backup_name, current_dir(), sizeof f->backup_name);
  }
  // Marked as backed up already, so that no backup is ever written for them.
  f->backed_up = is_new || !f->file_name[0];
  return result;
}

int load_scratch_into_window(int flags) { return load_into_window("", flags, cmd::ScratchWindow); }

int load_into_window(const char* name, int flags, cmd::CommandId command) {
  const bool from_command_line = flags & LOAD_COMMAND_LINE;
  // A negative binary_len makes detect_binary take its magnitude without asking; turning it
  // positive here brings the prompt back, except for greps.
  if (!from_command_line) {
    current_options.language = nullptr;
    current_options.scratch = 0;
    // Interactive loads always ask about binary files.
    if (!is_grep_command(command) && current_options.binary_len < 0)
      current_options.binary_len = static_cast<int32_t>(-current_options.binary_len);
  }

  int32_t type = LOAD_DETECT;
  // A forced binary load from the command line skips detection; a zero length leaves it a text
  // load.
  if (current_options.binary_mode == BINARY_FORCE && from_command_line) {
    if (current_options.binary_len != 0) type = EOL_BINARY;
  } else if (*name) {
    int detected = detect_binary(name);
    if (detected == -1) return -1;
    if (detected == 1) type = EOL_BINARY;
  }
  // type is passed by value, so this still tells whether the load was asked as text, and only such
  // files get a syntax language.
  const bool text = type == LOAD_DETECT;
  if (create_file_record(name, type, type == EOL_BINARY ? current_options.binary_len : 0, command) < 0) return -1;
  FileRecord* f = state.file;
  WindowRecord* w = load_hooks.open_window ? load_hooks.open_window() : nullptr;
  if (!w) return -1;

  const char* language = nullptr;
  if (text && load_hooks.choose_language) language = load_hooks.choose_language(w, current_options.language);

  if (from_command_line && current_options.title) {
    const char* title = current_options.title;
    // The title "." names the window after its file, and only for a named file that is not
    // scratch.
    if (std::strcmp(title, ".") != 0) {
      w->title = strdup(title);
      // Any title but "." names one window only.
      current_options.title = default_options.title = nullptr;
    } else if (f->file_name[0] && !f->scratch) {
      w->title = strdup(f->file_name);
    }
  }

  if ((flags & LOAD_READ_ONLY) || (state.viewer && !(flags & LOAD_WRITABLE))) f->read_only = 1;

  track_path(w);

  // LOAD_FIRST includes the LOAD_REDRAW bit, so the mask gives 3 for the first window, 1 for a
  // redraw and 0 for neither.
  const int how = flags & LOAD_FIRST;
  if (how == LOAD_FIRST) {
    if (load_hooks.redraw_screen) load_hooks.redraw_screen();
  } else if (how == LOAD_REDRAW || state.window_count > 1) {
    if (load_hooks.redraw_windows) load_hooks.redraw_windows();
  }
  if (how == LOAD_REDRAW && !(load_hooks.menu_running && load_hooks.menu_running())) {
    if (load_hooks.draw_header) load_hooks.draw_header(w);
    if (load_hooks.draw_mode_line) load_hooks.draw_mode_line();
  }

  if (is_grep_command(command) && f->file_name[0] && grep_match.ll) {
    w->ll = grep_match.ll;
    w->rline = grep_match.line;
    // Called only for the byte offset of the match's line; the returned line is not needed.
    line_at(f, w->rline, &w->bin_offset);
    w->rcol = grep_match.col;
    f->dirty |= DIRTY_CURRENT;
    grep_match = LoadMatch{};
  }

  // A new file gets one empty line for the cursor; modified is cleared again since adding that
  // line is no user change.
  if (f->new_file) {
    if (load_hooks.add_line) {
      load_hooks.add_line(w);
    } else {
      int err = 0;
      TextLine* l = new_line(0, &err);
      if (l) {
        link_line_after(f, f->line_list, l);
        w->ll = l;
        w->rline = 1;
        w->bin_offset = 0;
        w->cline = w->first_row;
      }
    }
    f->modified = 0;
  }

  if (*name && !loading_workspace && command != cmd::Execute && load_hooks.add_file_history)
    load_hooks.add_file_history(name);
  if (language && load_hooks.add_language_history) load_hooks.add_language_history(language);

  // Changes kept from an editor that was ended with this file modified (asked before a macro
  // of the command line plays, which may close the file).
  if (f->file_name[0] && !f->scratch) offer_emergency_copy(f->file_name, command);
  if (from_command_line && current_options.macro_key && load_hooks.play_macro) {
    const RunningCommand playing(cmd::Macro);
    load_hooks.play_macro(w, current_options.macro_key);
  }
  return 0;
}

}  // namespace wyr
