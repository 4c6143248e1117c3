#include <gtest/gtest.h>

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
