// The configuration reader: "wyr.cfg" files of one statement per line that set the editing and
// display settings, bind keys and two-key sequences, set colours and redefine the character
// tables. Errors are shown as warnings with the line number, and reading goes on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/keymap_stroke.h"
#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

struct KeyContext;

// One token of a statement: quoted strings lose their quotes and have "" undoubled.
struct ConfigToken {
  std::string text;
  bool quoted;
};

// What a macro definition is for.
struct MacroTarget {
  Stroke key;            // a named key, a two-key sequence or a pseudo-macro pair
  KeyContext* context;   // where sequences and pairs are bound
  bool pseudo;           // key is a pseudo-macro pair
};

// Calls into parts that the reader does not own. Each may be left null.
struct ConfigHooks {
  // A Menu or UserMenu statement (tokens[0] is the keyword). Without it they are ignored.
  void (*menu_line)(const std::vector<ConfigToken>& tokens);
  // After a whole reading: the menu clean-up.
  void (*menus_finished)();
  // Read the companion help file of a configuration file (it exists).
  void (*read_help_file)(const char* path);
  // After a reading: build the ruler afresh from the margins.
  void (*build_ruler)();
  // After a reading for a window (ReadConfig): draw the whole screen again.
  void (*redraw_all)();
  // ReadConfig asks for the file: a line prompt on the message line with the file-name
  // history, the buffer holding the default. Returns what prompt_line returns (> 0 a name was
  // given); without it nothing is asked and nothing is read.
  int (*ask_file_name)(const char* prompt, char* buffer, int size);
};
extern ConfigHooks config_hooks;

// The longest line the reader takes; a longer one is reported and cut there.
constexpr size_t CONFIG_LINE_MAX = 4096;

// One file of the start-up reading (the home directory's, the current directory's, the named
// one, in that order: the home directory's starts a new reading). A missing file is skipped.
void read_startup_config(const char* path);

// A whole reading of one file in the running editor (or at start-up when w is null): read it,
// then choose the colour set again, rebuild the ruler and redraw. 0, or -1 when the file does
// not exist or cannot be opened (the latter is reported).
int read_config_file(const char* path, WindowRecord* w);

// Interpret one statement (the syntax file feeds its configuration lines here).
void read_config_line(std::string_view text, WindowRecord* w);

// A whole reading of a macro file (LoadMacro): as read_config_file, with two-key sequences and
// pseudo-macro pairs bound in the given context (null: the global one).
int read_macro_file(const char* path, WindowRecord* w, KeyContext* target);

// The ReadConfig command.
int read_config_command(WindowRecord* w, cmd::CommandId);

// A keystroke file (the "e" option): the whole file is the body of one macro bound to the key
// (a named key, normally one no keystroke produces). Errors are shown on the message line with
// the line number, and the first one ends the reading; a file that cannot be opened says so
// there too. 0 when the file was read (the key holds its macro, or is unbound when the file
// held no stroke), -1 after an error (the key is then unbound).
int load_keystroke_file(const char* name, int32_t key);
// The key loses the macro of a keystroke file.
void free_keystroke_macro(int32_t key);
}  // namespace wyr
