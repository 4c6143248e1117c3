// The help boxes from their keys: the key summary screens (with the keys the key map has now),
// the viewer screen of read-only files, the reference boxes F1 shows in prompts, About and the
// character set, and a help file that replaces the screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "support/editor.h"
#include "support/screen_watch.h"

namespace wyr {
namespace {

using testing::Editor;

using Screens = testing::ScreenWatch;

// The row of a screen that holds the text.
std::string row_with(const std::string& screen, const std::string& text) {
  const size_t at = screen.find(text);
  if (at == std::string::npos) return {};
  const size_t begin = screen.rfind('\n', at) + 1;
  return screen.substr(begin, screen.find('\n', at) - begin);
}

TEST(HelpScreens, TheKeySummaryShowsTheKeysAsBoundNow) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}, .config = "f11 WordLeft\n"});
  Screens s(ed);
  ed.keys("a+h esc");
  ASSERT_TRUE(s.saw(" HELP ")) << s.last();
  // The rebound key shows first; the others keep their labels.
  EXPECT_NE(row_with(s.last(), "word left / right").find("F11 ^F"), std::string::npos) << s.last();
  EXPECT_NE(row_with(s.last(), "record / stop").find("@F3"), std::string::npos) << s.last();
  EXPECT_NE(s.last().find("^\\ for Menu     ^[ abort command"), std::string::npos) << s.last();
  // One key closes it and the screen is as it was.
  EXPECT_EQ(ed.screen(), s.seen[0]);
}

TEST(HelpScreens, AReadOnlyFileGetsTheViewerScreenAndHelpAgainTheOther) {
  struct Case {
    const char* keys;
    bool editing_shown;
  } cases[] = {{"f1 f1 esc", true}, {"f1 s+h esc", true}, {"f1 esc esc", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}, .program = "wyv"});
    Screens s(ed);
    ed.keys(c.keys);
    EXPECT_TRUE(s.saw("VIEWER HELP")) << s.last();
    EXPECT_TRUE(s.saw("Press F1 or H for other help screen.")) << s.last();
    EXPECT_EQ(s.saw("\u2550 HELP \u2550"), c.editing_shown) << s.last();
  }
}

TEST(HelpScreens, F1InAPromptShowsItsCommandsBox) {
  struct Case {
    const char* keys;
    const char* shows;  // null: no box
  } cases[] = {
      {"s+f7 f1 esc esc", "any non-operator character"},  // RegXForward's expression
      {"s+f4 f1 esc esc", "*"},                            // a file name takes wildcards
      {"s+f2 f1 esc esc", nullptr},                        // SaveAs: nothing to explain
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    Screens s(ed);
    ed.keys(c.keys);
    ASSERT_EQ(s.seen.size(), 4u);
    if (c.shows) {
      EXPECT_NE(s.seen[2].find("\u2554"), std::string::npos) << s.seen[2];
      EXPECT_NE(s.seen[2].find(c.shows), std::string::npos) << s.seen[2];
      // The prompt is there again once the box goes.
      EXPECT_EQ(s.seen[3], s.seen[1]);
    } else {
      EXPECT_EQ(s.seen[2], s.seen[1]);
    }
  }
}

TEST(HelpScreens, AboutAndTheCharacterSet) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  Screens s(ed);
  // The About key is left to the menus: Help / About.
  ed.keys("c+\\ \"0\" c esc");
  EXPECT_TRUE(s.saw("A text editor for terminals")) << s.last();
  bool checked = false;
  ed.console().before_key = [&] {
    const std::string screen = ed.screen();
    const size_t title = screen.find("Character Set");
    if (title == std::string::npos) return;
    checked = true;
    // 'A' (65) is in row 64, column 1 of the grid.
    int top = -1;
    for (size_t i = 0; i < title; ++i) top += screen[i] == '\n';
    int left = 0;
    while (left < 80 && ed.ch(left, top) != 0xC9) ++left;
    EXPECT_EQ(ed.ch(left + 9, top + 8), 'A');
    EXPECT_EQ(ed.ch(left + 1, top + 8), ' ');
    EXPECT_EQ(ed.ch(left + 3, top + 8), '6');
  };
  ed.keys("s+a+h esc");
  EXPECT_TRUE(checked);
}

TEST(HelpScreens, AHelpFileBesideTheConfigurationReplacesTheScreens) {
  Editor ed({.files = {{"a.txt", "one\n"}, {".wyrhome/wyr.hlp", "My own help\n<<<>>>\nMy viewer help\n"}},
             .args = {"a.txt"},
             .config = "RightMargin 70\n"});
  Screens s(ed);
  ed.keys("a+h esc");
  EXPECT_TRUE(s.saw("My own help")) << s.last();
  EXPECT_FALSE(s.saw("Cursor Movement"));
}

TEST(HelpScreens, TheHelpKeyInTheReplaceAndGrepDialogsShowsTheFieldsBox) {
  // F1 ticks the first check box (RegX in both dialogs) rather than asking for help; Tab moves
  // to the second field.
  constexpr const char* expressions = "any non-operator character";
  constexpr const char* replacement = "uppercase match or backref";
  constexpr const char* wildcards = "match zero or more characters";
  struct Case {
    const char* keys;   // up to the help key
    const char* shows;  // null: no box
  } cases[] = {
      {"s+f8", nullptr},  // Replace without RegX: nothing to explain
      {"s+f8 tabkey", nullptr},
      {"s+f8 f1", expressions},
      {"s+f8 f1 tabkey", replacement},
      {"s+f8 f1 tabkey s+tabkey", expressions},
      {"s+f12", nullptr},  // Grep's pattern without RegX
      {"s+f12 f1", expressions},
      {"s+f12 tabkey", wildcards},
      {"s+f12 f1 tabkey", wildcards},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    Screens s(ed);
    ed.keys(std::string(c.keys) + " a+h esc esc");
    size_t help = 0;  // the screen before the help key
    for (const char* k = c.keys; *k; ++k) help += *k == ' ';
    help += 1;
    ASSERT_EQ(s.seen.size(), help + 3);
    const std::string& box = s.seen[help + 1];
    for (const char* text : {expressions, replacement, wildcards})
      EXPECT_EQ(box.find(text) != std::string::npos, c.shows == text) << text << "\n" << box;
    // The box goes with one key and leaves the dialog as it was, its check box marks too;
    // without a box the dialog just stays.
    EXPECT_EQ(s.seen[c.shows ? help + 2 : help + 1], s.seen[help]);
  }
}

}  // namespace
}  // namespace wyr
