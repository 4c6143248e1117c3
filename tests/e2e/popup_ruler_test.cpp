#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

TEST(PopupRulerCommand, MeasuresFromTheCursorAndLeavesTheWindowAsItWas) {
  Editor ed({.files = {{"a.txt", "first\nsecond\nthird\nfourth\n"}}, .args = {"-3:3", "a.txt"}});
  const int row = ed.cursor_row();
  const std::string before = ed.window_area();
  // The screen as it is when each key is read.
  std::vector<std::string> seen;
  ed.console().before_key = [&] { seen.push_back(ed.screen()); };
  ed.keys("c+= right down enter");
  ed.console().before_key = nullptr;
  ASSERT_EQ(seen.size(), 4u);
  auto line = [](const std::string& screen, int r) {
    size_t at = 0;
    for (int i = 0; i < r; ++i) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  };
  // Above the measured line (the cursor line, measured from the cursor column): the units row,
  // and the tens row above it; the text left of the origin's bar stays.
  auto starts = [](const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; };
  EXPECT_TRUE(starts(line(seen[1], row - 1), "s\u25021234567890")) << seen[1];
  EXPECT_TRUE(starts(line(seen[1], row - 2), "f\u250C\u2500\u2500")) << seen[1];
  // The measured line shows the bar left of the origin in place of its character.
  EXPECT_TRUE(starts(line(seen[1], row), "t\u2502ird")) << seen[1];
  EXPECT_NE(line(seen[1], 24).find("Arrow keys move ruler"), std::string::npos);
  // One column right, one line down: the origin moved, the ruler followed the measured line.
  EXPECT_TRUE(starts(line(seen[3], row), "th\u2502123")) << seen[3];
  EXPECT_TRUE(starts(line(seen[3], row + 1), "fo\u2502rth")) << seen[3];
  // Afterwards the window is as it was.
  EXPECT_EQ(ed.window_area(), before);
  EXPECT_EQ(state.window->rline, 3);
  EXPECT_EQ(state.window->rcol, 2);
}

TEST(PopupRulerCommand, NeedsTwoTextRows) {
  Editor ed({.files = {{"a.txt", "x\n"}}, .args = {"a.txt"}, .rows = 4});
  ed.keys("c+=");
  EXPECT_EQ(wyr::last_warning, "Two lines are required for the popup ruler");
}

}  // namespace
}  // namespace wyr
