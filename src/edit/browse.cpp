// NextBrowse and PrevBrowse: step through a list of places (a grep or find results window, or a
// scratch file of "name:line:col" lines) and go to the place each line names.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "edit/markers.h"
#include "edit/movement.h"
#include "platform/files.h"
#include "screen/display.h"
#include "screen/placement.h"
#include "text/line_changes.h"
#include "text/lines.h"
#include "text/load.h"
#include "windows/windows.h"

namespace wyr {

namespace {

// The browse window used last, and its file (a window made later at the same place is not it).
WindowRecord* last_browse = nullptr;
FileRecord* last_browse_file = nullptr;

bool is_browse_file(const FileRecord* f) {
  return !f->file_name[0] && (f->file_name[1] == '|' || f->file_name[1] == '=');
}

bool window_exists(const WindowRecord* w) {
  for (WindowRecord* v : all_windows())
    if (v == w) return true;
  return false;
}

bool all_digits(std::string_view s) {
  if (s.empty() || s.size() > 7) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// What a browse line names.
struct Place {
  std::string name;      // empty: the unnamed file before the list (a "=" list)
  bool unnamed = false;
  long line = 0;         // 0 none
  long col = 0;          // 1-based, 0 none
};

// Read a browse line: up to four fields, each ending at ':' (in a "|" list also at blanks, tabs
// and ";,[]()"), blanks before a field skipped. False when it names no file.
bool parse_line(std::string_view text, bool bar_list, Place* out) {
  std::vector<std::string> fields;
  size_t i = 0;
  auto ends_field = [&](char c) { return c == ':' || (bar_list && std::strchr(" \t;,[]()", c) && c != '\0'); };
  while (fields.size() < 4 && i <= text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    while (i < text.size() && !ends_field(text[i])) ++i;
    std::string field(text.substr(start, i - start));
    // A drive letter and its path are one field.
    if (field.size() == 1 && i < text.size() && text[i] == ':' && fields.empty()) {
      size_t j = i + 1;
      while (j < text.size() && !ends_field(text[j])) ++j;
      field += std::string(text.substr(i, j - i));
      i = j;
    }
    fields.push_back(field);
    if (i >= text.size()) break;
    ++i;
  }
  size_t file = fields.size();
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k == 0 && fields[k].empty() && !bar_list) {
      out->unnamed = true;
      file = 0;
      break;
    }
    if (!fields[k].empty() && kind_of(fields[k].c_str()) != -1 && kind_of(fields[k].c_str()) != ATTR_DIRECTORY) {
      out->name = fields[k];
      file = k;
      break;
    }
  }
  if (file == fields.size()) return false;
  if (file + 1 < fields.size() && all_digits(fields[file + 1])) {
    out->line = std::stol(fields[file + 1]);
    if (file + 2 < fields.size() && all_digits(fields[file + 2])) out->col = std::stol(fields[file + 2]);
  }
  if (out->col == 0 || out->line == 0) out->col = 0;
  return true;
}

// The browse window, shown; null after "No browser window". *found_in_list: it came from the
// file list rather than from a window.
WindowRecord* find_browse_window(WindowRecord* w, bool* from_itself, bool* found_in_list) {
  *from_itself = false;
  *found_in_list = false;
  if (is_browse_file(w->file_info)) {
    *from_itself = true;
    return w;
  }
  if (last_browse && window_exists(last_browse) && last_browse->file_info == last_browse_file) return last_browse;
  FileRecord* here = w->file_info;
  FileRecord* found = nullptr;
  for (FileRecord* f = here->next; f && !found; f = f->next)
    if (is_browse_file(f)) found = f;
  for (FileRecord* f = state.file_list; f && f != here && !found; f = f->next)
    if (is_browse_file(f)) found = f;
  if (found) {
    *found_in_list = true;
    WindowRecord* v = window_on(found);
    if (v) switch_to_window(w);
    return v;
  }
  if (here->scratch) {
    *from_itself = true;
    return w;
  }
  show_warning(WARN_WARNING, disp.message_line, "No browser window");
  return nullptr;
}

// The text of the browse window's cursor line.
std::string_view line_of(const WindowRecord* b) {
  if (is_sentinel(b->ll)) return {};
  int len = 0;
  const char* text = line_text(b->ll, &len);
  return std::string_view(text ? text : "", static_cast<size_t>(len));
}

// Move the browse window's cursor to line n.
void put_browse_cursor(WindowRecord* b, int32_t n) {
  WindowRecord p = *b;
  go_to_line(&p, n, false);
  p.rcol = 0;
  apply_moved_position(b, &p);
  b->file_info->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
}

// Go to the place: its file made current (loaded when it is not open), then its line and column.
int go_to_place(WindowRecord* from, FileRecord* browse, const Place& p, cmd::CommandId command) {
  const bool forward = command == cmd::NextBrowse;
  FileRecord* target = nullptr;
  if (p.unnamed) {
    target = browse->prev;
    if (!target || target->file_name[0]) return -1;
  } else {
    const std::string full = full_path(p.name);
    for (FileRecord* f = state.file_list; f && !target; f = f->next)
      if (f->file_name[0] && full == f->file_name) target = f;
  }
  bool loaded = false;
  WindowRecord* w = nullptr;
  if (target) {
    w = window_on(target);
  } else {
    if (load_into_window(p.name.c_str(), LOAD_REDRAW, command) != 0) return -1;
    w = state.window;
    loaded = true;
  }
  if (!w) return -1;
  const int32_t old_line = w->rline;
  if (p.line > 0) {
    if (leave_line(w) != 0) return -1;
    save_previous_position(w);
    FileRecord* f = w->file_info;
    const int32_t line = static_cast<int32_t>(p.line > f->length ? f->length : p.line);
    WindowRecord moved = *w;
    go_to_line(&moved, line, false);
    if (p.col > 0) {
      const TextLine* l = moved.ll;
      int len = 0;
      if (!is_sentinel(l)) line_text(l, &len);
      const int index = static_cast<int>(p.col - 1 < len ? p.col - 1 : len);
      moved.rcol = static_cast<int32_t>(index_to_shown_column(f, l, ByteOffset(index)).value());
    }
    const int32_t row = w->cline;
    apply_moved_position(w, &moved);
    if (w->cline == row && (f->dirty & DIRTY_CURRENT)) center_line(w);
  }
  const bool changed = loaded || w != from;
  const bool against = !changed && (forward ? w->rline < old_line : w->rline > old_line);
  display.status_file = w->file_info;
  display.status_line = w->rline;
  show_status_word(changed ? STATUS_CHANGED : against ? STATUS_WRAPPED : STATUS_NONE);
  return 0;
}

}  // namespace

