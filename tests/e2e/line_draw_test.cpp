// Drawing box lines with the arrow keys in drawing mode, and how lines that meet are joined.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/edit_support.h"
#include "core/state.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::Editor;
using testing::file_text;
using testing::place;
using Lines = std::vector<std::string>;

// One drawing scenario: starting lines, a 1-based line and 0-based column for the cursor, key
// names played once drawing is on, and the lines expected afterwards.
struct Case {
  const char* what;
  Lines lines;
  int32_t line;  // where drawing starts
  int col;
  const char* keys;  // after ToggleDraw
  Lines result;
};

// Each call opens a fresh a.txt with the given encoding argument and configuration, places the
// cursor, turns drawing on with Alt+Ins and plays the keys; the trace names the case, and the
// screen is printed on a mismatch.
void run(const Case& k, const char* encoding, const std::string& config = "") {
  SCOPED_TRACE(k.what);
  Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = {encoding, "a.txt"}, .config = config});
  place(k.line, k.col);
  ed.keys("a+ins");
  ed.keys(k.keys);
  EXPECT_EQ(current_lines(), k.result) << ed.screen();
}

// With "-u" the lines are box-drawing characters; each case starts from its own editor, so no
// drawing mode carries over.
TEST(LineDraw, SingleLinesInUtf8) {
  const Case cases[] = {
      {"three steps right", {""}, 1, 0, "right right right", {"───"}},
      {"right, down, left turns twice", {"", "", ""}, 1, 0, "right right down left left", {"──┐", " ─┘", ""}},
      {"down then right", {"", ""}, 1, 0, "down right right", {"│", "└─"}},
      {"a box", {"", "", ""}, 1, 0, "right right down down left left up up",
       {"┌─┐", "│ │", "└─┘"}},
      {"crossing a vertical line makes a cross", {" │", " │", " │"}, 2, 0, "right right right",
       {" │", "─┼─", " │"}},
      {"ending on a vertical line makes a tee", {" │", " │", " │"}, 2, 0, "right", {" │", "─┤", " │"}},
      {"coming down onto a horizontal line makes a tee", {"", "───"}, 1, 1, "down", {" │", "─┴─"}},
      {"coming up onto a horizontal line", {"───", ""}, 2, 1, "up", {"─┬─", " │"}},
      {"a tee from a line's side", {"│", "│", "│"}, 2, 0, "right right", {"│", "├─", "│"}},
      {"down the last line adds a line", {"x"}, 1, 1, "down down", {"x│", " │", ""}},
      {"up from the first line adds one above", {"x"}, 1, 0, "up", {"", "│"}},
      {"past the end of a line it is filled", {"ab"}, 1, 4, "right", {"ab  ─"}},
      // Over a wide character the line takes its column and a blank the other: nothing moves.
      {"down from the right half of a wide character", {"a中b", "a中b"}, 1, 2, "down", {"a │b", "a中b"}},
      {"down from its left half", {"a中b", "a中b"}, 1, 1, "down", {"a│ b", "a中b"}},
  };
  for (const Case& k : cases) run(k, "-u");
}

// In a UTF-8 locale a file that is not UTF-8 is 8-bit text: drawing over its code-page lines
// writes code-page bytes, never UTF-8.
TEST(LineDraw, OverCodePageLinesInAUtf8Locale) {
  // These bytes are not valid UTF-8, so the file stays 8-bit text even in a UTF-8 locale.
  Editor ed({.files = {{"a.txt", file_text({" \xB3", " \xB3", " \xB3"})}}, .args = {"a.txt"}, .locale = "C.UTF-8"});
  // The middle row, so the horizontal line crosses the vertical one at column 1.
  place(2, 0);
  ed.keys("a+ins right right right");
  EXPECT_EQ(current_lines(), (Lines{" \xB3", "\xC4\xC5\xC4", " \xB3"})) << ed.screen();
}

TEST(LineDraw, CodePage437InAn8BitFile) {
  // F2 pressed while drawing picks the double set before the moves, so here it does not save.
  run({"double lines", {"", ""}, 1, 0, "f2 right down left", {"\xCD\xBB", " \xBC"}}, "-u-");
  run({"single lines", {"", ""}, 1, 0, "right right down", {"\xC4\xC4\xBF", ""}}, "-u-");
}

TEST(LineDraw, AsciiSetHasOnlyBarsMinusesAndPluses) {
  // F6 picks the ASCII set; the same keys as the UTF-8 box case give pluses where lines turn.
  run({"ascii", {"", "", ""}, 1, 0, "f6 right right down down left left up up", {"+-+", "| |", "+-+"}}, "-u");
}

TEST(LineDraw, OffAgainTheKeysOnlyMove) {
  Editor ed({.files = {{"a.txt", "ab\n"}}, .args = {"-u", "a.txt"}});
  // The first right draws over 'a'; the second Alt+Ins ends drawing, so the last two rights only
  // move and 'b' stays.
  ed.keys("a+ins right a+ins right right");
  EXPECT_EQ(current_lines(), (Lines{"─b"}));
  EXPECT_EQ(mode.draw_mode, 0);
}

TEST(LineDraw, AReadOnlyFileIsOnlyMovedOver) {
  Editor ed({.files = {{"a.txt", "ab\n"}}, .args = {"-u", "a.txt"}});
  // Drawing is still on after a+\, yet the file stays unchanged.
  ed.keys("a+ins a+\\ right down down up left");
  EXPECT_TRUE(state.window->file_info->read_only);
  EXPECT_EQ(current_lines(), (Lines{"ab"}));
}

}  // namespace
}  // namespace wyr
