#include "screen/console.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>

#include "config/keymap.h"
#include "config/colours.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/utf8.h"
#include "platform/cp437.h"
#include "screen/text_cells.h"

namespace wyr {

namespace {

std::vector<Cell> grid;
int rows_ = 0, cols_ = 0;
int cur_col = 0, cur_row = 0;
int shape_ = 0;
bool opened = false;
std::chrono::steady_clock::time_point last_flush;
bool frame_waits = false;  // frame_can_wait said so: the next command read leaves the frame out
// The grid took a new size that the screen's layout has not followed yet.
bool size_changed = false;
// A read was answered with Esc for a change of size: the next command read lays out again.
bool relayout_due = false;
// The last character typed that has no code-page-437 form.
char32_t last_text = 0;
std::string last_paste;  // the text of the last paste read
KeyEvent last_mouse;     // the last mouse report read
bool mouse_on = false;   // mouse reports asked of the device
std::string shown_title;  // the terminal's window title as last set
// The size before the change that the layout has not followed yet, and where rows went then.
int before_rows = 0, before_cols = 0;
std::vector<std::pair<int, int>> moved_rows;
ScreenOverlay* overlays = nullptr;  // the innermost open one
// The device is smaller than the smallest screen the editor works with, or than an open box
// needs: it shows only that it is too small, the grid keeps its last workable size, and keys
// wait (held) until it grows again.
bool too_small = false;
int device_rows = 0, device_cols = 0;
struct HeldKey {
  KeyEvent ev;
  std::string paste;
};
std::deque<HeldKey> held;  // keys typed while the device was too small, the oldest first

bool inside(int col, int row) { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }
// Every cell of the grid is reached through here: a place off the grid gives a scratch cell,
// whatever the caller asked for, so no writer can go past the grid's rows and columns.
Cell& at(int col, int row) {
  if (!inside(col, row)) {
    static Cell scratch;
    scratch = Cell{' ', 0x07};
    return scratch;
  }
  return grid[static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col)];
}

// Put a cell, never leaving half of a wide character behind: the other half of one that is
// overwritten becomes a blank. A place off the grid is left alone.
void store(int col, int row, const Cell& cell) {
  if (!inside(col, row)) return;
  Cell& old = at(col, row);
  // (The left half only while it still shows a wide character: a run written left to right has
  // just put its own character there.)
  if (old.ch == WIDE_TAIL && cell.ch != WIDE_TAIL && col > 0 && utf8::char_width(at(col - 1, row).ch) == 2)
    at(col - 1, row) = Cell{' ', at(col - 1, row).attr};
  if (old.ch != WIDE_TAIL && col + 1 < cols_ && at(col + 1, row).ch == WIDE_TAIL) at(col + 1, row) = Cell{' ', old.attr};
  old = cell;
}

void resize_grid(int rows, int cols) {
  std::vector<Cell> fresh(static_cast<size_t>(rows) * static_cast<size_t>(cols), Cell{' ', 0x07});
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c)
      fresh[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)] = at(c, r);
  grid.swap(fresh);
  rows_ = rows;
  cols_ = cols;
}

// The rectangle a box covers with its frame blanks and shadow; s gets the shadow's width.
struct BoxArea {
  int left, top, width, height, shadow;
  bool grew_down;
};

BoxArea box_area(int width, int height, int top, int left) {
  BoxArea a{left, top, width, height, 0, false};
  if (disp.pad) {
    if (a.left + a.width < cols_) ++a.width;
    if (a.left > 0) {
      --a.left;
      ++a.width;
    }
  }
  if (disp.shadow) {
    a.shadow = std::max(0, std::min<int>(disp.shadow_width, cols_ - a.left - a.width));
    a.width += a.shadow;
    if (a.top + a.height < rows_) {
      ++a.height;
      a.grew_down = true;
    }
  }
  return a;
}

}  // namespace

bool (*on_resize)();

ScreenOverlay::ScreenOverlay(std::function<void()> redraw, int box_height, int box_width)
    : redraw_(std::move(redraw)), outer_(overlays) {
  rows_needed_ = std::clamp(box_height, 0, rows_);
  cols_needed_ = std::clamp(box_width, 0, cols_);
  overlays = this;
}

