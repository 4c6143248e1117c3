// The terminal changes size while the editor runs: the windows are laid out again in proportion
// and keep their files and cursors; a question, a dialog, a menu or a list that was open is drawn
// again at its new place with what was typed, and only sizing the windows ends.
#include <gtest/gtest.h>

#include <functional>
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
using Place = std::tuple<const FileRecord*, int32_t, int32_t>;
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

// Where something open is looked for on the screen after the change of size.
enum class Where { MessageLine, WindowBottom, Box, Nowhere };

TEST(Resize, WhatWasOpenIsDrawnAgainAtItsNewPlaceAndGoesOn) {
  struct Case {
    const char* what;
    const char* keys;    // opens something that waits for a key, and types into it
    const char* shown;   // what it shows after the change of size
    Where where;
    const char* finish;  // the keys that finish it afterwards
    std::function<void(Editor&)> check;
  };
  const Case cases[] = {
      {"a line prompt on the message line", "s+f5 \"line 3\"", "String to find: line 3", Where::MessageLine, "\"1\" enter",
       [](Editor&) { EXPECT_EQ(state.window->rline, 31); }},
      {"a line prompt on the window's bottom row", "c+f11 \"1\"", "Goto window: 1", Where::WindowBottom, "\"a\" enter",
       [](Editor&) { EXPECT_EQ(state.window->letter, 'a'); }},
      {"a warning", "c+f11 \"9\" enter", "Warning: window '9' does not exist", Where::WindowBottom, "enter",
       [](Editor&) { EXPECT_EQ(last_warning, "window '9' does not exist"); }},
      {"a yes-or-no question", "\"x\" s+c+q", "Abandon all files? (y/n):", Where::WindowBottom, "n",
       [](Editor& ed) { EXPECT_FALSE(ed.ended()); }},
      {"the window list", "c+f11 enter", "! 1c", Where::Box, "down enter",
       [](Editor&) { EXPECT_EQ(state.window->letter, 'a'); }},
      {"a menu", "s+c+f9", "Make window", Where::Box, "esc",
       [](Editor&) { EXPECT_EQ(state.window_count, 3); }},
      {"a dialog with a field typed into", "s+f8 \"one\" tabkey \"two\"", "Replacement: two", Where::Box, "esc",
       [](Editor& ed) { EXPECT_EQ(ed.file("a.txt"), numbered(80)); }},
      {"sizing windows ends", "s+f9", "", Where::Nowhere, "down",
       [](Editor&) { EXPECT_FALSE(display.sizing_window); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed(kOneFile);
    three_windows(ed);
    std::string shown_row, screen;
    int row = -1, cursor_row = -1;
    ed.console().out_of_keys = [&] {
      if (!screen.empty()) return;
      screen = ed.screen();
      row = c.where == Where::MessageLine ? disp.message_line : state.window->bottom;
      shown_row = ed.line(row);
      cursor_row = ed.cursor_row();
      ed.queue(c.finish);
    };
    ed.queue(c.keys).resize(12, 50).keys("");
    ed.console().out_of_keys = nullptr;
    EXPECT_EQ(disp.nlines, 12);
    EXPECT_EQ(state.window_count, 3);
    switch (c.where) {
      case Where::MessageLine:
      case Where::WindowBottom:
        EXPECT_EQ(shown_row.find(c.shown), 0u) << "row " << row << "\n" << screen;
        EXPECT_EQ(cursor_row, row);
        break;
      case Where::Box:
        EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
        break;
      case Where::Nowhere:
        EXPECT_EQ(screen.find("Use cursor keys"), std::string::npos) << screen;
        break;
    }
    EXPECT_TRUE(tiles_the_area()) << ed.screen();
    c.check(ed);
    // Everything is closed again, and the editor goes on.
    EXPECT_EQ(open_prompt.label, nullptr);
    EXPECT_EQ(ed.mode_line().substr(0, 12), " F=1  W=3   ") << ed.screen();
  }
}

TEST(Resize, APromptFollowsEveryChangeOfSize) {
  Editor ed(kOneFile);
  three_windows(ed);
  std::string message_line;
  ed.console().out_of_keys = [&] {
    if (!message_line.empty()) return;
    message_line = ed.line(disp.message_line);
    ed.queue("enter");
  };
  ed.queue("s+f5 \"line\"").resize(12, 50).queue("\" 4\"").resize(30, 100).keys("");
  ed.console().out_of_keys = nullptr;
  EXPECT_EQ(disp.message_line, 28);
  EXPECT_EQ(message_line, "String to find: line 4") << ed.screen();
  EXPECT_EQ(state.window->rline, 40);
  EXPECT_EQ(ed.file("a.txt"), numbered(80));
}

}  // namespace
}  // namespace wyr
