// Balancing a stack or a row of windows.
#include <gtest/gtest.h>

#include "support/editor.h"
#include "windows/window_fixture.h"

namespace wyr {
namespace {

using testing::all_windows;
using testing::Editor;
using testing::numbered;
using testing::put_cursor;
using testing::rect;
using testing::visible_rects;

TEST(BalanceHorizontal, ThreeWindowsOverTenRowsGetFourThreeAndThree) {
  Editor ed({.files = {{"a.txt", numbered(40)}}, .args = {"a.txt"}, .rows = 11});
  put_cursor(3);
  ed.keys("f9");  // 0-2 and 3-9
  put_cursor(6);
  ed.keys("f9");  // 3-5 and 6-9
  ASSERT_EQ(visible_rects(), (std::vector<std::string>{"0-2 0-79", "3-5 0-79", "6-9 0-79"}));
  ed.keys("s+c+h");
  EXPECT_EQ(visible_rects(), (std::vector<std::string>{"0-3 0-79", "4-6 0-79", "7-9 0-79"}));
  // Rulers come back where there are more than two rows.
  for (WindowRecord* w : all_windows()) {
    EXPECT_EQ(w->ruler, 1);
    EXPECT_EQ(w->first_row, w->top + 2);
    EXPECT_GE(w->cline, w->first_row);
    EXPECT_LE(w->cline, w->bottom);
  }
  EXPECT_EQ(ed.line(4).substr(0, 4), " 1b ");
  EXPECT_EQ(ed.line(7).substr(0, 4), " 1c ");
}

TEST(BalanceVertical, WindowsSideBySideShareTheColumnsBesideTheSeparators) {
  Editor ed({.files = {{"a.txt", numbered(40)}}, .args = {"a.txt"}});
  // A window above the row, which balancing the row leaves alone.
  put_cursor(8);
  ed.keys("f9");  // 0-7 and 8-23
  put_cursor(12, 20);
  ed.keys("f8");  // 0-19 and 21-79
  put_cursor(12, 40);
  ed.keys("f8");  // 21-39 and 41-79
  ASSERT_EQ(visible_rects(), (std::vector<std::string>{"0-7 0-79", "8-23 0-19", "8-23 21-39", "8-23 41-79"}));
  ed.keys("s+c+v");
  // 78 columns between two separators: 26 each.
  EXPECT_EQ(visible_rects(), (std::vector<std::string>{"0-7 0-79", "8-23 0-25", "8-23 27-52", "8-23 54-79"}));
  for (int r = 8; r <= 23; ++r) {
    EXPECT_EQ(ed.ch(26, r), 0xBA) << r;
    EXPECT_EQ(ed.ch(53, r), 0xBA) << r;
  }
}

TEST(BalanceHorizontal, MoreThanTwentyWindowsInTheStackAreTooMany) {
  Editor ed({.files = {{"a.txt", numbered(100)}}, .args = {"a.txt"}, .rows = 65});
  // Windows of three rows: header, ruler and one text row.
  for (int i = 0; i < 20; ++i) {
    put_cursor(state.window->first_row + 1);
    ed.keys("f9");
  }
  ASSERT_EQ(state.window_count, 21);
  const std::vector<std::string> before = visible_rects();
  last_warning.clear();
  ed.keys("s+c+h");
  EXPECT_EQ(last_warning, "too many windows");
  EXPECT_EQ(visible_rects(), before);
}

}  // namespace
}  // namespace wyr
