#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "e2e/edit_support.h"
#include "search/search.h"
#include "core/state.h"
#include "core/warning.h"
#include "search/screens.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::Editor;
using testing::file_text;
using testing::place;
using testing::Screens;
using testing::current_lines;

// The replace dialog's check boxes are toggled by F1..F6: RegX, Backward, Beginning, Block,
// All files, No prompt. They keep their state from one use to the next in a run of the editor.
struct Replacing {
  Replacing(const std::vector<std::string>& lines, int32_t line, int col, std::string config = "")
      : ed({.files = {{"a.txt", file_text(lines)}}, .args = {"a.txt"}, .config = std::move(config)}) {
    last_warning.clear();
    place(line, col);
    ed.keys("");
  }
  // Opens the dialog, types the two fields and ticks the boxes (their F-keys), accepts.
  void replace(const std::string& pattern, const std::string& with, const std::string& boxes,
               const std::string& answers) {
    ed.keys("s+f8 \"" + pattern + "\" tabkey \"" + with + "\" " + boxes + " enter " + answers);
  }
  Editor ed;
};

TEST(Replace, AnswersAtEachMatch) {
  struct Case {
    const char* answers;
    std::vector<std::string> result;
    int32_t line;
  };
  const std::vector<std::string> text = {"cat dog cat", "cat"};
  const Case cases[] = {
      {"r r r", {"lion dog lion", "lion"}, 2},
      {"s r r", {"cat dog lion", "lion"}, 2},
      {"r e", {"lion dog cat", "cat"}, 1},
      {"r esc", {"lion dog cat", "cat"}, 1},
      {"enter s enter", {"lion dog cat", "lion"}, 2},  // Enter replaces
      {"x s s r", {"cat dog cat", "lion"}, 2},  // other keys are no answer
  };
  for (const Case& c : cases) {
    Replacing r(text, 1, 0);
    r.replace("cat", "lion", "", c.answers);
    EXPECT_EQ(current_lines(), c.result) << c.answers;
    EXPECT_EQ(state.window->rline, c.line) << c.answers;
    EXPECT_EQ(last_warning, "") << c.answers;
  }
}

TEST(Replace, AsksAboveTheMatchCentredOnIt) {
  Replacing r({"one", "two", std::string(40, ' ') + "cat"}, 1, 0);
  Screens screens(r.ed);
  r.ed.keys("s+f8 \"cat\" tabkey \"dog\" enter s");
  ASSERT_FALSE(screens.shown.empty());
  const std::string& asking = screens.shown.back();  // before the answer
  const WindowRecord* w = state.window;
  EXPECT_EQ(w->rline, 3);
  EXPECT_EQ(w->rcol, 40);
  const std::string question = "(R)eplace  (S)kip  (E)xit";
  const size_t at = asking.find(question);
  ASSERT_NE(at, std::string::npos) << asking;
  // One row above the cursor, centred on its column. (The screen text is UTF-8: find the row by
  // counting line ends, the column by the row's own text.)
  const int row = static_cast<int>(std::count(asking.begin(), asking.begin() + static_cast<long>(at), '\n'));
  EXPECT_EQ(row, w->cline - 1);
  EXPECT_EQ(r.ed.row(row).find(question), std::string::npos);  // gone after the answer
  const size_t row_start = asking.rfind('\n', at) + 1;
  EXPECT_EQ(static_cast<int>(at - row_start), w->ccol - static_cast<int>(question.size()) / 2);
  EXPECT_EQ(last_warning, "");
}

TEST(Replace, WithoutPromptingReplacesEveryMatchOnce) {
  Replacing r({"a b a", "aa", "b"}, 2, 0);
  r.replace("a", "aa", "f6", "");
  // The replacement contains the pattern: one pass over the file, wrapping back to the start
  // without a question.
  EXPECT_EQ(current_lines(), (std::vector<std::string>{"aa b aa", "aaaa", "b"}));
  EXPECT_EQ(last_warning, "");
  EXPECT_TRUE(state.window->file_info->modified);
  place(3, 0);
  // The dialog keeps its boxes and fields: f6 is still ticked, the replacement is still "aa" (an
  // empty answer keeps the field), and the pattern typed replaces the one shown.
  r.replace("b", "", "", "");
  EXPECT_EQ(current_lines(), (std::vector<std::string>{"aa aa aa", "aaaa", "aa"}));
}

