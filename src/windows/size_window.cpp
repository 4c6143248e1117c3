// SizeWindow: move the current window's borders with the cursor keys.
//
// The horizontal border that moves is the window's top border (its bottom one when it starts at
// the top of the window area); the vertical one is its left separator (its right one when it
// starts at column 0). Every visible window along the moving stretch of a border moves with it:
// the windows touching the current window's side of it, and, through them, those beyond.
#include <algorithm>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/keymap.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/prompt.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "text/lines.h"
#include "text/tabs.h"
#include "windows/windows.h"

namespace wyr {

namespace {

// The windows on the two sides of a border.
struct Border {
  int at = -1;  // rows: the first row below it; columns: the separator column
  std::vector<WindowRecord*> before;  // above it, or left of it
  std::vector<WindowRecord*> after;   // below it, or right of it
  size_t size() const { return before.size() + after.size(); }
};

bool overlap(int a0, int a1, int b0, int b1) { return a0 <= b1 && b0 <= a1; }

// The windows along the border through w: those touching it whose span meets the span of a
// window already taken, starting with w.
Border collect(WindowRecord* w, int at, bool rows) {
  Border b;
  b.at = at;
  if (at < 0) return b;
  auto is_before = [&](const WindowRecord* o) { return rows ? o->bottom == at - 1 : o->right == at - 1; };
  auto is_after = [&](const WindowRecord* o) { return rows ? o->top == at : o->left == at + 1; };
  auto lo = [&](const WindowRecord* o) { return rows ? o->left : o->top; };
  auto hi = [&](const WindowRecord* o) { return rows ? o->right : o->bottom; };
  std::vector<WindowRecord*> taken{w};
  for (size_t k = 0; k < taken.size(); ++k) {
    for (WindowRecord* o : all_windows()) {
      if (!o->visible || std::find(taken.begin(), taken.end(), o) != taken.end()) continue;
      if ((is_before(o) || is_after(o)) && overlap(lo(o), hi(o), lo(taken[k]), hi(taken[k]))) taken.push_back(o);
    }
  }
  for (WindowRecord* o : taken) (is_before(o) ? b.before : b.after).push_back(o);
  return b;
}

void redraw(const std::vector<WindowRecord*>& windows) {
  for (WindowRecord* o : windows) draw_window_frame(o);
}

// Move the row border one row down (+1) or up (-1) when every window keeps a header and a text
// row on each side.
void move_rows(Border& b, int d) {
  if (b.at < 0) return;
  for (const WindowRecord* o : b.before)
    if (o->bottom + d - o->top < 1) return;
  for (const WindowRecord* o : b.after)
    if (o->bottom - (o->top + d) < 1) return;
  b.at += d;
  for (WindowRecord* o : b.before) set_window_rectangle(o, o->top, o->bottom + d, o->left, o->right);
  // The text of the windows below stays on its rows: a cursor row moves only when the header
  // reaches it.
  for (WindowRecord* o : b.after) set_window_rectangle(o, o->top + d, o->bottom, o->left, o->right);
  redraw(b.before);
  redraw(b.after);
}

// Move the separator one column right (+1) or left (-1) when every window keeps its width.
void move_columns(Border& b, int d) {
  if (b.at < 0) return;
  for (const WindowRecord* o : b.before)
    if (o->right + d - o->left + 1 < MIN_SIDE_COLS) return;
  for (const WindowRecord* o : b.after)
    if (o->right - (o->left + d) + 1 < MIN_SIDE_COLS) return;
  b.at += d;
  for (WindowRecord* o : b.before) set_window_rectangle(o, o->top, o->bottom, o->left, o->right + d);
  // The text moves with the left edge of the windows after the separator.
  for (WindowRecord* o : b.after) set_window_rectangle(o, o->top, o->bottom, o->left + d, o->right);
  redraw(b.before);
  redraw(b.after);
}

void show_help_line() {
  static constexpr std::string_view text = "Use cursor keys to change window size.  Press Return when done.";
  const uint8_t attr = colour_of(Colour::HelpScreen);
  fill(' ', disp.ncols, 0, disp.mode_line, attr);
  const int col = std::max(0, (disp.ncols - static_cast<int>(text.size())) / 2);
  put_string(text, disp.mode_line, col, attr);
}

}  // namespace

int size_window(WindowRecord* w, cmd::CommandId) {
  if (fills_area(w)) {
    show_warning(WARN_WARNING, w->bottom, "cannot resize top window");
    return -1;
  }
  if (un_copy_line(w->ll, w, true, tabs_expanded(w->file_info)) != 0) return -1;
  const int row_at = w->top > area_top_row() ? w->top : w->bottom < area_bottom_row() ? w->bottom + 1 : -1;
  const int col_at = w->left > 0 ? w->left - 1 : w->right < disp.ncols - 1 ? w->right + 1 : -1;
  Border rows = collect(w, row_at, true);
  Border columns = collect(w, col_at, false);
  if (static_cast<int>(rows.size()) > MAX_LINED_UP || static_cast<int>(columns.size()) > MAX_LINED_UP) {
    show_warning(WARN_WARNING, w->bottom, "too many windows");
    return -1;
  }

  display.sizing_window = true;
  show_help_line();
  set_cursor(-1, -1);
  // A change of screen size lays the windows out anew: it ends the sizing (the key read is Esc).
  const ScreenOverlay ends_with_resize(nullptr);
  for (bool done = false; !done;) {
    const Stroke key = next_prompt_key();  // a playing macro can size the window too
    const int command = key == 0 || key == key::Esc ? cmd::AbortCommand
                        : key == key::Enter         ? cmd::Rturn
                                                    : lookup_key(key);
    switch (command) {
      case cmd::LineDown:
        move_rows(rows, 1);
        break;
      case cmd::LineUp:
        move_rows(rows, -1);
        break;
      case cmd::CharRight:
      case cmd::StreamCharRight:
        move_columns(columns, 1);
        break;
      case cmd::CharLeft:
      case cmd::StreamCharLeft:
        move_columns(columns, -1);
        break;
      case cmd::Rturn:
      case cmd::NextLine:
      case cmd::BegNextLine:
      case cmd::AbortCommand:
        done = true;
        break;
      default:
        break;
    }
  }
  display.sizing_window = false;
  draw_mode_line();
  return 0;
}

}  // namespace wyr
