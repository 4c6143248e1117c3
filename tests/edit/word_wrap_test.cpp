// The text rules of word wrap and formatting, on plain strings.
#include "edit/word_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wyr {
namespace {

using namespace wrap_text;
using Lines = std::vector<std::string>;

TEST(WrapText, NormalisesSpaces) {
  struct Case {
    std::string in;
    int from;
    std::string out;
  };
  const Case cases[] = {
      {"  a   b", 0, "a b"},
      {"end.  Next", 0, "end.  Next"},
      {"end.     Next", 0, "end.  Next"},
      {"end. Next", 0, "end. Next"},
      {"a\t \tb", 0, "a b"},
      {"   ", 0, ""},
      {"a b   ", 0, "a b "},
      {"stop.   ", 0, "stop.  "},
      {"    a   b", 2, "  a b"},  // blanks before `from` stay, those at its start go
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    normalise_spaces(s, c.from);
    EXPECT_EQ(s, c.out) << '"' << c.in << "\" from " << c.from;
  }
}

TEST(WrapText, AlignsOneLineBetweenTheMargins) {
  mode.line_limit = 1024;  // the classic line rules
  struct Case {
    std::string in;
    Align how;
    int left, right;
    std::string out;
    int shift;
  };
  const Case cases[] = {
      {"abc", Align::Center, 0, 71, std::string(34, ' ') + "abc", 34},  // middle at column 35
      {"      abc", Align::Left, 2, 71, "  abc", -4},
      {"abc", Align::Left, 4, 71, "    abc", 4},
      {"abc", Align::Right, 0, 9, "       abc", 7},
      {"   abc def", Align::Right, 0, 5, "abc def", -3},  // no more than the leading blanks
      {"", Align::Left, 4, 71, "", 0},
      {"    ", Align::Center, 0, 71, "    ", 0},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    int shift = 99;
    EXPECT_TRUE(align(s, c.how, c.left, c.right, false, &shift)) << c.in;
    EXPECT_EQ(s, c.out) << c.in;
    EXPECT_EQ(shift, c.shift) << c.in;
  }
  // A UTF-8 line is measured in columns: "äöü" is three columns wide, six bytes long.
  std::string u = "\xC3\xA4\xC3\xB6\xC3\xBC";
  int shift = 0;
  EXPECT_TRUE(align(u, Align::Right, 0, 9, true, &shift));
  EXPECT_EQ(shift, 7);
  // Growing to the line limit is refused and leaves the line alone.
  std::string long_line(1000, 'x');
  EXPECT_FALSE(align(long_line, Align::Left, 40, 1100, false, &shift));
  EXPECT_EQ(long_line.size(), 1000u);
}

TEST(WrapText, RightJustifiesACompletedLine) {
  struct Case {
    std::string in;
    int margin, right;
    bool odd;
    std::string out;
  };
  const Case cases[] = {
      {"aa bb cc", 0, 10, true, "aa  bb   cc"},   // odd lines round up, from the right
      {"aa bb cc", 0, 10, false, "aa   bb  cc"},  // even lines round down
      {"aa bb cc ", 0, 10, true, "aa  bb   cc"},  // a trailing blank does not count
      {"  aa  bb", 2, 9, true, "  aa    bb"},    // the indentation stays
      {"single", 0, 20, true, "single"},         // one word is not stretched
      {"aa bb", 0, 3, true, "aa bb"},            // already past the margin
      {"a b", 5, 20, true, "a b"},               // ends before the margin column
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    right_justify(s, c.margin, c.right, c.odd, false);
    EXPECT_EQ(s, c.out) << '"' << c.in << '"';
  }
}

TEST(WrapText, FillsAParagraph) {
  struct Case {
    const char* what;
    Lines in;
    FillSettings how;
    Lines out;
  };
  const Case cases[] = {
      {"short lines joined",
       {"one two", "three", "four five six"},
       {0, 0, 13, false, false},
       {"one two three", "four five six"}},
      {"two spaces after a period, one elsewhere",
       {"It ends.", "Then   more.  And", "so."},
       {0, 0, 71, false, false},
       {"It ends.  Then more.  And so."}},
      {"paragraph margin first, left margin after",
       {"aa bb cc dd ee ff"},
       {4, 1, 9, false, false},
       {"    aa bb", " cc dd ee", " ff"}},
      {"a word too long stands alone",
       {"a verylongwordindeed b"},
       {0, 0, 7, false, false},
       {"a", "verylongwordindeed", "b"}},
      {"justified but for the last line",
       {"aa bb cc dd ee ff gg"},
       {0, 0, 9, true, false},
       {"aa  bb  cc", "dd  ee  ff", "gg"}},
      {"the last column is the right margin",
       {"abcd efgh ij"},
       {0, 0, 8, false, false},
       {"abcd efgh", "ij"}},
      {"UTF-8 widths are columns",
       {"\xC3\xA4\xC3\xA4 \xC3\xB6\xC3\xB6 \xC3\xBC\xC3\xBC"},
       {0, 0, 4, false, true},
       {"\xC3\xA4\xC3\xA4 \xC3\xB6\xC3\xB6", "\xC3\xBC\xC3\xBC"}},
  };
  for (const Case& c : cases) {
    bool stopped = true;
    EXPECT_EQ(fill(c.in, c.how, &stopped), c.out) << c.what;
    EXPECT_FALSE(stopped) << c.what;
  }
}

TEST(WrapText, StopsFillingWhereAJoinWouldPassTheLimit) {
  mode.line_limit = 1024;  // the classic line rules
  const std::string huge(1030, 'x');
  bool stopped = false;
  const Lines out = fill({"aa bb", "cc dd ee", huge, "ff"}, {0, 0, 1039, false, false}, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(out, (Lines{"aa bb cc dd ee", huge, "ff"}));
}

TEST(WrapText, KeepsAPlaceOnItsWord) {
  const Lines before = {"  alpha beta", "gamma delta"};
  struct Case {
    int line, col;
    WordPlace place;
  };
  const Case cases[] = {
      {0, 0, {0, 0}},   // in the indentation: the first word
      {0, 4, {0, 2}},   // inside alpha
      {0, 8, {1, 0}},   // on beta
      {1, 3, {2, 3}},   // inside gamma
      {1, 11, {3, 5}},  // past the end: the last word's end
  };
  for (const Case& c : cases) {
    const WordPlace p = word_place(before, c.line, c.col, false);
    EXPECT_EQ(p.word, c.place.word) << c.line << ":" << c.col;
    EXPECT_EQ(p.offset, c.place.offset) << c.line << ":" << c.col;
  }
  int line = -1;
  int col = -1;
  find_word({"alpha beta gamma", "delta"}, {2, 3}, false, &line, &col);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(col, 14);
  find_word({"alpha beta gamma", "delta"}, {3, 9}, false, &line, &col);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(col, 5);
}

}  // namespace
}  // namespace wyr
