// Helpers for end-to-end tests of the editing commands: a file from a list of lines, the lines
// as they stand, and putting the cursor somewhere the way a movement command would.
#pragma once

#include <string>
#include <vector>

#include "screen/placement.h"
#include "core/state.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr::testing {

// File contents holding the lines, each ended by a line feed.
inline std::string file_text(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// The current window's file name as a header shows it: the base name, or an unnamed window's
// title ("=needle" for results).
inline std::string current_name() {
  const FileRecord* f = state.window->file_info;
  return f->file_name[0] ? std::string(f->base_name) : std::string(f->file_name + 1);
}

// The current file's lines as they stand now (the line buffer for the line being edited).
inline std::vector<std::string> current_lines() {
  std::vector<std::string> out;
  const FileRecord* f = state.window->file_info;
  for (const TextLine* l = f->line_list->next; l != f->line_list_end; l = l->next) {
    int len = 0;
    const char* text = line_text(l, &len);
    out.emplace_back(text ? text : "", static_cast<size_t>(len));
  }
  return out;
}

inline const TextLine* line_number(int32_t n) {
  return line_at(state.window->file_info, n, nullptr);
}

// The cursor to line n (0 and length + 1 are the sentinels) and column c; the edited line is
// written back first, as leaving a line does.
inline void place(int32_t n, int c) {
  WindowRecord* w = state.window;
  un_copy_line(state.lb.copied ? state.lb.buff_node : w->ll, w, true, tabs_expanded(w->file_info));
  WindowRecord p;
  copy_window(&p, w);
  go_to_line(&p, n, true);
  apply_moved_position(w, &p);
  set_column(w, c, w->start_col + c - w->bcol);
}

// Keys that put the cursor on line `line` (1-based), column `col` of a file that fits the window.
inline std::string cursor_to(int line, int col) {
  std::string s = "c+pgup s+home";
  for (int i = 1; i < line; ++i) s += " down";
  for (int i = 0; i < col; ++i) s += " right";
  return s;
}

// Give line n the text, however long (past a LineLimit too).
inline void set_line(int32_t n, const std::string& text) {
  WindowRecord* w = state.window;
  TextLine* l = line_at(w->file_info, n, nullptr);
  copy_line(l, w, false);
  reserve_line_buff(static_cast<int64_t>(text.size()));
  text.copy(state.lb.line_buff, text.size());
  state.lb.line_buff_len = static_cast<int32_t>(text.size());
  un_copy_line(l, w, false, false);
  w->file_info->modified = 0;
}

// The newest entry of the file's line history, "(none)" when it is empty.
inline std::string newest_history(const FileRecord* f) {
  const TextLine* e = f->history_top;
  return e == f->history_bottom ? "(none)" : std::string(e->text ? e->text : "", static_cast<size_t>(e->len));
}

}  // namespace wyr::testing
