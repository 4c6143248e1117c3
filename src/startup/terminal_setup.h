// Start-up wiring for the real terminal.
#pragma once

namespace wyr {

// Make the terminal the console device (unless one is set already, as tests do) and hook the
// console's start and end into start-up.
void use_terminal_console();

// Without a terminal, a command line that gives a keystroke file (the "e" option) still runs:
// the console then shows nothing and has no keys, so the editor ends at the first key it would
// wait for (with an exit message). True when the command line gives one.
bool wants_batch_run(int argc, char** argv);
// Make the console a device without screen or keyboard.
void use_headless_console();
// The console is that device: the run is unattended.
bool headless_console();

// Test aid for the terminal smoke tests: with WYR_TEST_KEY_ECHO set, the program runs
// key_echo_loop instead of the editor, showing each key it reads as its KeyCode until Esc.
bool key_echo_requested();
void key_echo_loop();

}  // namespace wyr
