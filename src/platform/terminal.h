// The console device for a real terminal (xterm-compatible, UTF-8).
//
// The editor's screen is the terminal's alternate screen; the user's screen is the normal one,
// which the editor never writes, so it comes back unchanged when the editor ends or runs a child.
// Frames of the cell grid go out as the cells that changed, code page 437 shown as its Unicode
// glyphs, PC colours as the ANSI colours that look the same. Keys come in through the key decoder
// in raw mode: Ctrl+C, Ctrl+Z, Ctrl+S and Ctrl+Q are keys here, not signals or flow control.
//
// Signals: SIGINT (from outside) is a Control-Break (take_break); SIGWINCH only notes that the size
// changed; SIGTERM, SIGHUP, SIGQUIT and the crash signals give the terminal back and keep the
// changes (emergency_save_slot) before the program dies; SIGTSTP gives it back before stopping
// and takes it again on continuing. SIGTERM, SIGHUP and SIGQUIT arriving while a command runs
// are taken when it next looks at the terminal, or after a grace time of two seconds.
#pragma once

#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"
#include "platform/console_device.h"
#include "platform/key_decoder.h"

namespace wyr {

// Keeps copies of the modified files as the program dies of a signal or loses its terminal;
// async-signal-safe. Filled at start-up.
extern void (*emergency_save_slot)();
// Runs while the terminal is waited on for a key; keys_came tells whether keys came since its
// last call. Returns the milliseconds until it wants to run again, -1 not before the next key.
extern int (*idle_slot)(bool keys_came);

// Without a terminal (a batch run): SIGTERM, SIGHUP, SIGQUIT, SIGINT and the crash signals keep
// the changes (emergency_save_slot) before the program dies, as they do with one.
void watch_ending_signals();
void stop_watching_ending_signals();

// Text that reaches the terminal outside the cell grid (the window title, the echoed command
// line, messages after the screen is given back) goes through here: every character that would
// act instead of showing gets a visible stand-in. A C0 control or DEL is shown in caret form
// ("^[", "^?"), a C1 control as "\x9b", a byte that is not UTF-8 as "?". A line feed stays when
// keep_newlines says so. put(const char*, size_t) receives the pieces; nothing here allocates,
// so a signal handler may use it.
template <typename Put>
void put_terminal_safe(std::string_view text, bool keep_newlines, Put put) {
  static constexpr char kHex[] = "0123456789abcdef";
  const int n = static_cast<int>(text.size());
  int start = 0, i = 0;
  auto flush = [&] {
    if (i > start) put(text.data() + start, static_cast<size_t>(i - start));
  };
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
    if (c >= 0x20 && c < 0x7F) {
      ++i;
      continue;
    }
    if (c == '\n' && keep_newlines) {
      ++i;
      continue;
    }
    if (c < 0x80) {
      flush();
      const char caret[2] = {'^', c == 0x7F ? '?' : static_cast<char>(c + 0x40)};
      put(caret, 2);
      start = ++i;
      continue;
    }
    const utf8::Decoded d = utf8::decode(text.data(), n, i);
    if (d.valid && d.cp >= 0xA0) {
      i += d.len;
      continue;
    }
    flush();
    if (d.valid) {
      const char c1[4] = {'\\', 'x', kHex[d.cp >> 4], kHex[d.cp & 15]};
      put(c1, 4);
    } else {
      put("?", 1);
    }
    i += d.len;
    start = i;
  }
  flush();
}

// The same, as a string.
std::string terminal_safe(std::string_view text, bool keep_newlines = false);

// Whether to use colours on a terminal of this type: not on the dumb and the VT monochrome types
// (and names ending in -m or -mono), and not when NO_COLOR is set to anything.
bool terminal_has_colour(const char* term, const char* no_color);

// Turns frames of the cell grid into terminal output. Only the cells that differ from the last
// frame are sent, with the shortest cursor moves and the fewest attribute changes it can find,
// inside one synchronized update. In monochrome, attributes look as on a monochrome adapter:
// 0x70 reverse, foreground 1 underlined, bit 3 bold, a blank foreground and background invisible.
class ScreenEncoder {
 public:
  explicit ScreenEncoder(bool colour = true) : colour_(colour) {}
  void set_colour(bool colour);
  // Forget what the terminal shows: the next frame repaints everything.
  void invalidate() { full_ = true; }
  // Append what brings the terminal from the last frame to this one (nothing when nothing
  // changed). cursor_row < 0 hides the cursor; shape 0 small, 1 medium, 2 large. The terminal is
  // term_rows by term_cols: what lies outside it is not drawn.
  void encode(std::string& out, const std::vector<Cell>& grid, int rows, int cols, int cursor_col,
              int cursor_row, int shape, int term_rows, int term_cols);
  // The last frame again, in full, on a terminal that is now term_rows by term_cols.
  void repaint(std::string& out, int term_rows, int term_cols);

