// Moving about the whole editor with its default keys: the screen follows the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/markers.h"
#include "screen/display.h"
#include "core/state.h"
#include "support/editor.h"
#include "text/load.h"
#include "windows/window_create.h"

namespace wyr {
namespace {

using testing::Editor;

// "line 1" .. "line n", one per line.
std::string numbered_lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

// The default screen: header on row 0, ruler on row 1, text rows 2..23.
constexpr int FIRST_ROW = 2;

TEST(MovementKeys, ArrowsMoveTheCursorAndItsHighlight) {
  Editor ed({.files = {{"a.txt", numbered_lines(30)}}, .args = {"a.txt"}});
  const uint8_t current = ed.attr(0, FIRST_ROW);
  const uint8_t plain = ed.attr(0, FIRST_ROW + 1);
  ASSERT_NE(current, plain);
  ed.keys("down down right");
  EXPECT_EQ(ed.cursor_row(), FIRST_ROW + 2);
  EXPECT_EQ(ed.cursor_col(), 1);
  EXPECT_EQ(ed.attr(0, FIRST_ROW), plain) << "the row left is repainted";
  EXPECT_EQ(ed.attr(0, FIRST_ROW + 1), plain);
  EXPECT_EQ(ed.attr(0, FIRST_ROW + 2), current);
  EXPECT_EQ(ed.line(FIRST_ROW), "line 1");
  EXPECT_EQ(ed.line(0).substr(68), "         3:2");
  ed.keys("up left");
  EXPECT_EQ(ed.cursor_row(), FIRST_ROW + 1);
  EXPECT_EQ(ed.cursor_col(), 0);
  EXPECT_EQ(ed.attr(0, FIRST_ROW + 2), plain);
  EXPECT_EQ(ed.attr(0, FIRST_ROW + 1), current);
}

TEST(MovementKeys, PagesAndFileEndsScrollTheView) {
  Editor ed({.files = {{"a.txt", numbered_lines(100)}}, .args = {"a.txt"}});
  ed.keys("down down pgdn");  // a page is the 22 text rows less one of overlap
  EXPECT_EQ(ed.line(FIRST_ROW), "line 22");
  EXPECT_EQ(ed.line(FIRST_ROW + 2), "line 24");
  EXPECT_EQ(ed.cursor_row(), FIRST_ROW + 2);
  ed.keys("c+end");  // the end-of-file line on the bottom row, the cursor on its row
  EXPECT_NE(ed.line(23).find("End of File"), std::string::npos) << ed.screen();
  EXPECT_EQ(ed.line(FIRST_ROW + 2), "line 82");
  ed.keys("c+home");
  EXPECT_NE(ed.line(FIRST_ROW).find("Top of File"), std::string::npos) << ed.screen();
  EXPECT_EQ(ed.line(FIRST_ROW + 2), "line 2");
  ed.keys("pgup");  // nothing above the top of the file
  EXPECT_EQ(ed.line(FIRST_ROW + 2), "line 2");
  ed.keys("c+pgdn");  // the bottom row
  EXPECT_EQ(ed.cursor_row(), 23);
  EXPECT_EQ(ed.line(0).substr(68), "        21:1");
}

TEST(MovementKeys, ScreenDownNearTheEndLandsOnTheEndOfFileLine) {
  Editor ed({.files = {{"a.txt", numbered_lines(40)}}, .args = {"a.txt"}});
  ed.keys("c+pgdn pgdn");  // from line 22 on the bottom row
  EXPECT_EQ(ed.line(FIRST_ROW), "line 22");  // the view still moved a whole page
  EXPECT_EQ(wyr::state.window->rline, 41);
  EXPECT_EQ(ed.cursor_row(), 21);
  EXPECT_NE(ed.line(21).find("End of File"), std::string::npos) << ed.screen();
  ed.keys("pgdn");
  EXPECT_EQ(ed.line(FIRST_ROW), "line 22");
  EXPECT_EQ(ed.cursor_row(), 21);
}

TEST(MovementKeys, WordsAndStreamMovesCrossLineEnds) {
  Editor ed({.files = {{"a.txt", "abc def\n\n  xyz\n"}}, .args = {"a.txt"}});
  ed.keys("c+right");
  EXPECT_EQ(ed.cursor_col(), 4);
  ed.keys("c+right");
  EXPECT_EQ(ed.cursor_row(), FIRST_ROW + 2);
  EXPECT_EQ(ed.cursor_col(), 2);
  ed.keys("c+left");
  EXPECT_EQ(ed.cursor_row(), FIRST_ROW);
  EXPECT_EQ(ed.cursor_col(), 4);
  ed.keys("end s+right s+right");
  EXPECT_EQ(ed.cursor_row(), FIRST_ROW + 2);
  EXPECT_EQ(ed.cursor_col(), 0);
  ed.keys("s+left s+left");
  EXPECT_EQ(ed.cursor_row(), FIRST_ROW);
  EXPECT_EQ(ed.cursor_col(), 7);
  ed.keys("down down home");
  EXPECT_EQ(ed.cursor_col(), 2);
  ed.keys("home");
  EXPECT_EQ(ed.cursor_col(), 0);
}

TEST(MovementKeys, MarkersByKeyAndTheirDigitOnTheModeLine) {
  Editor ed({.files = {{"a.txt", numbered_lines(100)}}, .args = {"a.txt"}});
  ed.keys("down down right a+1");
  EXPECT_EQ(ed.mode_line()[74], '1');
  ed.keys("c+end");
  EXPECT_EQ(ed.mode_line()[74], ' ');
  ed.keys("s+a+1");
  EXPECT_EQ(wyr::state.window->rline, 3);
  EXPECT_EQ(ed.cursor_col(), 1);
  EXPECT_EQ(ed.cursor_row(), FIRST_ROW + 2);
  EXPECT_EQ(ed.line(FIRST_ROW + 2), "line 3");
  EXPECT_EQ(ed.mode_line().substr(73, 2), " 1");
  ed.keys("a+`");  // PreviousPosition: back to the end, which the jump to the marker remembered
  EXPECT_EQ(wyr::state.window->rline, 82);
  ed.keys("a+`");
  EXPECT_EQ(wyr::state.window->rline, 3);
}

// JumpToPosition from its key, with each form of answer typed at its prompt.
TEST(MovementKeys, JumpToPositionAsksAndGoesThere) {
  struct Case {
    const char* keys;  // typed after the key that asks
    int32_t line;
    int col;  // 0-based
    const char* message;  // on the message row afterwards, or ""
  };
  // The cursor starts on line 10, column 3 ("line 10" is 7 bytes; lines 1-9 are 6).
  const Case cases[] = {
      {"\"50:3\" enter", 50, 2, ""},
      {"\"-1\" enter", 100, 2, ""},           // counts from the end, keeps the column
      {"\"0:5\" enter", 10, 4, ""},           // 0 with a column keeps the line
      {"\"20:0\" enter", 20, 7, ""},          // column 0: just after the last character
      {"\"+0x3e\" enter", 11, 1, ""},         // 62 bytes: 9*6 + 7, then 1 into line 11
      {"\"+1000000\" enter", 100, 8, ""},     // beyond the end: the last line
      {"\"300\" enter esc", 10, 2, "must be in the range 1 - 100"},  // Esc clears the warning
      {"enter", 10, 2, ""},                     // an empty answer
      {"\"7\" esc", 10, 2, ""},               // cancelled
  };
  for (const char* key : {"s+a+j", "g"}) {
    for (const Case& k : cases) {
      const bool viewer = std::string(key) == "g";
      Editor ed({.files = {{"a.txt", numbered_lines(100)}},
                 .args = {"a.txt"},
                 .program = viewer ? "wyv" : "wyr"});
      ed.keys(std::string(key) + " \"10:3\" enter");
      ASSERT_EQ(wyr::state.window->rline, 10) << key;
      std::vector<std::string> rows;  // the message row before each key is handed out
      ed.console().before_key = [&] { rows.push_back(ed.line(wyr::disp.message_line)); };
      ed.keys(std::string(key) + " " + k.keys);
      ed.console().before_key = nullptr;
      ASSERT_GE(rows.size(), 2u);
      EXPECT_EQ(rows[1], "Position (line:col or +offset) :") << key << ' ' << k.keys;
      EXPECT_EQ(wyr::state.window->rline, k.line) << key << ' ' << k.keys;
      EXPECT_EQ(wyr::state.window->rcol, k.col) << key << ' ' << k.keys;
      if (*k.message) {
        EXPECT_NE(rows.back().find(k.message), std::string::npos) << key << ' ' << rows.back();
      } else {
        EXPECT_EQ(ed.line(ed.cursor_row()), "line " + std::to_string(k.line)) << key << ' ' << k.keys;
      }
    }
  }
}

// Two windows, one above the other, each on its own file.
class SyncMoves : public ::testing::Test {
 protected:
  // The second file is loaded into a window of its own, which then shares the screen.
  void split(const char* second) {
    ASSERT_EQ(load_into_window(second, LOAD_REDRAW, cmd::Null), 0);
    WindowRecord* upper = state.window_list;
    WindowRecord* lower = upper->next;
    ASSERT_NE(lower, nullptr);
    upper->bottom = 11;
    lower->top = 12;
    for (WindowRecord* w : {upper, lower}) {
      w->visible = 1;
      window_geometry(w);
      w->cline = w->first_row;
    }
    state.window = upper;
    state.file = upper->file_info;
    state.window_count = 2;
    redraw_all();
  }
};

TEST_F(SyncMoves, EveryVisibleWindowFollowsAMoveButNotAJump) {
  Editor ed({.files = {{"a.txt", numbered_lines(40)}, {"b.txt", numbered_lines(40)}},
             .args = {"a.txt"}});
  split("b.txt");
  WindowRecord* upper = state.window;
  WindowRecord* lower = upper->next;
  mode.sync = 1;
  ed.keys("down down c+right");
  EXPECT_EQ(upper->rline, 3);
  EXPECT_EQ(lower->rline, 3);
  EXPECT_EQ(lower->rcol, 5);
  EXPECT_EQ(ed.line(lower->top).substr(68), "         3:6") << ed.screen();
  ed.keys("pgdn");  // each window pages by its own height
  EXPECT_EQ(upper->rline, 3 + upper->page);
  EXPECT_EQ(lower->rline, 3 + lower->page);
  EXPECT_EQ(ed.line(lower->first_row), "line " + std::to_string(1 + lower->page)) << ed.screen();

  ed.keys("s+a+j \"7\" enter");
  EXPECT_EQ(upper->rline, 7);
  EXPECT_EQ(lower->rline, 3 + lower->page);

  mode.sync = 0;
  ed.keys("up");
  EXPECT_EQ(upper->rline, 6);
  EXPECT_EQ(lower->rline, 3 + lower->page);
}

}  // namespace
}  // namespace wyr
