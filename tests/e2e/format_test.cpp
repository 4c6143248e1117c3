// Word wrap while typing, paragraph formatting and the justify commands, from their keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/warning.h"
#include "e2e/edit_support.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::cursor_to;
using testing::Editor;
using testing::file_text;
using Lines = std::vector<std::string>;

// The configuration of the margins (1-based, as the file writes them) and the wrap mode.
std::string settings(const char* wrap, int left, int paragraph, int right, bool justify = false) {
  // Builds the configuration text; for example settings("FixedWrap", 2, 4, 20) gives "WordWrapMode
  // FixedWrap\nRightMargin 20\nLeftMargin 2\nParagraphMargin 4\nJustifyRightMargin Off\n", with
  // justify left at its default.
  return std::string("WordWrapMode ") + wrap + "\nRightMargin " + std::to_string(right) + "\nLeftMargin " +
         std::to_string(left) + "\nParagraphMargin " + std::to_string(paragraph) + "\nJustifyRightMargin " +
         (justify ? "On" : "Off") + "\n";
}

// A file, the cursor put somewhere, keys typed: the lines and the cursor afterwards.
struct Case {
  // Label printed beside each failing expectation, so a failure names its case.
  const char* what;
  std::string config;
  Lines lines;
  std::string keys;
  // The column counts from 0: {"aaa bbb cc"} with col 10 puts the cursor after the last character.
  int line, col;  // where the cursor was put (1-based line)
  Lines result;
  int cursor_line, cursor_col;
};

// Opens a.txt holding the case's lines, moves the cursor, types the keys, then checks the buffer
// and the cursor through the global state, so each case needs a fresh Editor.
void run(const Case& k) {
  Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = {"a.txt"}, .config = k.config});
  ed.keys(cursor_to(k.line, k.col));
  ed.keys(k.keys);
  EXPECT_EQ(current_lines(), k.result) << k.what << "\n" << ed.screen();
  EXPECT_EQ(state.window->rline, k.cursor_line) << k.what;
  EXPECT_EQ(state.window->rcol, k.cursor_col) << k.what;
}

TEST(WordWrap, TypingPastTheRightMarginWraps) {
  const Case cases[] = {
      {"a long sentence, fixed wrap at 40",
       settings("FixedWrap", 1, 3, 40),
       {""},
       "\"The quick brown fox jumps over the lazy dog and runs far away into the hills\"",
       1, 0,
       {"The quick brown fox jumps over the lazy", "dog and runs far away into the hills"},
       2, 36},
      {"the word crossing the margin moves whole, the cursor inside it",
       settings("FixedWrap", 3, 1, 12),
       {"aaa bbb cc"},
       "\"cc\" left left \"X\"",
       1, 10,
       {"aaa bbb", "  ccXcc"},
       2, 5},
      {"a space beyond the margin with nothing after it does not wrap",
       settings("FixedWrap", 1, 1, 5),
       {"abcde"},
       "\"  \"",
       1, 5,
       {"abcde  "},
       1, 7},
      {"a word too long for the margins is not broken",
       settings("FixedWrap", 1, 1, 5),
       {""},
       "\"abcdefghij\"",
       1, 0,
       {"abcdefghij"},
       1, 10},
      {"dynamic wrap keeps the line's indentation",
       settings("DynamicWrap", 1, 1, 12),
       {"    aaa bbb"},
       "\" ccc\"",
       1, 11,
       {"    aaa bbb", "    ccc"},
       2, 7},
      {"the next line is pulled up when it fits whole",
       settings("FixedWrap", 1, 1, 12),
       {"aaa bbb ccc", "dd"},
       "\" eee\"",
       1, 11,
       {"aaa bbb ccc", "eee dd"},
       2, 3},
      {"a next line that does not fit stays",
       settings("FixedWrap", 1, 1, 12),
       {"aaa bbb ccc", "ddddd eeeeee"},
       "\" fff\"",
       1, 11,
       {"aaa bbb ccc", "fff", "ddddd eeeeee"},
       2, 3},
      {"typing inside a full line pushes the last word down",
       settings("FixedWrap", 1, 1, 12),
       {"aaa bbb ccc"},
       "\"xx \"",
       1, 4,
       {"aaa xx bbb", "ccc"},
       1, 7},
      {"UTF-8 characters take their columns",
       settings("FixedWrap", 1, 1, 6) + "Encoding UTF8\n",
       {"\xC3\xA4\xC3\xA4\xC3\xA4 \xC3\xB6\xC3\xB6"},
       "\"x\"",
       1, 6,
       {"\xC3\xA4\xC3\xA4\xC3\xA4", "\xC3\xB6\xC3\xB6x"},
       2, 3},
  };
  for (const Case& k : cases) run(k);
}

