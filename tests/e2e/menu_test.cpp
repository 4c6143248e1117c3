// The menu bar from its key: the bar's layout, moving through menus and items, hotkeys,
// pop-outs, disabled items, the mouse, and menus from the configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"
#include "support/screen_watch.h"

namespace wyr {
namespace {

using testing::Editor;

constexpr const char* kBarKey = "c+\\ ";

// An SGR mouse press at the cell (row, col), counted from 0.
std::string click(int row, int col) {
  return "bytes\"\x1b[<0;" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + "M\" ";
}

using Screens = testing::ScreenWatch;

std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

TEST(MenuBar, TitlesSpreadOverTheTopRowAndTheFileMenuOpensFirst) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  Screens s(ed);
  ed.keys(std::string(kBarKey) + "esc");
  ASSERT_GE(s.seen.size(), 2u);
  // Ten titles of 49 characters on 80 columns: a gap of 3, the first at column 1.
  EXPECT_NE(s.seen[1].find(" File   Search   Block   Toggles   Other   Word   Move   Window   User   Help"),
            std::string::npos)
      << s.seen[1];
  EXPECT_TRUE(s.saw("a) Directory"));
  // The label is the key bound to the command.
  EXPECT_TRUE(s.saw("g) Save")) << s.last();
  // Esc leaves everything as it was.
  EXPECT_EQ(ed.screen(), s.seen[0]);
}

TEST(MenuBar, ANewScreenSizeLaysTheBarOutAgain) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  Screens s(ed);
  ed.queue(kBarKey).resize(25, 60).keys("esc");
  // 49 characters on 60 columns: a gap of 1 and the first title at column 0.
  EXPECT_EQ(s.last().find("File Search Block Toggles Other Word Move Window User Help"), 0u) << s.last();
  EXPECT_NE(s.last().find("a) Directory"), std::string::npos) << s.last();
}

TEST(MenuBar, HotkeysAndEnterRunTheItemsCommand) {
  struct Case {
    const char* keys;
    const char* shows;  // what the command puts on the screen; null: it ends the editor
  } cases[] = {
      {"b", "File name to edit"},           // File: the second item, Load
      {"down enter", "File name to edit"},  // the same, by moving
      {"up enter", nullptr},                // wraps round to the last item, Save and Exit
      {"right a", "Pattern:"},              // the next menu: Search, its first item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    Screens s(ed);
    ed.keys(std::string(kBarKey) + c.keys + " esc");
    if (c.shows)
      EXPECT_TRUE(s.saw(c.shows)) << s.last();
    else
      EXPECT_TRUE(ed.ended());
  }
}

TEST(MenuBar, UpperCaseLettersAreOtherHotkeys) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  Screens s(ed);
  ed.keys(std::string(kBarKey) + "\"B\" esc");
  // Nothing ran: the menu stayed until Esc.
  EXPECT_TRUE(s.saw("a) Directory"));
  EXPECT_FALSE(s.saw("File name to edit"));
}

TEST(MenuBar, MovesAlongTheBarWithWrapAroundAndDigits) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  Screens s(ed);
  // From File, left goes round to Help; 4 opens Toggles; right from there to Other.
  ed.keys(std::string(kBarKey) + "left \"4\" right esc");
  ASSERT_EQ(s.seen.size(), 5u);
  EXPECT_NE(s.seen[2].find("About"), std::string::npos) << s.seen[2];
  EXPECT_NE(s.seen[3].find("Word wrap"), std::string::npos) << s.seen[3];
  EXPECT_NE(s.seen[4].find("Date Stamp"), std::string::npos) << s.seen[4];
  // The next opening starts at the menu opened last.
  ed.keys(std::string(kBarKey) + "esc");
  EXPECT_NE(s.last().find("Date Stamp"), std::string::npos) << s.last();
}

TEST(MenuBar, AToggleRunsFromItsMenu) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  const int indent = mode.indent;
  ed.keys(std::string(kBarKey) + "\"4\" a");
  EXPECT_NE(mode.indent, indent);
}

TEST(MenuBar, PopOutsOpenBesideTheirItemAndEscGoesBack) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  Screens s(ed);
  ed.keys(std::string(kBarKey) + "l esc esc");
  ASSERT_EQ(s.seen.size(), 4u);
  EXPECT_NE(s.seen[2].find("Save untouched"), std::string::npos) << s.seen[2];
  // Esc: back in the File menu.
  EXPECT_EQ(s.seen[3].find("Save untouched"), std::string::npos) << s.seen[3];
  EXPECT_NE(s.seen[3].find("a) Directory"), std::string::npos) << s.seen[3];
  // Special, then Write Block: the block-writing command asks for a file name.
  ed.keys("a+l " + std::string(kBarKey) + "l f esc");
  EXPECT_TRUE(s.saw("Save block to")) << s.last();
}

