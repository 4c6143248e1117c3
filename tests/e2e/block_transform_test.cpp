// The block's changes in place from their keys: conversions, trimming, quoting, indenting,
// commenting and justifying, on boxes, line blocks and streams marked with the marking keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records.h"
#include "core/state.h"
#include "core/warning.h"
#include "e2e/block_support.h"
#include "e2e/edit_support.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::cursor_to;
using testing::Editor;
using testing::file_text;
using testing::marks_of;
using Lines = std::vector<std::string>;

// A block of the kind from (l1, c1) to (l2, c2), marked with the marking keys.
struct Mark {
  // A single letter picks the marking key in mark_keys: 'b' gives a+b, 'l' gives a+l and any other
  // letter gives a+x.
  char kind;  // 'b' box, 'l' line, 's' stream
  int l1, c1, l2, c2;
};
// Moves the cursor to the first corner, presses the kind's key, moves to the second corner and
// presses the same key again. The block therefore runs from the first position to the second, both
// ends included.
std::string mark_keys(const Mark& m) {
  const std::string key = m.kind == 'b' ? "a+b" : m.kind == 'l' ? "a+l" : "a+x";
  return cursor_to(m.l1, m.c1) + " " + key + " " + cursor_to(m.l2, m.c2) + " " + key;
}

// The commands without keys of their own get these.
constexpr const char* kBindings =
    "s+c+a+f1 BlockIndent\n"
    "s+c+a+f2 BlockUndent\n"
    "s+c+a+f3 BlockIndentN\n"
    "s+c+a+f4 BlockUndentN\n";

// A language file for *.c with a line comment and a block comment. run writes it as wyr.shl beside
// the file under test, so only files named like "a.c" get these comments.
constexpr const char* kLanguages =
    "language c\n"
    "pattern *.c\n"
    "comment //\n"
    "comment /* */\n";

// file defaults to "a.txt", which the language file does not match. config is appended after
// kBindings, so a case only has to add its own options.
struct Case {
  const char* what;
  Mark mark;
  std::string keys;  // the command's key and any answer
  Lines lines;
  Lines result;
  std::string file = "a.txt";
  std::string config = "";
};

// After marking, the warning is cleared, so only the command's own message counts, and the test
// expects none. The block must also still be marked afterwards, since every command here keeps it.
void run(const Case& k) {
  std::vector<std::pair<std::string, std::string>> files = {{k.file, file_text(k.lines)}, {"wyr.shl", kLanguages}};
  Editor ed({.files = files, .args = {k.file}, .config = std::string(kBindings) + k.config});
  ed.keys(mark_keys(k.mark));
  last_warning.clear();
  ed.keys(k.keys);
  EXPECT_EQ(current_lines(), k.result) << k.what << "\n" << ed.screen();
  EXPECT_EQ(last_warning, "") << k.what;
  EXPECT_TRUE(state.marked) << k.what << ": the block stays marked";
}

TEST(BlockTransform, ConvertsCharacters) {
  const Case cases[] = {
      {"upper case inside the box's columns only", {'b', 1, 1, 2, 3}, "a+,", {"abcdef", "ghijkl"}, {"aBCDef", "gHIJkl"}},
      {"a line shorter than the box", {'b', 1, 3, 2, 4}, "a+,", {"abcdef", "ab", "xyz"}, {"abcDEf", "ab", "xyz"}},
      {"lower case on lines", {'l', 1, 0, 2, 0}, "a+.", {"ABC Def", "GHI", "JKL"}, {"abc def", "ghi", "JKL"}},
      {"invert case on a stream", {'s', 1, 2, 2, 1}, "c+a+`", {"abCDef", "GHij"}, {"abcdEF", "ghij"}},
      {"capitalise", {'l', 1, 0, 1, 0}, "c+a+.", {"hELLO wORLD o'neil x2y"}, {"Hello World O'Neil X2Y"}},
      {"rot13", {'l', 1, 0, 1, 0}, "s+a+,", {"Hello, World!"}, {"Uryyb, Jbeyq!"}},
      {"rot13 twice", {'l', 1, 0, 1, 0}, "s+a+, s+a+,", {"Hello, World!"}, {"Hello, World!"}},
      {"mangled uuencoding", {'l', 1, 0, 1, 0}, "s+a+.", {"a]b\xD5" "c\xE5"}, {"a|b[c]"}, "a.txt", "Encoding CP437\n"},
      {"high bit", {'l', 1, 0, 1, 0}, "a+/", {"\xE9t\xE0"}, {"it`"}, "a.txt", "Encoding CP437\n"},
      {"a box through a tab", {'b', 1, 6, 1, 9}, "a+,", {"a\tbcd"}, {"a\tBCd"}, "a.txt", "InflateTabs On\n"},
      {"UTF-8 letters", {'l', 1, 0, 1, 0}, "a+,", {"\xC3\xA4x\xC3\xB6"}, {"\xC3\x84X\xC3\x96"}, "a.txt", "Encoding UTF8\n"},
      {"a one-line stream is a box", {'s', 1, 1, 1, 2}, "a+,", {"abcd"}, {"aBCd"}},
  };
  for (const Case& k : cases) run(k);
}

