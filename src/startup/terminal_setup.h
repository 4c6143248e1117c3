// Start-up wiring for the real terminal.
#pragma once

namespace wyr {

// Make the terminal the console device (unless one is set already, as tests do) and hook the
// console's start and end into start-up.
void use_terminal_console();

// Test aid for the terminal smoke tests: with WYR_TEST_KEY_ECHO set, the program runs
// key_echo_loop instead of the editor, showing each key it reads as its KeyCode until Esc.
bool key_echo_requested();
void key_echo_loop();

}  // namespace wyr
