// Keystroke files (the "e" option) run over many files. A command that fails ends that file's
// script at once, as a failing command ends a macro, and waits for no key. Without a terminal the
// file's window is then closed unchanged and the run goes on with the next file. At the end,
// standard error names each file whose script stopped early and the command that stopped it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

namespace wyr {

// The loader's hook: play the macro of the key (that of the "e" option) on the window just loaded.
void play_script(WindowRecord* w, int32_t key);

// The last window went while a script played (its Quit, or the closing of a file whose script
// stopped): the next file of the command line is loaded once the script has ended, not inside
// it. True, once, when a load waits so.
void defer_waiting_file();
bool take_deferred_file();

// In a terminal, what stopped the last script, for the message row until the next key; taken once.
std::string take_script_note();

// One line for standard error for each file whose script stopped early.
const std::vector<std::string>& script_report();
// A script stopped at a command that saves: the run failed.
bool script_save_failed();
// Forget all of it, for an editor started again in the same process.
void reset_scripts();

}  // namespace wyr
