// Box frames in each frame style.
#include <string>
#include <vector>

#include "screen/frame.h"
#include "screen/prompt_fixture.h"
#include "core/state.h"

namespace wyr::testing {
namespace {

class FrameTest : public PromptFixture {};

// Rows written with letters for the line characters: code-page-437 bytes in the strings below.
std::vector<std::string> rows(std::initializer_list<const char*> r) { return {r.begin(), r.end()}; }

TEST_F(FrameTest, RowsOfEachStyle) {
  const int separators[] = {2};
  struct Case {
    int style;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {0, rows({"+----+", "|    |", "+----+", "|    |", "+----+"})},
      {1, rows({"\xDA\xC4\xC4\xC4\xC4\xBF", "\xB3    \xB3", "\xC3\xC4\xC4\xC4\xC4\xB4", "\xB3    \xB3",
                "\xC0\xC4\xC4\xC4\xC4\xD9"})},
      {2, rows({"\xC9\xCD\xCD\xCD\xCD\xBB", "\xBA    \xBA", "\xCC\xCD\xCD\xCD\xCD\xB9", "\xBA    \xBA",
                "\xC8\xCD\xCD\xCD\xCD\xBC"})},
      // Double verticals with single horizontals; the top and bottom rows are all double.
      {3, rows({"\xC9\xCD\xCD\xCD\xCD\xBB", "\xBA    \xBA", "\xC7\xC4\xC4\xC4\xC4\xB6", "\xBA    \xBA",
                "\xC8\xCD\xCD\xCD\xCD\xBC"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    disp.cursor_shape[5] = static_cast<int32_t>(c.style);
    EXPECT_EQ(frame_rows(6, 5, separators), c.rows);
  }
  disp.cursor_shape[5] = 0;
  EXPECT_EQ(frame_rows(2, 2), rows({"++", "++"}));
  EXPECT_TRUE(frame_rows(1, 5).empty());
}

TEST_F(FrameTest, DrawnWithPaddingAndShadow) {
  disp.cursor_shape[5] = 0;
  disp.frame_space = 1;
  disp.shadow = 1;
  for (int r = 3; r < 7; ++r) put_string(std::string(80, '.'), r, 0, 0x07);
  draw_frame(6, 3, {}, 10, 3);
  EXPECT_EQ(row_text(3, 8, 11), ". +----+ ..");
  EXPECT_EQ(row_text(4, 8, 11), ". |    | ..");
  EXPECT_EQ(cell_at(10, 4).attr, colour_of(Colour::Dialog));
  EXPECT_EQ(cell_at(9, 4).attr, colour_of(Colour::Dialog));   // the blank beside the frame
  EXPECT_EQ(cell_at(17, 4).attr, 0x08);                       // the shadow on the right
  EXPECT_EQ(cell_at(8, 4).attr, 0x07);
  EXPECT_EQ(disp.pad, 0);

  disp.frame_space = 0;
  draw_frame(6, 3, {}, 30, 3);
  EXPECT_EQ(row_text(4, 29, 8), ".|    |.");
}

}  // namespace
}  // namespace wyr::testing
