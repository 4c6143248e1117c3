// The console device: what shows the editor's cell grid and supplies key events. The terminal
// implements it for real use; tests put one in memory. The console layer above (screen/console.h)
// draws into the grid and reads keys through the device in use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace wyr {

// The right half of a wide character: the cell to its left shows the whole character.
constexpr char32_t WIDE_TAIL = 0x110000;

// One screen cell: the character it shows (a Unicode code point; code-page-437 glyphs are stored
// as theirs), its colours, and up to three combining marks of the Basic Multilingual Plane drawn
// with the character. Twelve bytes without padding, so that rows compare as memory.
struct Cell {
  char32_t ch;
  uint8_t attr;  // low nibble foreground, high nibble background
  uint8_t spare = 0;
  uint16_t marks[3] = {0, 0, 0};
  bool operator==(const Cell&) const = default;
  // Draw a combining mark with the character (marks beyond three, or beyond U+FFFF, are left out).
  void add_mark(char32_t m) {
    if (m > 0xFFFF) return;
    for (uint16_t& k : marks)
      if (!k) {
        k = static_cast<uint16_t>(m);
        return;
      }
  }
};
static_assert(sizeof(Cell) == 12);

// What shows the grid and supplies key events.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;
  // Take over the device. Sets the size and whether colours can be shown. 0 or -1.
  virtual int open(int* rows, int* cols, bool* colour) = 0;
  // Give the device back exactly as it was.
  virtual void close() = 0;
  // Around a child process: show the user's screen and give the device back; then take it again.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // 0 the user's screen, 1 the editor's.
  virtual void show_screen(int which) = 0;
  // Bring what the grid holds to the device. cursor_row < 0 hides the cursor. shape: 0 small,
  // 1 medium, 2 large.
  virtual void present(const std::vector<Cell>& grid, int rows, int cols, int cursor_col,
                       int cursor_row, int shape) = 0;
  // A key event waits (does not block).
  virtual bool key_waiting() = 0;
  // More input has come already (keys decoded, or bytes not yet read), so the next frame can
  // wait for it. Takes nothing out of the input and notes no break. A device that cannot tell
  // says no: then every key gets its frame.
  virtual bool input_pending() { return false; }
  // Wait for the next key event. Returns false when no key will ever come (a script ran out,
  // the terminal went away).
  virtual bool next_key(KeyEvent* ev) = 0;
  virtual bool caps_lock() = 0;
  virtual bool num_lock() = 0;
  // The device changed size since the last call: the new size.
  virtual bool resized(int* rows, int* cols) = 0;
  // Whether standard input and standard output are something other than the terminal. Input
  // from the null device counts as none (not redirected): a batch run, "wyr -e keys.wym file
  // < /dev/null", edits its file and not an empty pipe.
  virtual void redirection(bool* input, bool* output);
  // Characters typed since the last call that have no code-page-437 form and so gave no key.
  virtual int take_untypeable() { return 0; }
  // The text of the paste event next_key gave last (see KeyDecoder::take_paste).
  virtual std::string take_paste() { return {}; }
  // Put UTF-8 text on the clipboard of the terminal (where the device has one).
  virtual void set_clipboard(std::string_view) {}
  // Report mouse presses, drags and the wheel as events while the editor's screen is shown.
  virtual void set_mouse(bool) {}
  // The title of the terminal's window (UTF-8), while the editor's screen is shown.
  virtual void set_title(std::string_view) {}
  // A Control-Break came since the last call (the device's own idea of one: an interrupt from
  // outside, Ctrl+C or Ctrl+Break taken out of the waiting keys). Cheap: reads no input.
  virtual bool take_break() { return false; }
  // The next present sends every cell, not just the changed ones (the terminal's screen may
  // hold what another program wrote).
  virtual void repaint_all() {}
};

// The device in use; set before console_init.
void set_console_device(std::unique_ptr<ConsoleDevice> device);
ConsoleDevice* console_device();

// The lock states of the device in use (both off when there is none).
int caps_lock_on();
int num_lock_on();

// Whether Control-Break was pressed: takes a break the device noted into state.control_break,
// where it stays until the editor clears it (the main loop before each command, an operation
// that reports the break). Long operations call it between steps; it reads no input, so a
// Ctrl+C still among the waiting keys is found only when something polls the keyboard.
bool console_break();

}  // namespace wyr
