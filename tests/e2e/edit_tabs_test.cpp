/*
 * Drives the Tab and BackTab keys, and typing into lines that hold tab characters, each case in a
 * fresh editor on a one-file directory. A case writes the insert and smart-tab modes and the
 * file's tab settings straight into the global state, puts the cursor with place, then types keys
 * or dispatches a stroke. It then checks the cursor line's text and the cursor column rcol.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/edit_support.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/warning.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::Editor;
using testing::file_text;
using testing::place;
using testing::set_line;
using Lines = std::vector<std::string>;

// Worked example, the first case: "abcde" with the cursor at 5 and a tab size of 4 gives a next
// stop of 8. Insert mode adds three blanks ("abcde   ", rcol 8), while overwrite only moves the
// cursor to 8. BackTab from 8 in "abcdefghij" goes back to 4 and, in insert, deletes "efgh",
// giving "abcdij".
TEST(EditTabs, TabAndBackTab) {
  struct Case {
    const char* keys;
    Lines lines;
    int32_t line;
    int col;
    bool insert;
    bool smart;
    int ltab;
    const char* result;  // the cursor line
    int end_col;
  };
  const Lines above = {"abc   def", ""};
  const Case cases[] = {
      {"tabkey", {"abcde"}, 1, 5, true, false, 4, "abcde   ", 8},
      {"tabkey", {"abcde"}, 1, 5, false, false, 4, "abcde", 8},
      {"tabkey", {"ab"}, 1, 4, true, false, 4, "ab      ", 8},  // filled up to the cursor first
      {"s+tabkey", {"abcdefghij"}, 1, 8, true, false, 4, "abcdij", 4},
      {"s+tabkey", {"abcdefghij"}, 1, 8, false, false, 4, "abcdefghij", 4},
      {"s+tabkey", {"abcdefghij"}, 1, 6, true, false, 4, "abcdghij", 4},
      {"s+tabkey", {"ab"}, 1, 4, true, false, 4, "", 0},
      {"s+tabkey", {"abcdef"}, 1, 2, true, false, 8, "cdef", 0},
      {"tabkey", above, 2, 0, false, true, 8, "", 6},    // to the next word above
      {"tabkey", above, 2, 7, false, true, 8, "", 16},   // past the last word to the next stop
      {"tabkey", above, 2, 8, false, true, 8, "", 16},   // from the last column: a plain stop
      {"s+tabkey", above, 2, 9, false, true, 8, "", 6},  // back to the start of a word above
      {"s+tabkey", above, 2, 12, false, true, 8, "", 6},
      {"s+tabkey", above, 2, 5, false, true, 8, "", 0},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = {"a.txt"}});
    mode.insert = k.insert;
    mode.smart_tab = k.smart;
    state.window->file_info->ltab_size = static_cast<int32_t>(k.ltab);
    place(k.line, k.col);
    ed.keys(k.keys);
    const std::string what = std::string(k.keys) + " at " + std::to_string(k.col) + " of line " + std::to_string(k.line);
    // Case lines are 1-based, while current_lines is indexed from 0.
    EXPECT_EQ(current_lines()[static_cast<size_t>(k.line - 1)], k.result) << what;
    EXPECT_EQ(state.window->rcol, k.end_col) << what;
  }
}

TEST(EditTabs, TabStaysBelowTheLineLimit) {
  Editor ed({.files = {{"a.txt", file_text({"a"})}}, .args = {"a.txt"}, .config = "LineLimit 1024\n"});
  mode.smart_tab = 0;
  // set_line builds a line of 1038 characters, longer than the limit of 1024, which typing could
  // not do.
  set_line(1, std::string(1038, 'a'));
  place(1, 1035);  // the next stop is column 1040: nothing happens
  // Cleared so that the check sees only what this Tab leaves.
  last_warning.clear();
  ed.keys("tabkey");
  EXPECT_EQ(state.window->rcol, 1035);
  EXPECT_EQ(last_warning, "");
  place(1, 1030);  // two more blanks would make 1040
  ed.keys("tabkey");
  EXPECT_EQ(last_warning, "line too long to add");
  EXPECT_EQ(current_lines()[0].size(), 1038u);
  EXPECT_EQ(state.window->rcol, 1030);
}

// Type a character as a macro or a stamp would: a stroke with command 0.
void type(int c) {
  state.key_pressed = c;
  // Using cmd::Null makes dispatch take key_pressed as a typed character rather than as a bound
  // command.
  state.command = cmd::Null;
  dispatch(state.window);
}

// inflate_tabs 0 keeps tabs as characters, and 1 turns a touched tab into blanks. For example,
// "a\tb" with the tab spanning columns 1..7, typing X at 4 gives "a   X\t b". With 2 the text
// after the span stays a tab.
TEST(EditTabs, LinesWithTabsAreEditedAsTheyAreShown) {
  struct Case {
    const char* what;
    int inflate;
    bool insert;
    const char* text;
    int col;
    const char* keys;  // "\t" types a tab character
    const char* result;
    int end_col;
  };
  const Case cases[] = {
      {"a tab character where tabs stay", 0, true, "ab", 2, "\t", "ab\t", 3},
      {"a tab key to the next plain stop", 1, true, "ab", 2, "\t", "ab\t", 8},
      {"typing after a tab", 1, true, "a\tb", 8, "X", "a\tXb", 9},
      {"typing inside a tab's span pushes the text on", 1, true, "a\tb", 4, "X", "a   X\t b", 5},
      {"deleting a blank of a tab", 1, true, "a\tb", 1, "del", "a      b", 1},
      {"backspace over a blank of a tab", 1, true, "a\tb", 8, "bkspace", "a      b", 7},
      {"real tabs: typing inside a span keeps the text after it", 2, true, "a\tb", 4, "X", "a   X\tb", 5},
      {"real tabs: after the tab", 2, true, "a\tb", 8, "X", "a\tXb", 9},
      {"real tabs are expanded when overwriting", 2, false, "a\tbc", 8, "X", "a\tXc", 9},
      {"real tabs: backspace after a tab takes the tab", 2, true, "a\tb", 8, "bkspace", "ab", 1},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text({k.text})}}, .args = {"a.txt"}});
    state.window->file_info->inflate_tabs = static_cast<int32_t>(k.inflate);
    mode.insert = k.insert;
    place(1, k.col);
    // One-character key strings are dispatched directly, because ed.keys reads longer strings as
    // key names such as "del".
    if (std::string(k.keys) == "\t")
      type('\t');
    else if (std::string(k.keys).size() == 1)
      type(k.keys[0]);
    else
      ed.keys(k.keys);
    // Comparing the whole one-line file also checks that no line was added or split.
    EXPECT_EQ(current_lines(), Lines{k.result}) << k.what;
    EXPECT_EQ(state.window->rcol, k.end_col) << k.what;
  }
}

}  // namespace
}  // namespace wyr