void size_needed(int* rows, int* cols) {
  *rows = MIN_SCREEN_ROWS;
  *cols = MIN_SCREEN_COLS;
  for (const ScreenOverlay* o = overlays; o; o = o->outer_) {
    *rows = std::max(*rows, o->rows_needed_);
    *cols = std::max(*cols, o->cols_needed_);
  }
}

ScreenOverlay::~ScreenOverlay() {
  // Overlays close in the order opposite to their opening.
  if (overlays == this) overlays = outer_;
}

// Every open overlay draws itself again, the oldest first. False when the innermost one ends
// with the change of size instead (or none is open).
bool redraw_overlays() {
  std::vector<ScreenOverlay*> open;
  for (ScreenOverlay* o = overlays; o; o = o->outer_) open.push_back(o);
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if ((*it)->redraw_) (*it)->redraw_();
  return !open.empty() && open.front()->redraw_;
}

int moved_row(int row) {
  for (const auto& [from, to] : moved_rows)
    if (from == row) return to;
  return std::clamp(row, 0, std::max(0, rows_ - 1));
}

void note_moved_row(int from, int to) {
  for (const auto& m : moved_rows)
    if (m.first == from) return;
  moved_rows.emplace_back(from, to);
}

void move_box(int* row, int* col, int height, int width) {
  auto place = [](int at, int size, int before, int now) {
    if (before <= 0) before = now;
    const int centre = (2 * at + size) * now / before;  // twice the new centre
    return std::max(0, std::min((centre - size) / 2, now - size));
  };
  *row = place(*row, height, before_rows, rows_);
  *col = place(*col, width, before_cols, cols_);
}

int shadow_width_for(int cols, int) {
  // Terminal cells are about twice as tall as they are wide: a two-column shadow looks like the
  // one-row shadow below a box, except on narrow screens.
  return cols < 80 ? 1 : 2;
}

namespace {

// What the device shows while it is too small: the words, as many as fit, and the size needed.
void present_too_small() {
  const int rows = device_rows, cols = device_cols;
  std::vector<Cell> frame(static_cast<size_t>(rows) * static_cast<size_t>(cols), Cell{' ', 0x07});
  std::vector<std::string> lines;
  constexpr std::string_view words = "terminal too small";
  if (static_cast<int>(words.size()) <= cols)
    lines.emplace_back(words);
  else
    lines = {"terminal", "too", "small"};
  int need_rows, need_cols;
  size_needed(&need_rows, &need_cols);
  const std::string need = std::to_string(need_cols) + "x" + std::to_string(need_rows);
  if (static_cast<int>(lines.size()) < rows) lines.push_back("need " + need);
  const int first = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && first + static_cast<int>(i) < rows; ++i) {
    const std::string& l = lines[i];
    const int width = std::min(cols, static_cast<int>(l.size()));
    const int left = (cols - width) / 2;
    for (int c = 0; c < width; ++c)
      frame[static_cast<size_t>(first + static_cast<int>(i)) * static_cast<size_t>(cols) + static_cast<size_t>(left + c)] =
          Cell{static_cast<char32_t>(l[static_cast<size_t>(c)]), 0x07};
  }
  console_device()->present(frame, rows, cols, 0, -1, shape_);
}

// Too small for the editor, or for a box that is open.
bool below_minimum(int rows, int cols) {
  int need_rows, need_cols;
  size_needed(&need_rows, &need_cols);
  return rows < need_rows || cols < need_cols;
}

}  // namespace

