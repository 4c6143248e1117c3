// The list picker on the in-memory console: the window list's layout, walking the columns and
// pages, and searching by typing.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/cp437.h"
#include "screen/prompt_fixture.h"
#include "screen/picker.h"

namespace wyr {
namespace {

using testing::K;

std::vector<PickEntry> entries(int n, int width) {
  std::vector<PickEntry> v;
  for (int i = 0; i < n; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "name%02d", i);
    PickEntry e;
    e.name = name;
    e.name.resize(static_cast<size_t>(width), '.');
    v.push_back(e);
  }
  return v;
}

class PickerList : public testing::PromptFixture {
 protected:
  // Run the picker on 60 entries 30 wide: two columns of 19 rows, 38 to a page.
  int pick(std::initializer_list<Stroke> keys, int start = 0) {
    list_ = entries(60, 30);
    layout_ = window_list_layout(list_);
    EXPECT_EQ(layout_.columns, 2);
    EXPECT_EQ(layout_.rows, 19);
    press(keys);
    int index = start;
    return run_picker(list_, "", layout_, &index) == 0 ? index : -1;
  }
  // The name shown in a list column on a list row.
  std::string shown(int column, int row) {
    std::string s;
    const int x = layout_.box_col + 2 + column * (layout_.width + 3);
    for (int i = 0; i < 6; ++i) s += static_cast<char>(cp437_of_glyph(cell_at(x + i, layout_.box_row + 1 + row).ch));
    return s;
  }
  std::vector<PickEntry> list_;
  PickerLayout layout_;
};

TEST_F(PickerList, TheWindowListTakesTheColumnsItNeedsAsFarAsTheScreenAllows) {
  struct Case {
    int count, width;
    int rows, columns, box_width, box_height, box_col, box_row;
  };
  const Case cases[] = {
      {3, 14, 3, 1, 18, 5, 31, 9},      // one short column
      {40, 10, 14, 3, 40, 16, 20, 4},   // two thirds of the rows, then more columns
      {60, 20, 19, 3, 70, 21, 5, 1},    // three columns fit across; the rows stop above the mode line
      {40, 70, 19, 1, 74, 21, 3, 1},    // too wide for two columns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.width));
    const PickerLayout l = window_list_layout(entries(c.count, c.width));
    EXPECT_EQ(l.rows, c.rows);
    EXPECT_EQ(l.columns, c.columns);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.box_width, c.box_width);
    EXPECT_EQ(l.box_height, c.box_height);
    EXPECT_EQ(l.box_col, c.box_col);
    EXPECT_EQ(l.box_row, c.box_row);
  }
}

TEST_F(PickerList, CursorKeysWalkDownTheColumnsAndAcrossThePages) {
  struct Case {
    std::initializer_list<Stroke> keys;
    int start, picked;
  };
  const Case cases[] = {
      {{K("down"), K("down"), K("enter")}, 0, 2},
      {{K("up"), K("enter")}, 0, 0},
      {{K("right"), K("enter")}, 5, 24},        // the same row of the next column
      {{K("right"), K("right"), K("enter")}, 5, 43},  // scrolled by a column
      {{K("left"), K("enter")}, 24, 5},
      {{K("pgdn"), K("enter")}, 3, 41},
      {{K("c+end"), K("enter")}, 0, 59},
      {{K("c+end"), K("c+home"), K("enter")}, 0, 0},
      {{K("end"), K("enter")}, 0, 37},          // the last entry shown
      {{K("esc")}, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.picked));
    EXPECT_EQ(pick(c.keys, c.start), c.picked);
  }
}

TEST_F(PickerList, ThePageFollowsTheCursor) {
  EXPECT_EQ(pick({K("right"), K("right"), K("enter")}), 38);
  // Scrolled by one column: 19..37 on the left, 38.. on the right.
  EXPECT_EQ(shown(0, 0), "name19");
  EXPECT_EQ(shown(1, 0), "name38");
  EXPECT_EQ(cell_at(layout_.box_col + 2 + layout_.width + 3, layout_.box_row + 1).attr, colour_of(Colour::HilitedFile));
}

TEST_F(PickerList, TypingFindsTheNextNameBeginningWithIt) {
  EXPECT_EQ(pick({'n', 'a', 'm', 'e', '4', '2', K("enter")}), 42);
  // One letter again and again steps through the names that begin with it.
  EXPECT_EQ(pick({'n', K("enter")}), 1);
  EXPECT_EQ(pick({'x', K("enter")}, 7), 7);
}

}  // namespace
}  // namespace wyr
