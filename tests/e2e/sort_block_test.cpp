// Sorting the lines of a box or line block from SortBoxBlock's key.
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

// One sort run: the file's lines, the keys that mark a block on them, the answer given to the sort
// question, and the lines expected afterwards.
struct Case {
  const char* what;
  // Configuration text for the editor that sort_and_check starts, such as a case mode, an encoding
  // or tab settings; empty keeps the defaults.
  std::string config;
  Lines lines;
  const char* mark;  // keys that mark the block from line 1, column 0
  // Keys typed after a+s: "a" sorts ascending, "d" descending, and "enter" sorts ascending as
  // well.
  const char* answer;
  Lines result;
};

// Mark the block, sort it with the answer given, and compare the file's lines.
void sort_and_check(const Case& k) {
  SCOPED_TRACE(k.what);
  // Each case gets a fresh editor on one file, so no block, mode or undo state carries over from
  // the case before.
  Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = {"a.txt"}, .config = k.config});
  ed.keys(k.mark);
  ed.keys(std::string("a+s ") + k.answer);
  EXPECT_EQ(current_lines(), k.result) << ed.screen();
  EXPECT_TRUE(state.window->file_info->modified);
}

TEST(SortBlock, Orders) {
  // Through columns 5 to 7 the keys are "9x", none, "1x", "5", none and "5": the two short lines
  // come first ascending and last descending, in their own order, and the two "5" lines keep
  // theirs either way.
  const Lines keyed = {"zz   9x", "a", "yy   1x", "xx   5", "b", "ww   5"};
  const Case cases[] = {
      {"lines ascending", "", {"b", "a", "c"}, "a+l down down a+l", "a", {"a", "b", "c"}},
      {"lines descending", "", {"b", "a", "c"}, "a+l down down a+l", "d", {"c", "b", "a"}},
      {"Enter sorts ascending", "", {"b", "a", "c"}, "a+l down down a+l", "enter", {"a", "b", "c"}},
      // Columns 5 to 7: lines without key text first, in their order; equal keys keep theirs;
      // a key that ends sooner comes first.
      {"a box", "", keyed, "right right right right right a+b down down down down down right right a+b", "a",
       {"a", "b", "yy   1x", "xx   5", "ww   5", "zz   9x"}},
      {"a box descending", "", keyed,
       "right right right right right a+b down down down down down right right a+b", "d",
       {"zz   9x", "xx   5", "ww   5", "yy   1x", "a", "b"}},
      {"case ignored: equal keys keep their order", "InitialCaseMode ignore\n", {"b", "B", "a"},
       "a+l down down a+l", "a", {"a", "b", "B"}},
      {"case matched", "InitialCaseMode match\n", {"b", "B", "a"}, "a+l down down a+l", "a", {"B", "a", "b"}},
      {"keys alike in their first eight columns", "", {"abcdefgh2", "abcdefgh1x", "abcdefgh", "abcdefgh1"},
       "a+l down down down a+l", "a", {"abcdefgh", "abcdefgh1", "abcdefgh1x", "abcdefgh2"}},
      {"only the block's lines", "", {"c", "b", "a", "0"}, "down a+l down a+l", "a", {"c", "a", "b", "0"}},
      {"tabs count as the columns they show", "InflateTabs Real\n", {"\tb", "        a", "c"}, "a+l down down a+l", "a",
       {"        a", "\tb", "c"}},
  };
  for (const Case& k : cases) sort_and_check(k);
}

