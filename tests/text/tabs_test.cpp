/*
 * Tests the tab and column functions on plain strings and the line buffer's tab handling.
 * expand_tabs and compress_tabs are driven through helpers that copy their output into
 * std::string. A round-trip test checks compressing then expanding keeps every column.
 * index_to_column and column_to_index are checked both ways, for 8-bit text and for UTF-8,
 * including positions past the end of the text. The line-buffer test works on the shared state.lb
 * and mode, and sets mode.insert back to 1 at its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/state.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {
namespace {

// The output array has room for 4 * MAX_LINE bytes; max limits how many expand_tabs may write, and
// the count it returns sizes the string.
std::string expand(const std::string& s, int tab, int max = MAX_LINE) {
  char out[4 * MAX_LINE];
  int n = expand_tabs(s.data(), static_cast<int>(s.size()), tab, out, max);
  return std::string(out, static_cast<size_t>(n));
}

// In the cases below, the returned bool is true whenever the result holds a tab, even the
// unchanged "\t x".
std::string compress(const std::string& s, int tab, bool indent_only, bool* wrote = nullptr) {
  char out[4 * MAX_LINE];
  int n = 0;
  bool w = compress_tabs(s.data(), static_cast<int>(s.size()), tab, indent_only, out, &n);
  if (wrote) *wrote = w;
  return std::string(out, static_cast<size_t>(n));
}

TEST(Tabs, Expand) {
  EXPECT_EQ(expand("\tx", 8), "        x");
  EXPECT_EQ(expand("ab\tx", 4), "ab  x");
  EXPECT_EQ(expand("abcd\tx", 4), "abcd    x");
  // With stops every 3 columns, the first tab moves from column 1 to 3 and the second to 6, so
  // five spaces stand between a and b.
  EXPECT_EQ(expand("a\t\tb", 3), "a     b");
  EXPECT_EQ(expand("no tabs", 8), "no tabs");
  // The result never passes the limit.
  EXPECT_EQ(expand(std::string(200, '\t'), 8).size(), size_t(MAX_LINE));
  // With a limit of 4, "ab" and two spaces reach it, and "cd" is dropped.
  EXPECT_EQ(expand("ab\tcd", 8, 4), "ab  ");
}

TEST(Tabs, Compress) {
  struct Case {
    const char* in;
    int tab;
    bool indent_only;
    const char* out;
    bool wrote;
  };
  const Case cases[] = {
      {"a       b", 8, false, "a\tb", true},               // a letter, seven spaces and a letter
      {"abcdefg b", 8, false, "abcdefg b", false},         // one column to the stop stays a space
      {"        x", 8, false, "\tx", true},
      {"          x", 8, false, "\t  x", true},
      {"x   ", 4, false, "x\t", true},                     // trailing blanks compress too
      {"        a       b", 8, true, "\ta       b", true},  // only the indentation
      {"a \"       \"  b", 8, false, "a \"       \"  b", false},  // nothing after a quote
      {"ab 'x       y'", 8, false, "ab 'x       y'", false},
      {"\t x", 8, false, "\t x", true},                    // a tab already there stays
      {"", 8, false, "", false},
      {"    x", 4, false, "\tx", true},
  };
  for (const Case& c : cases) {
    bool wrote = false;
    EXPECT_EQ(compress(c.in, c.tab, c.indent_only, &wrote), c.out) << '"' << c.in << '"';
    EXPECT_EQ(wrote, c.wrote) << '"' << c.in << '"';
  }
}

// For tab sizes 2, 4 and 8, compressing the expanded text and expanding it again must give back
// the same expanded text, so no column shifts.
TEST(Tabs, CompressThenExpandGivesTheSameColumns) {
  const char* lines[] = {"if (x)      {", "        int a = 1;  // note", "a b  c   d    e     f",
                         "   \t  mixed \t blanks  "};
  for (int tab : {2, 4, 8}) {
    for (const char* l : lines) {
      std::string expanded = expand(l, tab);
      EXPECT_EQ(expand(compress(expanded, tab, false), tab), expanded) << l << " tab " << tab;
    }
  }
}

TEST(Tabs, ColumnsAndIndexes) {
  const std::string s = "a\tbc\td";  // a at 0, tab to 8, b 8, c 9, tab to 16, d 16
  const int len = static_cast<int>(s.size());
  struct Case {
    int index, column;
  };
  // Positions past the 6 bytes count one column each: index 6 is column 17 and index 8 is column
  // 19.
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 8}, Case{3, 9}, Case{4, 10}, Case{5, 16}, Case{6, 17},
                 Case{8, 19}})
    EXPECT_EQ(index_to_column(s.data(), len, ByteOffset(c.index), Measure{8, false}).value(), c.column) << c.index;
  struct Back {
    int column, index;
  };
  // A column inside a tab's span maps to the tab's own index (columns 1 to 7 go to 1), and past
  // the end one byte per column, so column 20 is index 9.
  for (Back c : {Back{0, 0}, Back{1, 1}, Back{5, 1}, Back{7, 1}, Back{8, 2}, Back{12, 4}, Back{16, 5},
                 Back{17, 6}, Back{20, 9}})
    EXPECT_EQ(column_to_index(s.data(), len, DisplayColumn(c.column), Measure{8, false}).value(), c.index) << c.column;
}

TEST(Tabs, Utf8CharactersTakeTheirWidth) {
  // "é" two bytes one column, a tab to 4, "中" three bytes two columns, "e" + combining acute one
  // column, a malformed byte one column.
  const std::string s = "\xC3\xA9\t\xE4\xB8\xAD" "e\xCC\x81\xFF" "z";
  const int len = static_cast<int>(s.size());
  const Measure m{4, true};
  struct Case {
    int index, column;
  };
  // Index 1, inside "é", maps to its start column 0. Index 9 is still column 7, because the
  // combining mark after "e" takes no column. The malformed byte 0xFF then takes one column.
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 4}, Case{4, 4}, Case{6, 6}, Case{7, 7},
                 Case{9, 7}, Case{10, 8}, Case{11, 9}, Case{13, 11}})
    EXPECT_EQ(index_to_column(s.data(), len, ByteOffset(c.index), m).value(), c.column) << c.index;
  struct Back {
    int column, index;
  };
  // Column 5, the second column of "中", maps to index 3 where the character begins.
  for (Back c : {Back{0, 0}, Back{1, 2}, Back{3, 2}, Back{4, 3}, Back{5, 3}, Back{6, 6}, Back{7, 9},
                 Back{8, 10}, Back{9, 11}, Back{10, 12}})
    EXPECT_EQ(column_to_index(s.data(), len, DisplayColumn(c.column), m).value(), c.index) << c.column;
  EXPECT_EQ(text_width(s.data(), len, m), 9);
  // The same bytes as 8-bit text: one column each, the tab to its stop.
  EXPECT_EQ(text_width(s.data(), len, Measure{4, false}), 12);
}

TEST(Tabs, LineBufferFollowsTheFileSettings) {
  FileRecord f{};
  f.ptab_size = 4;
  auto load = [](const char* s) {
    // An ASSERT inside the lambda returns only from the lambda, so the test goes on even if the
    // buffer cannot be reserved.
    ASSERT_TRUE(reserve_line_buff(static_cast<int64_t>(std::strlen(s))));
    state.lb.line_buff_len = static_cast<int32_t>(std::strlen(s));
    std::memcpy(state.lb.line_buff, s, static_cast<size_t>(state.lb.line_buff_len));
  };
  auto buffer = [] { return std::string(state.lb.line_buff, static_cast<size_t>(state.lb.line_buff_len)); };
  // mode is shared state; insert mode is set here and set back at the end, after the overwrite
  // case.
  mode.insert = 1;

  f.inflate_tabs = 0;
  load("\tx");
  expand_line_buffer(&f);
  EXPECT_EQ(buffer(), "\tx");

  f.inflate_tabs = 1;
  expand_line_buffer(&f);
  // With ptab_size 4, the leading tab becomes four spaces, and compress_line_buffer turns them
  // back into the tab.
  EXPECT_EQ(buffer(), "    x");
  EXPECT_TRUE(compress_line_buffer(&f));
  EXPECT_EQ(buffer(), "\tx");

  // Real tabs stay tabs while inserting and are expanded while overwriting.
  f.inflate_tabs = 2;
  expand_line_buffer(&f);
  EXPECT_EQ(buffer(), "\tx");
  mode.insert = 0;
  expand_line_buffer(&f);
  EXPECT_EQ(buffer(), "    x");
  mode.insert = 1;
}

}  // namespace
}  // namespace wyr
