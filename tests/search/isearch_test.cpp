#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/colours.h"
#include "core/state.h"
#include "e2e/edit_support.h"
#include "screen/history.h"
#include "search/screens.h"
#include "search/search.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;
using testing::file_text;
using testing::place;
using testing::Screens;

struct Case {
  const char* keys;
  int32_t line;
  int col;
};

// Runs each case in a fresh editor on the lines, the cursor placed at (line, col) first.
void run_cases(const std::vector<std::string>& lines, int32_t line, int col, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    Editor ed({.files = {{"a.txt", file_text(lines)}}, .args = {"a.txt"}});
    place(line, col);
    ed.keys(c.keys);
    EXPECT_EQ(state.window->rline, c.line) << c.keys << "\n" << ed.screen();
    EXPECT_EQ(state.window->rcol, c.col) << c.keys << "\n" << ed.screen();
  }
}

TEST(ISearch, TheCursorFollowsThePatternAsItIsTyped) {
  run_cases({"fo fox foo", "fox"}, 1, 0,
            {
                {"s+c+s \"f\"", 1, 1},
                {"s+c+s \"fo\"", 1, 2},
                {"s+c+s \"fox\"", 1, 6},
                {"s+c+s \"fox\" bkspace", 1, 2},     // back to the match before the x
                {"s+c+s \"fox\" bkspace bkspace", 1, 1},
                {"s+c+s \"foo\"", 1, 10},
                {"s+c+s \"fox\" c+s", 2, 3},         // the next one
                {"s+c+s \"fox\" c+s c+s", 1, 6},     // wrapped to the first
                {"s+c+s \"fox\" c+s c+r", 1, 3},     // backward from the second: the first, at its start
                {"s+c+s \"FOX\"", 1, 6},             // case ignored
                {"s+c+s \"fox\" esc", 1, 6},
                {"s+c+s \"fox\" enter", 1, 6},
                {"s+c+s \"fox\" c+g", 1, 0},         // abandoned: back where it began
                {"s+c+s \"fox\" esc a+`", 1, 0},     // the previous position is the start
                {"s+c+s c+w", 1, 2},                 // the word at the cursor
                {"s+c+s c+w c+w", 1, 6},             // then the separator and the next word
            });
  // Backward: the match before the cursor, the cursor at its start.
  run_cases({"fo fox foo", "fox"}, 2, 3,
            {
                {"s+c+r \"f\"", 2, 0},
                {"s+c+r \"fo\"", 2, 0},
                {"s+c+r \"fo\" c+r", 1, 7},
                {"s+c+r \"fo\" c+r c+r", 1, 3},
                {"s+c+r \"fo\" c+r c+r bkspace", 2, 0},  // back to where "f" was found
            });
}

TEST(ISearch, ACharacterAfterAFailureWaitsForBackspace) {
  run_cases({"abc abd", "abe"}, 1, 0,
            {
                {"s+c+s \"abz\"", 1, 2},
                {"s+c+s \"abzd\"", 1, 2},               // ignored
                {"s+c+s \"abz\" bkspace \"d\"", 1, 7},  // the failure cleared, then abd
                {"s+c+s \"abz\" bkspace \"e\"", 2, 3},
            });
}

TEST(ISearch, TheMessageRowShowsTheSearch) {
  Editor ed({.files = {{"a.txt", "alpha beta\n"}}, .args = {"a.txt"}});
  Screens screens(ed);
  ed.keys("s+c+s \"bet\" \"q\" \"r\" esc");
  ASSERT_GE(screens.shown.size(), 7u);
  const int row = disp.message_line;
  auto row_of = [&](const std::string& screen) {
    size_t at = 0;
    for (int r = 0; r < row; ++r) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  };
  EXPECT_EQ(row_of(screens.shown[4]).rfind("ISearch (ignore): bet", 0), 0u) << screens.shown[4];
  EXPECT_NE(row_of(screens.shown[5]).find("ISearch (ignore): betq - not found"), std::string::npos)
      << screens.shown[5];
  // The next key clears it, though characters are still ignored.
  EXPECT_EQ(row_of(screens.shown[6]).rfind("ISearch (ignore): betq", 0), 0u) << screens.shown[6];
  EXPECT_EQ(row_of(screens.shown[6]).find("not found"), std::string::npos) << screens.shown[6];
  // Gone afterwards, and the pattern is the newest search string.
  EXPECT_EQ(ed.screen().find("ISearch"), std::string::npos);
  EXPECT_EQ(std::string(history(History::Search)->head.older->text), "betq");
}

