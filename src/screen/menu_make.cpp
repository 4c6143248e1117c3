// The menu of the Make window commands: the commands that produce a window.
#include "config/keymap_stroke.h"
#include "screen/menu.h"
#include "core/command_ids.h"

namespace wyr {

namespace {

// Defines the Make window menu's rows and builds them on first request. Row 0 is the top border,
// and row 1 is a centred title whose leading space keeps it from being a separator. The nameless
// MENU_LINE after the title becomes a separator, and the last row is the bottom border. Each
// command row's binding comes from command_stroke. Because build_menu gets no label function,
// every label is empty: the 19-cell title is the longest text, so the box is 28 wide.
MenuEntry make_items[] = {
    {nullptr, MENU_TOP, nullptr, 0, {}},
    {"\0 Make window with...", MENU_LINE, nullptr, 0, {}},
    {nullptr, MENU_LINE, nullptr, 0, {}},
    {"\0Next file", command_stroke(cmd::EditNextFile), nullptr, 0, {}},
    {"\0Next hidden window", command_stroke(cmd::NextHiddenWindow), nullptr, 0, {}},
    {"\0Previous hidden", command_stroke(cmd::PrevHiddenWindow), nullptr, 0, {}},
    {"\0Select window", command_stroke(cmd::GotoWindow), nullptr, 0, {}},
    {"\0Load file", command_stroke(cmd::EditFile), nullptr, 0, {}},
    {"\0Select file", command_stroke(cmd::DirList), nullptr, 0, {}},
    {"\0Scratch window", command_stroke(cmd::ScratchWindow), nullptr, 0, {}},
    {"\0Grep", command_stroke(cmd::DefineGrep), nullptr, 0, {}},
    {"\0Next grep", command_stroke(cmd::RepeatGrep), nullptr, 0, {}},
    {nullptr, MENU_LINE, nullptr, 0, {}},
};

// The count is taken from the array, so adding a row needs no other change.
MenuRecord make_menu{make_items, static_cast<int>(sizeof make_items / sizeof make_items[0]), 0, 0, 0, 0, 0};
// Set after the first build_menu, so later calls return the same record with its row_text and
// current row kept.
bool built = false;

}  // namespace

// Builds the menu lazily on first use and returns the same record on every call.
MenuRecord* make_window_menu() {
  if (!built) {
    // Command items show no key labels here.
    build_menu(&make_menu);
    built = true;
  }
  return &make_menu;
}

}  // namespace wyr
