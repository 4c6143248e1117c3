// Moves along the line: a column at a time (or a character, wrapping at line ends), to the
// line's start, indentation or end, and sideways by a column or a window's width.
#include <algorithm>

#include "core/line_limit.h"
#include "edit/movement.h"
#include "screen/placement.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "text/lines.h"
#include "text/tabs.h"
#include "core/utf8.h"

namespace wyr {

namespace {

void draw_sideways(WindowRecord* w, int direction) {
  if (mode.draw_mode && !is_sentinel(w->ll) && movement_hooks.draw_horizontal)
    movement_hooks.draw_horizontal(w, direction);
}

// The column a character move goes to from column c: one column, but over a whole character of
// a UTF-8 line (a wide one, or one with combining marks), onto its neighbour's first column.
int step_column(const WindowRecord* w, int c, int direction) {
  const FileRecord* f = w->file_info;
  const int plain = c + direction;
  if (!f->utf8 || is_sentinel(w->ll) || plain < 0) return plain;
  int len = 0;
  const char* text = line_text(w->ll, &len);
  const Measure m = measure_of(f);
  const int at = direction > 0 ? c : plain;
  const ByteOffset i = column_to_index(text, len, DisplayColumn(at), m);
  if (i.value() >= len || static_cast<unsigned char>(text[i.value()]) < 0x80) return plain;
  if (direction < 0) return index_to_column(text, len, i, m).value();
  int n = 0;
  utf8::width_at(text, len, i.value(), &n);
  return std::max(plain, index_to_column(text, len, i + n, m).value());
}

}  // namespace

int char_right(WindowRecord* w, cmd::CommandId command) {
  // In drawing mode the stream move is a plain column move.
  if (command == cmd::StreamCharRight && !mode.draw_mode &&
      DisplayColumn(w->rcol) >= shown_width(w->file_info, w->ll)) {
    const int r = step_down(w, cmd::CharLeft);
    if (r == STEP_FAILED) return -1;
    go_to_column(w, DisplayColumn(0));  // also on the end-of-file line, where the step failed
    return r == STEP_OK ? 0 : -1;
  }
  if (w->rcol >= max_line() - 1) return -1;
  draw_sideways(w, 1);
  note_move(w, cmd::CharLeft);
  const int to = step_column(w, w->rcol, 1);
  set_column(w, to, w->ccol + (to - w->rcol));
  return 0;
}

int char_left(WindowRecord* w, cmd::CommandId command) {
  if (command == cmd::StreamCharLeft && !mode.draw_mode) {
    const FileRecord* f = w->file_info;
    const int width = shown_width(f, w->ll).value();
    if (width == 0 || w->rcol == 0) {
      // To the end of the line above.
      if (step_up(w, cmd::CharRight) != STEP_OK) return -1;
      go_to_column(w, shown_width(f, w->ll));
      return 0;
    }
    if (w->rcol >= width) {
      note_move(w, cmd::CharRight);
      go_to_column(w, DisplayColumn(step_column(w, width, -1)));  // onto the last character
      return 0;
    }
  }
  if (w->rcol <= 0) return -1;
  draw_sideways(w, -1);
  note_move(w, cmd::CharRight);
  const int to = step_column(w, w->rcol, -1);
  set_column(w, to, w->ccol - (w->rcol - to));
  return 0;
}

int beg_of_line(WindowRecord* w, cmd::CommandId command) {
  int target = 0;
  if (command == cmd::BegOfLine) {
    const FileRecord* f = w->file_info;
    const bool tabs = tabs_counted(f);
    int len = 0;
    const char* text = line_text(w->ll, &len);  // the line buffer when it holds the line
    if (!is_blank_line(text, len, tabs)) target = first_non_blank(text, len, tabs, f->ptab_size);
    if (target == w->rcol) target = 0;
  }
  if (target != w->rcol) note_move(w, 0);
  go_to_column(w, DisplayColumn(target));
  return 0;
}

int end_of_line(WindowRecord* w, cmd::CommandId command) {
  if (command == cmd::EndNextLine) {
    if (step_down(w, 0) != STEP_OK) return -1;
  }
  const DisplayColumn c = shown_width(w->file_info, w->ll);
  if (command != cmd::EndNextLine && c != DisplayColumn(w->rcol)) note_move(w, 0);
  go_to_column(w, c);
  return 0;
}

int pan_left(WindowRecord* w, cmd::CommandId) {
  if (w->bcol <= 0) return -1;
  note_move(w, cmd::PanRight);
  --w->bcol;
  --w->rcol;
  request_redraw(w);
  return 0;
}

int pan_right(WindowRecord* w, cmd::CommandId) {
  if (w->bcol >= max_line() - text_width(w)) return -1;
  note_move(w, cmd::PanLeft);
  ++w->bcol;
  ++w->rcol;
  request_redraw(w);
  return 0;
}

namespace {

// How far a sideways page move goes.
int sideways_amount(const WindowRecord* w, bool half) {
  const int width = text_width(w);
  if (half) return width / 2;
  return mode.show_eol == 2 ? width - 1 : width;
}

// Put the columns a sideways page move chose into the window, then let the column rules settle.
void apply_sideways(WindowRecord* w, int c, int base) {
  w->bcol = static_cast<int32_t>(base);
  set_column(w, c, w->ccol);
  request_redraw(w);
}

}  // namespace

int screen_right(WindowRecord* w, cmd::CommandId command) {
  const bool half = command == cmd::HalfScreenRight;
  const int amount = sideways_amount(w, half);
  const int cap = std::max(0, max_line() - text_width(w));
  int c = w->rcol;
  int base = w->bcol;
  if (c + amount < max_line()) {
    c += amount;
    base = std::min(base + amount, cap);
  } else if (base < cap) {
    base = cap;
  } else {
    return -1;
  }
  note_move(w, half ? cmd::HalfScreenLeft : cmd::ScreenLeft);
  apply_sideways(w, c, base);
  return 0;
}

int screen_left(WindowRecord* w, cmd::CommandId command) {
  const bool half = command == cmd::HalfScreenLeft;
  const int amount = sideways_amount(w, half);
  int c = w->rcol;
  int base = w->bcol;
  if (c >= amount) {
    c -= amount;
    base = std::max(base - amount, 0);
  } else if (base > 0) {
    base = 0;
  } else {
    return -1;
  }
  note_move(w, half ? cmd::HalfScreenRight : cmd::ScreenRight);
  apply_sideways(w, c, base);
  return 0;
}

}  // namespace wyr
