#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/placement.h"
#include "screen/display.h"
#include "text/text_fixture.h"

namespace wyr {
namespace {

class Placement : public testing::TextFixture {
 protected:
  // A window of 20 text columns (screen columns 10..29) and rows 2..11.
  void SetUp() override {
    TextFixture::SetUp();
    disp.nlines = 25;
    disp.message_line = 23;
  }
  WindowRecord* window(FileRecord* f, int32_t line) {
    WindowRecord* w = make_window(f, line, 1, 11);
    w->left = w->start_col = 10;
    w->right = 29;
    w->first_row = 2;
    w->cline = 2;
    return w;
  }
};

TEST_F(Placement, ColumnRulesKeepTheCursorInsideTheWindow) {
  mode.line_limit = 1024;  // the classic line rules
  struct Case {
    int base_before, c, s;
    int rcol, bcol, ccol;
  };
  const Case cases[] = {
      {0, 5, 15, 5, 0, 15},        // inside: nothing scrolls
      {0, 25, 35, 25, 6, 29},      // past the right edge: c becomes the last column
      {10, 12, 12, 12, 10, 12},    // preferred left of the window: base gives way, then corrected
      {30, 5, 10, 5, 0, 15},       // left of the base column, fits with base 0
      {100, 50, 10, 50, 50, 10},   // left of the base column, does not fit: base = c
      {0, -3, 10, 0, 0, 10},       // below 0
      {0, 5000, 29, 1039, 1020, 29},  // past the last column
  };
  FileRecord* f = make_file({"x"});
  for (const Case& k : cases) {
    WindowRecord* w = window(f, 1);
    w->bcol = static_cast<int32_t>(k.base_before);
    set_column(w, k.c, k.s);
    EXPECT_EQ(w->rcol, k.rcol) << k.c;
    EXPECT_EQ(w->bcol, k.bcol) << k.c;
    EXPECT_EQ(w->ccol, k.ccol) << k.c;
    EXPECT_EQ(w->ccol, w->start_col + w->rcol - w->bcol);
  }
}

TEST_F(Placement, RowRuleKeepsTheTopOfFileAtOrAboveTheFirstRow) {
  FileRecord* f = make_file({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
  WindowRecord* w = window(f, 3);
  EXPECT_FALSE(set_row(w, 4));
  EXPECT_EQ(w->cline, 4);
  EXPECT_TRUE(set_row(w, 9));  // line 3 can be at most three rows down
  EXPECT_EQ(w->cline, 5);
  EXPECT_TRUE(set_row(w, 0));
  EXPECT_EQ(w->cline, 2);
  w = window(f, 12);
  EXPECT_TRUE(set_row(w, 40));
  EXPECT_EQ(w->cline, 11);
}

TEST_F(Placement, GoingToALineKeepsTheByteOffset) {
  FileRecord* f = make_file({"a", "bb", "ccc", "dddd", "eeeee"});
  WindowRecord* w = window(f, 4);
  WindowRecord p = *w;
  struct Case {
    int32_t m;
    bool sentinels, ok;
    int64_t offset;
  };
  for (Case k : {Case{2, false, true, 1}, Case{5, false, true, 10}, Case{1, false, true, 0},
                 Case{6, true, true, 15}, Case{0, true, true, 0}, Case{6, false, false, 0},
                 Case{0, false, false, 0}, Case{3, false, true, 3}}) {
    WindowRecord q = p;
    EXPECT_EQ(go_to_line(&q, k.m, k.sentinels), k.ok) << k.m;
    if (!k.ok) {
      EXPECT_EQ(q.rline, p.rline);
      continue;
    }
    EXPECT_EQ(q.rline, k.m);
    EXPECT_EQ(q.ll, line_at(f, k.m, nullptr));
    EXPECT_EQ(q.bin_offset, k.offset) << k.m;
  }
  WindowRecord q = p;
  go_to_line(&q, 5, false);
  EXPECT_FALSE(line_step_down(&q, false));
  EXPECT_TRUE(line_step_down(&q, true));
  EXPECT_EQ(q.bin_offset, 15);
  EXPECT_TRUE(line_step_up(&q, true));
  EXPECT_EQ(q.bin_offset, 10);
}

TEST_F(Placement, ApplyingAMovedPosition) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 100; ++i) lines.push_back(std::to_string(i));
  FileRecord* f = make_file(lines);
  WindowRecord* w = window(f, 20);
  set_row(w, 5);
  WindowRecord p = *w;
  go_to_line(&p, 22, false);
  apply_moved_position(w, &p);
  EXPECT_EQ(w->rline, 22);
  EXPECT_EQ(w->cline, 7);  // near: the row follows, and only the two rows are repainted
  EXPECT_FALSE(f->dirty & DIRTY_CURRENT);
  EXPECT_EQ(display.rows_window, w);
  p = *w;
  go_to_line(&p, 90, false);
  apply_moved_position(w, &p);
  EXPECT_EQ(w->rline, 90);
  EXPECT_EQ(w->cline, 7);  // far: the row stays and the window is redrawn
  EXPECT_TRUE(f->dirty & DIRTY_CURRENT);
}

}  // namespace
}  // namespace wyr
