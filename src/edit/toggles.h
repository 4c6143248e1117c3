// The one-key toggles of the editing settings. Each flips or cycles a setting of `mode` or of the
// current file and redraws what shows it: its own mode-line field, the window headers, or the
// windows themselves. Every handler takes the current window and returns 0, except ChangeCurDir
// for a key that names no direction.
#pragma once

#include "core/records.h"

namespace wyr {

// Register the toggles, the tab and margin settings (tab_settings.h) and the block tab commands
// (block/block_tabs.h), and the key map's and display's graphic-set hooks.
void register_toggle_commands();

// Calls into later steps; each stays null until its subsystem sets it.
struct ToggleHooks {
  // The search case changed: prepare the current search pattern again, and the regular
  // expression too when one is defined.
  void (*prepare_search)();
};
extern ToggleHooks toggle_hooks;

int toggle_over_write(WindowRecord* w);   // insert <-> overwrite, only while typing moves right
int toggle_smart_tabs(WindowRecord* w);
int toggle_indent(WindowRecord* w);
int toggle_word_wrap(WindowRecord* w);    // off -> fixed -> dynamic -> off
int toggle_crlf(WindowRecord* w);         // the file's line ends: CR LF -> LF -> binary -> CR LF
int toggle_trailing(WindowRecord* w);
int toggle_z(WindowRecord* w);
int toggle_eol(WindowRecord* w);          // end-of-line display 0 -> 1 -> 2 -> 0
int toggle_search_case(WindowRecord* w);  // ignore <-> match
int toggle_sync(WindowRecord* w);
int toggle_ruler(WindowRecord* w);
int toggle_tab_inflate(WindowRecord* w);  // the file's tabs: off -> on -> real -> off
int toggle_cursor_cross(WindowRecord* w);
int toggle_read_only(WindowRecord* w);
int toggle_draw(WindowRecord* w);
int toggle_line_numbers(WindowRecord* w);
int toggle_cwd(WindowRecord* w);
int toggle_undo_group(WindowRecord* w);
int toggle_undo_move(WindowRecord* w);
// Asks for a key and sets the cursor update direction from it; -1 for a key that names none.
int change_cur_dir(WindowRecord* w);
// Graphic characters on <-> off. Runs from the key translation, so it works inside prompts.
void toggle_graphic_chars();

}  // namespace wyr
