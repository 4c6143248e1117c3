// What one keystroke costs: the time to handle it (screen update included) and the bytes that
// reach the terminal, when typing in the middle of a 1,000,000-line file and when paging down;
// then typing, moving and deleting in the middle of a 10 MB line beside a line of 80 bytes.
// The editor runs on the in-memory console; each frame goes through the terminal's own output
// encoder, so the byte counts are what a real terminal would receive.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "screen/placement.h"
#include "platform/terminal.h"
#include "screen/console.h"
#include "screen/memory_console.h"
#include "startup/command_line.h"
#include "startup/main_loop.h"
#include "startup/startup.h"
#include "core/state.h"
#include "core/units.h"
#include "edit/movement.h"

using namespace wyr;

namespace {

// The in-memory console, with every frame encoded as the terminal device would send it.
class CountingConsole : public MemoryConsole {
 public:
  CountingConsole() : MemoryConsole(25, 80, true) {}
  void present(const std::vector<Cell>& grid, int rows, int cols, int cursor_col, int cursor_row,
               int shape) override {
    out_.clear();
    encoder_.encode(out_, grid, rows, cols, cursor_col, cursor_row, shape, rows, cols);
    bytes += out_.size();
    ++frames;
  }
  size_t bytes = 0;
  size_t frames = 0;

 private:
  ScreenEncoder encoder_;
  std::string out_;
};

struct Figures {
  double us_per_key;
  double bytes_per_key;
};

Figures measure(CountingConsole* con, KeyCode key, int count) {
  for (int i = 0; i < count; ++i) con->push_code(key);
  con->bytes = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) main_loop_turn();
  auto t1 = std::chrono::steady_clock::now();
  // The last key's frame is sent when the next key is waited for.
  console_flush();
  double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
  return {us / count, static_cast<double>(con->bytes) / count};
}

// A file of one line of `bytes` bytes, the cursor in its middle: the cost of typing, moving and
// deleting there, screen update included.
struct LineFigures {
  Figures typing, left, right, del;
};
LineFigures keys_on_a_line(const std::string& dir, size_t bytes) {
  const std::string name = "line" + std::to_string(bytes) + ".txt";
  {
    std::ofstream f(dir + "/" + name);
    std::string line;
    while (line.size() < bytes) line += "the quick brown fox jumps over a lazy dog 0123456789 ";
    line.resize(bytes);
    f << line << "\n";
  }
  auto device = std::make_unique<CountingConsole>();
  CountingConsole* con = device.get();
  set_console_device(std::move(device));
  std::string prog = "wyr";
  std::string arg = name;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  if (start_editor(2, argv) != StartResult::Run || start_up_load() != 0) std::exit(1);
  go_to_column(state.window, DisplayColumn(static_cast<int32_t>(bytes / 2)));
  measure(con, 'a', 1);
  LineFigures r;
  r.typing = measure(con, 'x', 200);
  r.left = measure(con, key::Left, 200);
  r.right = measure(con, key::Right, 200);
  r.del = measure(con, key::Del, 200);
  state.window->file_info->modified = 0;  // nothing to save
  end_editor();
  return r;
}

}  // namespace

