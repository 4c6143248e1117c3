// The modified mark follows the text: every command that changes text from its key marks the
// file, on the end-of-file line as well, and F2 then writes the lines the window shows. A file
// without any lines can be typed into from the first key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "e2e/edit_support.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;
using testing::file_text;
using Lines = std::vector<std::string>;

// The text lines the window shows: the rows below the ruler, down to the end-of-file row.
Lines shown_lines(const Editor& ed) {
  Lines out;
  for (int r = 2; r < disp.nlines - 1; ++r) {
    const std::string l = ed.line(r);
    if (l.find("End of File") != std::string::npos) break;
    if (l.find("Top of File") == std::string::npos) out.push_back(l);
  }
  return out;
}

// The header's modified mark, right after the window number.
bool header_marked(const Editor& ed) { return ed.row(0).substr(3, 2) == " *"; }

// The cursor starts at column 0 of "one"; three downs reach the end-of-file line.
const Lines kStart = {"one", "two words", ""};
constexpr const char* kToEnd = "down down down";

struct Case {
  const char* what;
  const char* before;  // keys that place the cursor or prepare, then F2 so the file starts clean
  const char* keys;    // the command under test
  Lines after;         // the text it leaves
};

const Case kCases[] = {
    // Typing, and the line commands in a line and on the end-of-file line.
    {"Null", "", "\"x\"", {"xone", "two words", ""}},
    {"Rturn", "right", "enter", {"o", "ne", "two words", ""}},
    {"Rturn on the end-of-file line", kToEnd, "enter", {"one", "two words", "", ""}},
    {"AddLine", "", "c+n", {"one", "", "two words", ""}},
    {"AddLine on the end-of-file line", kToEnd, "c+n", {"one", "two words", "", ""}},
    {"SplitLine", "right", "c+-", {"o", "ne", "two words", ""}},
    {"SplitLine on the end-of-file line", kToEnd, "c+-", {"one", "two words", "", ""}},
    {"DuplicateLine", "", "a+=", {"one", "one", "two words", ""}},
    {"JoinLine", "end", "a+j", {"onetwo words", ""}},
    {"DeleteLine", "", "c+y", {"two words", ""}},
    {"DeleteChar", "", "del", {"ne", "two words", ""}},
    {"StreamDeleteChar at the end of a line", "end", "c+del", {"onetwo words", ""}},
    {"BackSpace", "right", "bkspace", {"ne", "two words", ""}},
    {"BackSpace at column 0", "down", "bkspace", {"onetwo words", ""}},
    {"BackSpace on the end-of-file line below an empty line", kToEnd, "bkspace", {"one", "two words"}},
    {"WordDelete", "down", "c+t", {"one", "words", ""}},
    {"WordDeleteBack", "down end", "c+bkspace", {"one", "two", ""}},
    {"DelEndOfLine", "right", "a+-", {"o", "two words", ""}},
    {"DelBegOfLine", "right right", "s+a+-", {"e", "two words", ""}},
    {"EraseBegOfLine", "right right", "s+c+-", {"  e", "two words", ""}},
    {"Transpose", "right", "s+c+t", {"noe", "two words", ""}},
    {"RetrieveLine", "c+y f2", "c+u", {"one", "two words", ""}},
    {"RetrieveLine on the end-of-file line", "c+y f2 down down", "c+u", {"two words", "", "one"}},
    // Block commands, with line 1 marked.
    {"CopyBlock", "a+l down", "a+c", {"one", "two words", "one", ""}},
    {"KopyBlock", "a+l down", "a+k", {"one", "two words", "one", ""}},
    {"MoveBlock", "a+l down", "a+m", {"two words", "one", ""}},
    {"OverlayBlock", "a+b right a+b down", "a+o", {"one", "ton words", ""}},
    {"SwapBlock", "a+l down", "s+a+s enter", {"two words", "one", ""}},
    // Commands that ask first.
    {"ReplaceString", "", "s+f8 \"o\" tabkey \"0\" f6 enter", {"0ne", "tw0 w0rds", ""}},
    {"InsertFile", "", "s+a+ins \"b.txt\" enter", {"one", "bee", "two words", ""}},
};

TEST(ModifiedMark, EveryTextChangeMarksTheFileAndF2WritesWhatIsShown) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", file_text(kStart)}, {"b.txt", "bee\n"}}, .args = {"a.txt"}});
    ed.keys(c.before).keys("f2");
    const FileRecord* f = state.window->file_info;
    ASSERT_EQ(f->modified, 0) << ed.screen();
    ed.keys(c.keys);
    EXPECT_EQ(f->modified, 1) << ed.screen();
    EXPECT_TRUE(header_marked(ed)) << ed.screen();
    EXPECT_EQ(shown_lines(ed), c.after) << ed.screen();
    ed.keys("f2");
    EXPECT_EQ(ed.file("a.txt"), file_text(c.after));
    EXPECT_EQ(f->modified, 0);
    EXPECT_FALSE(header_marked(ed)) << ed.screen();
  }
}

// Where a command has nothing to change, the file stays clean and F3 leaves without asking.
TEST(ModifiedMark, NothingChangedLeavesTheFileClean) {
  const struct {
    const char* what;
    const char* keys;
  } cases[] = {
      {"typing on the end-of-file line of a file with lines", "down down down \"x\""},
      {"typing on the top-of-file line", "up \"x\""},
      {"DeleteChar at the end of a line", "end del"},
      {"DeleteLine on the end-of-file line", "down down down c+y"},
      {"JoinLine on the last line", "down down a+j"},
      {"Transpose beyond the end", "end right s+c+t"},
      {"RestoreLine after typing", "\"xy\" esc"},
      {"Revert after typing", "\"xy\" s+a+f4 y"},
      // Those that need a place to put text find none on the end-of-file line.
      {"CopyBlock on the end-of-file line", "a+l down down down a+c"},
      {"InsertFile on the end-of-file line", "down down down s+a+ins"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", file_text(kStart)}}, .args = {"a.txt"}});
    ed.keys(c.keys);
    EXPECT_EQ(state.window->file_info->modified, 0) << ed.screen();
    EXPECT_EQ(shown_lines(ed), kStart) << ed.screen();
    ed.keys("f3");
    EXPECT_TRUE(ed.ended()) << ed.screen();
  }
}

// After F3 on a changed file the editor asks before it lets the change go.
TEST(ModifiedMark, LinesAddedAtTheEndAreNotLostByQuitting) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  ed.keys("down enter f3");
  EXPECT_FALSE(ed.ended()) << ed.screen();
}

TEST(EmptyFile, TypingStartsTheFirstLine) {
  struct Case {
    const char* what;
    const char* keys;
    Lines lines;  // shown and saved, each with a line feed, the style of a new file
  };
  const Case cases[] = {
      {"a file of no bytes", "\"hello\" f2", {"hello"}},
      {"the cursor moved onto the top-of-file line first", "up \"hello\" f2", {"hello"}},
      {"two lines typed", "\"hello\" enter \"world\" f2", {"hello", "world"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"f", ""}}, .args = {"f"}});
    ASSERT_EQ(state.window->file_info->length, 0);
    ed.keys(c.keys);
    EXPECT_EQ(shown_lines(ed), c.lines) << ed.screen();
    EXPECT_EQ(ed.file("f"), file_text(c.lines));
    EXPECT_EQ(state.window->file_info->modified, 0);
  }
}

}  // namespace
}  // namespace wyr
