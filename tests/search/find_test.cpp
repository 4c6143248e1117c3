#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/colours.h"
#include "e2e/edit_support.h"
#include "search/search.h"
#include "core/state.h"
#include "core/warning.h"
#include "search/screens.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;
using testing::file_text;
using testing::place;
using testing::Screens;

// An editor on one file with the cursor placed, and the search state of a fresh run.
struct Searching {
  Searching(const std::vector<std::string>& lines, int32_t line, int col)
      : ed({.files = {{"a.txt", file_text(lines)}}, .args = {"a.txt"}}) {
    find_pattern = SearchPattern{};
    last_warning.clear();
    place(line, col);
    ed.keys("");
  }
  int32_t line() const { return state.window->rline; }
  int col() const { return state.window->rcol; }
  Editor ed;
};

TEST(Find, LandsOnTheMatchInEitherDirection) {
  const std::vector<std::string> text = {"alpha beta", "gamma beta delta", "beta", "x betabeta"};
  struct Case {
    int32_t line;
    int col;
    const char* keys;
    int32_t to_line;
    int to_col;
  };
  const Case cases[] = {
      {1, 0, "s+f5 \"beta\" enter", 1, 6},
      {1, 6, "s+f5 \"beta\" enter", 2, 6},   // not the occurrence the cursor stands on
      {2, 7, "s+f5 \"beta\" enter", 3, 0},   // from inside one: the next
      {3, 0, "s+f5 \"beta\" enter", 4, 2},
      {4, 2, "s+f5 \"beta\" enter", 4, 6},   // the next on the same line
      {4, 6, "s+f6 \"beta\" enter", 4, 2},
      {4, 2, "s+f6 \"beta\" enter", 3, 0},
      {2, 6, "s+f6 \"beta\" enter", 1, 6},
      {1, 0, "s+f5 \"beta\" enter f5 f5", 3, 0},
      {4, 6, "s+f6 \"beta\" enter f6", 3, 0},
      {2, 0, "s+f5 \"gamma beta delta\" enter", 2, 0},  // the whole line, by wrapping to it
  };
  for (const Case& c : cases) {
    Searching s(text, c.line, c.col);
    s.ed.keys(c.keys);
    EXPECT_EQ(s.line(), c.to_line) << c.keys << " from " << c.line << ":" << c.col << "\n" << s.ed.screen();
    EXPECT_EQ(s.col(), c.to_col) << c.keys << " from " << c.line << ":" << c.col;
    EXPECT_EQ(last_warning, "") << c.keys;
  }
}

TEST(Find, AFindNeverRunsFromOneLineIntoTheNext) {
  // Lines read from the file lie one after another in memory, and the search runs over many at
  // once: what it finds must still lie within one line, and edited lines must be searched too.
  const std::vector<std::string> text = {"xxab", "cd", "", "abcd", "ab", "", "", "zz ab", "b"};
  struct Case {
    const char* before;  // keys before the search (edits)
    int32_t line;
    int col;
    const char* pattern;
    int32_t to_line;  // 0: not found
    int to_col;
  };
  const Case cases[] = {
      {"", 1, 0, "abcd", 4, 0},    // not "ab" + "cd" of lines 1 and 2
      {"", 1, 0, "bc", 4, 1},
      {"", 1, 0, "abzz", 0, 0},
      {"", 4, 1, "ab", 5, 0},      // past two empty lines
      {"", 5, 0, "zz", 8, 0},
      {"", 8, 1, "ab", 8, 3},      // from inside the line
      {"", 1, 3, "b", 4, 1},       // from a line's last byte
      {"", 5, 0, "abb", 0, 0},     // the last line does not join the one before
      {"down \"q\" up home", 1, 0, "qcd", 2, 0},  // a line being edited
      {"down \"q\" down home", 1, 0, "qcd", 2, 0},  // an edited line, stored
      {"down down down \"y\" down home", 1, 0, "yab", 4, 0},
  };
  for (const Case& c : cases) {
    Searching s(text, 1, 0);
    s.ed.keys(c.before);
    place(c.line, c.col);
    s.ed.keys(std::string("s+f5 \"") + c.pattern + "\" enter");
    if (c.to_line == 0) {
      EXPECT_EQ(last_warning, std::string("string \"") + c.pattern + "\" not found") << c.pattern;
      continue;
    }
    EXPECT_EQ(s.line(), c.to_line) << c.pattern << " " << c.before;
    EXPECT_EQ(s.col(), c.to_col) << c.pattern << " " << c.before;
  }
}