// With the mode Off, the line grows past margin 6 and is not wrapped; although JustifyRightMargin
// is On, no spaces are added while typing.
TEST(WordWrap, IsOffUntilToggledAndTheLineIsNeverStretchedWhileTyping) {
  Editor ed({.files = {{"a.txt", "aaa bbb\n"}}, .args = {"a.txt"}, .config = settings("Off", 1, 1, 6, true)});
  ed.keys("end \" ccc\"");
  EXPECT_EQ(current_lines(), (Lines{"aaa bbb ccc"}));
  ed.keys("a+v \" ddd\"");  // fixed wrap
  EXPECT_EQ(current_lines(), (Lines{"aaa bbb ccc", "ddd"}));
}

TEST(FormatParagraph, RefillsBetweenTheMargins) {
  // The blank line ends the paragraph, so "next" is never joined in.
  const Lines indented = {"    one two three", "    four five six seven", "    eight nine ten", "", "next"};
  // In the fixed-wrap case, paragraph margin 4 gives three leading spaces and left margin 2 gives
  // one; the cursor goes from column 4 to 3 because its line lost one space.
  const Case cases[] = {
      {"dynamic wrap keeps the first line's indentation",
       settings("DynamicWrap", 1, 1, 20), indented, "s+c+b", 2, 19,
       {"    one two three", "    four five six", "    seven eight nine", "    ten", "", "next"},
       3, 5},
      {"fixed wrap: the paragraph margin first, the left margin after",
       settings("FixedWrap", 2, 4, 20), indented, "s+c+b", 1, 4,
       {"   one two three", " four five six seven", " eight nine ten", "", "next"},
       1, 3},
      {"without wrap formatting works as fixed wrap",
       settings("Off", 1, 1, 14), {"a b c d e f g h i j k", "l m n"}, "s+c+b", 1, 0,
       {"a b c d e f g", "h i j k l m n"},
       1, 0},
      {"spaces: one between words, two after a sentence",
       settings("Off", 1, 1, 72), {"It   ends.", "Then it goes on.   Yes   it does."}, "s+c+b", 2, 0,
       {"It ends.  Then it goes on.  Yes it does."},
       1, 10},
      {"FormatText starts at the cursor line",
       settings("FixedWrap", 1, 5, 30), {"keep   this", "aa bb", "cc dd"}, "c+b", 2, 3,
       {"keep   this", "aa bb cc dd"},
       2, 3},
      {"right justification pads the completed lines",
       settings("FixedWrap", 1, 1, 10, true), {"aa bb cc dd ee ff gg"}, "s+c+b", 1, 0,
       {"aa  bb  cc", "dd  ee  ff", "gg"},
       1, 0},
      {"a blank line is left alone",
       settings("FixedWrap", 1, 1, 10), {"aa", "   ", "bb"}, "s+c+b", 2, 1,
       {"aa", "   ", "bb"},
       2, 1},
  };
  for (const Case& k : cases) run(k);
}