TEST(ISearch, StartsFromTheNewestSearchStringAndTheFirstKeyReplacesIt) {
  Editor ed({.files = {{"a.txt", "one two one two\n"}}, .args = {"a.txt"}});
  ed.keys("s+f5 \"two\" enter home");
  ed.keys("s+c+s c+s");  // searches for what was shown
  EXPECT_EQ(state.window->rcol, 7);
  ed.keys("esc home s+c+s \"one\" c+s esc");  // typed: replaces
  EXPECT_EQ(state.window->rcol, 11);
  ed.keys("home s+c+s up enter");  // an older entry chosen, searched for by Enter
  EXPECT_EQ(state.window->rcol, 7);
}

TEST(ISearch, ToggleSearchCaseStaysAfterTheSearch) {
  Editor ed({.files = {{"a.txt", "Abc abc\n"}}, .args = {"a.txt"}});
  mode.search_case = 1;
  ed.keys("s+c+s c+f5 \"abc\" enter");
  EXPECT_EQ(state.window->rcol, 7);
  EXPECT_EQ(mode.search_case, 2);
  EXPECT_NE(ed.mode_line().find("Match"), std::string::npos) << ed.mode_line();
}

TEST(ParenBalance, GoesToTheMatchingBracket) {
  struct Bracket {
    std::vector<std::string> lines;
    int32_t line;
    int col;
    int32_t to_line;
    int to_col;  // -1: the command fails and the cursor stays
  };
  const Bracket cases[] = {
      {{"f(a(b)c)"}, 1, 1, 1, 7},
      {{"f(a(b)c)"}, 1, 3, 1, 5},
      {{"f(a(b)c)"}, 1, 7, 1, 1},
      {{"x[1] = {", "  <a>,", "  {b}", "};"}, 1, 7, 4, 0},
      {{"x[1] = {", "  <a>,", "  {b}", "};"}, 4, 0, 1, 7},
      {{"x[1] = {", "", "};"}, 3, 0, 1, 7},  // over an empty line
      {{"[(])"}, 1, 0, 1, 2},                 // pairs do not look at each other
      {{"f(a(b)c"}, 1, 1, 1, -1},             // no match
      {{"abc"}, 1, 1, 1, -1},                 // not a bracket
      {{"ab"}, 1, 2, 1, -1},                  // past the end of the line
  };
  for (const Bracket& c : cases) {
    Editor ed({.files = {{"a.txt", file_text(c.lines)}}, .args = {"a.txt"}});
    place(c.line, c.col);
    ed.keys("c+]");
    const bool fails = c.to_col < 0;
    EXPECT_EQ(state.window->rline, fails ? c.line : c.to_line) << c.lines[0] << " from " << c.line << ":" << c.col;
    EXPECT_EQ(state.window->rcol, fails ? c.col : c.to_col) << c.lines[0] << " from " << c.line << ":" << c.col;
    if (!fails) {
      ed.keys("a+`");  // the previous position is where it started
      EXPECT_EQ(state.window->rline, c.line);
      EXPECT_EQ(state.window->rcol, c.col);
    }
  }
}

TEST(ParenBalance, Utf8TextByCharacter) {
  struct Bracket {
    std::vector<std::string> lines;
    int col;
    int32_t to_line;
    int to_col;
  };
  // 日 and 本 take two columns each; é in the second line is e and a mark.
  const Bracket cases[] = {
      {{"f(\xE6\x97\xA5(b)\xE6\x9C\xAC)"}, 1, 1, 9},
      {{"f(\xE6\x97\xA5(b)\xE6\x9C\xAC)"}, 9, 1, 1},
      {{"{\xC3\xA9", "cafe\xCC\x81}"}, 0, 2, 4},
  };
  for (const Bracket& c : cases) {
    Editor ed({.files = {{"a.txt", file_text(c.lines)}}, .args = {"a.txt"}, .config = "Encoding UTF8\n"});
    place(1, c.col);
    ed.keys("c+]");
    EXPECT_EQ(state.window->rline, c.to_line) << c.lines[0] << " from " << c.col;
    EXPECT_EQ(state.window->rcol, c.to_col) << c.lines[0] << " from " << c.col;
  }
}

