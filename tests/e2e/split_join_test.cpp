/*
 * Drives line splitting and joining through the editor's keys and checks the file's lines and the
 * cursor's line and column afterwards. Enter, SplitLine and AddLine are tried under auto-indent
 * and both word-wrap modes, and the joining keys are checked for what they leave on the history
 * and for refusing a line that would reach the configured limit. Each case starts a fresh Editor,
 * puts the cursor in place with place, presses its keys and reads the result back through
 * current_lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/edit_support.h"
#include "core/warning.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::Editor;
using testing::file_text;
using testing::line_number;
using testing::newest_history;
using testing::place;
using testing::set_line;
using Lines = std::vector<std::string>;

TEST(SplitLines, EnterSplitLineAndAddLine) {
  struct Case {
    const char* what;
    Lines lines;
    int32_t line;
    int col;
    const char* keys;
    int indent;     // auto-indent
    // 0 is off; the cases use 1 for fixed wrap and 2 for dynamic wrap.
    int word_wrap;  // with the left margin 4 and the paragraph margin 8
    Lines result;
    int32_t end_line;
    int end_col;
  };
  const Case cases[] = {
      {"enter in the middle", {"abcdef"}, 1, 3, "enter", 0, 0, {"abc", "def"}, 2, 0},
      {"enter at column 0", {"abcdef"}, 1, 0, "enter", 1, 0, {"", "abcdef"}, 2, 0},
      {"blanks before the cursor are trimmed", {"abc   def"}, 1, 6, "enter", 0, 0, {"abc", "def"}, 2, 0},
      {"indented like the line", {"    abc"}, 1, 7, "enter", 1, 0, {"    abc", "    "}, 2, 4},
      {"indented past blank lines", {"  abc", "", "  ", "x"}, 3, 2, "enter", 1, 0,
       {"  abc", "", "", "  ", "x"}, 4, 2},
      {"the text after the cursor is indented too", {"  abc", "", "  "}, 3, 0, "enter", 1, 0,
       {"  abc", "", "", "    "}, 4, 2},
      {"indented text moves along", {"    ab cd"}, 1, 7, "enter", 1, 0, {"    ab", "    cd"}, 2, 4},
      {"fixed wrap: the left margin", {"abc"}, 1, 3, "enter", 0, 1, {"abc", "    "}, 2, 4},
      {"fixed wrap: the paragraph margin after an empty line", {""}, 1, 0, "enter", 0, 1,
       {"", "        "}, 2, 8},
      {"dynamic wrap indents", {"   ab"}, 1, 5, "enter", 0, 2, {"   ab", "   "}, 2, 3},
      {"SplitLine stays", {"abcdef"}, 1, 3, "c+-", 1, 0, {"abc", "def"}, 1, 3},
      {"SplitLine leaves the indentation of an empty new line", {"  abc"}, 1, 5, "c+-", 1, 0,
       {"  abc", ""}, 1, 5},
      {"AddLine stays", {"abcdef"}, 1, 3, "c+n", 1, 0, {"abcdef", ""}, 1, 3},
      {"AddLine on the top-of-file line", {"a"}, 0, 0, "a+a", 1, 0, {"", "a"}, 0, 0},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = {"a.txt"}});
    // Set after the editor starts, so these replace whatever the configuration gave; the margins
    // matter only to the wrap cases.
    mode.indent = static_cast<int32_t>(k.indent);
    mode.word_wrap = static_cast<int32_t>(k.word_wrap);
    mode.left_margin = 4;
    mode.parg_margin = 8;
    place(k.line, k.col);
    ed.keys(k.keys);
    EXPECT_EQ(current_lines(), k.result) << k.what;
    EXPECT_EQ(state.window->rline, k.end_line) << k.what;
    EXPECT_EQ(state.window->rcol, k.end_col) << k.what;
  }
}

TEST(SplitLines, NewLinesAreDirtyAndTheSplitLineOnlyWhenTextWasCut) {
  Editor ed({.files = {{"a.txt", file_text({"abc", "def"})}}, .args = {"a.txt"}});
  place(1, 3);
  ed.keys("c+n");
  EXPECT_EQ(line_number(1)->flags & LINE_DIRTY, 0);
  EXPECT_EQ(line_number(2)->flags & LINE_DIRTY, LINE_DIRTY);
  EXPECT_EQ(state.window->file_info->modified, 1);
  place(3, 1);
  ed.keys("c+-");
  // "def" is split at column 1, and both halves are dirty because text was cut from one line into
  // the other.
  EXPECT_EQ(current_lines(), (Lines{"abc", "", "d", "ef"}));
  EXPECT_EQ(line_number(3)->flags & LINE_DIRTY, LINE_DIRTY);
  EXPECT_EQ(line_number(4)->flags & LINE_DIRTY, LINE_DIRTY);
}

TEST(SplitLines, OnTheEndOfFileLine) {
  Editor ed({.files = {{"a.txt", file_text({"a"})}}, .args = {"a.txt"}});
  place(2, 0);
  const int row = state.window->cline;
  ed.keys("enter");  // a new last line; the cursor stays on the end-of-file line, one row lower
  EXPECT_EQ(current_lines(), (Lines{"a", ""}));
  EXPECT_EQ(state.window->rline, 3);
  EXPECT_EQ(state.window->ll, state.window->file_info->line_list_end);
  EXPECT_EQ(state.window->cline, row + 1);
  ed.keys("c+n");  // a new last line, and the cursor on it
  EXPECT_EQ(current_lines(), (Lines{"a", "", ""}));
  EXPECT_EQ(state.window->rline, 3);
  EXPECT_EQ(state.window->ll, line_number(3));
  EXPECT_EQ(state.window->cline, row + 1);
  EXPECT_NE(ed.screen().find("End of File"), std::string::npos);
}

TEST(SplitLines, ANewFileStartsWithOneCleanEmptyLine) {
  Editor ed({.args = {"new.txt"}});
  const FileRecord* f = state.window->file_info;
  // Even a file that does not exist gets one line and no change, so typing has a line to go into
  // at once.
  EXPECT_EQ(f->length, 1);
  EXPECT_EQ(state.window->ll, line_number(1));
  EXPECT_EQ(f->modified, 0);
  ed.keys("\"hi\"");
  EXPECT_EQ(current_lines(), Lines{"hi"});
}

TEST(JoinLines, JoinAtTheCursorOrAtColumnZero) {
  struct Case {
    const char* what;
    Lines lines;
    int32_t line;
    int col;
    const char* keys;
    Lines result;
    int32_t end_line;
    int end_col;
    const char* saved;  // the newest line on the history
  };
  // "JoinLine past the end pads": column 4 is two past the end of "ab", so two blanks go between
  // "ab" and "cd"; "BackSpace at column 0" ends at column 3, the old end of "abc".
  const Case cases[] = {
      {"JoinLine drops the rest of the line", {"abcdef", "ghi", "j"}, 1, 3, "a+j", {"abcghi", "j"}, 1, 3, "abcdef"},
      {"JoinLine past the end pads", {"ab", "cd"}, 1, 4, "a+j", {"ab  cd"}, 1, 4, "ab"},
      {"JoinLine on the last line", {"ab"}, 1, 1, "a+j", {"ab"}, 1, 1, "(none)"},
      {"StreamDeleteChar at the end", {"ab", "cd"}, 1, 2, "c+del", {"abcd"}, 1, 2, "ab"},
      {"DeleteChar at the end does nothing", {"ab", "cd"}, 1, 2, "del", {"ab", "cd"}, 1, 2, "(none)"},
      {"WordDelete at the end skips leading blanks", {"ab", "   cd"}, 1, 2, "c+t", {"abcd"}, 1, 2, "cd"},
      {"BackSpace at column 0", {"abc", "def", "g"}, 2, 0, "bkspace", {"abcdef", "g"}, 1, 3, "def"},
      {"BackSpace at column 0 of line 1", {"abc"}, 1, 0, "bkspace", {"abc"}, 1, 0, "(none)"},
      {"WordDeleteBack over blanks joins", {"abc", "  def"}, 2, 2, "c+bkspace", {"abcdef"}, 1, 3, "def"},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = {"a.txt"}});
    place(k.line, k.col);
    ed.keys(k.keys);
    EXPECT_EQ(current_lines(), k.result) << k.what;
    EXPECT_EQ(state.window->rline, k.end_line) << k.what;
    EXPECT_EQ(state.window->rcol, k.end_col) << k.what;
    EXPECT_EQ(newest_history(state.window->file_info), k.saved) << k.what;
  }
}

TEST(JoinLines, RefusedWhenTheLineWouldReachTheLimit) {
  struct Case {
    const char* keys;
    int first, second;  // lengths
    int col;            // on line 1 (line 2 for BackSpace)
    bool joins;
  };
  // With LineLimit 1024 these cases accept a result of 1039 and refuse 1040: 1000+39 joins and
  // 1000+40 does not; cutting the one character after column 999 gives 999+40; WordDelete drops
  // two blanks, so 1000+38 joins and 1000+40 does not; BackSpace counts both lengths and 2, so
  // 1000+37+2 joins and 1000+38+2 does not.
  const Case cases[] = {
      {"a+j", 1000, 39, 1000, true},
      {"a+j", 1000, 40, 1000, false},
      {"a+j", 1000, 40, 999, true},  // the rest of the line goes first
      {"c+del", 1000, 40, 1000, false},
      {"c+t", 1000, 40, 1000, true},  // without the next line's two leading blanks
      {"c+t", 1000, 42, 1000, false},
      {"bkspace", 1000, 37, 0, true},
      {"bkspace", 1000, 38, 0, false},  // both lengths and 2 reach 1040
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text({"a", "b"})}}, .args = {"a.txt"}, .config = "LineLimit 1024\n"});
    set_line(1, std::string(static_cast<size_t>(k.first), 'a'));
    set_line(2, "  " + std::string(static_cast<size_t>(k.second - 2), 'b'));
    place(std::string(k.keys) == "bkspace" ? 2 : 1, k.col);
    last_warning.clear();
    ed.keys(k.keys);
    const std::string what = std::string(k.keys) + " " + std::to_string(k.first) + "+" + std::to_string(k.second);
    if (k.joins) {
      EXPECT_EQ(current_lines().size(), 1u) << what;
      EXPECT_LT(current_lines()[0].size(), 1040u) << what;
      EXPECT_EQ(last_warning, "") << what;
    } else {
      EXPECT_EQ(current_lines().size(), 2u) << what;
      EXPECT_EQ(current_lines()[0].size(), static_cast<size_t>(k.first)) << what;
      EXPECT_EQ(last_warning, "cannot combine lines") << what;
      EXPECT_EQ(state.window->file_info->modified, 0) << what;
    }
  }
}

}  // namespace
}  // namespace wyr