// A single a+bkspace brings back all three lines, so the reformat is recorded as one undo step; f2
// then saves the reformatted text.
TEST(FormatParagraph, IsUndoneInOneStepAndSaved) {
  Editor ed({.files = {{"a.txt", "aa\nbb\ncc\n"}}, .args = {"a.txt"}, .config = settings("Off", 1, 1, 72)});
  ed.keys("s+c+b");
  EXPECT_EQ(current_lines(), (Lines{"aa bb cc"}));
  ed.keys("a+bkspace");
  EXPECT_EQ(current_lines(), (Lines{"aa", "bb", "cc"}));
  ed.keys("s+c+b f2");
  EXPECT_EQ(ed.file("a.txt"), "aa bb cc\n");
}

TEST(FormatParagraph, StopsWhereAJoinWouldMakeALineTooLong) {
  // set_line puts this line in directly, past the reader's LineLimit split, and margin 1040 keeps
  // the margin from stopping the join first.
  const std::string huge(1036, 'x');  // longer than the reader makes lines
  Editor ed({.files = {{"a.txt", file_text({"aa", "bb", "-", "cc"})}}, .args = {"a.txt"},
             .config = "LineLimit 1024\n" + settings("Off", 1, 1, 1040)});
  testing::set_line(3, huge);
  // Cleared so that only this run's warning is compared; esc dismisses it.
  last_warning.clear();
  ed.keys("s+c+b esc");
  EXPECT_EQ(last_warning, "line too long to format");
  // "aa" and "bb" were joined before formatting met the huge line, which stays as it was, and "cc"
  // after it is untouched.
  EXPECT_EQ(current_lines(), (Lines{"aa bb", huge, "cc"}));
}

TEST(FormatParagraph, DoesNothingOnTheEndOfFileLine) {
  Editor ed({.files = {{"a.txt", "aa\nbb\n"}}, .args = {"a.txt"}});
  ed.keys("down down down s+c+b");
  EXPECT_EQ(state.window->rline, 3);
  EXPECT_EQ(current_lines(), (Lines{"aa", "bb"}));
  EXPECT_FALSE(state.window->file_info->modified);
}

TEST(Justify, MovesOneLineBetweenTheMargins) {
  struct Case {
    const char* key;
    std::string line;
    int left, right;  // 1-based
    std::string result;
  };
  const Case cases[] = {
      {"a+f10", "abc", 1, 72, std::string(34, ' ') + "abc"},
      {"a+f8", "      abc", 3, 72, "  abc"},
      {"a+f8", "", 3, 72, ""},
      {"a+f9", "abc", 1, 10, "       abc"},
      {"a+f9", "   abc def", 1, 6, "abc def"},
  };
  for (const Case& k : cases) {
    // The second line "x" keeps the justified line from being the last one in the file.
    Editor ed({.files = {{"a.txt", file_text({k.line, "x"})}}, .args = {"a.txt"},
               .config = settings("Off", k.left, k.left, k.right)});
    ed.keys(k.key);
    EXPECT_EQ(current_lines(), (Lines{k.result, "x"})) << k.key << " \"" << k.line << '"';
    EXPECT_EQ(state.window->rcol, 0) << k.key << ": the cursor does not move";
  }
}

TEST(Justify, RefusesToMakeALineTooLong) {
  // Right aligning at margin 1040 would pad these 1000 characters to 1040, past LineLimit 1024, so
  // the command is refused and the line stays the same.
  const std::string long_line(1000, 'x');
  Editor ed({.files = {{"a.txt", long_line + "\n"}}, .args = {"a.txt"}, .config = "LineLimit 1024\n" + settings("Off", 1, 1, 1040)});
  last_warning.clear();
  ed.keys("a+f9 esc");
  EXPECT_EQ(last_warning, "line would be too long");
  EXPECT_EQ(current_lines(), (Lines{long_line}));
}

}  // namespace
}  // namespace wyr