TEST(Replace, BackwardAndFromTheBeginning) {
  {
    Replacing r({"x1 x2", "x3"}, 2, 1);
    r.replace("x", "y", "f2 f6", "");
    EXPECT_EQ(current_lines(), (std::vector<std::string>{"y1 y2", "y3"}));
  }
  {
    Replacing r({"x1 x2", "x3"}, 2, 1);
    r.replace("x", "y", "f3", "r e");
    EXPECT_EQ(current_lines(), (std::vector<std::string>{"y1 x2", "x3"}));
  }
}

TEST(Replace, NothingToReplace) {
  Replacing r({"one"}, 1, 0);
  r.replace("two", "three", "", "");
  EXPECT_EQ(last_warning, "string not found");
  EXPECT_EQ(current_lines(), (std::vector<std::string>{"one"}));
}

TEST(Replace, RefusesALineThatWouldBeTooLong) {
  Replacing r({"ab", "ab"}, 1, 0, "LineLimit 1024\n");
  testing::set_line(1, std::string(1030, 'x') + "ab");
  const std::string longer(20, 'y');
  r.replace("ab", longer, "f6", "");
  EXPECT_EQ(last_warning, "line would be too long");
  EXPECT_EQ(current_lines()[0], std::string(1030, 'x') + "ab");
}

TEST(Replace, TheRegXBoxReplacesWhatTheExpressionMatches) {
  Replacing r({"one", "boo"}, 1, 0);
  r.replace("o+", "0", "f1 f6", "");
  EXPECT_EQ(current_lines(), (std::vector<std::string>{"0ne", "b0"}));
}

}  // namespace
}  // namespace wyr

namespace wyr {
namespace {

TEST(Replace, ControlBreakStopsTheLoop) {
  Replacing r({"cat", "cat", "cat"}, 1, 0);
  bool pressed = false;
  Screens::device()->before_key = [&] {
    // While the first match is asked about.
    if (!pressed && r.ed.screen().find("(R)eplace") != std::string::npos) {
      pressed = true;
      state.control_break = 1;
    }
  };
  r.replace("cat", "dog", "", "r r r");
  Screens::device()->before_key = nullptr;
  EXPECT_EQ(last_warning, "Control-Break pressed");
  EXPECT_EQ(current_lines(), (std::vector<std::string>{"dog", "cat", "cat"}));
  EXPECT_EQ(state.control_break, 0);
}

TEST(Replace, TheBlockKeepsItsCharactersOnALineWithTabs) {
  // Tab size 8. Line 1: tabs over 0..7 and 8..15, cat 16..18, a blank, end 20..22.
  struct Case {
    const char* what;
    int bc, ec;        // a box on line 1
    int new_bc, new_ec;
  };
  const Case cases[] = {
      {"inside the first tab: before the match on screen", 2, 5, 2, 5},
      {"over the second tab and cat", 8, 18, 8, 18},
      {"over end, after the match", 20, 22, 21, 23},
  };
  for (const Case& k : cases) {
    Replacing r({"\t\tcat end"}, 1, 0);
    FileRecord* f = state.window->file_info;
    f->inflate_tabs = 1;
    f->ptab_size = 8;
    state.marked = 1;
    state.marked_file = f;
    f->block_type = BLOCK_BOX;
    f->block_br = f->block_er = 1;
    f->block_bc = static_cast<int32_t>(k.bc);
    f->block_ec = static_cast<int32_t>(k.ec);
    r.replace("cat", "lion", "f6", "");
    EXPECT_EQ(current_lines(), (std::vector<std::string>{"\t\tlion end"})) << k.what;
    EXPECT_EQ(f->block_bc, k.new_bc) << k.what;
    EXPECT_EQ(f->block_ec, k.new_ec) << k.what;
  }
}

}  // namespace
}  // namespace wyr
