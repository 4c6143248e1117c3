#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/edit_support.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::Editor;
using testing::file_text;
using testing::line_number;
using testing::newest_history;
using testing::place;
using Lines = std::vector<std::string>;

TEST(DeleteCommands, DeleteWithinTheLine) {
  struct Case {
    const char* keys;
    const char* text;
    int col;
    const char* result;
    int end_col;
    const char* saved;  // the newest line on the history
  };
  const Case cases[] = {
      {"bkspace", "abc", 1, "bc", 0, "(none)"},
      {"bkspace", "abc", 5, "abc", 4, "(none)"},  // past the end it only moves
      {"bkspace", "abc", 4, "abc", 3, "(none)"},
      {"del", "abc", 1, "ac", 1, "(none)"},
      {"c+t", "foo  bar", 3, "foobar", 3, "(none)"},    // a run of blanks
      {"c+t", "foo bar", 1, "fbar", 1, "(none)"},       // the rest of the word and its blanks
      {"c+t", "a+-, b", 1, "ab", 1, "(none)"},          // punctuation and blanks up to a word
      {"c+t", "a=", 1, "a", 1, "(none)"},
      {"c+bkspace", "foo bar", 7, "foo ", 4, "(none)"},
      {"c+bkspace", "foo bar  ", 9, "foo ", 4, "(none)"},
      {"c+bkspace", "foo bar", 12, "foo ", 4, "(none)"},  // from the last character
      {"c+bkspace", "a.b", 2, "b", 0, "(none)"},  // the separator and the word before it
      {"a+-", "abcdef", 2, "ab", 2, "abcdef"},
      {"a+-", "abc", 3, "abc", 3, "(none)"},
      {"s+a+-", "    abcdef", 7, "    def", 4, "    abcdef"},
      {"s+a+-", "    abc", 2, "  abc", 0, "    abc"},  // within the indentation: from column 0
      {"s+a+-", "  abc", 9, "  ", 2, "  abc"},        // past the end: cut at the indentation
      {"s+c+-", "abcdef", 3, "   def", 3, "abcdef"},
      {"s+c+-", "ab", 4, "  ", 4, "ab"},
      {"s+c+t", "ab", 2, "ba", 2, "(none)"},
      {"s+c+t", "abc", 0, "bac", 0, "(none)"},
      {"s+c+t", "abcd", 2, "acbd", 2, "(none)"},
      {"s+c+t", "a", 1, "a", 1, "(none)"},
      {"s+c+t", "abc", 4, "abc", 4, "(none)"},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text({k.text, "next"})}}, .args = {"a.txt"}});
    place(1, k.col);
    ed.keys(k.keys);
    const std::string what = std::string(k.keys) + " on \"" + k.text + "\" at " + std::to_string(k.col);
    EXPECT_EQ(current_lines(), (Lines{k.result, "next"})) << what;
    EXPECT_EQ(state.window->rcol, k.end_col) << what;
    EXPECT_EQ(newest_history(state.window->file_info), k.saved) << what;
    const bool changed = std::string(k.result) != k.text;
    EXPECT_EQ(line_number(1)->flags & LINE_DIRTY, changed ? LINE_DIRTY : 0) << what;
    EXPECT_EQ(state.window->file_info->modified, changed ? 1 : 0) << what;
  }
}

TEST(DeleteCommands, BackSpaceWithAutoIndentGoesBackALevel) {
  struct Case {
    int indent;
    Lines lines;
    int32_t line;
    int col;
    const char* keys;
    const char* result;
    int end_col;
  };
  const Lines nested = {"a", "    b", "", "            c", "        d"};
  const Case cases[] = {
      {1, nested, 5, 8, "bkspace", "    d", 4},
      {1, nested, 5, 8, "bkspace bkspace", "d", 0},
      {0, nested, 5, 8, "bkspace", "       d", 7},
      {1, nested, 5, 9, "bkspace", "        ", 8},  // not at the indentation: one character
      {1, nested, 5, 10, "enter bkspace", "    ", 4},  // an auto-indented blank line
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = {"a.txt"}});
    mode.indent = static_cast<int32_t>(k.indent);
    place(k.line, k.col);
    ed.keys(k.keys);
    EXPECT_EQ(current_lines()[static_cast<size_t>(state.window->rline - 1)], k.result) << k.keys;
    EXPECT_EQ(state.window->rcol, k.end_col) << k.keys;
  }
}

TEST(DeleteCommands, DeleteLine) {
  Editor ed({.files = {{"a.txt", file_text({"one", "two", "three"})}}, .args = {"a.txt"}});
  place(2, 2);
  const int row = state.window->cline;
  ed.keys("\"X\" c+y");  // the edited text goes to the history; the buffer is dropped
  EXPECT_EQ(current_lines(), (Lines{"one", "three"}));
  EXPECT_EQ(newest_history(state.window->file_info), "twXo");
  EXPECT_FALSE(state.lb.copied);
  EXPECT_EQ(state.window->rline, 2);
  EXPECT_EQ(state.window->ll, line_number(2));
  EXPECT_EQ(state.window->rcol, 3);
  EXPECT_EQ(state.window->cline, row);

  ed.keys("c+y");  // the last line: the cursor ends on the end-of-file line
  EXPECT_EQ(current_lines(), Lines{"one"});
  EXPECT_EQ(state.window->rline, 2);
  EXPECT_EQ(state.window->ll, state.window->file_info->line_list_end);
  EXPECT_NE(ed.line(row).find("   End of File   "), std::string::npos) << ed.screen();

  ed.keys("c+y");  // nothing to delete on the end-of-file line
  EXPECT_EQ(current_lines(), Lines{"one"});
}

TEST(DeleteCommands, BackSpaceOnTheEndOfFileLine) {
  struct Case {
    Lines lines;
    Lines result;
  };
  const Case cases[] = {
      {{"a", ""}, {"a"}},  // an empty last line goes
      {{"a", "b"}, {"a", "b"}},
      {{}, {}},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = {"a.txt"}});
    place(static_cast<int32_t>(k.lines.size()) + 1, 0);
    ed.keys("bkspace");
    EXPECT_EQ(current_lines(), k.result);
    EXPECT_EQ(state.window->ll, state.window->file_info->line_list_end);
  }
}

}  // namespace
}  // namespace wyr
