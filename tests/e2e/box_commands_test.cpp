// Filling, numbering, summing and bordering a marked box, from the commands' keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/edit_support.h"
#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::Editor;
using testing::file_text;
using testing::place;
using Lines = std::vector<std::string>;

// A box from (line1, col1) to (line2, col2) marked with the keys (the cursor moved with the
// arrows between the two ends).
void mark_box(Editor& ed, int32_t line1, int col1, int32_t line2, int col2) {
  // The cursor is placed on the first corner directly and then moved with arrows, so the box's far
  // end is wherever the keys leave it. For a one-cell box, a right then a left moves away and back
  // before the second a+b.
  place(line1, col1);
  std::string keys = "a+b";
  for (int32_t n = line1; n < line2; ++n) keys += " down";
  for (int c = col1; c < col2; ++c) keys += " right";
  for (int c = col1; c > col2; --c) keys += " left";
  if (line1 == line2 && col1 == col2) keys += " right left";
  ed.keys(keys + " a+b");
}

struct BoxCase {
  const char* what;
  Lines lines;
  int32_t line1;
  int col1;
  int32_t line2;
  int col2;
  const char* keys;
  Lines result;
};

// The file must count as modified exactly when the result differs from the starting lines, so a
// refused or cancelled command cannot leave the modified flag set.
void run(const BoxCase& k, const std::vector<std::string>& args = {"a.txt"}) {
  SCOPED_TRACE(k.what);
  Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = args});
  mark_box(ed, k.line1, k.col1, k.line2, k.col2);
  last_warning.clear();
  ed.keys(k.keys);
  EXPECT_EQ(current_lines(), k.result) << ed.screen();
  EXPECT_EQ(state.window->file_info->modified != 0, k.result != k.lines);
  EXPECT_TRUE(state.marked) << "the box stays marked";
}

const Lines kDots = {"......", "......", "......"};

// The box covers columns 1 to 3. Filling with "x" runs over the short line "ab" and extends it to
// "axxx". s+c+f copies the first line's slice down the box, and a first line too short leaves
// blanks. A pattern carries on from row to row: "ab" in three columns gives "aba", then "bab".
TEST(BoxCommands, Fill) {
  const BoxCase cases[] = {
      {"a character, over a short line", {"abcdef", "ab", "abcdef"}, 1, 1, 3, 3, "a+f \"x\"",
       {"axxxef", "axxx", "axxxef"}},
      {"Esc leaves the box", {"abcdef", "ab", "abcdef"}, 1, 1, 3, 3, "a+f esc", {"abcdef", "ab", "abcdef"}},
      {"a key that is no character", kDots, 1, 1, 3, 3, "a+f f5", kDots},
      {"down: the first line's slice", {"12345", "abcde", "AB"}, 1, 1, 3, 2, "s+c+f", {"12345", "a23de", "A23"}},
      {"down: a first line shorter than the box", {"1", "abcde", "ABCDE"}, 1, 1, 3, 2, "s+c+f", {"1", "a  de", "A  DE"}},
      {"a pattern runs on from line to line", kDots, 1, 0, 2, 2, "c+a+f \"ab\" enter", {"aba...", "bab...", "......"}},
      {"an empty pattern", kDots, 1, 0, 2, 2, "c+a+f enter", kDots},
  };
  for (const BoxCase& k : cases) run(k);
  run({"down: a wide character takes its columns", {"a漢b", "wxyz"}, 1, 1, 2, 2, "s+c+f", {"a漢b", "w漢z"}}, {"-u", "a.txt"});
  run({"a UTF-8 character", {"abcd", "abcd"}, 1, 1, 2, 2, "a+f \"é\"", {"aééd", "aééd"}}, {"-u", "a.txt"});
}

