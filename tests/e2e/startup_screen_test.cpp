#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/keymap.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

TEST(StartupScreen, ShowsTheLoadedFileWithHeaderRulerAndModeLine) {
  Editor ed({.files = {{"a.txt", "hello world\nsecond line\n"}}, .args = {"a.txt"}});
  EXPECT_EQ(ed.line(0), " 1a  a.txt                                         A--- lf   2               1:1")
      << ed.screen();
  EXPECT_EQ(ed.line(2), "hello world");
  EXPECT_EQ(ed.line(3), "second line");
  EXPECT_NE(ed.line(4).find("   End of File   "), std::string::npos);
  EXPECT_EQ(ed.mode_line().substr(0, 12), " F=1  W=1   ");
  EXPECT_EQ(ed.cursor_col(), 0);
  EXPECT_EQ(ed.cursor_row(), 2);
}

TEST(StartupScreen, AnEditorStartedAgainInTheSameProcessStartsFromTheBuiltInKeys) {
  // The key map's nodes live in the editor's memory, which its end releases: none may be left
  // behind for the next start.
  {
    Editor ed({.files = {{"a.txt", "x\n"}}, .args = {"a.txt"}});
    EXPECT_NE(key_map.global.two_keys(), nullptr);
  }
  EXPECT_EQ(key_map.global.two_keys(), nullptr);
  Editor ed({.files = {{"a.txt", "line 6\nline 7\n"}}, .args = {"a.txt"}});
  ed.keys("c+k b");  // a two-key sequence
  EXPECT_EQ(ed.line(2), "line 6");
}

}  // namespace
}  // namespace wyr

namespace wyr {
namespace {

TEST(StartupScreen, HeaderLineCountFollowsNewLines) {
  testing::Editor ed({.files = {{"a.txt", "one\ntwo\n"}}, .args = {"a.txt"}});
  ed.keys("end enter \"x\"");
  EXPECT_NE(ed.line(0).find(" lf   3 "), std::string::npos) << ed.line(0);
}

}  // namespace
}  // namespace wyr

namespace wyr {
namespace {

// After "--" every argument is a file name, even one that starts with "-" or "+".
TEST(StartupScreen, NamesAfterTheEndOfTheOptionsAreFiles) {
  struct Case {
    std::vector<std::string> args;
    const char* keys;    // after start-up
    const char* name;    // of the file the window shows
    const char* first;   // its first line
  };
  const Case cases[] = {
      {{"--", "-n.txt"}, "", "-n.txt", "dash"},
      {{"--", "+2"}, "", "+2", "plus"},
      {{"--", "--"}, "", "--", "dashes"},  // only the first "--" ends the options
      {{"a.txt", "--", "-n.txt"}, "a+f4", "-n.txt", "dash"},  // still a name when loaded later
  };
  for (const Case& c : cases) {
    testing::Editor ed({.files = {{"a.txt", "plain\n"}, {"-n.txt", "dash\n"}, {"+2", "plus\n"}, {"--", "dashes\n"}},
                        .args = c.args});
    ed.keys(c.keys);
    const std::string name = std::string(c.name) + " ";
    EXPECT_EQ(ed.line(0).substr(5, name.size()), name) << ed.screen();
    EXPECT_EQ(ed.line(2), c.first) << ed.screen();
  }
}

}  // namespace
}  // namespace wyr