// Simple case mappings in UTF-8 text: no letter turns into two, and ß, letters without case and
// marks carry a word on for Capitalise.
TEST(BlockTransform, ConvertsUtf8Case) {
  // Each case sets the UTF-8 encoding in the configuration rather than on the command line.
  const std::string utf8 = "Encoding UTF8\n";
  const Mark line{'l', 1, 0, 1, 0};
  const Case cases[] = {
      {"capitalise through ß", line, "c+a+.", {"stra\xC3\x9F" "e \xC3\xB6L"}, {"Stra\xC3\x9F" "e \xC3\x96l"}, "a.txt", utf8},
      {"capitalise through a mark", line, "c+a+.", {"e\xCC\x81TE"}, {"E\xCC\x81te"}, "a.txt", utf8},
      {"capitalise through a letter without case", line, "c+a+.", {"a\xE4\xB8\xAD" "b c"}, {"A\xE4\xB8\xAD" "b C"}, "a.txt", utf8},
      {"upper case keeps ß", line, "a+,", {"stra\xC3\x9F" "e"}, {"STRA\xC3\x9F" "E"}, "a.txt", utf8},
      {"final sigma upper-cases; Sigma lower-cases plainly", line, "a+,", {"\xCF\x82"}, {"\xCE\xA3"}, "a.txt", utf8},
      {"lower case of Greek", line, "a+.", {"\xCE\x9F\xCE\xA3"}, {"\xCE\xBF\xCF\x83"}, "a.txt", utf8},
      {"dotless i upper-cases to I", line, "a+,", {"\xC4\xB1"}, {"I"}, "a.txt", utf8},
      {"dotted I lower-cases to i", line, "a+.", {"\xC4\xB0"}, {"i"}, "a.txt", utf8},
      {"invert", line, "c+a+`", {"Stra\xC3\x9F" "e \xD0\x96"}, {"sTRA\xC3\x9F" "E \xD0\xB6"}, "a.txt", utf8},
  };
  for (const Case& k : cases) run(k);
}

TEST(BlockTransform, TrimsAndQuotesLineBlocks) {
  const Case cases[] = {
      {"trailing blanks", {'l', 1, 0, 3, 0}, "a+t", {"ab  ", "cd\t", "e \t ", "ef  "}, {"ab", "cd\t", "e", "ef  "}},
      {"an e-mail reply", {'l', 1, 0, 3, 0}, "s+a+/", {"> quoted", "plain", ""}, {">> quoted", "> plain", "> "},
       "a.txt", "TrimTrailingBlanks Off\n"},
  };
  for (const Case& k : cases) run(k);
}

// The N commands ask for a count, answered by the typed number and enter. The box case inserts two
// blanks at the box's left edge, column 2, so "abcdef" becomes "ab  cdef". In "four columns asked
// for" the empty second line gets no blanks.
TEST(BlockTransform, IndentsAndUndents) {
  const Case cases[] = {
      {"four columns asked for", {'l', 1, 0, 3, 0}, "s+c+a+f3 \"4\" enter", {"a", "", "  b"}, {"    a", "", "      b"}},
      {"undent by a tab step", {'l', 1, 0, 2, 0}, "s+c+a+f2", {"        a", "        b"}, {"    a", "    b"},
       "a.txt", "LTabSize 4\nIndentMode Off\nSmartTabMode Off\n"},
      {"undent with auto-indent still by the tab size", {'l', 2, 0, 3, 0}, "s+c+a+f2",
       {"  x", "      a", "        b"}, {"  x", "    a", "      b"}, "a.txt", "IndentMode On\nLTabSize 2\n"},
      {"indent by a tab step", {'l', 1, 0, 2, 0}, "s+c+a+f1", {"a", "b"}, {"    a", "    b"},
       "a.txt", "LTabSize 4\nSmartTabMode Off\n"},
      {"a box shifts its own columns", {'b', 1, 2, 2, 3}, "s+c+a+f3 \"2\" enter", {"abcdef", "ghijkl"},
       {"ab  cdef", "gh  ijkl"}},
      {"real tabs at the start stay tabs", {'l', 1, 0, 1, 0}, "s+c+a+f3 \"4\" enter", {"\ta"},
       {"\t    a"}, "a.txt", "InflateTabs Real\nPTabSize 8\n"},
      {"undent N", {'l', 1, 0, 2, 0}, "s+c+a+f4 \"3\" enter", {"     a", "    b"}, {"  a", " b"}},
  };
  for (const Case& k : cases) run(k);
}

