// The files of the command line and the options written between them.
#pragma once

#include <cstdint>

#include "text/records.h"

namespace wyr {

// How the next file is loaded. Copied as a whole.
struct LoadOptions {
  const char* language;  // null: chosen from the name; "": no highlighting; else a language name
  const char* title;     // title of the next window; "." the file name (for every window)
  int16_t read_only;     // LOAD_READ_ONLY, LOAD_WRITABLE or 0
  int16_t scratch;       // -1 the file is a scratch file
  int16_t tab_size;      // -1 the settings' tabs; 0 no tab expansion; 1..80 physical tab size
  int16_t binary_mode;   // BINARY_FORCE or BINARY_DETECT
  int16_t binary_len;    // record length; negative: binary files load without asking; SKIP_BINARY
  int16_t macro_key;     // 0, or the key whose macro plays after each load
  int16_t load_all;      // load every remaining file at once
};

constexpr int16_t BINARY_FORCE = 2;
constexpr int16_t BINARY_DETECT = 3;
constexpr int16_t SKIP_BINARY = 1040;  // binary_len that skips binary files
// Key values no keystroke produces, which hold the macro of the "e" option.
constexpr int16_t MACRO_KEY_ALL = 0x11C;  // "-e": after every later load
constexpr int16_t MACRO_KEY_ONE = 0x129;  // "+e": after the next load

constexpr LoadOptions kInitialLoadOptions = {nullptr, nullptr, 0, 0, -1, BINARY_DETECT, 64, 0, 0};

extern LoadOptions current_options;  // for the next file to load
extern LoadOptions default_options;  // what current_options returns to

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

// Calls into steps that are not part of the command line. Each is optional.
struct CommandLineHooks {
  // Read a keystroke file into the macro of a key: 0, or -1 (it has told the user). Without it
  // the "e" option is refused.
  int (*load_keystroke_file)(const char* name, int16_t key);
  void (*free_macro)(int16_t key);
  // A grep given on the command line: `option` is the option text after its prefix ("f",
  // "G=", ...), the pattern and the file patterns are the arguments from arg_index on, all of
  // which it takes. 0 when a window was loaded, -1 when none, -2 when start-up must end.
  // Without it the grep options are refused.
  int (*command_line_grep)(const char* option, WindowRecord* w);
  void (*add_position_history)(const char* text);
  // Read the workspace file: 1 loaded, 0 no file, -1 not a workspace file.
  int (*load_workspace)();
};
extern CommandLineHooks command_line_hooks;

}  // namespace wyr