int console_init() {
  if (!console_device()) return -1;
  int rows = 25, cols = 80;
  bool colour = true;
  if (console_device()->open(&rows, &cols, &colour) != 0) return -1;
  opened = true;
  mouse_on = false;
  shown_title.clear();
  held.clear();
  device_rows = rows;
  device_cols = cols;
  too_small = below_minimum(rows, cols);
  // A device too small to begin with: the editor lays itself out for the smallest screen.
  rows = std::max(rows, MIN_SCREEN_ROWS);
  cols = std::max(cols, MIN_SCREEN_COLS);
  rows_ = cols_ = 0;
  grid.clear();
  resize_grid(rows, cols);
  disp.nlines = static_cast<int32_t>(rows);
  disp.ncols = static_cast<int32_t>(cols);
  disp.is_colour = colour;
  disp.adapter = colour ? 3 : 0;
  disp.shadow_width = static_cast<int32_t>(shadow_width_for(cols, rows));
  disp.cursor_shape[0] = 0;
  disp.cursor_shape[1] = 1;
  disp.cursor_shape[2] = 2;
  console_device()->show_screen(1);
  return 0;
}

void console_exit() {
  if (!console_device() || !opened) return;
  console_device()->close();
  opened = false;
}

void console_suspend() {
  if (console_device() && opened) console_device()->suspend();
}

void console_resume(bool wait) {
  if (!console_device() || !opened) return;
  console_device()->resume();
  if (wait) {
    KeyEvent ev;
    while (console_device()->next_key(&ev) && ev.resized) {
    }
  }
  console_device()->show_screen(1);
  console_flush();
}

void show_screen(int which) {
  if (console_device() && opened) console_device()->show_screen(which);
}

void clear_screen() {
  const uint8_t attr = disp.colour ? colour_of(Colour::Text) : 0x07;
  std::fill(grid.begin(), grid.end(), Cell{' ', attr});
}

void put_char(uint8_t ch, int col, int row, uint8_t attr) {
  if (inside(col, row)) store(col, row, Cell{cp437_to_unicode(ch), attr});
}

int put_text(std::string_view text, int row, int col, uint8_t attr, int limit) {
  const int end = std::min(cols_, limit < 0 ? cols_ : col + limit);
  if (end <= col) return 0;
  // Laid out in a row of its own first, then written over the grid as one run of cells.
  std::vector<Cell> cells(static_cast<size_t>(end - col), Cell{' ', attr});
  CellArea area{cells.data(), end - col};
  area.attr = attr;
  const LaidOut out = lay_out_utf8(text.data(), static_cast<int>(text.size()), area);
  const int written = std::min(out.cols, end - col);
  put_cell_row(cells.data(), written, row, col);
  return written;
}

void put_string(std::string_view text, int row, int col, uint8_t attr) {
  if (row < 0 || row >= rows_) return;
  if (disp.pad && col > 0) put_char(' ', col - 1, row, attr);
  int c = col;
  for (char ch : text) {
    if (c >= cols_) break;
    put_char(static_cast<uint8_t>(ch), c++, row, attr);
  }
  if (disp.pad && c < cols_) put_char(' ', c, row, attr);
}

void put_cells(const uint8_t* chars, const uint8_t* attrs, int count, int row, int col) {
  for (int i = 0; i < count; ++i) put_char(chars[i], col + i, row, attrs[i]);
}

void put_cell_row(const Cell* cells, int count, int row, int col) {
  if (row < 0 || row >= rows_) return;
  const int first = std::max(col, 0);
  const int last = std::min(col + count, cols_);  // just past the run
  if (first >= last) return;
  // The run is copied whole; only a wide character across either of its edges needs care.
  const bool tail_at_first = at(first, row).ch == WIDE_TAIL;
  std::copy(cells + (first - col), cells + (last - col), &at(first, row));
  if (tail_at_first && at(first, row).ch != WIDE_TAIL && first > 0 && utf8::char_width(at(first - 1, row).ch) == 2)
    at(first - 1, row) = Cell{' ', at(first - 1, row).attr};
  if (last < cols_ && at(last, row).ch == WIDE_TAIL && utf8::char_width(at(last - 1, row).ch) != 2)
    at(last, row) = Cell{' ', at(last, row).attr};
}

void fill(uint8_t ch, int count, int col, int row, uint8_t attr) {
  if (count > 0)
    for (int i = 0; i < count && col + i < cols_; ++i) put_char(ch, col + i, row, attr);
  else
    for (int i = 0; i < -count && row + i < rows_; ++i) put_char(ch, col, row + i, attr);
}

