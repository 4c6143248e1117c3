// The console: the only code that touches the display and the keyboard. Everything else draws
// by placing characters (code-page-437 bytes, or text) with attribute bytes into a grid of cells,
// and reads keys
// as KeyCodes through read_key.
//
// The grid is the editor's own screen ("video memory"). A ConsoleDevice shows it: the terminal
// device sends what changed to a real terminal; the memory device keeps it for tests and takes
// its keys from a script.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/keymap_stroke.h"
#include "platform/console_device.h"

namespace wyr {

// The smallest screen the editor works with: a window's header and a text row above the message
// and mode lines, and room for the start of the mode line. A smaller device shows "terminal too
// small" until it grows again; the editor keeps its screen of the last workable size meanwhile,
// and the keys typed then wait until it is shown again.
constexpr int MIN_SCREEN_ROWS = 4, MIN_SCREEN_COLS = 30;

// Screen operations. Coordinates are screen cells; nothing wraps; output past an edge is cut off.
int console_init();
void console_exit();
void console_suspend();
void console_resume(bool wait);
void show_screen(int which);
void clear_screen();
void put_char(uint8_t ch, int col, int row, uint8_t attr);
// Code-page-437 text (frames, boxes, labels): one byte one cell, its glyph.
void put_string(std::string_view text, int row, int col, uint8_t attr);
// Text the user gave or sees as text (names, answers, messages): UTF-8 where the bytes form it,
// any other byte as its code-page-437 glyph. Wide characters take two cells, combining marks
// join the character before them. At most limit cells (all to the right edge when negative);
// the cells written.
int put_text(std::string_view text, int row, int col, uint8_t attr, int limit);
void put_cells(const uint8_t* chars, const uint8_t* attrs, int count, int row, int col);
// Cells as they stand (a text row of the display).
void put_cell_row(const Cell* cells, int count, int row, int col);
// count > 0 a horizontal run, count < 0 a vertical run of -count cells downwards.
void fill(uint8_t ch, int count, int col, int row, uint8_t attr);
void set_attributes(int col, int row, int count, uint8_t attr);
void save_row(int row, std::vector<Cell>& buffer);
void restore_row(int row, const std::vector<Cell>& buffer);
void save_box(std::vector<Cell>& buffer, int width, int height, int top, int left);
void restore_box(const std::vector<Cell>& buffer, int width, int height, int top, int left);
void draw_shadow(int width, int height, int top, int left);
// A negative column or row hides the cursor.
void set_cursor(int col, int row);
// 0 small, 1 medium, 2 large.
void set_cursor_shape(int shape);
void set_border(int colour);

// The grid, for readers (the display, tests).
const Cell& cell_at(int col, int row);
int cursor_col();
int cursor_row();
int cursor_shape();

// Bring the grid to the device now (the console does this before waiting for a key).
void console_flush();
// At most every 50 ms, for long operations that show progress.
void console_flush_throttled();

// Keyboard operations.
int key_ready();
// Keys have come already and the screen was brought to the device less than 50 ms ago: the
// next frame can wait for them (a burst of keys gets one frame, not one per key). Reads no key.
// When it says so, the next read of a command key (state.keys_only) does not bring the grid to
// the device either.
bool frame_can_wait();
// Waits for a key and returns it encoded. When no key will ever come, sets state.stop and
// returns 0. A change of the screen size is taken up here (see on_resize).
uint32_t read_key();
// Called by read_key when the screen changed size (the grid and disp have the new size): lays
// the screen out afresh and redraws it, and returns true when it did. What waits for the key
// over the windows is then drawn again (see ScreenOverlay); a read for anything but a command
// with nothing open to draw again is answered with Esc, so that what was drawn for the old size
// goes, and the next read for a command calls on_resize again to redraw what that left.
extern bool (*on_resize)();

// What waits for keys drawn over the windows (a question, a warning, a dialog, a menu, a list)
// holds a ScreenOverlay while it is open. When the screen changes size, read_key lays the
// windows out again and then has every open overlay, the oldest first, draw itself again for
// the new size (saving afresh what it covers, at its new place); then it goes on waiting for the
// key. An overlay without a redraw stands for a mode that the change of size ends (sizing
// windows): the read gives Esc.
//
// An overlay that draws a box of box_height rows and box_width columns (its frame; the padding
// and shadow around it may be cut) needs a screen that holds it, or at least as much of it as
// the screen held when it opened: on a smaller screen the device shows "terminal too small"
// instead, and the keys wait until the box can be shown again, so none goes to a box that cannot
// be seen. A size of 0 needs nothing that way.
class ScreenOverlay {
 public:
  explicit ScreenOverlay(std::function<void()> redraw, int box_height = 0, int box_width = 0);
  ~ScreenOverlay();
  ScreenOverlay(const ScreenOverlay&) = delete;
  ScreenOverlay& operator=(const ScreenOverlay&) = delete;

 private:
  friend bool redraw_overlays();
  friend void size_needed(int* rows, int* cols);
  std::function<void()> redraw_;
  ScreenOverlay* outer_;
  int rows_needed_ = 0, cols_needed_ = 0;
};
// Where a row of the screen before the last change of size is now: the message line and the
// mode line stay the message and mode lines, a window's bottom row follows its window (to the
// message line when the window is no longer shown), and any other row stays, on the screen.
int moved_row(int row);
// The layout (on_resize) tells where a row went; the first word about a row counts.
void note_moved_row(int from, int to);
// A box of height rows and width columns at (row, col) before the last change of size: it keeps
// its centre in the same proportion of the screen, and stays on the screen where it fits.
void move_box(int* row, int* col, int height, int width);
void flush_keys();
// The character of the last KEY_TEXT read.
char32_t typed_text();
// A text stroke (a macro's typed character) as the key it was: KEY_TEXT, with its character
// as the typed text. Any other stroke is returned as it is.
Stroke text_stroke_as_key(Stroke s);
// The text of the last KEY_PASTE read: UTF-8 as the terminal sent it, line breaks as '\n'.
const std::string& pasted_text();
// The last mouse report read (KEY_MOUSE).
const KeyEvent& mouse_event();
// Mouse reports on or off (the Mouse setting).
void set_console_mouse(bool on);
// The terminal's window title (set only when it changes).
void set_console_title(std::string_view title);
// Put UTF-8 text on the terminal's clipboard.
void set_terminal_clipboard(std::string_view text);
// How many characters were typed since the last call that have no code-page-437 form (they were
// not typed); the display may tell the user so.
int untypeable_keys();

// The shadow width for a screen of the given size.
int shadow_width_for(int cols, int rows);

}  // namespace wyr
