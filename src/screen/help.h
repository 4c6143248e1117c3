// Help: the key summary screens, the reference boxes that prompts show on F1, the About and
// character set boxes, the text boxes of the report commands, and the box that asks what to do
// when a disk operation fails.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// The boxes there are.
enum class HelpBox {
  None,
  About,
  Editing,             // key summary screen 0
  Viewing,             // key summary screen 1 (read-only files)
  RegularExpressions,
  Replacement,
  Wildcards,
  StampFormats,
  BorderStyles,
  Execute,
  CharacterSet,
  Text,                // the rows a report command registered (show_text_box)
};

// A box by its name: "about", "help", "viewer help", "regex", "replacement", "wildcards",
// "stamp formats", "border styles", "execute", "character set" (ASCII case ignored). None for
// another name. Prompts that are built elsewhere open their box through this.
HelpBox help_box_named(std::string_view name);

// The rows of a box, code-page-437 bytes, all of one width (empty for None and Text).
std::vector<std::string> help_box_rows(HelpBox box);

// The regular-expression summary box (also written by the command line's -g? request).
std::vector<std::string> regex_help_box();

// What the help boxes need from parts above the screen. Each may be left null.
struct HelpHooks {
  // The box a dialog offers for the field being edited (the replace and grep dialogs), or None
  // to go by the command alone.
  HelpBox (*dialog_box)(int command) = nullptr;
};
extern HelpHooks help_hooks;

// The box a command offers (in the replace and grep dialogs, the field being edited decides), or
// None.
HelpBox box_for_command(cmd::CommandId command);

// Show the box centred and wait for a key. For Editing in a read-only file the Help key shows
// the other screen. 1 when a read-only file's help was answered with the Help key, -1 when the
// screen had to be redrawn, else 0.
int show_help_box(HelpBox box);
// Show rows (code-page-437, padded to the widest) at (col, row) in the HelpScreen colour with
// a shadow, the blank padding beside them when FrameSpace is on, call wait, and put the screen
// back; extra draws what the rows cannot hold. What wait returns.
int show_box_rows(const std::vector<std::string>& rows, int row, int col, const std::function<int()>& wait,
                  void (*extra)(int row, int col) = nullptr);

// Show the box of the command that asks (F1 in a prompt).
void show_command_help(cmd::CommandId command);

// Show rows of a report in a framed box (the title centred on row 1, the file's name on row 3,
// the rows left-aligned as one block) until a key is pressed.
void show_text_box(std::string_view title, std::string_view name, const std::vector<std::string>& rows);

// The help file read with a configuration file: its screens replace the built-in ones (lines up
// to "<<<>>>" the editing screen, the rest the viewing one).
void read_help_file(const char* path);
// Back to the built-in screens (at start-up).
void reset_help_screens();

// What a disk operation that failed asks the user.
struct CriticalError {
  const char* name;  // the file
  int error;         // errno
  int operation;     // 0 read, 1 write
};
constexpr int CRITICAL_RETRY = 1;
constexpr int CRITICAL_CANCEL = 3;
// Show the error box and ask Retry or Cancel: CRITICAL_RETRY or CRITICAL_CANCEL.
int critical_error_screen(const CriticalError& e);

// Commands.
int help_command(WindowRecord* w, cmd::CommandId);           // Help
int about_command(WindowRecord* w, cmd::CommandId);          // About
int character_set_command(WindowRecord* w, cmd::CommandId);  // CharacterSet

}  // namespace wyr
