// What syntax colours cost: opening a 100 MB C file, going to its end and quitting, with the
// shipped C definitions and with no language (the reference); then the cost of one keystroke with
// colours on and off, typing in the middle of the file and opening and closing a comment at the
// top of the screen. The states are worked out as lines are shown, so the open costs what it
// costs without colours and the move to the end makes the one pass over the file.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/keys.h"
#include "screen/display.h"
#include "screen/memory_console.h"
#include "screen/placement.h"
#include "startup/command_line.h"
#include "startup/main_loop.h"
#include "startup/startup.h"
#include "core/state.h"

using namespace wyr;

namespace {

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// About 100 MB of C: functions with comments, strings, character literals, numbers and
// preprocessor lines, some block comments running over several lines.
void make_c_file(const std::string& path) {
  const std::string chunk =
      "/* A function that does a little of everything,\n"
      " * so that every rule of the language is used. */\n"
      "#include <stdio.h>\n"
      "#define LIMIT 0x1F /* hex */ \\\n"
      "        + 12\n"
      "static int count_%d(const char *s, int n) {\n"
      "  int total = 0;  // running total\n"
      "  for (int i = 0; i < n && s[i] != '\\0'; ++i) {\n"
      "    if (s[i] == 'x') total += 1.5e3;\n"
      "    printf(\"%%d: %%s\\n\", i, \"a string with \\\"quotes\\\"\");\n"
      "  }\n"
      "  return total;\n"
      "}\n\n";
  std::ofstream f(path);
  size_t total = 0;
  for (int i = 0; total < 100u * 1000 * 1000; ++i) {
    f << chunk;
    total += chunk.size();
  }
}

struct Run {
  double open_ms, end_ms, quit_ms;
};

// One editor on the file: the load, the first screen, Ctrl+End and its screen, the end.
Run open_end_quit(MemoryConsole*& con, const char* option) {
  auto device = std::make_unique<MemoryConsole>(25, 80, true);
  con = device.get();
  set_console_device(std::move(device));
  std::string prog = "wyr", opt = option ? option : "", arg = "big.c";
  char* argv[] = {prog.data(), option ? opt.data() : arg.data(), option ? arg.data() : nullptr, nullptr};
  Run r{};
  auto t0 = Clock::now();
  if (start_editor(option ? 3 : 2, argv) != StartResult::Run || start_up_load() != 0) std::exit(1);
  r.open_ms = ms_since(t0);
  t0 = Clock::now();
  con->push_code(static_cast<KeyCode>(key::End | KEY_CTRL));
  main_loop_turn();  // the first screen, then the key
  update_screen(state.window);  // the screen at the end
  r.end_ms = ms_since(t0);
  return r;
}

double quit(Clock::time_point t0) {
  state.window->file_info->modified = 0;
  end_editor();
  return ms_since(t0);
}

// Microseconds per key for count presses of each key of keys, cycling.
double per_key(MemoryConsole* con, std::initializer_list<KeyCode> keys, int count) {
  for (int i = 0; i < count; ++i)
    for (KeyCode k : keys) con->push_code(k);
  const auto t0 = Clock::now();
  for (int i = 0; i < count * static_cast<int>(keys.size()); ++i) main_loop_turn();
  return ms_since(t0) * 1000 / (count * static_cast<double>(keys.size()));
}

struct Keys {
  double typing, comment;
};

Keys keystrokes(const char* option) {
  auto device = std::make_unique<MemoryConsole>(25, 80, true);
  MemoryConsole* con = device.get();
  set_console_device(std::move(device));
  std::string prog = "wyr", opt = option ? option : "", arg = "big.c";
  char* argv[] = {prog.data(), option ? opt.data() : arg.data(), option ? arg.data() : nullptr, nullptr};
  if (start_editor(option ? 3 : 2, argv) != StartResult::Run || start_up_load() != 0) std::exit(1);
  WindowRecord moved = *state.window;
  go_to_line(&moved, 3000000, false);
  apply_moved_position(state.window, &moved);
  per_key(con, {'x'}, 1);
  Keys k{};
  k.typing = per_key(con, {'x'}, 60);
  // At the start of a line in the middle of a function: "/*" turns the rest of the screen and
  // the lines down to the next "*/" into a comment; the two Backspaces turn them back.
  con->push_code(key::Home);
  main_loop_turn();
  k.comment = per_key(con, {'/', '*', key::Backspace, key::Backspace}, 50);
  state.window->file_info->modified = 0;
  end_editor();
  return k;
}

}  // namespace

int main() {
  char dir[] = "/tmp/wyr-syntaxbench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  if (chdir(dir) != 0) return 1;
  setenv("WYRHOME", dir, 1);
  {
    std::ifstream in(WYR_SHIPPED_SYNTAX);
    std::ofstream out("wyr.shl");
    out << in.rdbuf();
  }
  make_c_file("big.c");

  MemoryConsole* con = nullptr;
  std::printf("100 MB C file (%ld bytes), 80x25 screen, best of 3 (ms)\n", static_cast<long>(std::ifstream("big.c", std::ios::ate).tellg()));
  std::printf("%-34s %10s %10s %10s %10s\n", "", "open", "to end", "quit", "total");
  for (const char* option : {static_cast<const char*>(nullptr), "-l"}) {
    Run best{1e18, 0, 0};
    double best_quit = 0;
    for (int k = 0; k < 3; ++k) {
      Run r = open_end_quit(con, option);
      const double q = quit(Clock::now());
      if (r.open_ms + r.end_ms + q < best.open_ms + best.end_ms + best_quit) {
        best = r;
        best_quit = q;
      }
    }
    std::printf("%-34s %10.1f %10.1f %10.1f %10.1f\n", option ? "no language (reference, -l)" : "c, shipped definitions",
                best.open_ms, best.end_ms, best_quit, best.open_ms + best.end_ms + best_quit);
  }
  const Keys on = keystrokes(nullptr), off = keystrokes("-l");
  std::printf("\nkeystroke cost in the middle of the file (us per key)\n");
  std::printf("%-34s %10s %10s\n", "", "colours", "reference");
  std::printf("%-34s %10.1f %10.1f\n", "typing a character", on.typing, off.typing);
  std::printf("%-34s %10.1f %10.1f\n", "/* and its deletion, key by key", on.comment, off.comment);
  std::string cmd = std::string("rm -rf '") + dir + "'";
  return std::system(cmd.c_str()) == 0 ? 0 : 1;
}
