// Drive the whole editor in tests: it runs in a temporary directory on the in-memory console,
// keys are typed in the key-name notation, and the screen, the state and the files on disk can
// be read afterwards. See tests/README.md.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/memory_console.h"
#include "support/run_program.h"

namespace wyr::testing {

struct EditorSetup {
  // Files written into the working directory before the editor starts (name, content).
  std::vector<std::pair<std::string, std::string>> files;
  // The command line after the program name.
  std::vector<std::string> args;
  // The configuration file "wyr.cfg" of the home directory (none when empty).
  std::string config;
  int rows = 25;
  int cols = 80;
  // The name the program runs under ("wyv" starts the viewer).
  std::string program = "wyr";
  bool colour = true;
  // Keys ready before the editor starts: they answer what start-up asks (a warning while the
  // files load, the first file-name prompt).
  std::string keys;
  // The locale the editor starts under (LC_ALL): "C" gives 8-bit text, "C.UTF-8" UTF-8 text.
  std::string locale = "C";
  // The console's before_key from the start (to look at what start-up shows).
  std::function<void()> before_key;
};

class Editor {
 public:
  explicit Editor(EditorSetup setup = {});
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // Type keys and run the editor until they are used up. Key names are separated by blanks
  // ("c+k b a+l s+f5 enter"); text in double quotes is typed as it stands ("\"hello\"", with
  // \" and \\ inside); paste"..." is the same text as one bracketed paste from the terminal, and
  // bytes"..." is what a terminal's bytes decode to (mouse reports and the like).
  // A key asked for after the script is used up ends the wait as if no key
  // will come: prompts give up and the main loop pauses until the next call.
  Editor& keys(std::string_view script);
  // Queue keys (same notation) without running the editor: they come before whatever is queued
  // or typed next. ed.queue("c+f11").resize(20, 60).keys("esc") changes the size while the
  // prompt of c+f11 waits.
  Editor& queue(std::string_view script);
  // Change the screen size before the next key.
  Editor& resize(int rows, int cols);

  // A screen row as UTF-8, its full width; line() without the trailing blanks.
  std::string row(int r) const;
  std::string line(int r) const;
  std::string mode_line() const { return row(disp_rows() - 1); }
  uint8_t attr(int col, int r) const;
  uint8_t ch(int col, int r) const;
  int cursor_col() const;
  int cursor_row() const;
  // The whole screen, one line per row (trailing blanks dropped): for failure messages.
  std::string screen() const;
  // The same without the mode line, whose free-memory field changes on its own: for comparing
  // screens taken at different times.
  std::string window_area() const;

  // The editor ended itself (a quit command), rather than waiting for more keys.
  bool ended() const { return ended_; }
  // The exit message the editor set, "" when none.
  std::string exit_message() const;

  // Files in the working directory.
  std::string file(const std::string& name) const { return dir_.read(name); }
  bool exists(const std::string& name) const;
  const TempDir& dir() const { return dir_; }
  // The home directory (holds wyr.cfg).
  std::string home() const { return dir_.path() + "/.wyrhome"; }

  MemoryConsole& console() { return *console_; }

 private:
  int disp_rows() const;
  void run();

  TempDir dir_;
  std::string old_cwd_;
  std::vector<std::pair<std::string, std::string>> old_env_;
  std::vector<std::string> arg_storage_;
  std::vector<char*> argv_;
  MemoryConsole* console_ = nullptr;
  bool running_ = false;
  bool ended_ = false;
};

}  // namespace wyr::testing