// Ctrl+K > and Ctrl+K < (as a terminal sends them) shift by the logical tab size whatever smart
// tabs, auto-indent or the lines above suggest, so that an undent gives back the very text the
// indent changed; a line indented with real tabs keeps them.
TEST(BlockTransform, IndentAndUndentUndoEachOther) {
  // The raw strings let the keys carry the quoted characters > and <, typed after Ctrl+K.
  const std::string indent = R"(c+k ">")", undent = R"(c+k "<")";
  const Lines python = {"def f(x):", "    if x:", "        return 1", "    return 2"};
  const std::string smart = "SmartTabMode On\nIndentMode On\n";
  const Case cases[] = {
      {"four spaces, tab size 4", {'l', 2, 0, 4, 0}, indent, python,
       {"def f(x):", "        if x:", "            return 1", "        return 2"}, "a.txt", smart + "LTabSize 4\n"},
      {"four spaces, tab size 8", {'l', 2, 0, 4, 0}, indent, python,
       {"def f(x):", "            if x:", "                return 1", "            return 2"}, "a.txt",
       smart + "LTabSize 8\n"},
      {"real tabs, tab size 4", {'l', 1, 0, 2, 0}, indent, {"\tif x:", "\t\treturn 1"},
       {"\t    if x:", "\t\t    return 1"}, "a.txt", smart + "InflateTabs Real\nPTabSize 8\nLTabSize 4\n"},
      {"real tabs, tab size 8", {'l', 1, 0, 2, 0}, indent, {"\tif x:", "\t\treturn 1"},
       {"\t\tif x:", "\t\t\treturn 1"}, "a.txt", smart + "InflateTabs Real\nPTabSize 8\nLTabSize 8\n"},
      {"tabs inflated", {'l', 1, 0, 1, 0}, indent, {"\ta"}, {"\t    a"}, "a.txt",
       "InflateTabs On\nPTabSize 8\nLTabSize 4\n"},
      {"mixed: spaces stay spaces, tabs stay tabs", {'l', 1, 0, 2, 0}, indent, {"    a", "\tb"},
       {"        a", "\t    b"}, "a.txt", "InflateTabs Real\nPTabSize 8\nLTabSize 4\n"},
      {"lines indented differently", {'l', 1, 0, 3, 0}, indent, {"  a", "      b", "c"}, {"      a", "          b", "    c"},
       "a.txt", smart + "LTabSize 4\n"},
      {"empty lines stay empty", {'l', 1, 0, 3, 0}, indent, {"    a", "", "    b"}, {"        a", "", "        b"},
       "a.txt", "LTabSize 4\n"},
      {"a box shifts from its left edge", {'b', 1, 2, 2, 5}, indent, {"ab  cd", "ef  gh"}, {"ab      cd", "ef      gh"},
       "a.txt", smart + "LTabSize 4\n"},
  };
  // Each case runs twice: once with the indent alone and once with the undent added, where the
  // result must be the starting lines. An undent that guessed its amount from the lines instead of
  // the tab size would fail the round trip.
  for (const Case& k : cases) {
    run(k);
    Case back = k;
    back.keys = k.keys + " " + undent;
    back.result = k.lines;
    run(back);
  }
}

