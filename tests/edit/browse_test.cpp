/*
 * Checks stepping through browse lines with c+f7 forward and c+f8 backward: from a grep results
 * window opened by the command line, from a scratch file of name:line:column lines, and with
 * nothing to browse. Each test starts an Editor over the four files from setup and sends keys. It
 * then reads the current file's name, the window's line and column, and the mode line or the last
 * warning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/warning.h"
#include "screen/display.h"
#include "e2e/edit_support.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_name;
using testing::Editor;

testing::EditorSetup setup(std::vector<std::string> args) {
  testing::EditorSetup s;
  s.files = {{"b.txt", "one\ntwo needle\n"},
             {"c.txt", "x\ny\nz needle\n"},
             {"my file.txt", "a needle too\n"},
             {"long.txt", std::string(20, '\n') + "line 21\n"}};
  s.args = std::move(args);
  return s;
}

TEST(Browse, StepsThroughGrepResults) {
  struct Step {
    const char* key;
    const char* file;
    int32_t line;
    int col;
    const char* status;
  };
  // From the results window: its own line first, then on; at the end round to the start.
  const Step steps[] = {
      {"c+f7", "b.txt", 2, 4, "changed..."},
      {"c+f7", "c.txt", 3, 2, "changed..."},
      {"c+f7", "my file.txt", 1, 2, "changed..."},
      {"c+f7", "b.txt", 2, 4, "changed..."},
      {"c+f8", "my file.txt", 1, 2, "changed..."},
      {"c+f8", "c.txt", 3, 2, "changed..."},
  };
  Editor ed(setup({"-F=", "needle", "*.txt"}));
  // The results window itself is current at the start, named by the pattern with a leading '='.
  ASSERT_EQ(current_name(), "=needle") << ed.screen();
  for (const Step& s : steps) {
    ed.keys(s.key);
    EXPECT_EQ(current_name(), s.file) << s.key << "\n" << ed.screen();
    EXPECT_EQ(state.window->rline, s.line) << s.file;
    EXPECT_EQ(state.window->rcol, s.col) << s.file;
    EXPECT_NE(ed.mode_line().find(s.status), std::string::npos) << ed.mode_line();
  }
}

TEST(Browse, AScratchFileServesAsTheList) {
  Editor ed(setup({"b.txt"}));
  // The first line names nothing and is passed over; "12" is beyond b.txt: its last line.
  ed.keys("s+c+f4 \"no such file here\nlong.txt:21:3: text\nb.txt:12:1\" c+home");
  ed.keys("c+f7");
  EXPECT_EQ(current_name(), "long.txt") << ed.screen();
  EXPECT_EQ(state.window->rline, 21);
  // The list's column 3 lands on rcol 2: the list counts columns from 1, rcol counts from 0.
  EXPECT_EQ(state.window->rcol, 2);
  ed.keys("c+f7");
  EXPECT_EQ(current_name(), "b.txt");
  EXPECT_EQ(state.window->rline, 2);
  // Back in the same window, against the direction: wrapped.
  ed.keys("c+f8");
  EXPECT_EQ(current_name(), "long.txt");
  ed.keys("c+f8");
  EXPECT_EQ(current_name(), "b.txt");
}

TEST(Browse, WhenThereIsNothingToBrowse) {
  {
    Editor ed(setup({"b.txt"}));
    // Cleared before the key, so only a warning raised by this key can match.
    last_warning.clear();
    ed.keys("c+f7");
    EXPECT_EQ(last_warning, "No browser window");
  }
  {
    Editor ed(setup({"b.txt"}));
    // Neither typed line is taken as a browse line, so c+f8 warns instead of moving.
    ed.keys("s+c+f4 \"nothing\nhere: 12\"");
    last_warning.clear();
    ed.keys("c+f8");
    EXPECT_EQ(last_warning, "No browse lines found");
  }
}

}  // namespace
}  // namespace wyr
