// The files of the command line and the options written between them.
#pragma once

#include <cstdint>

#include "core/records.h"
#include "text/load_options.h"

namespace wyr {

// Both sets back to their initial values (at start-up).
void reset_load_options();

// Apply one option argument ("-x..." or "+x...") to current_options and the position fields.
// `next` is the following argument or null; *used_next is set when the option took it as its
// value. An error leaves its text in exit_message. The "f"/"g" grep options are not handled
// here.
void apply_option(const char* arg, const char* next, bool* used_next);

// Load from the command line's arguments, from arg_index on, until a window is loaded (every
// remaining file with the "a" option). w is the current window, or null at start-up.
// 0 loaded, -1 nothing loaded or failed, 1 no arguments at all, 2 arguments but no file.
int edit_next_file(WindowRecord* w);

// The first load at start-up: the command line's files, else standard input, the workspace
// or a name asked for. 0, or -1 when the program is to end (stop is set).
int start_up_load();

// The start-up load ended on a wrong option (its message is in exit_message).
bool command_line_rejected();

// Calls into steps that are not part of the command line. Each is optional.
struct CommandLineHooks {
  // A grep given on the command line: `option` is the option text after its prefix ("f",
  // "G=", ...), the pattern and the file patterns are the arguments from arg_index on, all of
  // which it takes. 0 when a window was loaded, -1 when none, -2 when start-up must end.
  // Without it the grep options are refused.
  int (*command_line_grep)(const char* option, WindowRecord* w);
  // Read the workspace file: 1 loaded, 0 no file, -1 not a workspace file.
  int (*load_workspace)();
};
extern CommandLineHooks command_line_hooks;

}  // namespace wyr
