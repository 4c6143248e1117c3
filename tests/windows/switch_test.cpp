// Moving between windows with the keyboard, zooming, and bringing hidden windows back.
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

// Three stacked windows a (0-7), b (8-15) and c (16-23), c current.
void three_windows(Editor& ed) {
  put_cursor(8);
  ed.keys("f9");
  put_cursor(16);
  ed.keys("f9");
}

const testing::EditorSetup kOneFile = {.files = {{"a.txt", numbered(60)}}, .args = {"a.txt"}};

TEST(WindowSwitch, NextAndPreviousWalkTheVisibleWindowsInListOrder) {
  Editor ed(kOneFile);
  three_windows(ed);
  ASSERT_EQ(visible_rects(), (std::vector<std::string>{"0-7 0-79", "8-15 0-79", "16-23 0-79"}));
  struct Step {
    const char* keys;
    char current;
  };
  const Step steps[] = {{"f10", 'a'}, {"f10", 'b'}, {"s+f10", 'a'}, {"s+f10", 'c'}, {"s+f10", 'b'}};
  for (const Step& s : steps) {
    ed.keys(s.keys);
    EXPECT_EQ(state.window->letter, s.current) << s.keys;
  }
  // The cursor is in the current window, and the others stay where they are.
  EXPECT_EQ(ed.cursor_row(), state.window->cline);
  EXPECT_EQ(visible_rects(), (std::vector<std::string>{"0-7 0-79", "8-15 0-79", "16-23 0-79"}));
}

TEST(WindowSwitch, NextWindowPassesOverHiddenOnes) {
  Editor ed(kOneFile);
  three_windows(ed);
  ed.keys("f10 f10");  // b
  ed.keys("s+c+f3");   // CloseWindow hides b; a grows down over it
  ASSERT_EQ(visible_rects(), (std::vector<std::string>{"0-15 0-79", "16-23 0-79"}));
  ASSERT_EQ(state.window->letter, 'a');
  ed.keys("f10");
  EXPECT_EQ(state.window->letter, 'c');
  ed.keys("f10");
  EXPECT_EQ(state.window->letter, 'a');
}

TEST(ZoomWindow, HidesEveryOtherWindowUntilTheHiddenOnesAreCalledBack) {
  Editor ed(kOneFile);
  three_windows(ed);
  ed.keys("f10 f10");  // b
  const int32_t line = state.window->rline;
  ed.keys("c+f9");
  EXPECT_EQ(visible_rects(), std::vector<std::string>{"0-23 0-79"});
  EXPECT_EQ(state.window->letter, 'b');
  EXPECT_EQ(state.window->rline, line);
  EXPECT_EQ(state.window_count, 3);
  // Every window has the whole area now.
  for (WindowRecord* w : all_windows()) EXPECT_EQ(rect(w), "0-23 0-79");
  EXPECT_EQ(ed.line(0).substr(0, 4), " 1b ");

  // The hidden windows come back one at a time in place of the current one.
  struct Step {
    const char* keys;
    char current;
  };
  const Step steps[] = {{"c+f10", 'c'}, {"c+f10", 'a'}, {"s+c+f10", 'c'}, {"s+c+f10", 'b'}};
  for (const Step& s : steps) {
    ed.keys(s.keys);
    EXPECT_EQ(state.window->letter, s.current) << s.keys;
    EXPECT_EQ(visible_rects(), std::vector<std::string>{"0-23 0-79"}) << s.keys;
    EXPECT_EQ(ed.line(0).substr(0, 4), std::string(" 1") + s.current + " ") << s.keys;
  }
}

TEST(WindowSwitch, AHiddenWindowTakesTheCurrentPlace) {
  Editor ed(kOneFile);
  three_windows(ed);
  ed.keys("c+f9 c+f10");  // c zoomed, then a in its place
  WindowRecord* a = state.window;
  ASSERT_EQ(a->letter, 'a');
  ed.keys("f10");  // nothing else is visible
  EXPECT_EQ(state.window, a);
  put_cursor(18);
  ed.keys("f9");  // a new window d on rows 18-23, linked after a
  WindowRecord* d = state.window;
  ed.keys("c+f10");  // the next hidden window after d: b
  EXPECT_EQ(state.window->letter, 'b');
  EXPECT_EQ(rect(state.window), "18-23 0-79");
  EXPECT_EQ(state.window->first_row, 20);
  EXPECT_EQ(d->visible, 0);
  EXPECT_GE(state.window->cline, state.window->first_row);
  EXPECT_LE(state.window->cline, state.window->bottom);
  EXPECT_EQ(visible_rects(), (std::vector<std::string>{"0-17 0-79", "18-23 0-79"}));
  EXPECT_EQ(ed.line(18).substr(0, 4), " 1b ");
}

}  // namespace
}  // namespace wyr
