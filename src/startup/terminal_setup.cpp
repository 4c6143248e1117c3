#include "startup/terminal_setup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/terminal.h"
#include "screen/console.h"
#include "core/state.h"

namespace wyr {

// Test aid for the end-to-end terminal tests, until the editor's own main loop can be driven
// from them: with WYR_TEST_KEY_ECHO set, the program shows every key it reads as its KeyCode,
// with a row of glyphs and colours to look at, and ends at Esc.
void key_echo_loop() {
  put_string("wyr key echo: press keys, Esc ends", 0, 0, 0x1F);
  for (int c = 0; c < 32; ++c) put_char(static_cast<uint8_t>(c), c, 3, 0x07);
  for (int c = 0; c < 48; ++c) put_char(static_cast<uint8_t>(0xB0 + c), c, 4, 0x07);
  for (int c = 0; c < 16; ++c) fill(' ', 2, 2 * c, 5, static_cast<uint8_t>(c << 4));
  set_cursor(0, 2);
  for (int n = 1;; ++n) {
    const uint32_t k = read_key();
    if (state.stop) break;
    char line[80];
    std::snprintf(line, sizeof line, "#%d key 0x%04X untypeable %d   ", n, static_cast<unsigned>(k), untypeable_keys());
    put_string(line, 1, 0, 0x07);
    if (k == key::Esc) break;
  }
}

bool key_echo_requested() {
  const char* echo = std::getenv("WYR_TEST_KEY_ECHO");
  return echo && *echo;
}

namespace {

// A console with no screen and no keyboard, for batch runs without a terminal.
class HeadlessConsole : public ConsoleDevice {
 public:
  int open(int* rows, int* cols, bool* colour) override {
    *rows = 25;
    *cols = 80;
    *colour = false;
    watch_ending_signals();
    return 0;
  }
  void close() override { stop_watching_ending_signals(); }
  void suspend() override {}
  void resume() override {}
  void show_screen(int) override {}
  void present(const std::vector<Cell>&, int, int, int, int, int) override {}
  bool key_waiting() override { return false; }
  bool next_key(KeyEvent*) override {
    // The keystroke file ran out, or something asked a question it did not answer.
    if (!state.exit_message) state.exit_message = "A key was wanted, and there is no terminal to read it from";
    return false;
  }
  bool caps_lock() override { return false; }
  bool num_lock() override { return false; }
  bool resized(int*, int*) override { return false; }
};

bool headless = false;

}  // namespace

bool wants_batch_run(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--") == 0) break;
    if ((a[0] == '-' || a[0] == '+') && (a[1] == 'e' || a[1] == 'E') && std::strcmp(a + 2, "-") != 0) return true;
  }
  return false;
}

void use_headless_console() {
  set_console_device(std::make_unique<HeadlessConsole>());
  headless = true;
}

bool headless_console() { return headless; }

void use_terminal_console() {
  if (!console_device()) set_console_device(std::make_unique<TerminalConsole>());
}

}  // namespace wyr