 private:
  struct Look {
    char glyph[16];  // the UTF-8 bytes written for the cell: n of them
    int n = 0;
    int pen = 0;
  };
  Look look(const Cell& c) const;
  void set_pen(std::string& out, int pen);
  void move_to(std::string& out, int row, int col, const std::vector<Cell>* bridge);
  // When a band of rows of the new frame is the old frame moved up or down a few rows (a
  // window scrolled), have the terminal move it (a scrolling region), so that only the rows that
  // came into view are written.
  bool scroll_band(std::string& out, const std::vector<Cell>& grid, int vis_rows);
  bool row_is(const std::vector<Cell>& grid, int r, int shown_row) const;

  bool colour_;
  bool full_ = true;
  std::vector<Cell> shown_;
  std::vector<char> changed_;  // per row of the frame being encoded: it differs from shown_
  int rows_ = 0, cols_ = 0, term_rows_ = 0, term_cols_ = 0;
  int pen_ = -1;                   // the attributes in force on the terminal; -1 unknown
  int pos_row_ = -1, pos_col_ = -1;  // where the terminal's cursor is; -1 unknown
  int cursor_visible_ = -1;        // -1 unknown
  int shape_ = -1;
  int cursor_col_ = 0, cursor_row_ = -1, cursor_shape_ = 0;  // as the last frame asked
};

class TerminalConsole : public ConsoleDevice {
 public:
  // The terminal of standard input and output; /dev/tty when either is redirected.
  TerminalConsole() = default;
  // This terminal (one side of a pseudo terminal, for tests). It is not closed by the device.
  explicit TerminalConsole(int fd) : given_fd_(fd) {}
  ~TerminalConsole() override;

  int open(int* rows, int* cols, bool* colour) override;
  void close() override;
  void suspend() override;
  void resume() override;
  void show_screen(int which) override;
  void repaint_all() override { encoder_.invalidate(); }
  void present(const std::vector<Cell>& grid, int rows, int cols, int cursor_col, int cursor_row,
               int shape) override;
  // Also takes waiting Ctrl+C and Ctrl+Break keystrokes out as a break (for take_break): a long
  // operation that polls for keys is stopped by them, while read_key still gets Ctrl+C as a key.
  bool key_waiting() override;
  bool input_pending() override;
  bool next_key(KeyEvent* ev) override;
  bool caps_lock() override { return keys_.caps_lock(); }
  bool num_lock() override { return keys_.num_lock(); }
  bool resized(int* rows, int* cols) override;
  int take_untypeable() override { return keys_.take_untypeable(); }
  std::string take_paste() override { return keys_.take_paste(); }
  // An OSC 52 sequence: the terminal (and tmux, and a terminal across ssh) puts the text on the
  // system's clipboard.
  void set_clipboard(std::string_view text) override;
  void set_mouse(bool on) override;
  void set_title(std::string_view title) override;
  bool take_break() override;

 private:
  // Read what the terminal sent, waiting up to timeout_ms (-1: until something happens).
  // 1 bytes came, 0 nothing (timeout or a signal), -1 the terminal is gone. at_rest: the editor
  // waits for a key, its data whole, so an ending signal that waited is taken here; a long
  // command looking for Ctrl+Break is not at rest.
  int read_input(int timeout_ms, bool at_rest);
  void write_out(std::string_view s);
  void keyboard_on();
  void keyboard_off();
  void editor_screen_on();
  void editor_screen_off();
  // Take note of a size change or a return from a stop; true when the terminal needs a repaint.
  bool check_size();

  int given_fd_ = -1;
  int in_fd_ = -1, out_fd_ = -1;
  bool own_fd_ = false;
  bool open_ = false, keyboard_ = false, screen_ = false, gone_ = false, queried_ = false;
  bool colour_ = true;
  termios saved_{};
  int term_rows_ = 25, term_cols_ = 80;  // the terminal's real size
  int rows_ = 25, cols_ = 80;            // the size given to the console
  bool size_pending_ = false;
  bool break_ = false;  // Ctrl+C or Ctrl+Break taken out of the keys, not yet taken as a break
  bool keys_came_ = false;  // since idle_slot last ran
  KeyDecoder keys_;
  ScreenEncoder encoder_;
  std::string out_;
  std::chrono::steady_clock::time_point last_input_, last_poll_;
};

}  // namespace wyr
