// The program's entry and exit.
#pragma once

namespace wyr {

// The whole run: help and version requests, home directory, leading options, initialize,
// the main loop and terminate. Always returns 0.
int run_editor(int argc, char** argv);

}  // namespace wyr
