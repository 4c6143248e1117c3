// CloseWindow: which window takes the closed one's place, when the window goes for good, and what
// goes with it.
#include <gtest/gtest.h>

#include "support/editor.h"
#include "windows/window_fixture.h"
#include "windows/windows.h"

namespace wyr {
namespace {

using testing::all_windows;
using testing::Editor;
using testing::numbered;
using testing::put_cursor;
using testing::rect;
using testing::tiles_the_area;
using testing::visible_rects;

using Rects = std::vector<std::string>;

TEST(CloseWindow, ANeighbourSharingAWholeEdgeGrowsOverTheClosedWindow) {
  struct Case {
    const char* split;  // makes two windows, the second current
    const char* walk;   // then makes the one to close current
    Rects after;
    char heir;
  };
  const Case cases[] = {
      {"f9", "", {"0-23 0-79"}, 'a'},           // the window above grows down
      {"f9", "f10", {"0-23 0-79"}, 'b'},        // the window below grows up
      {"f8", "", {"0-23 0-79"}, 'a'},           // the window on the left grows right
      {"f8", "f10", {"0-23 0-79"}, 'b'},        // the window on the right grows left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.split) + " " + c.walk);
    Editor ed({.files = {{"a.txt", numbered(60)}}, .args = {"a.txt"}});
    put_cursor(10, 40);
    ed.keys(c.split).keys(c.walk);
    WindowRecord* closing = state.window;
    ed.keys("s+c+f3");
    EXPECT_EQ(visible_rects(), c.after);
    EXPECT_EQ(state.window->letter, c.heir);
    EXPECT_EQ(state.window->vertical, 0);
    // The closed window is only hidden.
    EXPECT_EQ(closing->visible, 0);
    EXPECT_EQ(state.window_count, 2);
    EXPECT_EQ(ed.line(0).substr(0, 4), std::string(" 1") + c.heir + " ");
    EXPECT_TRUE(tiles_the_area()) << ed.screen();
  }
}

TEST(CloseWindow, TheOnlyVisibleWindowGivesWayToAHiddenOne) {
  Editor ed({.files = {{"a.txt", numbered(60)}}, .args = {"a.txt"}});
  put_cursor(10);
  ed.keys("f9 c+f9");  // b zoomed, a hidden
  ed.keys("s+c+f3");
  EXPECT_EQ(state.window_count, 1);
  EXPECT_EQ(state.window->letter, 'a');
  EXPECT_EQ(visible_rects(), Rects{"0-23 0-79"});
  EXPECT_EQ(ed.line(0).substr(0, 4), " 1a ");
  EXPECT_EQ(ed.mode_line().substr(0, 12), " F=1  W=1   ");
  EXPECT_FALSE(ed.ended());
}

TEST(CloseWindow, TheLastWindowOfAllEndsTheEditor) {
  Editor ed({.files = {{"a.txt", numbered(3)}}, .args = {"a.txt"}});
  ed.keys("s+c+f3");
  EXPECT_TRUE(ed.ended());
}

TEST(CloseWindow, ChangesAreNotDroppedWithoutAsking) {
  Editor ed({.files = {{"a.txt", numbered(3)}}, .args = {"a.txt"}});
  ed.keys("\"x\" s+c+f3 n");
  EXPECT_FALSE(ed.ended());
  ed.keys("s+c+f3 esc");
  EXPECT_FALSE(ed.ended());
  ed.keys("s+c+f3 y");
  EXPECT_TRUE(ed.ended());
  EXPECT_EQ(ed.file("a.txt"), numbered(3));
}

TEST(CloseWindow, TheLastWindowLoadsAFileStillWaitingOnTheCommandLine) {
  Editor ed({.files = {{"a.txt", "first\n"}, {"b.txt", "second\n"}}, .args = {"a.txt", "b.txt"}});
  ed.keys("s+c+f3");
  ASSERT_FALSE(ed.ended());
  EXPECT_STREQ(state.window->file_info->base_name, "b.txt");
  EXPECT_EQ(state.window->file_info->file_no, 1);
  EXPECT_EQ(ed.line(2), "second");
  EXPECT_EQ(ed.mode_line().substr(0, 12), " F=1  W=1   ");
  ed.keys("s+c+f3");
  EXPECT_TRUE(ed.ended());
}

TEST(CloseWindow, WithoutAWindowToTakeItsPlaceItStays) {
  Editor ed({.files = {{"a.txt", numbered(60)}}, .args = {"a.txt"}});
  // a across the top; b and c side by side below it, so a has no neighbour with its columns.
  put_cursor(10, 40);
  ed.keys("f9");
  put_cursor(15, 40);
  ed.keys("f8 f10");
  ASSERT_EQ(state.window->letter, 'a');
  last_warning.clear();
  ed.keys("s+c+f3");
  EXPECT_EQ(last_warning, "cannot close current window");
  EXPECT_EQ(visible_rects(), (Rects{"0-9 0-79", "10-23 0-39", "10-23 41-79"}));
  EXPECT_EQ(state.window->letter, 'a');
}

TEST(CloseWindow, LaterLettersOfTheFileMoveDownOne) {
  Editor ed({.files = {{"a.txt", numbered(60)}}, .args = {"a.txt"}});
  ed.keys("s+a+f12 c+f9 s+a+f12 c+f9");  // a, b and c, only c shown
  ed.keys("s+c+f10");                    // b in c's place
  ASSERT_EQ(state.window->letter, 'b');
  ed.keys("s+c+f3");  // b fills the area: it goes, and a takes its place
  std::vector<WindowRecord*> w = all_windows();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0]->letter, 'a');
  EXPECT_EQ(w[1]->letter, 'b');  // was c
  EXPECT_EQ(state.window, w[0]);
  ed.keys("s+a+f12");
  EXPECT_EQ(state.window->letter, 'c');
}

TEST(CloseWindow, AFilesLastWindowTakesTheFileAndLaterFilesMoveDownANumber) {
  Editor ed({.files = {{"a.txt", "A\n"}, {"b.txt", "B\n"}, {"c.txt", "C\n"}}, .args = {"a.txt", "b.txt", "c.txt"}});
  ed.keys("a+f4 a+f4");  // 1a, 2a and 3a, 3a shown
  ASSERT_EQ(state.file_count, 3);
  ed.keys("s+c+f10");  // 2a in 3a's place
  ASSERT_STREQ(state.file->base_name, "b.txt");
  ed.keys("s+c+f3");
  EXPECT_EQ(state.file_count, 2);
  EXPECT_EQ(state.window_count, 2);
  EXPECT_STREQ(state.window->file_info->base_name, "a.txt");  // the nearest hidden window, backwards
  std::vector<std::string> names;
  for (FileRecord* f = state.file_list; f; f = f->next) names.push_back(std::to_string(f->file_no) + f->base_name);
  EXPECT_EQ(names, (std::vector<std::string>{"1a.txt", "2c.txt"}));
  EXPECT_EQ(ed.mode_line().substr(0, 12), " F=2  W=2   ");
  ed.keys("c+f10");
  EXPECT_EQ(ed.line(0).substr(0, 10), " 2a  c.txt");
}

}  // namespace
}  // namespace wyr