void set_attributes(int col, int row, int count, uint8_t attr) {
  for (int i = 0; i < count; ++i)
    if (inside(col + i, row)) at(col + i, row).attr = attr;
}

void save_row(int row, std::vector<Cell>& buffer) {
  buffer.assign(static_cast<size_t>(cols_), Cell{' ', 0x07});
  if (row < 0 || row >= rows_) return;
  for (int c = 0; c < cols_; ++c) buffer[static_cast<size_t>(c)] = at(c, row);
}

void restore_row(int row, const std::vector<Cell>& buffer) {
  if (row < 0 || row >= rows_) return;
  for (int c = 0; c < cols_ && c < static_cast<int>(buffer.size()); ++c) at(c, row) = buffer[static_cast<size_t>(c)];
}

void save_box(std::vector<Cell>& buffer, int width, int height, int top, int left) {
  BoxArea a = box_area(width, height, top, left);
  buffer.clear();
  for (int r = a.top; r < a.top + a.height; ++r)
    for (int c = a.left; c < a.left + a.width; ++c)
      buffer.push_back(inside(c, r) ? at(c, r) : Cell{' ', 0x07});
}

void restore_box(const std::vector<Cell>& buffer, int width, int height, int top, int left) {
  BoxArea a = box_area(width, height, top, left);
  size_t i = 0;
  for (int r = a.top; r < a.top + a.height; ++r)
    for (int c = a.left; c < a.left + a.width; ++c, ++i)
      if (i < buffer.size() && inside(c, r)) at(c, r) = buffer[i];
}

void draw_shadow(int width, int height, int top, int left) {
  if (!disp.shadow) return;
  BoxArea a = box_area(width, height, top, left);
  int right_strip = a.left + a.width - a.shadow;  // first column of the right-hand strip
  int last_row = a.top + a.height - 1;
  for (int r = a.top + 1; r <= last_row; ++r)
    for (int c = right_strip; c < a.left + a.width; ++c)
      if (inside(c, r)) at(c, r).attr = 0x08;
  if (a.grew_down)
    for (int c = a.left + disp.shadow_width; c < right_strip; ++c)
      if (inside(c, last_row)) at(c, last_row).attr = 0x08;
}

void set_cursor(int col, int row) {
  if (col < 0 || row < 0) {
    cur_col = 0;
    cur_row = disp.nlines;  // just below the screen: hidden
    return;
  }
  cur_col = col;
  cur_row = row;
}

void set_cursor_shape(int shape) { shape_ = shape; }
void set_border(int) {}

const Cell& cell_at(int col, int row) {
  static const Cell blank{' ', 0x07};
  return inside(col, row) ? at(col, row) : blank;
}
int cursor_col() { return cur_col; }
int cursor_row() { return cur_row; }
int cursor_shape() { return shape_; }

void console_flush() {
  if (!console_device() || !opened) return;
  int rows, cols;
  if (console_device()->resized(&rows, &cols) && rows > 0 && cols > 0) {
    device_rows = rows;
    device_cols = cols;
  }
  too_small = below_minimum(device_rows, device_cols);
  if (!too_small && (device_rows != rows_ || device_cols != cols_)) {
    rows = device_rows;
    cols = device_cols;
    if (!size_changed) {
      before_rows = rows_;
      before_cols = cols_;
    }
    resize_grid(rows, cols);
    disp.nlines = static_cast<int32_t>(rows);
    disp.ncols = static_cast<int32_t>(cols);
    disp.mode_line = static_cast<int32_t>(rows - 1);
    disp.message_line = static_cast<int32_t>(rows - 2);
    size_changed = true;
  }
  if (too_small) {
    present_too_small();
  } else {
    const bool hidden = cur_row < 0 || cur_row >= rows_ || cur_col < 0 || cur_col >= cols_;
    console_device()->present(grid, rows_, cols_, cur_col, hidden ? -1 : cur_row, shape_);
  }
  last_flush = std::chrono::steady_clock::now();
}

void console_flush_throttled() {
  if (std::chrono::steady_clock::now() - last_flush >= std::chrono::milliseconds(50)) console_flush();
}