TEST(BoxCommands, FillPatternIsRemembered) {
  Editor ed({.files = {{"a.txt", file_text(kDots)}}, .args = {"a.txt"}});
  mark_box(ed, 1, 0, 1, 3);
  // The pattern "xy" fills the first box, columns 0 to 3, as "xyxy". A plain enter on the second
  // box takes "xy" again as the default, and the pattern starts afresh there, giving "xyx".
  ed.keys("c+a+f \"xy\" enter a+u");
  mark_box(ed, 2, 0, 2, 2);
  ed.keys("c+a+f enter");  // the last pattern is the default answer
  EXPECT_EQ(current_lines(), (Lines{"xyxy..", "xyx...", "......"}));
}

// The dialog's fields are the start, then the increment after one tabkey and the base after two.
// f2 fills with zeros and f1 aligns left. With step -15 the numbers run 10, -5, -20, and base 2
// from 11 gives 11 then 100. When the digits outrun the three columns, right alignment keeps the
// rightmost ones and left alignment the leftmost.
TEST(BoxCommands, Number) {
  const Lines blank = {"|   |", "|   |", "|   |"};
  const BoxCase cases[] = {
      {"start 1, step 1", blank, 1, 1, 3, 3, "a+n \"1\" enter", {"|  1|", "|  2|", "|  3|"}},
      {"zero fill", blank, 1, 1, 3, 3, "a+n \"1\" f2 enter", {"|001|", "|002|", "|003|"}},
      {"left aligned", blank, 1, 1, 3, 3, "a+n \"8\" f1 enter", {"|8  |", "|9  |", "|10 |"}},
      {"a step", blank, 1, 1, 3, 3, "a+n \"10\" tabkey \"-15\" enter", {"| 10|", "| -5|", "|-20|"}},
      {"base 16", blank, 1, 1, 2, 3, "a+n \"fe\" tabkey tabkey \"16\" enter", {"| fe|", "| ff|", "|   |"}},
      {"base 2", blank, 1, 1, 2, 3, "a+n \"11\" tabkey \"1\" tabkey \"2\" enter", {"| 11|", "|100|", "|   |"}},
      {"a negative number in base 16", blank, 1, 1, 1, 3, "a+n \"-1\" tabkey tabkey \"16\" enter", {"|fff|", "|   |", "|   |"}},
      {"too many digits: the rightmost", blank, 1, 1, 1, 3, "a+n \"12345\" enter", {"|345|", "|   |", "|   |"}},
      {"too many digits left aligned: the leftmost", blank, 1, 1, 1, 3, "a+n \"12345\" f1 enter", {"|123|", "|   |", "|   |"}},
      {"no starting number", blank, 1, 1, 3, 3, "a+n enter", blank},
      {"cancelled", blank, 1, 1, 3, 3, "a+n \"1\" esc", blank},
  };
  for (const BoxCase& k : cases) run(k);
  // With zero fill the sign comes first and the zeros follow, so -5 in four columns is "-005".
  run({"zero fill with a sign", {"|    |"}, 1, 1, 1, 4, "a+n \"-5\" f2 enter", {"|-005|"}});
}

// A field that holds no number it takes is refused with the reason; the dialog stays open on it,
// and the first key typed there replaces the refused text.
TEST(BoxCommands, NumberRefusesBadNumbersAndStaysOpen) {
  const Lines blank = {"|   |", "|   |", "|   |"};
  struct Case {
    const char* what;
    const char* keys;
    const char* warning;
    Lines result;
  } cases[] = {
      {"a start not in the base", "a+n \"5\" tabkey tabkey \"2\" enter space \"1\" enter", "not a number in base 2",
       {"|  1|", "| 10|", "| 11|"}},
      {"an increment that is no number", "a+n \"1\" tabkey \"abc\" enter space \"2\" enter", "not a number",
       {"|  1|", "|  3|", "|  5|"}},
      {"a number with more after it", "a+n \"1\" tabkey \"2x\" enter space \"2\" enter", "not a number",
       {"|  1|", "|  3|", "|  5|"}},
      {"a base out of range", "a+n \"12\" tabkey tabkey \"40\" enter space \"10\" enter", "out of range 2 - 36",
       {"| 12|", "| 13|", "| 14|"}},
      {"a start too large", "a+n \"99999999999\" enter space \"7\" enter",
       "out of range -2147483647 - 2147483647", {"|  7|", "|  8|", "|  9|"}},
      {"Esc after the message", "a+n \"x\" enter space esc", "not a number", blank},
  };
  // After each refusal the keys go on in the same dialog. Their final answers give the numbers
  // shown, so the lines prove which values were finally taken. 99999999999 lies past the range
  // -2147483647 to 2147483647 named in the warning.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", file_text(blank)}}, .args = {"a.txt"}});
    mark_box(ed, 1, 1, 3, 3);
    last_warning.clear();
    ed.keys(c.keys);
    EXPECT_EQ(last_warning, c.warning);
    EXPECT_EQ(current_lines(), c.result) << ed.screen();
  }
}

