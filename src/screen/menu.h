// Menus: a framed box of items, each running a command (or a key's binding) when chosen.
//
// A menu is a MenuRecord: an array of MenuEntry rows whose first and last entries are the box's
// top and bottom border rows. build_menu lays a menu out once (hotkey letters, row texts, width);
// run_menu shows it as a box and lets the user choose.
#pragma once

#include <cstdint>
#include <string>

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
  int16_t disabled;      // cannot be chosen now (set before each opening)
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

// How run_menu ended.
enum class MenuEnd { Accept, Abort };

// Show the menu as a box with its top-left corner at (col, row) (moved to stay on the screen)
// and let the user choose: LineDown/LineUp move, a hotkey letter or Enter accept, Esc aborts.
// The area under the box is put back afterwards. The binding of the chosen item, or -1.
int32_t run_menu(MenuRecord* m, int row, int col, MenuEnd* how = nullptr);

// The menu of the Make window commands: " Make window with...", then the commands that produce
// a window. Built on first use.
MenuRecord* make_window_menu();

}  // namespace wyr