int main() {
  char dir[] = "/tmp/wyr-keybench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  const std::string path = std::string(dir) + "/big.txt";
  {
    std::ofstream f(path);
    for (int i = 0; i < 1000000; ++i) f << "line " << i << " of a file that is long enough to matter\n";
  }
  if (chdir(dir) != 0) return 1;
  setenv("WYRHOME", dir, 1);

  auto device = std::make_unique<CountingConsole>();
  CountingConsole* con = device.get();
  set_console_device(std::move(device));
  std::string prog = "wyr", arg = "big.txt";
  char* argv[] = {prog.data(), arg.data(), nullptr};
  if (start_editor(2, argv) != StartResult::Run || start_up_load() != 0) return 1;

  // The middle of the file.
  WindowRecord moved = *state.window;
  go_to_line(&moved, 500000, false);
  apply_moved_position(state.window, &moved);
  measure(con, 'a', 1);  // the first frame paints the whole screen

  // Typing within the window's width, then walking back over what was typed, then scrolling.
  const Figures typing = measure(con, 'x', 60);
  const Figures arrow = measure(con, key::Left, 60);
  const Figures down = measure(con, key::Down, 2000);
  const Figures page = measure(con, key::PgDn, 2000);

  std::printf("keystroke cost, 1,000,000-line file, 80x25 screen (per key, average of 60-2000)\n");
  std::printf("%-28s %12s %14s\n", "", "work (us)", "bytes to tty");
  std::printf("%-28s %12.1f %14.1f\n", "typing a character", typing.us_per_key, typing.bytes_per_key);
  std::printf("%-28s %12.1f %14.1f\n", "cursor left", arrow.us_per_key, arrow.bytes_per_key);
  std::printf("%-28s %12.1f %14.1f\n", "cursor down (scrolls)", down.us_per_key, down.bytes_per_key);
  std::printf("%-28s %12.1f %14.1f\n", "page down", page.us_per_key, page.bytes_per_key);
  std::printf("%-28s %12s %14d\n", "reference: a full repaint", "", 80 * 25);

  // A bracketed paste of 10 MB into the middle of the file: one step, drawn once.
  std::string text;
  while (text.size() < 10u << 20) text += "    pasted text of a line that is about as long as a line of code is\n";
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  con->push_paste(text);
  con->bytes = 0;
  con->frames = 0;
  const auto p0 = std::chrono::steady_clock::now();
  main_loop_turn();
  const auto p1 = std::chrono::steady_clock::now();
  console_flush();
  const double paste_ms = std::chrono::duration<double, std::milli>(p1 - p0).count();
  std::printf("\npasting %.1f MB (%zu lines) in one bracketed paste\n", static_cast<double>(text.size()) / (1 << 20), lines);
  std::printf("%-28s %12.1f ms, %zu frame(s), %zu bytes to tty\n", "paste", paste_ms, con->frames, con->bytes);
  std::printf("%-28s %12.1f ms (%zu keys at the typing cost above)\n", "reference: typed key by key",
              typing.us_per_key * static_cast<double>(text.size()) / 1000.0, text.size());

  state.window->file_info->modified = 0;  // nothing to save
  end_editor();

  const LineFigures short_line = keys_on_a_line(dir, 80);
  const LineFigures long_line = keys_on_a_line(dir, 10u << 20);
  std::printf("\nkeystroke cost in the middle of one line, 80x25 screen (per key, average of 200)\n");
  std::printf("%-28s %12s %16s\n", "", "80 bytes (us)", "10 MB (us)");
  std::printf("%-28s %12.1f %16.1f\n", "typing a character", short_line.typing.us_per_key, long_line.typing.us_per_key);
  std::printf("%-28s %12.1f %16.1f\n", "cursor left", short_line.left.us_per_key, long_line.left.us_per_key);
  std::printf("%-28s %12.1f %16.1f\n", "cursor right", short_line.right.us_per_key, long_line.right.us_per_key);
  std::printf("%-28s %12.1f %16.1f\n", "delete a character", short_line.del.us_per_key, long_line.del.us_per_key);
  std::printf("%-28s %12s %16.1f\n", "reference: memmove of 5 MB", "", [] {
    std::string a(11u << 20, 'a');
    const auto t0 = std::chrono::steady_clock::now();
    // The bytes after the cursor move one place right, as typing moves them.
    for (int i = 0; i < 20; ++i) std::memmove(a.data() + (5u << 20) + 1, a.data() + (5u << 20), 5u << 20);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 20;
  }());

  std::string cmd = std::string("rm -rf '") + dir + "'";
  return std::system(cmd.c_str()) == 0 ? 0 : 1;
}