void reset_browse() {
  last_browse = nullptr;
  last_browse_file = nullptr;
}

int browse_command(WindowRecord* w, cmd::CommandId command) {
  if (leave_line(w) != 0) return -1;
  settle_places();  // the lines of a results list follow the edits made since it was drawn
  const bool forward = command == cmd::NextBrowse;
  bool from_itself = false, found_in_list = false;
  WindowRecord* b = find_browse_window(w, &from_itself, &found_in_list);
  if (!b) return -1;
  last_browse = b;
  last_browse_file = b->file_info;
  FileRecord* list = b->file_info;
  const bool bar_list = !list->file_name[0] && list->file_name[1] == '|';

  const std::string remembered = current_dir();
  if (!list->file_name[0] && list->backup_name[0]) change_dir(list->backup_name);
  show_status_word(STATUS_SEARCHING);

  // Each line is tried once at most, from the one after the cursor (or the cursor's own line)
  // round to the one before it.
  const int32_t lines = list->length;
  const bool on_line = !is_sentinel(b->ll);
  int32_t n = on_line ? b->rline : forward ? 0 : lines + 1;
  bool use_current = on_line && (from_itself || (forward && found_in_list) || lines == 1);
  const int32_t tries = use_current || !on_line ? lines : lines - 1;
  int result = -1;
  for (int32_t k = 0; k < tries && result != 0; ++k) {
    if (!use_current) {
      n += forward ? 1 : -1;
      if (n > lines) n = 1;
      if (n < 1) n = lines;
    }
    use_current = false;
    put_browse_cursor(b, n);
    Place p;
    if (parse_line(line_of(b), bar_list, &p) && go_to_place(state.window, list, p, command) == 0) result = 0;
  }
  if (!mode.track_path) change_dir(remembered.c_str());
  if (result != 0) {
    show_status_word(STATUS_NONE);
    show_warning(WARN_WARNING, disp.message_line, "No browse lines found");
  }
  return result;
}

}  // namespace wyr
