// The pop-up ruler's rows over a window's text.
#include <gtest/gtest.h>

#include "screen/display_fixture.h"
#include "core/state.h"

namespace wyr {
namespace {

using testing::DisplayFixture;

class DisplayPopupRulerTest : public DisplayFixture {
 protected:
  FileRecord* file() {
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i) lines.push_back("line " + std::to_string(i) + " of the text");
    return make_file(lines);
  }
};

TEST_F(DisplayPopupRulerTest, RowsAboveTheMeasuredLine) {
  FileRecord* f = file();
  WindowRecord* w = window(f, 5, {.top = 0, .bottom = 10, .right = 39, .gutter = 3}, 5);
  w->rcol = 3;
  start_popup_ruler(w);
  redraw_window(w);
  // Units row directly above the measured line, tens row above it, from the column left of
  // the origin on; the text left of that stays.
  EXPECT_EQ(text(4, 3, 16), "li\xB3" "1234567890123");
  EXPECT_EQ(text(3, 3, 16), "li\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4" "1\xC4\xC4\xC4");
  EXPECT_EQ(text(3, 3 + 2 + 20, 1), "2");
  EXPECT_EQ(text(5, 3, 6), "li\xB3" "e 5");
  EXPECT_EQ(attr(5, 4), 0x02);
  // Line numbers count from the measured line; no current-line colour.
  EXPECT_EQ(text(5, 0, 3), " 1\xDD");
  EXPECT_EQ(text(7, 0, 3), " 3\xDD");
  EXPECT_EQ(text(1, 0, 3), " 5\xDD");
  EXPECT_EQ(attr(6, 5), 0x17);

  end_popup_ruler();
  redraw_window(w);
  EXPECT_EQ(text(4, 0, 7), " 4\xDDline");
  EXPECT_EQ(attr(6, 5), 0x1F);
}

TEST_F(DisplayPopupRulerTest, BelowOnTheFirstRowsAndLettersWhenOneRowFits) {
  FileRecord* f = file();
  WindowRecord* w = window(f, 5, {.top = 0, .bottom = 10, .right = 39}, 1);
  start_popup_ruler(w);
  redraw_window(w);
  EXPECT_EQ(display.popup.units_row, 2);
  EXPECT_EQ(display.popup.tens_row, 3);
  EXPECT_EQ(text(2, 0, 12), "123456789012");
  EXPECT_EQ(text(3, 0, 12), "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4" "1\xC4\xC4");

  // Two text rows, measured on the first: only the units row fits, tens shown as letters.
  WindowRecord* small = window(f, 5, {.top = 12, .bottom = 14, .right = 39}, 13);
  start_popup_ruler(small);
  redraw_window(small);
  EXPECT_EQ(display.popup.units_row, 14);
  EXPECT_EQ(display.popup.tens_row, -1);
  EXPECT_EQ(text(14, 0, 21), "123456789a123456789b1");

  // On the second of three rows it goes below as well; on the last, above.
  WindowRecord* three = window(f, 5, {.top = 16, .bottom = 19, .right = 39}, 18);
  start_popup_ruler(three);
  place_popup_ruler(three);
  EXPECT_EQ(display.popup.units_row, 19);
  three->cline = 19;
  place_popup_ruler(three);
  EXPECT_EQ(display.popup.units_row, 18);
  EXPECT_EQ(display.popup.tens_row, 17);
}

}  // namespace
}  // namespace wyr
