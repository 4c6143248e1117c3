// The ruler row: its text from the margins, its place in the window, and the pointer.
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "screen/display_fixture.h"
#include "core/state.h"

namespace wyr {
namespace {

using testing::DisplayFixture;

// The fixture provides the mode, display, window and drawing helpers that the tests below share.
class RulerTest : public DisplayFixture {};

TEST_F(RulerTest, TextFromTheMargins) {
  struct Case {
    int left, parg, right, justify;
    std::vector<std::pair<int, uint8_t>> cells;
  } cases[] = {
      {0, 2, 71, 0,
       {{0, 0xB4}, {1, 0xF9}, {2, 0x14}, {3, 0xF9}, {4, 0x04}, {9, '1'}, {14, 0x04}, {19, '2'}, {71, '<'},
        {99, '0'}, {109, '1'}, {1199, '0'}}},
      {4, 4, 9, 1, {{4, 0xB4}, {9, 0xC3}, {2, 0xF9}, {0, 0xF9}}},  // the left margin wins over the paragraph's
      {0, 0, 1039, 0, {{0, 0xB4}, {1039, '<'}}},
  };
  // Every case sets all four margin fields before build_ruler, so nothing carries over from the
  // case before; only the listed columns are checked.
  for (const Case& c : cases) {
    mode.left_margin = static_cast<int32_t>(c.left);
    mode.parg_margin = static_cast<int32_t>(c.parg);
    mode.right_margin = static_cast<int32_t>(c.right);
    mode.right_justify = static_cast<int32_t>(c.justify);
    build_ruler();
    for (auto [col, ch] : c.cells) EXPECT_EQ(display.ruler[col], ch) << "column " << col;
  }
}

TEST_F(RulerTest, RowShowsTheRulerFromTheLeftEdgeColumn) {
  std::vector<std::string> lines(12, "x");
  FileRecord* f = make_file(lines);
  // The window spans columns 40..59 with a 3-cell gutter, so the ruler takes columns 43..59. With
  // bcol 5 it starts at ruler column 5, so the '1' at ruler column 9 lands on screen column 47 (43
  // + 9 - 5).
  WindowRecord* w = window(f, 1, {.top = 0, .bottom = 10, .left = 40, .right = 59, .ruler = 1, .gutter = 3});
  w->bcol = 5;
  // Filling row 1 with '?' first shows that columns 39 and 60, outside the window, are left
  // untouched.
  fill('?', 80, 0, 1, 0x07);
  draw_ruler(w);
  EXPECT_EQ(text(1, 39, 1), "?");
  EXPECT_EQ(text(1, 40, 3), "   ");
  EXPECT_EQ(attr(40, 1), 0x02);
  EXPECT_EQ(text(1, 43, 17), "\xF9\xF9\xF9\xF9" "1\xF9\xF9\xF9\xF9\x04\xF9\xF9\xF9\xF9" "2\xF9\xF9");
  EXPECT_EQ(text(1, 60, 1), "?");
}

TEST_F(RulerTest, PointerFollowsTheCursor) {
  FileRecord* f = make_file({"text"});
  WindowRecord* w = window(f, 1, {.top = 0, .bottom = 10, .ruler = 1});
  state.file = f;
  f->dirty = DIRTY_CURRENT | DIRTY_RULER;
  w->ccol = w->rcol = 3;
  // With the ruler marked dirty, update_screen draws the pointer cell at the cursor column. The
  // next update, after the cursor moves, must put the plain ruler cell back at column 3.
  update_screen(w);
  EXPECT_EQ(cell_at(3, 1), (Cell{cp437_to_unicode(0x19), 0x0A}));
  w->ccol = w->rcol = 5;
  update_screen(w);
  EXPECT_EQ(cell_at(3, 1), (Cell{cp437_to_unicode(0xF9), 0x02}));
  EXPECT_EQ(cell_at(5, 1), (Cell{cp437_to_unicode(0x19), 0x0A}));
  // This restores the plain ruler cell under the pointer without moving the cursor.
  erase_ruler_pointer(w);
  EXPECT_EQ(cell_at(5, 1), (Cell{cp437_to_unicode(0xF9), 0x02}));
}

}  // namespace
}  // namespace wyr