TEST(BoxCommands, SumTypesTheTotalAtTheCursor) {
  Editor ed({.files = {{"a.txt", file_text({"a10", "a 20", "aabc", "a-5x7", ""})}}, .args = {"a.txt"}});
  mark_box(ed, 1, 1, 4, 3);
  place(5, 0);
  ed.keys("a+grey+");
  EXPECT_EQ(current_lines(), (Lines{"a10", "a 20", "aabc", "a-5x7", "25"}));
}

// Started as "wyv", the editor does not type the total. It shows 12 + 30 = 42 as a message, and
// the lines stay as they were.
TEST(BoxCommands, SumInAReadOnlyFileIsShown) {
  Editor ed({.files = {{"a.txt", file_text({"12", "30"})}}, .args = {"a.txt"}, .program = "wyv"});
  mark_box(ed, 1, 0, 2, 1);
  last_warning.clear();
  ed.keys("a+grey+");
  EXPECT_EQ(last_warning, "The total is 42");
  EXPECT_EQ(current_lines(), (Lines{"12", "30"}));
}

// Each command is given a line block and must refuse it with its own message, changing nothing.
TEST(BoxCommands, OnlyBoxes) {
  struct Case {
    const char* keys;
    const char* warning;
  } cases[] = {
      {"a+f", "can only fill box blocks"},          {"s+c+f", "can only fill box blocks"},
      {"c+a+f", "can only fill box blocks"},        {"a+n", "can only number box blocks"},
      {"a+grey+", "can only sum box blocks"},       {"s+a+b", "can only border box blocks"},
      {"c+a+b", "can only border box blocks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Editor ed({.files = {{"a.txt", file_text({"12", "30"})}}, .args = {"a.txt"}});
    ed.keys("a+l down a+l");
    last_warning.clear();
    ed.keys(c.keys);
    EXPECT_EQ(last_warning, c.warning);
    EXPECT_EQ(current_lines(), (Lines{"12", "30"}));
  }
}

const Lines kBoard = {"abcdefg", "abcdefg", "abcdefg"};

// The style's length decides its meaning. One character draws everything, and two give corners
// then edges. Three give corners, sides, then top and bottom, and four give left, right, top and
// bottom. Five, six and eight begin with the four corners in the order top-left, top-right,
// bottom-left, bottom-right. Lengths seven and nine draw nothing, and a box one line or one column
// wide is too small. The last case shows the border extending short lines.
TEST(BoxCommands, BorderStyles) {
  const BoxCase cases[] = {
      {"three: corners, sides, top and bottom", kBoard, 1, 1, 3, 5, "s+a+b \"+|-\" enter",
       {"a+---+g", "a|cde|g", "a+---+g"}},
      {"one", kBoard, 1, 1, 3, 5, "s+a+b \"*\" enter", {"a*****g", "a*cde*g", "a*****g"}},
      {"two", kBoard, 1, 1, 3, 5, "s+a+b \"#=\" enter", {"a#===#g", "a#cde#g", "a#===#g"}},
      {"four", kBoard, 1, 1, 3, 5, "s+a+b \"LRTB\" enter", {"aLTTTRg", "aLcdeRg", "aLBBBRg"}},
      {"five", kBoard, 1, 1, 3, 5, "s+a+b \"1234e\" enter", {"a1eee2g", "aecdeeg", "a3eee4g"}},
      {"six", kBoard, 1, 1, 3, 5, "s+a+b \"1234|-\" enter", {"a1---2g", "a|cde|g", "a3---4g"}},
      {"eight", kBoard, 1, 1, 3, 5, "s+a+b \"1234lrtb\" enter", {"a1ttt2g", "alcderg", "a3bbb4g"}},
      {"seven is no style", kBoard, 1, 1, 3, 5, "s+a+b \"1234567\" enter", kBoard},
      {"nine is no style", kBoard, 1, 1, 3, 5, "s+a+b \"123456789\" enter", kBoard},
      {"cancelled", kBoard, 1, 1, 3, 5, "s+a+b esc", kBoard},
      {"one line is too small", kBoard, 1, 1, 1, 5, "s+a+b", kBoard},
      {"one column is too small", kBoard, 1, 1, 3, 1, "s+a+b", kBoard},
      {"past a short line", {"ab", "ab", "ab"}, 1, 1, 3, 3, "s+a+b \"+|-\" enter", {"a+-+", "a| |", "a+-+"}},
  };
  for (const BoxCase& k : cases) run(k);
}

TEST(BoxCommands, BorderWarnings) {
  struct Case {
    int32_t last_line;
    const char* keys;
    const char* warning;
  } cases[] = {
      {1, "s+a+b", "box not big enough for border"},
      {3, "s+a+b \"1234567\" enter", "invalid style"},
  };
  for (const Case& c : cases) {
    Editor ed({.files = {{"a.txt", file_text(kBoard)}}, .args = {"a.txt"}});
    mark_box(ed, 1, 1, c.last_line, 5);
    last_warning.clear();
    ed.keys(c.keys);
    EXPECT_EQ(last_warning, c.warning) << c.keys;
  }
}

// With just enter as the answer, the border is drawn from the graphic set. The 8-bit case expects
// code-page bytes instead of UTF-8 text, and the last case selects another set through
// mode.graphic_set before marking.
TEST(BoxCommands, BorderOfTheGraphicSet) {
  struct Case {
    const char* what;
    const char* config;
    const char* encoding;  // the option before the file name
    Lines result;
  } cases[] = {
      {"single lines, UTF-8", "", "-u", {"a┌───┐g", "a│cde│g", "a└───┘g"}},
      {"single lines, 8-bit", "", "-u-",
       {"a\xDA\xC4\xC4\xC4\xBFg", "a\xB3" "cde\xB3g", "a\xC0\xC4\xC4\xC4\xD9g"}},
      {"shades and blocks", "", "-u", {"a█▀▀▀█g", "a█cde█g", "a█▄▄▄█g"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", file_text(kBoard)}}, .args = {c.encoding, "a.txt"}});
    if (std::string(c.what) == "shades and blocks") mode.graphic_set = -6;
    mark_box(ed, 1, 1, 3, 5);
    ed.keys("s+a+b enter");
    EXPECT_EQ(current_lines(), c.result) << ed.screen();
  }
}

TEST(BoxCommands, BorderOfStrings) {
  const Lines wide = {"..........", "..........", "..........", ".........."};
  const BoxCase cases[] = {
      {"every string", wide, 1, 1, 4, 8,
       "c+a+b \"/*\" tabkey \"-=\" tabkey \"*\\\\\" tabkey \"[\" tabkey \"]\" tabkey \"\\\\\" tabkey \"_\" tabkey \"/\" enter",
       {"./*-=-=*\\.", ".[......].", ".[......].", ".\\______/."}},
      {"no top strings: the first line is a middle line", wide, 1, 1, 3, 8, "c+a+b tabkey tabkey tabkey \"<\" tabkey \">\" enter",
       {".<......>.", ".<......>.", ".<......>.", ".........."}},
      {"the sides stand in for missing corners", wide, 1, 1, 2, 8, "c+a+b tabkey \"~\" tabkey tabkey \"<<\" tabkey \">\" enter",
       {"...~~~~~..", ".<<.....>.", "..........", ".........."}},
      {"sides wider than the box are cut", wide, 1, 1, 1, 3,
       "c+a+b tabkey tabkey tabkey \"abcd\" enter", {".abc......", "..........", "..........", ".........."}},
      {"cancelled", wide, 1, 1, 4, 8, "c+a+b \"+\" esc", wide},
      {"corners wider than the box", wide, 1, 1, 3, 3, "c+a+b \"ab\" tabkey tabkey \"cd\" enter", wide},
      {"one line with top and bottom corners", wide, 1, 1, 1, 8, "c+a+b \"a\" tabkey tabkey tabkey tabkey tabkey \"b\" enter", wide},
  };
  for (const BoxCase& k : cases) run(k);
}

// Wide characters in a UTF-8 file take two columns; what cannot fill its columns exactly is
// refused with a message and nothing changes. An 8-bit file (one that is not UTF-8: the ░ below)
// takes only what its code page holds.
TEST(BoxCommands, WideCharactersAndTheCodePage) {
  // The cases give line2, then col2, then col1, which is not the order of mark_box's parameters.
  struct Case {
    const char* what;
    Lines lines;
    int32_t line2;
    int col2;  // the box is from line 1, column 0 (or 1 with a leading '.') to these
    int col1;
    const char* keys;
    Lines result;
    const char* warning;
  };
  const Lines dots = {"........", "........", "........"};
  const Lines eight_bit = {"\xB0.......", "........", "........"};
  const char* no_fit = "wide character does not fit the box";
  const char* not_held = "character not in the file's code page";
  const Case cases[] = {
      {"a pattern runs on over wide characters", dots, 2, 6, 0, "c+a+f \"中文x\" enter",
       {"中文x中.", "文x中文.", "........"}, ""},
      {"a pattern whose wide character would cross the edge", dots, 2, 5, 0, "c+a+f \"中文x\" enter", dots, no_fit},
      {"a wide fill character", dots, 2, 4, 1, "a+f \"中\"", {".中中...", ".中中...", "........"}, ""},
      {"a wide fill character in an odd width", dots, 2, 3, 1, "a+f \"中\"", dots, no_fit},
      {"a border of a wide character", dots, 3, 5, 0, "s+a+b \"中\" enter", {"中中中..", "中..中..", "中中中.."}, ""},
      {"a border whose top cannot be filled", dots, 3, 4, 0, "s+a+b \"中\" enter", dots, no_fit},
      {"border strings with a wide edge", dots, 3, 5, 0, "c+a+b \"+\" tabkey \"中\" tabkey \"+\" enter",
       {"+中中+..", "........", "........"}, ""},
      {"border strings whose edge cannot be filled", dots, 3, 4, 0, "c+a+b \"+\" tabkey \"中\" tabkey \"+\" enter", dots, no_fit},
      {"8-bit: a character of the code page", eight_bit, 2, 2, 1, "a+f \"é\"", {"\xB0\x82\x82.....", ".\x82\x82.....", "........"}, ""},
      {"8-bit: a character the code page lacks", eight_bit, 2, 2, 1, "a+f \"中\"", eight_bit, not_held},
      {"8-bit: a pattern with one it lacks", eight_bit, 2, 2, 1, "c+a+f \"é中\" enter", eight_bit, not_held},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The locale lets the typed keys carry UTF-8 characters. A wide character needs two columns,
    // so the four-column box takes two of them and an odd width is refused. The file starting with
    // eight_bit's first byte is the 8-bit file of the comment above, and can take only characters
    // in its code page.
    Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = {"a.txt"}, .locale = "C.UTF-8"});
    mark_box(ed, 1, k.col1, k.line2, k.col2);
    last_warning.clear();
    ed.keys(k.keys);
    EXPECT_EQ(current_lines(), k.result) << ed.screen();
    EXPECT_EQ(last_warning, k.warning);
  }
}

}  // namespace
}  // namespace wyr
