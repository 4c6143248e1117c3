// The mouse from the terminal's own reports: clicks place the cursor and choose the window,
// drags mark blocks, a double click marks a word, the wheel scrolls.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "core/window_walk.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

// An SGR report for the cell at (row, col), counted from 0 as the screen is: b is the button
// code, final 'M' (press, drag) or 'm' (release).
std::string report(int b, int row, int col, char final_byte = 'M') {
  return "bytes\"\x1b[<" + std::to_string(b) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1) +
         final_byte + "\" ";
}

std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + " word and words\n";
  return s;
}

// Rows: 0 the header, 1 the ruler, then line 1.
constexpr int kLine1Row = 2;

TEST(Mouse, AClickPlacesTheCursor) {
  Editor ed({.files = {{"a.txt", numbered(10)}}, .args = {"a.txt"}});
  ed.keys(report(0, kLine1Row + 4, 7) + report(0, kLine1Row + 4, 7, 'm'));
  EXPECT_EQ(state.window->rline, 5);
  EXPECT_EQ(state.window->rcol, 7);
  // Past the end of the line the cursor goes where it was clicked, as typing there would.
  ed.keys(report(0, kLine1Row + 1, 40));
  EXPECT_EQ(state.window->rline, 2);
  EXPECT_EQ(state.window->rcol, 40);
  EXPECT_TRUE(static_cast<MemoryConsole&>(ed.console()).mouse);
}

TEST(Mouse, TheWheelScrollsThreeLines) {
  Editor ed({.files = {{"a.txt", numbered(100)}}, .args = {"a.txt"}});
  ed.keys(report(65, 10, 10));
  EXPECT_EQ(ed.line(kLine1Row), "line 4 word and words") << ed.screen();
  ed.keys(report(65, 10, 10) + report(64, 10, 10));
  EXPECT_EQ(ed.line(kLine1Row), "line 4 word and words") << ed.screen();
}

TEST(Mouse, DragsMarkStreamsAndAltDragsBoxes) {
  struct Case {
    const char* what;
    int drag_code;
    int kind;
  } cases[] = {{"drag", 32, BLOCK_STREAM}, {"Alt+drag", 40, BLOCK_BOX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", numbered(10)}}, .args = {"a.txt"}});
    ed.keys(report(0, kLine1Row, 2) + report(c.drag_code, kLine1Row + 1, 4) + report(c.drag_code, kLine1Row + 2, 5) +
            report(0, kLine1Row + 2, 5, 'm'));
    const FileRecord* f = state.window->file_info;
    EXPECT_TRUE(state.marked);
    EXPECT_EQ(f->block_type, c.kind);
    EXPECT_EQ(f->block_br, 1);
    EXPECT_EQ(f->block_bc, 2);
    EXPECT_EQ(f->block_er, 3);
    EXPECT_EQ(f->block_ec, 5);
    // A drag after the release marks nothing more.
    ed.keys(report(c.drag_code, kLine1Row + 5, 5));
    EXPECT_EQ(f->block_er, 3);
  }
}

TEST(Mouse, ADoubleClickMarksTheWord) {
  Editor ed({.files = {{"a.txt", numbered(3)}}, .args = {"a.txt"}});
  ed.keys(report(0, kLine1Row, 13) + report(0, kLine1Row, 13, 'm') + report(0, kLine1Row, 13));
  const FileRecord* f = state.window->file_info;
  ASSERT_TRUE(state.marked);
  EXPECT_EQ(f->block_bc, 12);  // "line 1 word and words": "and"
  EXPECT_EQ(f->block_ec, 14);
}

TEST(Mouse, AClickChoosesTheWindowAndTheHeaderToo) {
  Editor ed({.files = {{"a.txt", numbered(30)}, {"b.txt", "bravo\n"}}, .args = {"-a", "a.txt", "b.txt"}});
  ed.keys("down down down f9");  // two windows, one above the other, split at the cursor row
  WindowRecord* current = state.window;
  WindowRecord* other = nullptr;
  for (WindowRecord* w : all_windows())
    if (w->visible && w != current) other = w;
  ASSERT_NE(other, nullptr);
  ed.keys(report(0, other->top, 10));  // its header
  EXPECT_EQ(state.window, other);
  ed.keys(report(0, current->first_row + 1, 0));
  EXPECT_EQ(state.window, current);
}

TEST(Mouse, TheSettingTurnsItOff) {
  Editor ed({.files = {{"a.txt", numbered(3)}}, .args = {"a.txt"}, .config = "Mouse Off\n"});
  ed.keys("down");
  EXPECT_FALSE(static_cast<MemoryConsole&>(ed.console()).mouse);
}

}  // namespace
}  // namespace wyr
