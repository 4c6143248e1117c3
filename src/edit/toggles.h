// The one-key toggles of the editing settings. Each flips or cycles a setting of `mode` or of the
// current file and redraws what shows it: its own mode-line field, the window headers, or the
// windows themselves. Every handler takes the current window and returns 0, except ChangeCurDir
// for a key that names no direction.
#pragma once

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// The toggles' own state as a fresh process has it.
void install_toggles();

// ToggleGraphicChars and ToggleQuickEdit (quick editing is always on).
int toggle_graphic_chars_command(WindowRecord* w, cmd::CommandId);
int toggle_quick_edit(WindowRecord* w, cmd::CommandId);

// Calls into later steps; each stays null until its subsystem sets it.
struct ToggleHooks {
  // The search case changed: prepare the current search pattern again, and the regular
  // expression too when one is defined.
  void (*prepare_search)();
};
extern ToggleHooks toggle_hooks;

int toggle_over_write(WindowRecord* w, cmd::CommandId);   // insert <-> overwrite, only while typing moves right
int toggle_smart_tabs(WindowRecord* w, cmd::CommandId);
int toggle_indent(WindowRecord* w, cmd::CommandId);
int toggle_word_wrap(WindowRecord* w, cmd::CommandId);    // off -> fixed -> dynamic -> off
int toggle_crlf(WindowRecord* w, cmd::CommandId);         // the file's line ends: CR LF -> LF -> binary -> CR LF
int toggle_trailing(WindowRecord* w, cmd::CommandId);
int toggle_z(WindowRecord* w, cmd::CommandId);
int toggle_eol(WindowRecord* w, cmd::CommandId);          // end-of-line display 0 -> 1 -> 2 -> 0
int toggle_search_case(WindowRecord* w, cmd::CommandId);  // ignore <-> match
int toggle_sync(WindowRecord* w, cmd::CommandId);
int toggle_ruler(WindowRecord* w, cmd::CommandId);
int toggle_tab_inflate(WindowRecord* w, cmd::CommandId);  // the file's tabs: off -> on -> real -> off
int toggle_cursor_cross(WindowRecord* w, cmd::CommandId);
int toggle_read_only(WindowRecord* w, cmd::CommandId);
int toggle_draw(WindowRecord* w, cmd::CommandId);
int toggle_line_numbers(WindowRecord* w, cmd::CommandId);
int toggle_cwd(WindowRecord* w, cmd::CommandId);
int toggle_undo_group(WindowRecord* w, cmd::CommandId);
int toggle_undo_move(WindowRecord* w, cmd::CommandId);
// Asks for a key and sets the cursor update direction from it; -1 for a key that names none.
int change_cur_dir(WindowRecord* w, cmd::CommandId);
// Graphic characters on <-> off. Runs from the key translation, so it works inside prompts.
void toggle_graphic_chars();

}  // namespace wyr
