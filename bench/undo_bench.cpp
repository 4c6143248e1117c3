// What undoing a replace-all costs beside the replace itself: " the " → " THE " over every line
// of a 2,000,000-line file (about 100 MB) without questions, then Undo and Redo, each timed, with
// the peak memory before the replace, after it (the undo journal included) and at the end. The
// editor runs on the in-memory console with its keys queued, as typed.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "core/state.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "screen/memory_console.h"
#include "startup/command_line.h"
#include "startup/main_loop.h"
#include "startup/startup.h"

using namespace wyr;

namespace {

double peak_mib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Keys as the terminal reports them: characters, and named keys with their modifiers.
void type(MemoryConsole* con, const std::string& text) {
  KeyDecoder decoder;
  decoder.feed(text);
  decoder.settle();
  KeyEvent ev;
  while (decoder.next(&ev)) con->push_event(ev);
}

void press(MemoryConsole* con, KeyCode key, uint16_t mods = 0) {
  KeyEvent ev;
  ev.key = key;
  ev.mods = mods;
  con->push_event(ev);
}

// Run the commands of the queued keys and time them in seconds.
double run_keys(MemoryConsole* con) {
  const auto t0 = std::chrono::steady_clock::now();
  while (con->key_waiting()) main_loop_turn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  char dir[] = "/tmp/wyr-undobench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  const std::string path = std::string(dir) + "/big.txt";
  long long bytes = 0;
  {
    std::ofstream f(path);
    static const char* words[] = {"alpha", "the", "beta", "gamma", "of", "the", "delta", "and"};
    std::string line;
    for (int i = 0; i < 2000000; ++i) {
      line = "line " + std::to_string(i);
      for (int k = 0; k < 6 + i % 7; ++k) line += std::string(" ") + words[(i + k * 3) % 8];
      line += '\n';
      bytes += static_cast<long long>(line.size());
      f << line;
    }
  }
  if (chdir(dir) != 0) return 1;
  setenv("WYRHOME", dir, 1);

  auto device = std::make_unique<MemoryConsole>(25, 80, true);
  MemoryConsole* con = device.get();
  set_console_device(std::move(device));
  std::string prog = "wyr", arg = "big.txt";
  char* argv[] = {prog.data(), arg.data(), nullptr};
  if (start_editor(2, argv) != StartResult::Run || start_up_load() != 0) return 1;
  const double loaded = peak_mib();

  // Shift+F8, the pattern, Tab, the replacement, F6 for no questions, Enter.
  press(con, key::F1 + 7, KEY_SHIFT);
  type(con, " the ");
  press(con, key::Tab);
  type(con, " THE ");
  press(con, key::F1 + 5);
  press(con, key::Enter);
  const double replace_s = run_keys(con);
  const double replaced = peak_mib();

  press(con, key::Backspace, KEY_ALT);
  const double undo_s = run_keys(con);
  press(con, key::Backspace, KEY_ALT | KEY_SHIFT);
  const double redo_s = run_keys(con);
  const double at_end = peak_mib();

  std::printf("undo of a replace-all, %lld bytes in 2,000,000 lines\n", bytes);
  std::printf("%-28s %10s %14s\n", "", "seconds", "peak MiB");
  std::printf("%-28s %10s %14.1f\n", "loaded", "", loaded);
  std::printf("%-28s %10.3f %14.1f\n", "replace all (reference)", replace_s, replaced);
  std::printf("%-28s %10.3f %14s\n", "undo", undo_s, "");
  std::printf("%-28s %10.3f %14.1f\n", "redo", redo_s, at_end);

  state.window->file_info->modified = 0;  // nothing to save
  end_editor();
  std::string cmd = std::string("rm -rf '") + dir + "'";
  return std::system(cmd.c_str()) == 0 ? 0 : 1;
}