TEST(MenuBar, DisabledItemsCannotBeChosen) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  Screens s(ed);
  // Search: "Next Diff" (p) before any diff; "Repeat >" (f) before any find.
  ed.keys(std::string(kBarKey) + "\"2\" p f esc");
  EXPECT_FALSE(s.saw("DIFF windows not defined"));
  EXPECT_FALSE(ed.ended());
  // Block commands without a block; a marked line block makes Copy choosable.
  ed.keys(std::string(kBarKey) + "\"3\" a esc");
  EXPECT_EQ(state.window->file_info->length, 1);
  ed.keys(std::string("a+l ") + kBarKey + "\"3\" a");
  EXPECT_EQ(state.window->file_info->length, 2);
}

TEST(MenuBar, APopOutThatWouldPassTheBottomOpensAboveItsItem) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}, .rows = 20});
  Screens s(ed);
  // Word: Indentation is its last item, near the bottom of a short screen.
  ed.keys(std::string(kBarKey) + "\"6\" up enter esc esc");
  const std::string& screen = s.seen[4];
  EXPECT_NE(screen.find("Undent spaces"), std::string::npos) << screen;
  // Indent and Undent show keys a terminal can send.
  for (const char* item : {"c) Indent ", "d) Undent "}) {
    const size_t at = screen.find(item);
    ASSERT_NE(at, std::string::npos) << screen;
    const std::string row = screen.substr(at, screen.find('\n', at) - at);
    EXPECT_NE(row.find(item[3] == 'I' ? "Ctrl+K Shift+." : "Ctrl+K Shift+,"), std::string::npos) << row;
  }
  // The whole pop-out shows over its menu, its bottom row above the menu's.
  // Two bottom rows show: the pop-out's, narrower than the menu's, comes first.
  std::vector<size_t> bottoms;  // the width of each bottom row, top to bottom
  size_t from = 0;
  for (size_t at; (at = screen.find("\u255a", from)) != std::string::npos; from = at + 1) {
    const size_t end = screen.find("\u255d", at);
    bottoms.push_back(end == std::string::npos ? 0 : end - at);
  }
  ASSERT_EQ(bottoms.size(), 2u) << screen;
  EXPECT_LT(bottoms[0], bottoms[1]) << screen;
}

TEST(MenuBar, TheMouseOpensAMenuAndPicksAnItem) {
  Editor ed({.files = {{"a.txt", numbered(40)}}, .args = {"a.txt"}});
  ed.keys("c+pgdn");
  const int32_t line = state.window->rline;
  // "Move" is the seventh title; its first item is Top of File.
  Screens s(ed);
  ed.keys(std::string(kBarKey) + click(0, 51) + click(2, 52));
  ASSERT_GE(s.seen.size(), 3u);
  EXPECT_NE(s.seen.back().find("Top of File"), std::string::npos) << s.seen.back();
  EXPECT_LT(state.window->rline, line);
  EXPECT_EQ(ed.screen().find("a) Top of File"), std::string::npos) << ed.screen();
}

TEST(MenuBar, AKeyBoundInTheConfigurationShowsAsTheLabel) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}, .config = "f9 TopOfFile\n"});
  Screens s(ed);
  ed.keys(std::string(kBarKey) + "\"7\" esc");
  const std::string& menu = s.seen[2];
  const size_t item = menu.find("a) Top of File");
  ASSERT_NE(item, std::string::npos) << menu;
  const std::string row = menu.substr(item, menu.find('\n', item) - item);
  EXPECT_NE(row.find("F9 \u2551"), std::string::npos) << row;
}

TEST(MenuBar, AnItemsLabelIsItsKeyOrNothing) {
  // The text between an item and the right frame of its menu.
  struct Case {
    const char* keys;  // opens a menu
    const char* item;
    const char* label;
  } cases[] = {
      {"left esc", "c) About", ""},                   // About has no key
      {"esc", "l) Special", "\u25ba"},               // a pop-out
      {"esc", "g) Save", "F2"},                       // its key's label
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    Screens s(ed);
    ed.keys(std::string(kBarKey) + c.keys);
    std::string menu;
    for (const std::string& screen : s.seen)
      if (screen.find(c.item) != std::string::npos) menu = screen;
    const size_t item = menu.find(c.item);
    ASSERT_NE(item, std::string::npos) << menu;
    const size_t begin = item + std::string(c.item).size();
    const size_t frame = menu.find("\u2551", begin);
    ASSERT_NE(frame, std::string::npos) << menu;
    std::string label = menu.substr(begin, frame - begin);
    label.erase(0, label.find_first_not_of(' '));
    label.erase(label.find_last_not_of(' ') + 1);
    EXPECT_EQ(label, c.label) << menu;
  }
}

