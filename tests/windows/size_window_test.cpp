// SizeWindow: moving window borders with the cursor keys.
#include <gtest/gtest.h>

#include "screen/display.h"
#include "support/editor.h"
#include "windows/window_fixture.h"

namespace wyr {
namespace {

using testing::Editor;
using testing::numbered;
using testing::put_cursor;
using testing::tiles_the_area;
using testing::visible_rects;

using Rects = std::vector<std::string>;

// Each case starts a fresh editor and splits at row 10, giving windows 0-9 and 10-23 with the
// lower one current, then starts sizing with s+f9. For example, "up up" moves the shared border
// from row 10 to row 8, giving 0-7 and 8-23. Extra keys past a limit are ignored, so twelve ups
// stop at 0-1: the upper window keeps a header and one text row.
TEST(WindowSize, CursorKeysMoveTheBorderAsFarAsTheWindowsAllow) {
  struct Case {
    const char* what;
    // With an empty setup the lower window stays current, so the keys move its top border.
    const char* setup;  // f10 walks from the new window to the first one
    const char* keys;
    Rects expected;
  };
  const Case cases[] = {
      // The lower window moves its top border.
      {"up", "", "up up enter", {"0-7 0-79", "8-23 0-79"}},
      {"down", "", "down down down enter", {"0-12 0-79", "13-23 0-79"}},
      // The window above keeps a header and a text row; the one below likewise.
      {"up to the limit", "", "up up up up up up up up up up up up esc", {"0-1 0-79", "2-23 0-79"}},
      {"down to the limit", "", "down down down down down down down down down down down down down down enter",
       {"0-21 0-79", "22-23 0-79"}},
      // The top window moves its bottom border.
      {"the top window", "f10", "down enter", {"0-10 0-79", "11-23 0-79"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", numbered(60)}}, .args = {"a.txt"}});
    put_cursor(10);
    ed.keys("f9");
    // The setup keys run before sizing starts, so the current window at that point decides which
    // border the cursor keys move.
    ed.keys(c.setup);
    ed.keys(std::string("s+f9 ") + c.keys);
    EXPECT_EQ(visible_rects(), c.expected);
    EXPECT_TRUE(tiles_the_area()) << ed.screen();
    // Sizing ends with either Enter or Esc, and the border moves made before Esc are kept, as the
    // limit case shows.
    EXPECT_FALSE(display.sizing_window);
    EXPECT_EQ(ed.mode_line().substr(0, 12), " F=1  W=2   ");
  }
}

// Seven ups bring the top window's bottom from 9 to 2, where it still has a header, a ruler and
// one text row. One more up leaves only two rows, so the ruler goes and text starts at row 1.
// Growing it again brings the ruler back and moves text to row 2.
TEST(WindowSize, ARulerGoesWithTheThirdRowAndComesBack) {
  Editor ed({.files = {{"a.txt", numbered(60)}}, .args = {"a.txt"}});
  put_cursor(10);
  ed.keys("f9 f10");
  WindowRecord* top = state.window;
  ed.keys("s+f9 up up up up up up up enter");
  EXPECT_EQ(top->bottom, 2);
  EXPECT_EQ(top->ruler, 1);
  ed.keys("s+f9 up enter");
  EXPECT_EQ(top->bottom, 1);
  EXPECT_EQ(top->ruler, 0);
  EXPECT_EQ(top->first_row, 1);
  ed.keys("s+f9 down enter");
  EXPECT_EQ(top->ruler, 1);
  EXPECT_EQ(top->first_row, 2);
}

// The f8 split puts the separator at column 40. Five lefts move it to 35, where the 0xBA separator
// character is drawn. Forty rights stop early, at separator 64, because the right window keeps 15
// columns (65-79).
TEST(WindowSize, TheSeparatorMovesWithBothSidesKeepingFifteenColumns) {
  Editor ed({.files = {{"a.txt", numbered(60)}}, .args = {"a.txt"}});
  put_cursor(5, 40);
  ed.keys("f8");  // 0-39 and 41-79, the right one current
  ed.keys("s+f9 left left left left left enter");
  EXPECT_EQ(visible_rects(), (Rects{"0-23 0-34", "0-23 36-79"}));
  EXPECT_EQ(ed.ch(35, 10), 0xBA);
  EXPECT_EQ(state.window->start_col, 36);
  std::string keys = "s+f9";
  for (int i = 0; i < 40; ++i) keys += " right";
  ed.keys(keys + " enter");
  EXPECT_EQ(visible_rects(), (Rects{"0-23 0-63", "0-23 65-79"}));
  EXPECT_TRUE(tiles_the_area()) << ed.screen();
}

TEST(WindowSize, ShowsHowToUseItOnTheModeLine) {
  Editor ed({.files = {{"a.txt", numbered(60)}}, .args = {"a.txt"}});
  put_cursor(10);
  ed.keys("f9");
  std::string shown;
  // While sizing is on, the hook captures the mode line before each key is read.
  ed.console().before_key = [&] {
    if (display.sizing_window) shown = ed.mode_line();
  };
  ed.keys("s+f9 enter");
  ed.console().before_key = nullptr;
  EXPECT_EQ(shown, "        Use cursor keys to change window size.  Press Return when done.         ");
  EXPECT_EQ(ed.mode_line().substr(0, 12), " F=1  W=2   ");
}

// With a single window there is no border to move, so s+f9 warns and sizing mode never starts.
TEST(WindowSize, AWindowFillingTheAreaCannotBeResized) {
  Editor ed({.files = {{"a.txt", numbered(60)}}, .args = {"a.txt"}});
  last_warning.clear();
  ed.keys("s+f9");
  EXPECT_EQ(last_warning, "cannot resize top window");
  EXPECT_FALSE(display.sizing_window);
}

}  // namespace
}  // namespace wyr
