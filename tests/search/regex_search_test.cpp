/*
 * Drives the editor with key strings and checks that regex search lands the cursor on the right
 * match, reports a bad expression and prompts again, stops an expression that runs out of steps,
 * recompiles after the case toggle, and replaces using groups. Each test builds a RegexSearching,
 * which opens one file, clears the shared warning and places the cursor before any keys are sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/edit_support.h"
#include "edit/toggles.h"
#include "search/regex.h"
#include "search/search.h"
#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::Editor;
using testing::file_text;
using testing::place;

// An editor on one file, the cursor placed.
struct RegexSearching {
  RegexSearching(const std::vector<std::string>& lines, int32_t line, int col)
      : ed({.files = {{"a.txt", file_text(lines)}}, .args = {"a.txt"}}) {
    // last_warning is shared state, so clearing it keeps a warning left by an earlier case out of
    // this one's checks.
    last_warning.clear();
    place(line, col);
    ed.keys("");
  }
  // Cursor position read from the shared window state, so it shows where the last keys left it.
  int32_t line() const { return state.window->rline; }
  int col() const { return state.window->rcol; }
  Editor ed;
};

TEST(RegexSearch, CommandsLandOnTheMatch) {
  const std::vector<std::string> text = {"alpha beta", "gamma 42 delta", "x betabeta 7"};
  struct Case {
    const char* keys;
    int32_t to_line;
    int to_col;
  };
  const Case cases[] = {
      {"s+f7 \"\\\\:d+\" enter", 2, 6},
      {"s+f7 \"<beta>\" enter", 1, 6},
      {"s+f7 \"<\\\\:d+\" enter f7", 3, 11},       // repeat: the next match
      {"s+f7 \"<\\\\:d+\" enter f7 a+f7", 2, 6},   // and back
      {"s+f7 \"(beta)\\\\1\" enter", 3, 2},
      {"s+f7 \"^g\" enter", 2, 0},
  };
  for (const Case& c : cases) {
    RegexSearching s(text, 1, 0);
    s.ed.keys(c.keys);
    EXPECT_EQ(s.line(), c.to_line) << c.keys << "\n" << s.ed.screen();
    EXPECT_EQ(s.col(), c.to_col) << c.keys;
    EXPECT_EQ(last_warning, "") << c.keys;
  }
}

TEST(RegexSearch, BadExpressionIsReportedAndAskedAgain) {
  RegexSearching s({"one", "two"}, 1, 0);
  s.ed.keys("s+f7 \"(tw\" enter");
  EXPECT_EQ(last_warning, "unmatched open paren");
  s.ed.keys("space \"two\" enter");  // the warning waits for a key; then the prompt again
  EXPECT_EQ(s.line(), 2);
}

TEST(RegexSearch, AnExpressionThatRunsOutOfStepsStopsTheSearchAndFindsNothing) {
  // Later alternatives would match; running out in the first one is no match of theirs.
  RegexSearching s({"one", "bb", "b"}, 1, 0);
  bool told = false;
  // The message is only on screen until a key arrives, so the screen is checked before each key is
  // handled.
  s.ed.console().before_key = [&] {
    told = told || s.ed.screen().find("expression too complex for this line; search stopped") != std::string::npos;
  };
  s.ed.keys("s+f7 \"((?:(&?)*?)+)+x|b+|b\" enter space");
  s.ed.console().before_key = nullptr;
  EXPECT_TRUE(told);
  // A search that gives up leaves the cursor where it started.
  EXPECT_EQ(s.line(), 1);
  EXPECT_EQ(s.col(), 0);
}

TEST(RegexSearch, CaseToggleCompilesTheExpressionAgain) {
  RegexSearching s({"xyz", "abc", "ABC"}, 1, 0);
  mode.search_case = 2;
  s.ed.keys("s+f7 \"ABC\" enter");
  EXPECT_EQ(s.line(), 3);
  place(1, 0);
  s.ed.keys("c+f5 f7");  // ToggleSearchCase, then repeat
  EXPECT_EQ(s.line(), 2);
}

TEST(RegexSearch, ReplacementUsesGroups) {
  RegexSearching s({"x = foo(bar);"}, 1, 0);
  // Group 2, a dot, then group 1 upper-cased by \+ turns foo(bar) into bar.FOO().
  s.ed.keys("s+f8 \"(\\\\:c+)\\\\((\\\\:c+)\\\\)\" tabkey \"\\\\2.\\\\+1()\" f1 f6 enter");
  EXPECT_EQ(current_lines(), (std::vector<std::string>{"x = bar.FOO();"})) << last_warning;
}

}  // namespace
}  // namespace wyr