// A level that is no number, or too large, is refused with the reason and asked for again; a line
// the indentation would make too long stays as it was, and the user is told.
TEST(BlockTransform, IndentNRefusesBadLevels) {
  // wide is the second line, 100 characters long. most is the largest level accepted, and deep is
  // small enough for the one-character line but too large for the 100-character one.
  const std::string wide(100, 'x');
  const std::string most = std::to_string(MAX_LINE - 1);
  const std::string deep = std::to_string(MAX_LINE - 50);  // too deep for the wide line only
  struct Item {
    const char* what;
    std::string keys;
    std::string warning;
    // After a refusal the dialog stays open, so the keys after the first enter answer the question
    // again. In "no number" the second answer 2 indents both lines by two blanks, and Esc there
    // leaves both lines as they were.
    Lines result;
  } cases[] = {
      {"no number", "\"abc\" enter space \"2\" enter", "not a number", {"  a", "  " + wide}},
      {"too large", "\"" + std::to_string(MAX_LINE) + "\" enter space \"3\" enter",
       "out of range -" + most + " - " + most, {"   a", "   " + wide}},
      {"Esc after the message", "\"abc\" enter space esc", "not a number", {"a", wide}},
      {"a line that would be too long", "\"" + deep + "\" enter", "line would be too long",
       {std::string(static_cast<size_t>(MAX_LINE - 50), ' ') + "a", wide}},
  };
  for (const Item& c : cases) {
    SCOPED_TRACE(c.what);
    // LineLimit 1024 is set for every case, along with the bindings that give BlockIndentN its
    // key.
    Editor ed({.files = {{"a.txt", file_text({"a", wide})}}, .args = {"a.txt"}, .config = std::string("LineLimit 1024\n") + kBindings});
    ed.keys(mark_keys({'l', 1, 0, 2, 0}));
    last_warning.clear();
    ed.keys("s+c+a+f3 " + c.keys);
    EXPECT_EQ(last_warning, c.warning);
    EXPECT_EQ(current_lines(), c.result);
  }
}

// The line comment goes at the smallest indentation in the block, here 4, so "        b" becomes "
// //     b" and the uncomment gives the text back. Block comments around lines get their own
// marker lines at that indentation. Streams and boxes get the markers inside the text, and a file
// with no language gets "#".
TEST(BlockTransform, CommentsWithTheLanguage) {
  const Case cases[] = {
      {"line comment at the smallest indentation", {'l', 1, 0, 2, 0}, "s+c+l", {"    a", "        b"},
       {"    // a", "    //     b"}, "a.c"},
      {"line comment and back", {'l', 1, 0, 2, 0}, "s+c+l s+c+e", {"    a", "        b"},
       {"    a", "        b"}, "a.c"},
      {"block comment around lines", {'l', 2, 0, 3, 0}, "s+c+c", {"x", "  a", "  b", "y"},
       {"x", "  /*", "  a", "  b", "  */", "y"}, "a.c"},
      {"block comment and back", {'l', 2, 0, 3, 0}, "s+c+c s+c+e", {"x", "  a", "  b", "y"},
       {"x", "  a", "  b", "y"}, "a.c"},
      {"block comment around a stream", {'s', 1, 2, 2, 1}, "s+c+c", {"abcdef", "ghijkl"},
       {"ab/* cdef", "gh */ijkl"}, "a.c"},
      {"stream and back", {'s', 1, 2, 2, 1}, "s+c+c s+c+e", {"abcdef", "ghijkl"}, {"abcdef", "ghijkl"}, "a.c"},
      {"block comment in a box", {'b', 1, 1, 2, 2}, "s+c+c", {"abcd", "efgh"}, {"a/* bc */d", "e/* fg */h"}, "a.c"},
      {"box and back", {'b', 1, 1, 2, 2}, "s+c+c s+c+e", {"abcd", "efgh"}, {"abcd", "efgh"}, "a.c"},
      {"a box in upper case with a comment prefix", {'b', 1, 2, 2, 4}, "a+, s+c+l", {"x abc y", "x def y"},
       {"x // ABC y", "x // DEF y"}, "a.c"},
      {"without a language", {'l', 1, 0, 1, 0}, "s+c+l", {"a"}, {"# a"}},
  };
  for (const Case& k : cases) run(k);
}

// With RightMargin 10, "ab" ends at column 10 after eight blanks. LeftMargin 3 gives two leading
// blanks. The box from column 1 to 6 is six wide, so centring "ab" leaves two blanks on each side,
// and the other columns stay where they are.
TEST(BlockTransform, JustifiesEachLine) {
  const Case cases[] = {
      {"lines to the right margin", {'l', 1, 0, 2, 0}, "s+a+f9", {"ab", "  c"}, {"        ab", "         c"},
       "a.txt", "RightMargin 10\n"},
      {"lines to the left margin", {'l', 1, 0, 2, 0}, "s+a+f8", {"     ab", "c"}, {"  ab", "  c"},
       "a.txt", "RightMargin 10\nLeftMargin 3\n"},
      {"a box centred within its width", {'b', 1, 1, 2, 6}, "s+a+f10", {"xab    y", "xc     y"},
       {"x  ab  y", "x  c   y"}},
      {"a box to its right edge", {'b', 1, 1, 1, 4}, "s+a+f9", {"xab  y"}, {"x  aby"}},
  };
  for (const Case& k : cases) run(k);
}

