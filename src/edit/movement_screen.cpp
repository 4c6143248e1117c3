// Moves by the window's height: pages and half pages, the lines on the top, middle and bottom
// rows, scrolling the cursor line to a given row, and the two ends of the file.
#include "edit/markers.h"
#include "edit/movement.h"
#include "screen/placement.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "text/lines.h"

namespace wyr {

namespace {

// The line number shown on the window's top row.
int32_t top_shown(const WindowRecord* w) { return w->rline - (w->cline - w->first_row); }

int middle_row(const WindowRecord* w) { return w->first_row + text_rows(w) / 2; }

// Go to line m (sentinels allowed); the row follows when the line is on screen.
void go_near(WindowRecord* w, int32_t m) {
  WindowRecord p = *w;
  go_to_line(&p, m, true);
  apply_moved_position(w, &p);
}

// Go to line m with the cursor on the given row: the view scrolls.
void go_scrolling(WindowRecord* w, int32_t m, int row) {
  WindowRecord p = *w;
  go_to_line(&p, m, true);
  place_at_row(w, &p, row);
}

}  // namespace

int screen_down(WindowRecord* w, cmd::CommandId command) {
  const bool half = command == cmd::HalfScreenDown;
  const int amount = half ? (w->page + 1) / 2 : w->page;
  const int32_t end = w->file_info->length + 1;
  // The end-of-file line is already at or above the bottom row.
  if (top_shown(w) >= end - (text_rows(w) - 1)) return -1;
  if (leave_line(w) != 0) return -1;
  note_move(w, half ? cmd::HalfScreenUp : cmd::ScreenUp);
  int32_t target = w->rline + amount;
  int row = w->cline;
  if (target > end) {
    // The view still scrolls by the whole amount: the cursor rises by what is missing.
    row -= static_cast<int>(target - end);
    target = end;
  }
  go_scrolling(w, target, row);
  return 0;
}

int screen_up(WindowRecord* w, cmd::CommandId command) {
  const bool half = command == cmd::HalfScreenUp;
  const int amount = half ? (w->page + 1) / 2 : w->page;
  if (top_shown(w) <= 0) return -1;
  if (leave_line(w) != 0) return -1;
  note_move(w, half ? cmd::HalfScreenDown : cmd::ScreenDown);
  int32_t target = w->rline - amount;
  // Not beyond the view that has the top-of-file line on its top row.
  if (target < w->cline - w->first_row) target = w->cline - w->first_row;
  go_scrolling(w, target, w->cline);
  return 0;
}

int top_of_screen(WindowRecord* w, cmd::CommandId) {
  const int32_t n = w->file_info->length;
  if (w->rline == 1 && n > 0) return 0;
  if (w->cline == w->first_row && w->rline != 0) return 0;
  int32_t target = top_shown(w);
  if (target == 0 && n > 0) target = 1;  // line 1 rather than the top-of-file line
  if (target == w->rline) return 0;
  if (leave_line(w) != 0) return -1;
  note_move(w, 0);
  go_near(w, target);
  return 0;
}

int bot_of_screen(WindowRecord* w, cmd::CommandId) {
  const int32_t n = w->file_info->length;
  int32_t target = w->rline + (w->bottom - w->cline);
  const int32_t last = n > 0 ? n : n + 1;  // not past the last line
  if (target > last) target = last;
  if (target == w->rline) return 0;
  if (leave_line(w) != 0) return -1;
  note_move(w, 0);
  go_near(w, target);
  return 0;
}

int top_line(WindowRecord* w, cmd::CommandId command) {
  int row = w->first_row;
  if (command == cmd::BottomLine) {
    row = w->bottom;
    if (w->first_row + w->rline < row) row = static_cast<int>(w->first_row + w->rline);
  }
  if (row != w->cline) {
    set_row(w, row);
    request_redraw(w);
  }
  return 0;
}

int center_line(WindowRecord* w) {
  const int middle = middle_row(w);
  if ((middle < w->cline || w->first_row + w->rline >= middle) && middle != w->cline) {
    set_row(w, middle);
    request_redraw(w);
  }
  return 0;
}

int center_window(WindowRecord* w, cmd::CommandId command) {
  if (command == cmd::CenterLine) return center_line(w);
  const int middle = middle_row(w);
  const int32_t target = w->rline + (middle - w->cline);
  if (target == w->rline) return 0;
  if (middle > w->cline && target > w->file_info->length + 1) return 0;  // no line there
  if (leave_line(w) != 0) return -1;
  note_move(w, 0);
  go_near(w, target);
  return 0;
}

int top_of_file(WindowRecord* w, cmd::CommandId) {
  const int32_t target = w->cline - w->first_row;
  if (w->rline <= target) return 0;  // the top-of-file line is on the top row already
  if (leave_line(w) != 0) return -1;
  save_previous_position(w);
  note_move(w, 0);
  go_scrolling(w, target, w->cline);
  return 0;
}

int end_of_file(WindowRecord* w, cmd::CommandId) {
  const int32_t target = w->file_info->length + 1 - (w->bottom - w->cline);
  if (w->rline >= target) return 0;
  if (leave_line(w) != 0) return -1;
  save_previous_position(w);
  note_move(w, 0);
  go_scrolling(w, target, w->cline);
  return 0;
}

}  // namespace wyr