TEST(Find, FindsAcrossMegabytesOfLines) {
  std::vector<std::string> text;
  for (int i = 1; i <= 120000; ++i) text.push_back("line " + std::to_string(i) + " of many");
  Searching s(text, 1, 0);
  for (const char* target : {"line 119999 of", "line 60000 of", "line 1 of"}) {
    place(1, 2);
    s.ed.keys(std::string("s+f5 \"") + target + "\" enter");
    EXPECT_EQ(s.line(), std::stoi(std::string(target).substr(5))) << target;  // the last by wrapping
    EXPECT_EQ(s.col(), 0) << target;
  }
}

TEST(Find, CaseFollowsTheSearchCaseMode) {
  struct Case {
    int search_case;
    const char* pattern;
    int32_t to_line;
  };
  const Case cases[] = {
      {1, "ABC", 2}, {1, "aBc", 2}, {2, "ABC", 4}, {2, "aBc", 3}, {2, "abc", 2},
  };
  for (const Case& c : cases) {
    Searching s({"xyz", "  abc", "aBc", "ABC"}, 1, 0);
    mode.search_case = static_cast<int32_t>(c.search_case);
    s.ed.keys(std::string("s+f5 \"") + c.pattern + "\" enter");
    EXPECT_EQ(s.line(), c.to_line) << c.pattern << " case mode " << c.search_case;
  }
}

TEST(Find, ToggleSearchCaseRebuildsThePattern) {
  Searching s({"xyz", "ABC", "abc"}, 1, 0);
  mode.search_case = 2;
  s.ed.keys("s+f5 \"abc\" enter");
  EXPECT_EQ(s.line(), 3);
  place(1, 0);
  s.ed.keys("c+f5 f5");  // ToggleSearchCase, then repeat
  EXPECT_EQ(mode.search_case, 1);
  EXPECT_EQ(s.line(), 2);
}

TEST(Find, NotFoundLeavesTheCursorAndSaysSo) {
  Searching s({"one", "two", "three"}, 2, 1);
  s.ed.keys("s+f5 \"four\" enter");
  EXPECT_EQ(last_warning, "string \"four\" not found");
  EXPECT_EQ(s.line(), 2);
  EXPECT_EQ(s.col(), 1);
  // A pattern longer than every line.
  s.ed.keys("space s+f6 \"three three\" enter");
  EXPECT_EQ(last_warning, "string \"three three\" not found");
  EXPECT_EQ(s.line(), 2);
}

TEST(Find, RepeatAsksOnlyWhileThereIsNoPattern) {
  Searching s({"one", "two", "one"}, 1, 0);
  s.ed.keys("f5 \"one\" enter");
  EXPECT_EQ(s.line(), 3);
  s.ed.keys("f6");
  EXPECT_EQ(s.line(), 1);
  // FindForward offers the pattern as the default answer.
  s.ed.keys("s+f5 enter");
  EXPECT_EQ(s.line(), 3);
}

TEST(Find, EmptyOrCancelledAnswerDoesNothing) {
  Searching s({"one", "two"}, 1, 0);
  s.ed.keys("s+f5 esc");
  s.ed.keys("s+f5 enter");
  EXPECT_TRUE(find_pattern.undefined);
  EXPECT_EQ(last_warning, "");
  s.ed.keys("f5 \"two\" enter");  // still asks
  EXPECT_EQ(s.line(), 2);
}

TEST(Find, WrapGoesOnAndSaysWrapped) {
  struct Case {
    std::vector<std::string> lines;
    int32_t line;
    const char* keys;
    int32_t to_line;
    int to_col;
  };
  const Case cases[] = {
      {{"needle", "hay", "hay", "hay"}, 3, "s+f5 \"needle\" enter", 1, 0},
      {{"hay", "hay", "needle hay"}, 1, "s+f6 \"hay\" enter", 3, 7},  // backwards from the top
      {{"hay", "needle", "hay"}, 2, "s+f5 \"needle\" enter", 2, 0},   // only the one under the cursor
  };
  for (const Case& c : cases) {
    Searching s(c.lines, c.line, 0);
    Screens screens(s.ed);
    s.ed.keys(c.keys);
    for (const std::string& shown : screens.shown)
      EXPECT_EQ(shown.find("Search has wrapped."), std::string::npos) << c.keys << "\n" << shown;
    EXPECT_EQ(last_warning, "") << c.keys;
    EXPECT_EQ(s.line(), c.to_line) << c.keys;
    EXPECT_EQ(s.col(), c.to_col) << c.keys;
    EXPECT_NE(s.ed.mode_line().find("wrapped..."), std::string::npos) << s.ed.mode_line();
  }
}