TEST(MenuBar, TheConfigurationBuildsMenus) {
  const char* config =
      "Menu Header \"Tools\"\n"
      "Menu Item \"Twice\" DuplicateLine\n"
      "Menu Item -\n"
      "Menu Popout \"More\"\n"
      "Menu PopItem \"Add one\" AddLine\n"
      "UserMenu \"Mine\" c+y\n"
      "Menu Clear Toggles\n";
  Editor ed({.files = {{"a.txt", numbered(40)}}, .args = {"a.txt"}, .config = config});
  Screens s(ed);
  ed.keys(std::string(kBarKey) + "esc");
  const std::string bar = s.last().substr(0, s.last().find('\n'));
  // Toggles is gone (left empty); Tools came in the first free place, after Help.
  EXPECT_EQ(bar.find("Toggles"), std::string::npos) << bar;
  EXPECT_NE(bar.find("Help   Tools"), std::string::npos) << bar;
  // Tools is now the tenth menu: the digit 0.
  FileRecord* f = state.window->file_info;
  ed.keys(std::string(kBarKey) + "\"0\" a");
  EXPECT_EQ(f->length, 41);
  ed.keys(std::string(kBarKey) + "\"0\" b a");
  EXPECT_EQ(f->length, 42);
  // The user menu holds the item before its Language entry (disabled without a language).
  ed.keys(std::string(kBarKey) + "\"8\" esc");
  const std::string& user = s.last();
  EXPECT_NE(user.find("a) Mine"), std::string::npos) << user;
  EXPECT_NE(user.find("b) Language"), std::string::npos) << user;
  EXPECT_EQ(user.find("<Empty>"), std::string::npos) << user;
  // Picked with its hotkey: the key's command (DeleteLine) runs.
  ed.keys(std::string(kBarKey) + "\"8\" a");
  EXPECT_EQ(f->length, 41);
}

TEST(MenuBar, AnEmptyUserMenuSaysSo) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  Screens s(ed);
  ed.keys(std::string(kBarKey) + "\"9\" esc");
  EXPECT_TRUE(s.saw("<Empty>")) << s.last();
}

TEST(MenuBar, TheUserMenuOpensTheLanguagesMenu) {
  const char* languages =
      "language c\n"
      "pattern *.c\n"
      "usermenu \"Twice\" DuplicateLine\n";
  Editor ed({.files = {{"wyr.shl", languages}, {"a.c", "int x;\n"}, {"a.txt", "one\n"}}, .args = {"a.c", "a.txt"}});
  // User: "Language" is its first choosable item; its pop-out holds the language's items.
  ed.keys(std::string(kBarKey) + "\"9\" a a");
  EXPECT_EQ(state.window->file_info->length, 2);
  // In a file without a language it cannot be chosen.
  ed.keys(std::string("a+f4 ") + kBarKey + "\"9\" a a esc");
  EXPECT_EQ(std::string(state.window->file_info->base_name), "a.txt");
  EXPECT_EQ(state.window->file_info->length, 1);
}

TEST(MenuBar, ItemsOutsideAMenuAreReportedOnce) {
  Editor ed({.files = {{"a.txt", "one\n"}},
             .args = {"a.txt"},
             .config = "Menu Clear\nMenu Item \"x\" TopOfFile\nMenu Item \"y\" EndOfFile\n",
             .keys = "esc esc"});
  EXPECT_NE(last_warning.find("Menu item not in a menu"), std::string::npos) << last_warning;
}

TEST(MenuBar, APickIsRecordedLikeItsKey) {
  Editor ed({.files = {{"a.txt", "abc\n"}}, .args = {"a.txt"}});
  // Record on Ctrl+Alt+F5: the pick of Other / Line / Duplicate, then play it twice.
  ed.keys(std::string("a+f3 c+a+f5 ") + kBarKey + "\"5\" h a+f3 c+a+f5 c+a+f5");
  EXPECT_EQ(state.window->file_info->length, 4);
}

}  // namespace
}  // namespace wyr
