// Splitting windows across and down: where the parts go, where the cursors go, the refusals, and
// the letters the new windows get.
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
using testing::tiles_the_area;
using testing::visible_rects;

// A screen of 11 rows: one window of 10 rows (header, ruler, text rows 2..9; line n on row n + 1).
testing::EditorSetup ten_row_window(const std::string& text = numbered(40)) {
  return {.files = {{"a.txt", text}}, .args = {"a.txt"}, .rows = 11};
}

TEST(SplitHorizontal, AtTheCursorRowTheNewHeaderCoversIt) {
  Editor ed(ten_row_window());
  put_cursor(4);  // the third text row, line 3
  ed.keys("f9");
  std::vector<WindowRecord*> w = all_windows();
  ASSERT_EQ(w.size(), 2u) << ed.screen();
  EXPECT_EQ(rect(w[0]), "0-3 0-79");  // two text rows
  EXPECT_EQ(rect(w[1]), "4-9 0-79");
  EXPECT_EQ(state.window, w[1]);
  // The old cursor went up a line, the new one down past the header and the ruler.
  EXPECT_EQ(w[0]->rline, 2);
  EXPECT_EQ(w[0]->cline, 3);
  EXPECT_EQ(w[1]->rline, 5);
  EXPECT_EQ(w[1]->cline, 6);
  // The text kept its rows.
  EXPECT_EQ(ed.line(2), "line 1");
  EXPECT_EQ(ed.line(3), "line 2");
  EXPECT_EQ(ed.line(4).substr(0, 10), " 1b  a.txt");
  EXPECT_EQ(ed.line(6), "line 5");
  EXPECT_EQ(ed.line(9), "line 8");
  EXPECT_EQ(ed.mode_line().substr(0, 12), " F=1  W=2   ");
  EXPECT_EQ(ed.cursor_row(), 6);
}

