#include <gtest/gtest.h>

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

}  // namespace
}  // namespace wyr
