// The ruler row under a window's header: column marks, tens digits and the margins, with a
// pointer above the cursor column.
#include <algorithm>
#include <cstring>

#include "core/line_limit.h"
#include "screen/console.h"
#include "screen/display.h"
#include "core/state.h"
#include "core/window_walk.h"

namespace wyr {

namespace {

constexpr int MAX_RULER_CELLS = MAX_TEXT_CELLS;

// Whether w is still a window of the list (a remembered pointer may outlive its window).
bool is_listed(const WindowRecord* w) {
  for (const WindowRecord* o : all_windows())
    if (o == w) return true;
  return false;
}

// The ruler character shown at screen column col of w's ruler row.
uint8_t ruler_char_at(const WindowRecord* w, int col) {
  if (!display.ruler_built) build_ruler();
  const int c = w->bcol + (col - w->start_col);
  return c >= 0 && c < RULER_TEXT_LEN ? display.ruler[c] : ' ';
}

void put_ruler_char(const WindowRecord* w, int col, int row) {
  put_char(ruler_char_at(w, col), col, row, colour_of(Colour::Ruler));
}

}  // namespace

void build_ruler() {
  uint8_t* r = display.ruler;
  for (int i = 0; i < RULER_TEXT_LEN; ++i) {
    if (i % 10 == 4)
      r[i] = 0x04;
    else if (i % 10 == 9)
      r[i] = static_cast<uint8_t>('0' + (i + 1) / 10 % 10);
    else
      r[i] = 0xF9;
  }
  auto mark = [r](int col, uint8_t c) {
    if (col >= 0 && col < RULER_TEXT_LEN) r[col] = c;
  };
  mark(mode.parg_margin, 0x14);
  mark(mode.left_margin, 0xB4);
  mark(mode.right_margin, mode.right_justify ? 0xC3 : '<');
  display.ruler_built = true;
}

void draw_ruler(const WindowRecord* w) {
  if (!state.screen_display || !w->ruler) return;
  if (!display.ruler_built) build_ruler();
  const int row = w->top + 1;
  const uint8_t a = colour_of(Colour::Ruler);
  if (w->start_col > w->left) fill(' ', w->start_col - w->left, w->left, row, a);
  const int width = std::clamp(w->right - w->start_col + 1, 0, MAX_RULER_CELLS);
  uint8_t chars[MAX_RULER_CELLS];
  uint8_t attrs[MAX_RULER_CELLS];
  for (int i = 0; i < width; ++i) {
    const int c = w->bcol + i;
    chars[i] = c >= 0 && c < RULER_TEXT_LEN ? display.ruler[c] : ' ';
  }
  std::memset(attrs, a, static_cast<size_t>(width));
  put_cells(chars, attrs, width, row, w->start_col);
  if (display.pointer_window == w && display.pointer_row == row) display.pointer_window = nullptr;
}

void draw_ruler_pointer(const WindowRecord* w) {
  if (!state.screen_display || !w->ruler) return;
  const int row = w->top + 1;
  // Put back the ruler under the pointer drawn before, when it is still on a ruler row.
  const WindowRecord* old = display.pointer_window;
  if (old && (old != w || display.pointer_col != w->ccol || display.pointer_row != row) && is_listed(old) &&
      old->visible && old->ruler && display.pointer_row == old->top + 1 && display.pointer_col >= old->start_col &&
      display.pointer_col <= old->right)
    put_ruler_char(old, display.pointer_col, display.pointer_row);
  if (w->ccol >= w->start_col && w->ccol <= w->right) put_char(0x19, w->ccol, row, colour_of(Colour::RulerPointer));
  display.pointer_window = w;
  display.pointer_col = w->ccol;
  display.pointer_row = static_cast<int32_t>(row);
}

void erase_ruler_pointer(const WindowRecord* w) {
  if (!state.screen_display || !w->ruler) return;
  if (w->ccol >= w->start_col && w->ccol <= w->right) put_ruler_char(w, w->ccol, w->top + 1);
  if (display.pointer_window == w) display.pointer_window = nullptr;
}

}  // namespace wyr