// UTF-8 text: keys are taken by display column (tabs, wide characters, marks); case is ignored by
// simple case folding and matched by code point. Python's sorted(lines, key=str.lower) agrees
// with every ignoring-case result here.
TEST(SortBlock, OrdersUtf8Text) {
  const std::string utf8 = "Encoding UTF8\n";
  // In both case modes the expected orders put the three plain ASCII words ahead of the other
  // three lines; only the two accented lines change places between ignoring and matching case.
  const Lines mixed = {"zebra", "\xC3\xA9" "clair", "apple", "\xE6\x97\xA5\xE6\x9C\xAC", "banana", "\xC3\x96l"};
  const std::string lines6 = "a+l down down down down down a+l";
  const Case cases[] = {
      {"accented and CJK lines, case ignored", utf8 + "InitialCaseMode ignore\n", mixed, lines6.c_str(), "a",
       {"apple", "banana", "zebra", "\xC3\xA9" "clair", "\xC3\x96l", "\xE6\x97\xA5\xE6\x9C\xAC"}},
      {"accented and CJK lines, case matched", utf8 + "InitialCaseMode match\n", mixed, lines6.c_str(), "a",
       {"apple", "banana", "zebra", "\xC3\x96l", "\xC3\xA9" "clair", "\xE6\x97\xA5\xE6\x9C\xAC"}},
      {"descending", utf8 + "InitialCaseMode ignore\n", mixed, lines6.c_str(), "d",
       {"\xE6\x97\xA5\xE6\x9C\xAC", "\xC3\x96l", "\xC3\xA9" "clair", "zebra", "banana", "apple"}},
      {"Greek by folding", utf8, {"\xCE\xA9mega", "\xCE\xB1lpha", "\xCE\xA3igma", "\xCE\xB2" "eta"},
       "a+l down down down a+l", "a", {"\xCE\xB1lpha", "\xCE\xB2" "eta", "\xCE\xA3igma", "\xCE\xA9mega"}},
      {"letters of one word in either case are equal and keep their order", utf8,
       {"\xC3\x96L", "\xC3\xB6l", "OL"}, "a+l down down a+l", "a", {"OL", "\xC3\x96L", "\xC3\xB6l"}},
      {"a box after accented words", utf8, {"caf\xC3\xA9  3", "tea   1", "na\xC3\xAFve 2"},
       "right right right right right right a+b down down a+b", "a",
       {"tea   1", "na\xC3\xAFve 2", "caf\xC3\xA9  3"}},
      {"a box after wide characters and tabs", utf8 + "InflateTabs Real\nPTabSize 8\n",
       {"xxxxxxxxd", "\xE6\x97\xA5\xE6\x9C\xAC\tc", "a\tb", "\ta"},
       "right right right right right right right right a+b down down down a+b", "a",
       {"\ta", "a\tb", "\xE6\x97\xA5\xE6\x9C\xAC\tc", "xxxxxxxxd"}},
      {"a box column through a wide character takes it", utf8, {"ab", "\xE6\x97\xA5" "1", "xc"},
       "right a+b down down a+b", "a", {"ab", "xc", "\xE6\x97\xA5" "1"}},
      {"a mark belongs to the character before it", utf8, {"zeb", "ze\xCC\x81" "a"},
       "right right a+b down a+b", "a", {"ze\xCC\x81" "a", "zeb"}},
  };
  for (const Case& k : cases) sort_and_check(k);
}

// Every refusal case starts from "b" and "a" and must leave both lines as they were; only the
// warning and the modified flag differ.
TEST(SortBlock, Refusals) {
  struct Refusal {
    const char* what;
    const char* keys;
    const char* warning;
    bool modified;
  } cases[] = {
      {"no block", "a+s a", "block not marked", false},
      {"a stream", "a+x down a+x a+s a", "cannot sort stream blocks", false},
      {"cancelled", "a+l down a+l a+s esc", "", false},
      {"one line is sorted all the same", "a+l a+s a", "", true},
  };
  for (const Refusal& r : cases) {
    SCOPED_TRACE(r.what);
    Editor ed({.files = {{"a.txt", "b\na\n"}}, .args = {"a.txt"}});
    // last_warning is global, so it is cleared first: a warning from start-up or an earlier case
    // cannot pass for this one's, and an empty expected warning then means none was given.
    last_warning.clear();
    ed.keys(r.keys);
    EXPECT_EQ(last_warning, r.warning);
    EXPECT_EQ(current_lines(), (Lines{"b", "a"}));
    // Compared as zero or not, since the only question is whether the run counted as a change; a
    // one-line sort does, a refusal or Esc does not.
    EXPECT_EQ(state.window->file_info->modified != 0, r.modified);
  }
}

TEST(SortBlock, UndoPutsTheOrderBack) {
  Editor ed({.files = {{"a.txt", "c\nb\na\n"}}, .args = {"a.txt"}});
  ed.keys("a+l down down a+l a+s a");
  EXPECT_EQ(current_lines(), (Lines{"a", "b", "c"}));
  // The test expects two Undo presses before the original order is back.
  ed.keys("a+bkspace a+bkspace");
  EXPECT_EQ(current_lines(), (Lines{"c", "b", "a"}));
}

TEST(SortBlock, ManyLinesStayStable) {
  // Keys 0..9 over 2000 lines, each line numbered: equal keys keep their numbers in order.
  Lines lines;
  // (i*7)%10 runs 0,7,4,1,8,5,2,9,6,3 and repeats, so each key starts 200 lines; the six-digit
  // numbers 100000 to 101999 make string order match line order.
  for (int i = 0; i < 2000; ++i) lines.push_back(std::to_string((i * 7) % 10) + " " + std::to_string(100000 + i));
  Editor ed({.files = {{"a.txt", file_text(lines)}}, .args = {"a.txt"}});
  ed.keys("s+a+[");  // a box of the first column, from here
  place(2000, 0);
  ed.keys("s+a+] a+s a");
  const Lines sorted = current_lines();
  ASSERT_EQ(sorted.size(), lines.size());
  for (size_t i = 1; i < sorted.size(); ++i) {
    ASSERT_LE(sorted[i - 1][0], sorted[i][0]) << i;
    if (sorted[i - 1][0] == sorted[i][0]) {
      // With the same first character and the same length, string order is number order, so this
      // fails as soon as a later line with an equal key was moved ahead of an earlier one.
      ASSERT_LT(sorted[i - 1], sorted[i]) << i;
    }
  }
}

}  // namespace
}  // namespace wyr