bool frame_can_wait() {
  frame_waits = console_device() && opened && !size_changed &&
                std::chrono::steady_clock::now() - last_flush < std::chrono::milliseconds(50) &&
                console_device()->input_pending();
  return frame_waits;
}

int key_ready() {
  if (console_break()) return 1;
  console_flush_throttled();
  const bool waiting = console_device() && opened && ((!too_small && !held.empty()) || console_device()->key_waiting());
  console_break();  // polling may have taken a Ctrl+C out of the keys as a break
  return waiting ? 1 : 0;
}

uint32_t read_key() {
  // The mark of a read for a command key lasts this whole read, including events that gave
  // no key.
  const bool command_read = state.keys_only != 0;
  state.keys_only = 0;
  // A command key that has come already: the frame waits for the keys after it.
  bool behind = command_read && frame_waits;
  frame_waits = false;
  for (;;) {
    if (!console_device() || !opened) {
      state.stop = 1;
      return 0;
    }
    if (!behind) console_flush();
    behind = false;
    if (size_changed || (command_read && relayout_due)) {
      const bool resized = size_changed;
      size_changed = false;
      relayout_due = false;
      if (resized) {
        // The message and mode lines stay what they are; the layout tells where windows went.
        moved_rows.clear();
        note_moved_row(before_rows - 2, disp.message_line);
        note_moved_row(before_rows - 1, disp.mode_line);
      }
      const bool laid_out = on_resize && on_resize();
      const bool kept = resized && redraw_overlays();
      if (resized) {
        before_rows = rows_;
        before_cols = cols_;
      }
      if (laid_out && !command_read && !kept) {
        relayout_due = true;
        return key::Esc;
      }
      continue;  // show it (and take up a further change) before waiting
    }
    KeyEvent ev;
    std::string paste;
    if (!too_small && !held.empty()) {
      // What was typed while the device was too small, now that what it goes to is shown.
      ev = held.front().ev;
      paste = std::move(held.front().paste);
      held.pop_front();
    } else {
      if (!console_device()->next_key(&ev)) {
        state.stop = 1;
        return 0;
      }
      if (ev.resized) continue;
      if (ev.paste) paste = console_device()->take_paste();
      if (too_small) {
        // Nothing the keys would go to can be seen: they wait. A mouse report points at
        // nothing shown and goes.
        if (!ev.mouse) held.push_back(HeldKey{ev, std::move(paste)});
        continue;
      }
    }
    if (ev.menu) return KEY_COMMAND | cmd::PullDown;
    if (ev.text) last_text = ev.text;
    if (ev.paste) last_paste = std::move(paste);
    if (ev.mouse) last_mouse = ev;
    // Encoding and the key map; nothing (a sequence's first key, a graphic set chosen, a key out
    // of range) means read again.
    Stroke stroke = translate_key(ev, command_read);
    if (stroke) return static_cast<uint32_t>(text_stroke_as_key(stroke));  // (a key bound to a typed character)
  }
}

void flush_keys() {
  held.clear();
  if (!console_device() || !opened) return;
  KeyEvent ev;
  while (console_device()->key_waiting() && console_device()->next_key(&ev)) {
  }
}

char32_t typed_text() { return last_text; }

Stroke text_stroke_as_key(Stroke s) {
  if (!is_text_stroke(s)) return s;
  last_text = text_of(s);
  return KEY_TEXT;
}

const std::string& pasted_text() { return last_paste; }

const KeyEvent& mouse_event() { return last_mouse; }

void set_console_mouse(bool on) {
  if (!console_device() || !opened || on == mouse_on) return;
  mouse_on = on;
  console_device()->set_mouse(on);
}

void set_console_title(std::string_view title) {
  if (!console_device() || !opened || title == shown_title) return;
  shown_title = std::string(title);
  console_device()->set_title(title);
}

void set_terminal_clipboard(std::string_view text) {
  if (console_device() && opened) console_device()->set_clipboard(text);
}

int untypeable_keys() { return console_device() && opened ? console_device()->take_untypeable() : 0; }

}  // namespace wyr
