// SplitHorizontal, SplitVertical and their half variants: one window becomes two on the same
// file, and the text stays where it was on the screen.
#include "core/line_limit.h"
#include "windows/split.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "screen/placement.h"
#include "screen/display.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"
#include "text/lines.h"
#include "text/tabs.h"
#include "windows/windows.h"

namespace wyr {

namespace {

// Where the window would be divided: the middle for the half split, else the cursor.
int row_at(const WindowRecord* w, bool half) { return half ? (w->first_row + w->bottom + 1) / 2 : w->cline; }
int column_at(const WindowRecord* w, bool half) { return half ? (w->left + w->right + 1) / 2 : w->ccol; }

}  // namespace

const char* row_split_refusal(const WindowRecord* w, bool half) {
  const int b = row_at(w, half);
  if (b <= w->first_row) return half ? "window too small" : "move cursor down first";
  if (b >= w->bottom) return half ? "window too small" : "move cursor up first";
  return nullptr;
}

const char* column_split_refusal(const WindowRecord* w, bool half) {
  const int b = column_at(w, half);
  if (b < w->left + MIN_SIDE_COLS) return half ? "window too small" : "move cursor right first";
  if (b > w->right - MIN_SIDE_COLS) return half ? "window too small" : "move cursor left first";
  return nullptr;
}

int split_row(const WindowRecord* w, bool half) {
  if (const char* refusal = row_split_refusal(w, half)) {
    show_warning(WARN_WARNING, w->bottom, refusal);
    return -1;
  }
  return row_at(w, half);
}

int split_column(const WindowRecord* w, bool half) {
  if (const char* refusal = column_split_refusal(w, half)) {
    show_warning(WARN_WARNING, w->bottom, refusal);
    return -1;
  }
  return column_at(w, half);
}

namespace {

// A new window on w's file in the given rectangle, showing w's cursor line, columns and scroll,
// with its syntax flag and a copy of its title.
WindowRecord* twin(WindowRecord* w, int top, int bottom, int left, int right) {
  WindowRecord* n = new_window(top, bottom, left, right, w->file_info);
  if (!n) return nullptr;
  n->ll = w->ll;
  n->rline = w->rline;
  n->bin_offset = w->bin_offset;
  n->rcol = w->rcol;
  n->bcol = w->bcol;
  n->cline = w->cline;
  n->ccol = static_cast<int32_t>(n->start_col + n->rcol - n->bcol);
  n->syntax = w->syntax;
  if (w->title) n->title = strdup(w->title);
  return n;
}

// Move a window's cursor k lines down (up when k < 0), the sentinels included; the lines moved.
int move_lines(WindowRecord* w, int k) {
  int moved = 0;
  for (; k > 0 && line_step_down(w, true); --k) ++moved;
  for (; k < 0 && line_step_up(w, true); ++k) --moved;
  return moved;
}

void show_split(WindowRecord* old_window, WindowRecord* n) {
  state.window = n;
  state.file = n->file_info;
  draw_window_frame(old_window);
  draw_window_frame(n);
  draw_counts_field();
}

}  // namespace

int split_horizontal(WindowRecord* w, cmd::CommandId command) {
  FileRecord* f = w->file_info;
  if (un_copy_line(w->ll, w, true, tabs_expanded(f)) != 0) return -1;
  const int b = split_row(w, command == cmd::SplitHalfHorizontal);
  if (b < 0) return -1;
  WindowRecord* n = twin(w, b, w->bottom, w->left, w->right);
  if (!n) return -1;
  n->vertical = w->vertical;
  const int c = w->cline;
  w->bottom = static_cast<int32_t>(b - 1);
  window_geometry(w);

  if (c == b) {
    // The new header covers the cursor row: the old cursor goes up a line, the new one down
    // past the header (and the ruler).
    move_lines(w, -1);
    w->cline = static_cast<int32_t>(b - 1);
    n->cline = static_cast<int32_t>(b + move_lines(n, 1 + n->ruler));
  } else if (c > b) {
    // The new window keeps the cursor line on its row; the old one's cursor goes to the line
    // on its new last row.
    move_lines(w, -(c - (b - 1)));
    w->cline = static_cast<int32_t>(b - 1);
  } else {
    // The old window keeps its cursor; the new one's goes to the line on its first row, or, when
    // the file ends above that row, the new window shows the file as the old one did.
    const int down = n->first_row - c;
    if (n->rline + down <= f->length + 1) {
      move_lines(n, down);
      n->cline = n->first_row;
    } else {
      n->cline = static_cast<int32_t>(n->first_row + (c - w->first_row));
    }
  }
  keep_cursor_inside(w);
  keep_cursor_inside(n);
  show_split(w, n);
  return 0;
}

int split_vertical(WindowRecord* w, cmd::CommandId command) {
  FileRecord* f = w->file_info;
  if (un_copy_line(w->ll, w, true, tabs_expanded(f)) != 0) return -1;
  const int b = split_column(w, command == cmd::SplitHalfVertical);
  if (b < 0) return -1;
  WindowRecord* n = twin(w, w->top, w->bottom, b + 1, w->right);
  if (!n) return -1;
  n->ruler = w->ruler;
  window_geometry(n);
  const int gutter = w->start_col - w->left;
  const int c = w->ccol;
  const int old_rcol = w->rcol;
  w->right = static_cast<int32_t>(b - 1);
  window_geometry(w);
  // The new window's text stays at the same screen columns.
  n->bcol = static_cast<int32_t>(std::min(w->bcol + b - w->left + 1, max_line() - 1));

  if (c == b) {
    // The separator covers the cursor column.
    w->rcol = static_cast<int32_t>(std::max(0, old_rcol - 1));
    n->rcol = static_cast<int32_t>(std::min(old_rcol + 1 + gutter, max_line() - 1));
  } else if (c < b) {
    n->rcol = n->bcol;
  } else {
    w->rcol = static_cast<int32_t>(std::max(0, w->bcol + (b - 1) - w->start_col));
  }
  w->ccol = static_cast<int32_t>(w->start_col + w->rcol - w->bcol);
  n->ccol = static_cast<int32_t>(n->start_col + n->rcol - n->bcol);
  keep_cursor_inside(w);
  keep_cursor_inside(n);
  show_split(w, n);
  return 0;
}

}  // namespace wyr