// Each command meets a block kind it refuses and must name the reason while leaving the lines as
// they were. The trailing esc closes the message before the next case.
TEST(BlockTransform, RefusesKindsItDoesNotWorkOn) {
  struct Refusal {
    const char* key;
    Mark mark;
    const char* warning;
  };
  const Refusal cases[] = {
      {"a+t", {'b', 1, 0, 2, 1}, "can only trim trailing space in line blocks"},
      {"s+a+/", {'s', 1, 1, 2, 1}, "can only e-mail reply in line blocks"},
      {"s+c+a+f1", {'s', 1, 1, 2, 1}, "cannot indent stream blocks"},
      {"s+c+l", {'s', 1, 1, 2, 1}, "cannot line comment stream blocks"},
      {"s+a+f9", {'s', 1, 1, 2, 1}, "cannot justify stream blocks"},
  };
  const Lines lines = {"abc  ", "def  "};
  for (const Refusal& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(lines)}}, .args = {"a.txt"}, .config = kBindings});
    ed.keys(mark_keys(k.mark));
    last_warning.clear();
    ed.keys(std::string(k.key) + " esc");
    EXPECT_EQ(last_warning, k.warning) << k.key;
    EXPECT_EQ(current_lines(), lines) << k.key;
  }
}

TEST(BlockTransform, NeedsAMarkedBlockAndAWritableFile) {
  Editor ed({.files = {{"a.txt", "abc\n"}}, .args = {"a.txt"}});
  ed.keys("a+, s+a+/");  // nothing marked: nothing happens
  EXPECT_EQ(current_lines(), (Lines{"abc"}));
  ed.keys("a+l a+\\ a+,");  // a read-only file
  EXPECT_EQ(current_lines(), (Lines{"abc"}));
  EXPECT_FALSE(state.window->file_info->modified);
}

TEST(BlockTransform, TheCursorStaysOnItsTextWhenCommentLinesComeAndGo) {
  Editor ed({.files = {{"a.c", file_text({"a", "b", "c", "d"})}, {"wyr.shl", kLanguages}}, .args = {"a.c"}});
  ed.keys(cursor_to(1, 0) + " a+l " + cursor_to(2, 0) + " a+l " + cursor_to(4, 0) + " s+c+c");
  EXPECT_EQ(current_lines(), (Lines{"/*", "a", "b", "*/", "c", "d"}));
  EXPECT_EQ(state.window->rline, 6);
  EXPECT_EQ(marks_of(state.window->file_info), (testing::BlockMarks{BLOCK_LINE, 1, 0, 4, 0}));
  ed.keys("s+c+e");
  EXPECT_EQ(current_lines(), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(state.window->rline, 4);
  ed.keys("\"x\"");
  EXPECT_EQ(current_lines(), (Lines{"a", "b", "c", "xd"}));
}

// The language has keywords but no comments, so each comment command warns with its own message
// and the text stays as it was.
TEST(BlockTransform, LanguageWithoutALineComment) {
  Editor ed({.files = {{"a.w", "abc\n"}, {"wyr.shl", "language words\npattern *.w\nkeyword alpha\n"}}, .args = {"a.w"}});
  ed.keys("a+l");
  last_warning.clear();
  ed.keys("s+c+l esc");
  EXPECT_EQ(last_warning, "No line comment defined.");
  last_warning.clear();
  ed.keys("s+c+c esc");
  EXPECT_EQ(last_warning, "No block comment defined.");
  EXPECT_EQ(current_lines(), (Lines{"abc"}));
}

TEST(BlockTransform, LinesAtTheLengthLimitAreLeftAlone) {
  // set_line puts the line in after loading, so it can be longer than the 1024 limit the reader
  // would allow. The reply then prefixes only the short line. Without the limit the long line is
  // read whole and takes its "> " too.
  const std::string full(1038, 'x');  // longer than the reader makes lines
  {
    Editor ed({.files = {{"a.txt", file_text({"a", "b"})}}, .args = {"a.txt"}, .config = "LineLimit 1024\n"});
    testing::set_line(2, full);
    ed.keys("a+l down a+l s+a+/");
    EXPECT_EQ(current_lines(), (Lines{"> a", full}));
  }
  // Without a limit the long line takes its mark too.
  Editor ed({.files = {{"a.txt", file_text({"a", full})}}, .args = {"a.txt"}});
  ed.keys("a+l down a+l s+a+/");
  EXPECT_EQ(current_lines(), (Lines{"> a", "> " + full}));
}

}  // namespace
}  // namespace wyr