TEST(Find, MacroWithoutWrapFlagsAsksWhetherToGoOn) {
  for (const char* answer : {"c", "q", "enter"}) {
    Editor ed({.files = {{"a.txt", "hay\nneedle\nhay\n"}},
               .args = {"a.txt"},
               .config = "c+a+f7 Macro RepeatFindForward \"!\"\n"});
    ed.keys("s+f5 \"needle\" enter down");
    Screens screens(ed);
    ed.keys(std::string("c+a+f7 x ") + answer);  // x is no answer: the question stays
    ASSERT_GE(screens.shown.size(), 2u);
    EXPECT_NE(screens.shown.back().find("Search has wrapped.  Continue or quit? (c/q):"), std::string::npos)
        << screens.shown.back();
    EXPECT_EQ(state.window->rline, *answer == 'q' ? 3 : 2) << answer;
    EXPECT_EQ(ed.screen().find("Search has wrapped."), std::string::npos);
  }
}

TEST(Find, MatchIsHighlightedUntilTheNextKey) {
  Searching s({"one", "the needle here"}, 1, 0);
  s.ed.keys("s+f5 \"needle\" enter");
  const WindowRecord* w = state.window;
  const int row = w->cline;
  const int first = w->start_col + 4 - w->bcol;
  const uint8_t shown = colour_of(Colour::HelpScreen);
  for (int c = first + 1; c < first + 6; ++c) EXPECT_EQ(s.ed.attr(c, row), shown) << c;
  EXPECT_NE(s.ed.attr(first + 6, row), shown);
  s.ed.keys("c+f5 c+f5");  // two toggles: nothing else changes
  for (int c = first + 1; c < first + 6; ++c) EXPECT_NE(s.ed.attr(c, row), shown) << c;
}

TEST(Find, TabsCountAsTheFileShowsThem) {
  for (int inflate : {1, 2}) {  // tabs inflated, and real tabs (insert mode)
    Searching s({"\tab\tneedle"}, 1, 0);
    state.window->file_info->inflate_tabs = static_cast<int32_t>(inflate);
    s.ed.keys("s+f5 \"needle\" enter");
    EXPECT_EQ(s.col(), 16) << inflate;  // 8 + 2, then to the next stop at 16
  }
}

TEST(Find, BoxOverRealTabsLimitsTheShownColumns) {
  // The first needle is shown at columns 8..13, the second at 15..20; they are bytes 1..6 and
  // 8..13.
  for (int first : {8, 15}) {
    Searching s({"\tneedle needle"}, 1, 0);
    set_find_pattern("needle", 6);
    FileRecord* f = state.window->file_info;
    f->inflate_tabs = 2;
    state.marked = 1;
    state.marked_file = f;
    f->block_type = BLOCK_BOX;
    f->block_br = f->block_er = 1;
    f->block_bc = static_cast<int32_t>(first);
    f->block_ec = static_cast<int32_t>(first + 5);
    f->block_begin = f->block_end = const_cast<TextLine*>(testing::line_number(1));
    EXPECT_EQ(search(state.window, SEARCH_BLOCK), 0) << first;
    EXPECT_EQ(s.col(), first);
    state.marked = 0;
    f->block_type = BLOCK_NONE;
  }
}

TEST(Find, BlockLimitsTheLines) {
  Searching s({"needle", "hay", "hay needle", "needle", "needle"}, 2, 0);
  set_find_pattern("needle", 6);
  FileRecord* f = state.window->file_info;
  state.marked = 1;
  state.marked_file = f;
  f->block_type = BLOCK_LINE;
  f->block_br = 2;
  f->block_er = 3;
  f->block_bc = 0;
  f->block_ec = MAX_LINE - 1;
  f->block_begin = const_cast<TextLine*>(testing::line_number(2));
  f->block_end = const_cast<TextLine*>(testing::line_number(3));
  EXPECT_EQ(search(state.window, SEARCH_BLOCK), 0);
  EXPECT_EQ(s.line(), 3);
  EXPECT_EQ(s.col(), 4);
  // Nothing else inside: the wrapped pass comes back to the same one.
  EXPECT_EQ(search(state.window, SEARCH_BLOCK), 0);
  EXPECT_EQ(s.line(), 3);
  EXPECT_EQ(s.col(), 4);
  EXPECT_EQ(match.wrapped, 1);
  // A box block limits the columns too.
  f->block_type = BLOCK_BOX;
  f->block_br = 1;
  f->block_er = 5;
  f->block_bc = 1;
  f->block_ec = 9;
  place(1, 0);
  EXPECT_EQ(search(state.window, SEARCH_BLOCK), 0);
  EXPECT_EQ(s.line(), 3);
  EXPECT_EQ(s.col(), 4);
  state.marked = 0;
  f->block_type = BLOCK_NONE;
}

}  // namespace
}  // namespace wyr