TEST(SplitHorizontal, HalfSplitPlacesBothCursorsByWhereTheCursorWas) {
  // The half split of rows 0..9 puts the new header on row 6; the new window has a ruler and
  // its first text row is 8.
  struct Case {
    const char* what;
    int lines;
    int row;  // cursor row before
    int old_line, old_row, new_line, new_row;
  };
  const Case cases[] = {
      {"on the split row", 40, 6, 4, 5, 7, 8},
      {"below it", 40, 8, 4, 5, 7, 8},
      {"above it", 40, 3, 2, 3, 7, 8},
      {"above it, the file ending first", 3, 3, 2, 3, 2, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed(ten_row_window(numbered(c.lines)));
    put_cursor(c.row);
    ed.keys("s+a+f12");
    std::vector<WindowRecord*> w = all_windows();
    ASSERT_EQ(w.size(), 2u) << ed.screen();
    EXPECT_EQ(rect(w[0]), "0-5 0-79");
    EXPECT_EQ(rect(w[1]), "6-9 0-79");
    EXPECT_EQ(w[0]->rline, c.old_line);
    EXPECT_EQ(w[0]->cline, c.old_row);
    EXPECT_EQ(w[1]->rline, c.new_line);
    EXPECT_EQ(w[1]->cline, c.new_row);
  }
}

TEST(SplitVertical, CursorColumnsFifteenToSixtyFourSplitAnEightyColumnWindow) {
  const std::string wide = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnop\n";
  for (int b : {15, 40, 64}) {
    SCOPED_TRACE(b);
    Editor ed({.files = {{"a.txt", wide + wide + wide}}, .args = {"a.txt"}});
    const std::string before = ed.row(3);
    put_cursor(3, b);
    ed.keys("f8");
    std::vector<WindowRecord*> w = all_windows();
    ASSERT_EQ(w.size(), 2u) << ed.screen();
    EXPECT_EQ(rect(w[0]), "0-23 0-" + std::to_string(b - 1));  // b columns
    EXPECT_EQ(rect(w[1]), "0-23 " + std::to_string(b + 1) + "-79");  // 79 - b columns
    EXPECT_EQ(w[0]->vertical, 1);
    EXPECT_EQ(w[1]->vertical, 1);
    // The separator takes the cursor column; the cursors go to either side of it.
    EXPECT_EQ(w[0]->rcol, b - 1);
    EXPECT_EQ(w[0]->ccol, b - 1);
    EXPECT_EQ(w[1]->rcol, b + 1);
    EXPECT_EQ(w[1]->ccol, b + 1);
    EXPECT_EQ(ed.ch(b, 10), 0xBA);
    // Every other column shows what it showed before.
    std::string after = ed.row(3);
    after.replace(after.find("║"), std::string("║").size(), std::string(1, before[static_cast<size_t>(b)]));
    EXPECT_EQ(after, before);
  }
}

TEST(WindowSplit, RefusalsLeaveTheWindowAlone) {
  struct Case {
    const char* keys;
    int rows, cols, row, col;
    const char* message;
  };
  const Case cases[] = {
      {"f9", 25, 80, 2, 0, "move cursor down first"},
      {"f9", 25, 80, 23, 0, "move cursor up first"},
      {"f8", 25, 80, 5, 14, "move cursor right first"},
      {"f8", 25, 80, 5, 65, "move cursor left first"},
      {"s+a+f12", 5, 80, 2, 0, "window too small"},
      {"s+a+f11", 25, 30, 5, 0, "window too small"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys + std::string(" ") + c.message);
    Editor ed({.files = {{"a.txt", numbered(40)}}, .args = {"a.txt"}, .rows = c.rows, .cols = c.cols});
    put_cursor(c.row, c.col);
    last_warning.clear();
    ed.keys(c.keys);
    EXPECT_EQ(last_warning, c.message);
    EXPECT_EQ(state.window_count, 1);
    EXPECT_EQ(visible_rects(), std::vector<std::string>{"0-" + std::to_string(c.rows - 2) + " 0-" + std::to_string(c.cols - 1)});
  }
}

TEST(WindowSplit, HalvingUntilNoRoomIsLeft) {
  Editor ed({.files = {{"a.txt", numbered(40)}}, .args = {"a.txt"}});
  // Across: rows 0..23 give 0..12, 13..18, 19..21 and 22..23, whose half row is its bottom.
  for (int i = 0; i < 3; ++i) ed.keys("s+a+f12");
  last_warning.clear();
  ed.keys("s+a+f12");
  EXPECT_EQ(last_warning, "window too small");
  EXPECT_EQ(rect(state.window), "22-23 0-79");
  // Down: 0..79 gives 0..39 and 41..79, then 41..59 and 61..79, which is too narrow.
  ed.keys("s+a+f11 s+a+f11");
  EXPECT_EQ(rect(state.window), "22-23 61-79");
  last_warning.clear();
  ed.keys("s+a+f11");
  EXPECT_EQ(last_warning, "window too small");
  EXPECT_EQ(state.window_count, 6);
  EXPECT_TRUE(tiles_the_area()) << ed.screen();
}

TEST(WindowLetters, EveryWindowOfAFileAfterTheFiftySecondIsPlus) {
  Editor ed({.files = {{"a.txt", numbered(5)}}, .args = {"a.txt"}});
  // Split the zoomed window in half and zoom the new part, 53 times.
  for (int i = 0; i < 53; ++i) ed.keys("s+a+f12 c+f9");
  std::vector<WindowRecord*> w = all_windows();
  ASSERT_EQ(w.size(), 54u);
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ++";
  for (size_t i = 0; i < w.size(); ++i) EXPECT_EQ(w[i]->letter, letters[i]) << i;
  EXPECT_EQ(ed.line(0).substr(0, 4), " 1+ ");
  EXPECT_EQ(ed.mode_line().substr(0, 12), " F=1  W=54  ");
}

}  // namespace
}  // namespace wyr
