// Start-up wiring for the real terminal.
#pragma once

namespace wyr {

// Make the terminal the console device (unless one is set already, as tests do) and hook the
// console's start and end into start-up.
void use_terminal_console();

}  // namespace wyr
