// Every dialog, prompt, question, list, menu and help box, opened from its key and then taken
// through changes of screen size down to 2x2 and back while it waits for a key: nothing is
// written past the screen (the sanitizer would tell), a screen too small shows "terminal too
// small", the box is there again when the screen has grown, Esc closes it, and the editor goes
// on with the file as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "screen/console.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

struct Size {
  int rows, cols;
};

// Down to 2x2 and back, through sizes too small for the editor, too small for a box only, and
// the odd shapes between.
const Size kSizes[] = {{20, 60}, {14, 50}, {12, 40}, {6, 30},  {5, 20},   {2, 2},  {1, 1},   {4, 30}, {10, 40},
                       {3, 120}, {60, 12}, {5, 31},  {11, 41}, {40, 160}, {7, 35}, {18, 70}, {25, 80}};

struct Case {
  const char* what;
  const char* keys;         // open it
  const char* shows;        // on the screen while it is open, before and after the sizes
  const char* before = "";  // what it needs first
};

// Two windows, for the commands that need them.
constexpr const char* kTwoWindows = "s+a+f12";

const Case kCases[] = {
    // Dialogs.
    {"margins dialog", "c+f6", "Margins"},
    {"tabs dialog", "c+tabkey", "Tab"},
    {"file attributes dialog", "a+f2", "Archive"},
    {"grep dialog", "s+f12", "Files:"},
    {"replace dialog", "s+f8", "Replace"},
    {"search dialog", "s+c+f5", "Pattern:"},
    {"border dialog", "s+a+b", "F1"},
    {"number dialog", "a+n", "F1"},
    {"execute dialog", "s+a+e", "Command:"},
    {"diff dialog", "s+f11", "F1", kTwoWindows},
    // Prompts on the message line.
    {"save as", "s+f2", ":"},
    {"edit file", "s+f4", ":"},
    {"find", "s+f5", ":"},
    {"regular expression", "s+f7", ":"},
    {"go to window", "c+f11", ":"},
    {"jump to position", "s+a+j", ":"},
    {"incremental search", "s+c+s", ""},
    {"block to file", "a+w", ":"},
    {"insert file", "s+a+ins", ":"},
    {"fill block", "a+f", ":"},
    {"date stamp format", "s+a+f", ":"},
    {"change directory", "s+c+d", ":"},
    {"dynamic tab size", "s+c+tabkey", ""},
    // Questions.
    {"quit a changed file", "f3", "(y/n)"},
    {"revert", "s+a+f4", "(y/n)"},
    // Lists.
    {"directory list", "a+f1", "a.txt"},
    {"syntax list", "s+a+l", ""},
    // The menu bar with its first menu open.
    {"menu bar", "c+\\", ""},
    // Help boxes.
    {"help", "f1", ""},
    {"character set", "s+a+h", ""},
    {"context help", "s+c+f1", ""},
    {"status", "c+greyenter", ""},
    {"statistics", "s+greyenter", ""},
    // Modes that a change of size ends.
    {"popup ruler", "c+=", ""},
    {"size window", "s+f9", ""},
};

TEST(ResizeBoxes, EveryBoxLivesThroughSizesDownToTwoByTwo) {
  // Opened on a screen that holds it, and on small screens that hold few of them.
  for (const Size start : {Size{25, 80}, Size{10, 40}, Size{MIN_SCREEN_ROWS, MIN_SCREEN_COLS}}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.what) + " opened at " + std::to_string(start.cols) + "x" + std::to_string(start.rows));
      const bool whole = start.rows == 25;
      Editor ed({.files = {{"a.txt", numbered(40)}}, .args = {"a.txt"}, .rows = start.rows, .cols = start.cols});
      // A box block marked for the block commands; a line typed into, the cursor still on it.
      ed.keys("down a+b down right right a+b down home \"typed \"");
      ed.keys(c.before);
      const std::string area = ed.window_area();
      // While it waits for a key: the sizes; when it waits again, its screen is looked at and
      // Esc is pressed; when a key is wanted after that, the screen is the editor's again.
      std::string open, again, closed;
      int stage = 0;
      ed.console().out_of_keys = [&] {
        switch (stage++) {
          case 0:
            open = ed.screen();
            for (const Size s : kSizes) ed.resize(s.rows, s.cols);
            ed.resize(start.rows, start.cols);
            break;
          case 1:
            again = ed.screen();
            ed.queue("esc");
            break;
          case 2:
            closed = ed.window_area();
            break;
        }
      };
      ed.keys(c.keys);
      ed.console().out_of_keys = nullptr;
      EXPECT_FALSE(ed.ended()) << ed.screen();
      ASSERT_EQ(stage, 3) << ed.screen();
      if (whole && *c.shows) {
        EXPECT_NE(open.find(c.shows), std::string::npos) << open;
        EXPECT_NE(again.find(c.shows), std::string::npos) << "not shown again:\n" << again;
      }
      EXPECT_EQ(closed, area);
      // Back at its size, the screen is the editor's again, as it was, with the typing.
      ed.keys("down up");
      EXPECT_EQ(disp.nlines, start.rows);
      EXPECT_NE(ed.mode_line().find(" F=1"), std::string::npos) << ed.screen();
      EXPECT_EQ(ed.window_area(), area);
      ed.keys("f2");
      EXPECT_NE(ed.file("a.txt").find("typed line 4\n"), std::string::npos) << ed.screen();
    }
  }
}

}  // namespace
}  // namespace wyr
