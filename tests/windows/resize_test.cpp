// The terminal changes size while the editor runs: the windows are laid out again in proportion,
// keep their files and cursors, and whatever was open at that moment is given up cleanly.
#include <gtest/gtest.h>

#include <tuple>

#include "screen/display.h"
#include "screen/prompt.h"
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
using testing::visible_windows;

using Rects = std::vector<std::string>;

// What a resize must not change: each window's file, cursor line and column.
using Place = std::tuple<const FileRecord*, int32_t, int16_t>;
std::vector<Place> places() {
  std::vector<Place> v;
  for (WindowRecord* w : all_windows()) v.emplace_back(w->file_info, w->rline, w->rcol);
  return v;
}

// a across the top; b and c side by side below, c current.
void three_windows(Editor& ed) {
  put_cursor(12);
  ed.keys("f9");
  put_cursor(18, 30);
  ed.keys("f8");
  put_cursor(20, 60);
  ed.keys("");
}

const testing::EditorSetup kOneFile = {.files = {{"a.txt", numbered(80)}}, .args = {"a.txt"}};

TEST(Resize, SmallerAndBackAgain) {
  Editor ed(kOneFile);
    three_windows(ed);
  const Rects start = visible_rects();
  ASSERT_EQ(start, (Rects{"0-11 0-79", "12-23 0-29", "12-23 31-79"}));
  const std::vector<Place> before = places();
  const std::string screen = ed.window_area();

  ed.resize(15, 60).keys("");
  EXPECT_EQ(disp.nlines, 15);
  EXPECT_EQ(visible_rects(), (Rects{"0-6 0-59", "7-13 0-21", "7-13 23-59"}));
  EXPECT_TRUE(tiles_the_area()) << ed.screen();
  EXPECT_EQ(places(), before);
  // Everything was drawn for the new size.
  EXPECT_EQ(ed.line(0).substr(0, 4), " 1a ");
  EXPECT_EQ(ed.line(7).substr(0, 4), " 1b ");
  EXPECT_EQ(ed.ch(22, 10), 0xBA);
  EXPECT_EQ(ed.mode_line().substr(0, 12), " F=1  W=3   ");
  EXPECT_EQ(ed.cursor_row(), state.window->cline);
  EXPECT_EQ(ed.cursor_col(), state.window->ccol);
  for (WindowRecord* w : visible_windows()) {
    EXPECT_GE(w->cline, w->first_row) << rect(w);
    EXPECT_LE(w->cline, w->bottom) << rect(w);
    EXPECT_GE(w->ccol, w->start_col) << rect(w);
    EXPECT_LE(w->ccol, w->right) << rect(w);
  }

  ed.resize(25, 80).keys("");
  EXPECT_EQ(visible_rects(), start);
  EXPECT_EQ(places(), before);
  EXPECT_TRUE(tiles_the_area()) << ed.screen();
  // Each window shows its text as it did.
  EXPECT_EQ(ed.window_area(), screen) << ed.screen();
}

TEST(Resize, WindowsThatCannotFitAreHiddenNotLost) {
  Editor ed({.files = {{"a.txt", numbered(200)}}, .args = {"a.txt"}, .rows = 40});
  // A stack of eight windows, the third one current.
  for (int i = 0; i < 7; ++i) {
    put_cursor(state.window->first_row + 3);
    ed.keys("f9");
  }
  ed.keys("f10 f10 f10");
  const WindowRecord* current = state.window;
  const std::vector<Place> before = places();
  const Rects start = visible_rects();
  ASSERT_EQ(start.size(), 8u);

  ed.resize(10, 40).keys("");
  EXPECT_EQ(state.window, current);
  EXPECT_EQ(current->visible, 1);
  EXPECT_LT(visible_windows().size(), 8u);
  EXPECT_EQ(state.window_count, 8);
  EXPECT_EQ(places(), before);
  EXPECT_TRUE(tiles_the_area()) << ed.screen();
  EXPECT_EQ(ed.mode_line().substr(0, 12), " F=1  W=8   ");

  // Back at the old size, the old arrangement is back.
  ed.resize(40, 80).keys("");
  EXPECT_EQ(visible_rects(), start);
  EXPECT_EQ(places(), before);

  // A window hidden for lack of room can be called back.
  ed.resize(10, 40).keys("");
  const size_t shown = visible_windows().size();
  ed.keys("c+f10");
  EXPECT_NE(state.window, current);
  EXPECT_EQ(visible_windows().size(), shown);
  EXPECT_TRUE(tiles_the_area()) << ed.screen();
  // The layout was changed since: growing keeps it as it is now, in proportion.
  ed.resize(40, 80).keys("");
  EXPECT_EQ(visible_windows().size(), shown);
  EXPECT_TRUE(tiles_the_area()) << ed.screen();
}

TEST(Resize, WhatWasOpenIsGivenUpAndTheScreenDrawnAnew) {
  struct Case {
    const char* keys;     // opens something that waits for a key
    const char* trace;    // text it shows
  };
  const Case cases[] = {
      {"c+f11 \"1\"", "Goto window"},               // a prompt
      {"c+f11 enter", "! 1c"},                      // the window list
      {"s+c+f9", "Make window"},                    // the Make menu
      {"s+f9", "Use cursor keys"},                  // sizing
      {"c+f11 \"9\" enter", "Warning"},              // a warning waiting for a key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Editor ed(kOneFile);
    three_windows(ed);
    last_warning.clear();
    ed.queue(c.keys).resize(12, 50).keys("");
    EXPECT_EQ(disp.nlines, 12);
    EXPECT_EQ(ed.screen().find(c.trace), std::string::npos) << ed.screen();
    EXPECT_TRUE(tiles_the_area()) << ed.screen();
    EXPECT_EQ(ed.mode_line().substr(0, 12), " F=1  W=3   ");
    EXPECT_EQ(state.window_count, 3);
    EXPECT_EQ(last_warning, std::string(c.trace) == "Warning" ? "window '9' does not exist" : "");
    EXPECT_EQ(open_prompt.label, nullptr);
    EXPECT_FALSE(display.sizing_window);
    // And the editor goes on.
    ed.keys("f10");
    EXPECT_EQ(state.window->letter, 'a');
  }
}

}  // namespace
}  // namespace wyr
