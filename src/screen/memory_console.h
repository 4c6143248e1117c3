// A console device held in memory: the grid stays where tests can read it, and keys come from a
// script. When the script runs out, next_key says no key will come, so a run never hangs.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "screen/console.h"

namespace wyr {

class MemoryConsole : public ConsoleDevice {
 public:
  MemoryConsole(int rows = 25, int cols = 80, bool colour = true);

  // Script keys: finished KeyCodes, or raw events to be encoded.
  void push_code(KeyCode code);
  void push_event(const KeyEvent& ev);
  // A bracketed paste of the text (UTF-8, line breaks as '\n').
  void push_paste(std::string text);
  // Change the size before the next key is read.
  void push_resize(int rows, int cols);
  // Called just before each key is handed out (after the grid was presented).
  std::function<void()> before_key;
  // Called when a key is asked for and the script is used up (the grid drawn as it stands); it
  // may queue more keys, such as the answer to a question on the screen.
  std::function<void()> out_of_keys;

  // What the device saw.
  int presents = 0;
  // The last frame presented (the grid, or what is shown instead of it), and a row of it as
  // UTF-8 text (a character with its combining marks, a wide character once).
  std::vector<Cell> shown;
  int shown_rows = 0, shown_cols = 0;
  std::string shown_row(int row) const;
  // Full repaints asked for (a terminal would be sent every cell again).
  int full_repaints = 0;
  int shown_screen = 0;
  // Times the user's screen was shown (a child process ran, or UserScreen).
  int user_screen_shows = 0;
  bool is_open = false;
  bool caps = false;
  bool numlock = true;
  // A key was asked for after the script was used up.
  bool ran_out = false;
  // The script counts as keys typed ahead: while keys wait, the editor may leave frames out.
  bool typed_ahead = false;
  // A Control-Break comes at the n-th look for one from now (0: none), as if pressed then.
  int break_after_polls = 0;

  int open(int* rows, int* cols, bool* colour) override;
  void close() override;
  void suspend() override;
  void resume() override;
  void show_screen(int which) override;
  void present(const std::vector<Cell>& grid, int rows, int cols, int cursor_col, int cursor_row,
               int shape) override;
  bool key_waiting() override;
  bool input_pending() override { return typed_ahead && key_waiting(); }
  bool next_key(KeyEvent* ev) override;
  std::string take_paste() override;
  void set_clipboard(std::string_view text) override { clipboard = std::string(text); }
  void set_mouse(bool on) override { mouse = on; }
  void set_title(std::string_view text) override { title = std::string(text); }
  std::string title;
  // Whether mouse reports are asked for.
  bool mouse = false;
  // What the editor last put on the terminal's clipboard.
  std::string clipboard;
  bool caps_lock() override { return caps; }
  bool num_lock() override { return numlock; }
  void repaint_all() override { ++full_repaints; }
  bool take_break() override { return break_after_polls > 0 && --break_after_polls == 0; }
  bool resized(int* rows, int* cols) override;
  void redirection(bool* input, bool* output) override {
    *input = input_redirected;
    *output = output_redirected;
  }
  bool input_redirected = false;
  bool output_redirected = false;

 private:
  struct Item {
    KeyEvent ev;
    int rows = 0, cols = 0;  // a resize when rows > 0
    std::string paste;       // the text of a paste event
  };
  std::deque<Item> script_;
  std::string paste_;  // the text of the paste event handed out last
  int rows_, cols_;
  bool colour_;
  bool resize_pending_ = false;
};

}  // namespace wyr
