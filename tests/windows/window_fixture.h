// Helpers for the window tests, which drive the whole editor (support/editor.h) and then look at
// the window records.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/placement.h"
#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"

namespace wyr::testing {

// "line 1\nline 2\n..." up to n.
inline std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

// Put the current window's cursor on a screen row (and column), its text staying where it is.
inline void put_cursor(int row, int col = -1) {
  WindowRecord* w = state.window;
  const int32_t top_line = w->rline - (w->cline - w->first_row);
  go_to_line(w, top_line + (row - w->first_row), true);
  w->cline = static_cast<int32_t>(row);
  if (col >= 0) {
    w->ccol = static_cast<int32_t>(col);
    w->rcol = static_cast<int32_t>(w->bcol + col - w->start_col);
  }
}

// A window's rectangle as "top-bottom left-right".
inline std::string rect(const WindowRecord* w) {
  return std::to_string(w->top) + "-" + std::to_string(w->bottom) + " " + std::to_string(w->left) + "-" +
         std::to_string(w->right);
}

// The windows in list order.
inline std::vector<WindowRecord*> all_windows() {
  std::vector<WindowRecord*> v;
  for (WindowRecord* w = state.window_list; w; w = w->next) v.push_back(w);
  return v;
}

inline std::vector<WindowRecord*> visible_windows() {
  std::vector<WindowRecord*> v;
  for (WindowRecord* w : all_windows())
    if (w->visible) v.push_back(w);
  return v;
}

// The rectangles of the visible windows, in list order.
inline std::vector<std::string> visible_rects() {
  std::vector<std::string> v;
  for (WindowRecord* w : visible_windows()) v.push_back(rect(w));
  return v;
}

// Every cell of the window area belongs to exactly one visible window (the separator column left
// of a side window counted as its own), and every visible window keeps a header and a text row.
inline ::testing::AssertionResult tiles_the_area() {
  const int top = mode.display_cwd ? 1 : 0;
  const int bottom = disp.message_line;
  std::vector<int> owner(static_cast<size_t>((bottom + 1) * disp.ncols), 0);
  for (WindowRecord* w : visible_windows()) {
    if (w->top < top || w->bottom > bottom || w->left < 0 || w->right >= disp.ncols || w->bottom - w->top < 1 ||
        w->first_row > w->bottom)
      return ::testing::AssertionFailure() << "window " << rect(w) << " is out of place";
    for (int r = w->top; r <= w->bottom; ++r)
      for (int c = w->left > 0 ? w->left - 1 : 0; c <= w->right; ++c) ++owner[static_cast<size_t>(r * disp.ncols + c)];
  }
  for (int r = top; r <= bottom; ++r)
    for (int c = 0; c < disp.ncols; ++c)
      if (owner[static_cast<size_t>(r * disp.ncols + c)] != 1)
        return ::testing::AssertionFailure() << "cell " << c << "," << r << " is covered "
                                             << owner[static_cast<size_t>(r * disp.ncols + c)] << " times";
  return ::testing::AssertionSuccess();
}

}  // namespace wyr::testing
