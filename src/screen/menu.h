// Menus: a framed box of items, each running a command (or a key's binding) when chosen.
//
// A menu is a MenuRecord: an array of MenuEntry rows whose first and last entries are the box's
// top and bottom border rows. build_menu lays a menu out once (hotkey letters, row texts, width);
// run_menu shows it as a box and lets the user choose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/keymap_stroke.h"
#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

struct MenuRecord;

// MenuEntry::binding values besides strokes.
constexpr int32_t MENU_TOP = -2;     // the top border row
constexpr int32_t MENU_LINE = -1;    // a separator or label row, and the bottom border row
constexpr int32_t MENU_POPOUT = 0;   // an item that opens another menu

struct MenuEntry {
  // The item text. A text whose first byte is 0 starts at the second byte. For MENU_LINE rows: an
  // empty text, or one not starting with a blank, is a separator line (the text centred on it); a
  // text starting with a blank is a label row (the rest centred).
  const char* text;
  // MENU_TOP, MENU_LINE, MENU_POPOUT, or a Stroke: a key, a two-key stroke, a command stroke
  // (KEY_COMMAND + CommandId) or a pseudo-macro pair.
  int32_t binding;
  MenuRecord* popout;    // the menu a MENU_POPOUT item opens
  int32_t disabled;      // cannot be chosen now (set before each opening)
  std::string row_text;  // the finished row of the box (build_menu)
};

struct MenuRecord {
  MenuEntry* items;
  int count;     // rows, the two border rows included
  int width;     // box width (build_menu)
  int first;     // first and last selectable rows (build_menu)
  int last;
  int current;   // the highlighted row; kept between openings
  int prepared;  // the disabled flags were computed for this opening
};

// The item text as shown.
const char* menu_text(const MenuEntry& e);

// Lay out a menu: first, last and current, the hotkey letters (a-z, then A-Z, in item order),
// the width and every row text. With labels, label(binding) gives the text shown at the right
// of an item; without, no item has one.
void build_menu(MenuRecord* m, std::string (*label)(int32_t binding) = nullptr);

// How run_menu ended: an item was accepted, Esc, the bar is to move to the previous or next
// menu, or to the bar menu in MenuBarMove::to.
enum class MenuEnd { Accept, Abort, Left, Right, Menu };

// What a menu opened from the bar needs: without it, the keys that move along the bar are
// ignored and the mouse can pick only from the box.
struct MenuBarMove {
  int to = -1;  // MenuEnd::Menu: the bar menu to open (0-based)
  // The bar menu under a screen cell of the bar row, or -1.
  int (*title_at)(int col) = nullptr;
};

// Show the menu as a box with its top-left corner at (col, row) (moved to stay on the screen)
// and let the user choose: LineDown/LineUp move (wrapping round), a hotkey letter or Enter
// accept, Esc aborts; an item with a pop-out opens it one row below the item. A mouse click on
// an item picks it. The area under the box is put back afterwards. The binding of the chosen
// item, or -1. The disabled flags are computed first (menu_hooks.prepare) unless prepared.
int32_t run_menu(MenuRecord* m, int row, int col, MenuEnd* how = nullptr, MenuBarMove* bar = nullptr);

// Compute the disabled flags of the menu's items for this opening.
void prepare_menu(MenuRecord* m);

// ---- The menu bar ----

// The menus of the bar: up to MENU_BAR_MAX, the built-in ones until the configuration changes
// them. The text shown right of an item: its key in the current key map.
constexpr int MENU_BAR_MAX = 20;
std::string binding_label(int32_t binding);

// Lay out every menu of the bar, its pop-outs and the Make window menu again (after the
// configuration or the key bindings changed).
void build_menus();

// A Menu or UserMenu statement of the configuration (tokens[0] the keyword), and the clean-up
// after a whole reading. Errors are reported as the reader reports its own.
void menu_config_line(const std::vector<ConfigToken>& tokens);
void menus_finished();

// A menu of the items in configuration lines ("text binding", or a whole UserMenu line),
// built once for each owner (a language) and kept; null when it has no item.
MenuRecord* menu_from_lines(const void* owner, const std::vector<std::string>& lines);

// The bar's titles in order, and a bar menu (0-based; null past the end).
std::vector<std::string> menu_titles();
MenuRecord* bar_menu(int index);

// Run the bar: the remembered menu opens below its title; Left/Right and the digits move along
// the bar. The binding picked, or -1.
int32_t run_menu_bar();

// Back to the built-in menus, the first one to open first (at start-up).
void reset_menus();

// A menu is running (the PullDown command).
bool menu_running();

// The PullDown command: the picked binding runs as if its key had been typed.
int pull_down_command(WindowRecord* w, cmd::CommandId);

// What the menus need from parts of the editor above the screen. Each may be left null.
struct MenuHooks {
  // Whether the command cannot be run now (beyond the command flags, which the menu checks).
  bool (*command_disabled)(const WindowRecord* w, int command) = nullptr;
  // The pop-out of the user menu's "Language" item: the current file's language menu, or null.
  MenuRecord* (*language_menu)(const WindowRecord* w) = nullptr;
  // The recorder sees a picked key and its command.
  void (*record)(Stroke key, int command) = nullptr;
  // Play the pseudo-macro of a pair of characters.
  int (*play_pair)(WindowRecord* w, Stroke pair) = nullptr;
};
extern MenuHooks menu_hooks;

// The menu of the Make window commands: " Make window with...", then the commands that produce
// a window. Built on first use.
MenuRecord* make_window_menu();

}  // namespace wyr
