// The mouse: presses, drags, double clicks and the wheel, on the windows they land in.
#include <chrono>

#include "block/block.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "edit/edit_common.h"
#include "edit/movement.h"
#include "windows/windows.h"

namespace wyr {

namespace {

using Clock = std::chrono::steady_clock;

// Where the left button went down, for drags and double clicks.
struct Press {
  bool down = false;
  WindowRecord* w = nullptr;
  int32_t line = 0;
  int col = 0;
  int32_t row = -1, cell = -1;  // the screen cell
  Clock::time_point at{};
};
Press press;

constexpr auto kDoubleClick = std::chrono::milliseconds(400);
constexpr int kWheelLines = 3;

WindowRecord* window_at(int row, int col) {
  for (WindowRecord* w : all_windows())
    if (w->visible && row >= w->top && row <= w->bottom && col >= w->left && col <= w->right) return w;
  return nullptr;
}

bool still_there(const WindowRecord* w) {
  for (WindowRecord* o : all_windows())
    if (o == w) return o->visible;
  return false;
}

// Put the cursor of the current window w on the text cell (row, col) of the screen: a row above
// or below the text rows scrolls one line that way.
void place_cursor(WindowRecord* w, int row, int col) {
  if (row < w->first_row) {
    editing::step_up(w);
  } else if (row > w->bottom) {
    editing::step_down(w);
  } else {
    for (int n = row - w->cline; n > 0; --n)
      if (editing::step_down(w) != 0) break;
    for (int n = w->cline - row; n > 0; --n)
      if (editing::step_up(w) != 0) break;
  }
  const int c = w->bcol + (col - w->start_col);
  go_to_column(w, DisplayColumn(c < 0 ? 0 : c));
}

void make_current(WindowRecord* w) {
  if (w != state.window) switch_to_window(w);
}

}  // namespace

void reset_mouse() { press = Press{}; }

void mouse_report(const KeyEvent& ev) {
  switch (ev.mouse) {
    case MOUSE_WHEEL_UP:
    case MOUSE_WHEEL_DOWN: {
      WindowRecord* w = window_at(ev.mouse_row, ev.mouse_col);
      if (!w) return;
      make_current(w);
      for (int i = 0; i < kWheelLines; ++i) {
        const int r = ev.mouse == MOUSE_WHEEL_UP ? scroll_up_line(state.window, cmd::ScrollUpLine)
                                                 : scroll_down_line(state.window, cmd::ScrollDnLine);
        if (r != 0) break;
      }
      return;
    }
    case MOUSE_PRESS: {
      if (ev.button != 0) return;
      WindowRecord* w = window_at(ev.mouse_row, ev.mouse_col);
      if (!w) return;
      make_current(w);
      w = state.window;
      const bool on_text = ev.mouse_row >= w->first_row && ev.mouse_col >= w->start_col;
      const auto now = Clock::now();
      const bool twice = press.w == w && press.row == ev.mouse_row && press.cell == ev.mouse_col &&
                         now - press.at < kDoubleClick;
      press = Press{};
      if (!on_text) return;  // the header or the ruler: the window is current, that is all
      place_cursor(w, ev.mouse_row, ev.mouse_col);
      if (twice) {
        mark_word(w);
        return;  // a third click starts afresh
      }
      press = Press{true, w, w->rline, w->rcol, ev.mouse_row, ev.mouse_col, now};
      return;
    }
    case MOUSE_DRAG: {
      if (!press.down || ev.button != 0 || press.w != state.window || !still_there(press.w)) return;
      WindowRecord* w = press.w;
      place_cursor(w, ev.mouse_row, ev.mouse_col);
      if (w->rline == press.line && w->rcol == press.col) return;
      if (is_sentinel(w->ll) || w->rline < 1 || press.line < 1) return;
      mark_range(w, (ev.mods & KEY_ALT) ? BLOCK_BOX : BLOCK_STREAM, press.line, press.col, w->rline, w->rcol);
      return;
    }
    case MOUSE_RELEASE:
      press.down = false;
      return;
    default:
      return;
  }
}

}  // namespace wyr