// In a window showing a language, its comment delimiters are matched too.
TEST(ParenBalance, TheLanguagesCommentDelimitersMatch) {
  const char* language = "language c\npattern *.c\ncomment /* */\n";
  struct Case {
    const char* file;
    int to_col;  // from the opening delimiter; -1: not a delimiter here, nothing moves
  } cases[] = {{"a.c", 10}, {"a.txt", -1}};  // to the closing delimiter's last character
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Editor ed({.files = {{"wyr.shl", language}, {c.file, "f(a /* x */ )\n"}}, .args = {c.file}});
    place(1, 4);
    ed.keys("c+]");
    EXPECT_EQ(state.window->rcol, c.to_col < 0 ? 4 : c.to_col);
  }
}

// In a window showing a language, brackets in its strings, character literals and comments are
// passed over; in a file without one they count as any other.
TEST(ParenBalance, BracketsInTheLanguagesLiteralsAndCommentsDoNotCount) {
  const char* language =
      "language c\npattern *.c\ncomment //\ncomment /* */\nstring \"\"\"\"\ncharacter ''\n";
  struct Case {
    const char* file;
    std::vector<std::string> lines;
    int32_t line;
    int col;
    int32_t to_line;
    int to_col;
  } cases[] = {
      {"a.c", {"if (c < 0 || c == ')' || c == '|')"}, 1, 3, 1, 33},
      {"a.c", {"if (c < 0 || c == ')' || c == '|')"}, 1, 33, 1, 3},
      {"a.txt", {"if (c < 0 || c == ')' || c == '|')"}, 1, 3, 1, 19},
      {"a.c", {"f( /* ) */", "  \")\" // )", "  )"}, 1, 1, 3, 2},    // over lines, a comment across
      {"a.c", {"f( /* ) */", "  \")\" // )", "  )"}, 3, 2, 1, 1},
      {"a.c", {"x = { /*", " } {", " */ }"}, 1, 4, 3, 4},               // a comment that spans lines
      {"a.c", {"/* (a) */ )"}, 1, 3, 1, 5},                             // from inside a comment
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.lines[0] + " from " + std::to_string(c.line) + ":" +
                 std::to_string(c.col));
    Editor ed({.files = {{"wyr.shl", language}, {c.file, file_text(c.lines)}}, .args = {c.file}});
    place(c.line, c.col);
    ed.keys("c+]");
    EXPECT_EQ(state.window->rline, c.to_line);
    EXPECT_EQ(state.window->rcol, c.to_col);
  }
}

TEST(ParenBalance, AQuoteAsksForTheDirection) {
  struct Quote {
    const char* answer;
    int to_col;
  };
  for (const Quote& q : {Quote{"f", 8}, Quote{"b", 3}, Quote{"enter", 8}, Quote{"esc", 5}}) {
    Editor ed({.files = {{"a.txt", "\"ab\" \"cd\"\n"}}, .args = {"a.txt"}});
    place(1, 5);
    Screens screens(ed);
    ed.keys(std::string("c+] x ") + q.answer);
    ASSERT_GE(screens.shown.size(), 2u);
    EXPECT_NE(screens.shown[1].find("Search forward or backward? (f/b):"), std::string::npos) << screens.shown[1];
    EXPECT_EQ(state.window->rcol, q.to_col) << q.answer;
  }
}

TEST(ParenBalance, TabsExpandedCountAsShown) {
  Editor ed({.files = {{"a.txt", "\t(x)\n"}}, .args = {"a.txt"}});
  state.window->file_info->inflate_tabs = 1;
  place(1, 8);
  ed.keys("c+]");
  EXPECT_EQ(state.window->rcol, 10);
}

}  // namespace
}  // namespace wyr
