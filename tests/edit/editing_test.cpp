/*
 * Tests the bookkeeping of the line-editing commands. Other windows on the same file must keep
 * their line number, line pointer and byte offset as lines are deleted, joined, split, added or
 * duplicated. The line_followers callbacks block_lines and block_chars must report each change.
 * Typing must wrap only while word wrap is on. EditFixture calls handlers directly through run,
 * with the cursor placed by put; each case builds its file with make_file and frees it with
 * release_all_files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/editing.h"
#include "core/command_ids.h"
#include "text/text_fixture.h"

namespace wyr {
namespace {

class EditFixture : public testing::TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    state.screen_display = 0;
    disp.nlines = 25;
    disp.message_line = 23;
  }
  void TearDown() override {
    // line_followers is global, so it is reset here; without this, callbacks installed by one test
    // would fire in later ones.
    line_followers = LineFollowers{};
    TextFixture::TearDown();
  }
  // Run a command's handler on the window as the dispatcher would.
  static int run(int command, WindowRecord* w) {
    // state.command and state.window are set as the dispatcher would leave them, and the handler
    // gets its id read back from state.command. Any command not listed fails the test and returns
    // -1.
    state.command = static_cast<int32_t>(command);
    state.window = w;
    switch (command) {
      case cmd::Rturn:
      case cmd::AddLine:
      case cmd::SplitLine:
        return new_line_command(w, static_cast<cmd::CommandId>(state.command));
      case cmd::JoinLine:
        return join_line(w, static_cast<cmd::CommandId>(state.command));
      case cmd::DeleteLine:
        return delete_line(w, static_cast<cmd::CommandId>(state.command));
      case cmd::BackSpace:
        return back_space(w, static_cast<cmd::CommandId>(state.command));
      case cmd::DuplicateLine:
        return duplicate_line(w, static_cast<cmd::CommandId>(state.command));
      default:
        ADD_FAILURE() << "no such command here: " << command;
        return -1;
    }
  }
  // Sets the real column and derives the screen column as start_col + col - bcol. For example,
  // start_col 1, bcol 0 and col 4 give ccol 5.
  static void put(WindowRecord* w, int col) {
    w->rcol = static_cast<int32_t>(col);
    w->ccol = static_cast<int32_t>(w->start_col + col - w->bcol);
  }
};

using EditWindows = EditFixture;

// Every other window keeps to its own line: the number, the line and the byte offset agree.
TEST_F(EditWindows, OtherWindowsFollowLinesThatComeAndGo) {
  struct Case {
    int command;
    int32_t at;        // the editing window's line
    int col;
    int32_t watched;   // another window's line before
    int32_t expected;  // and after
    const char* text;  // the text of its line after
  };
  const Case cases[] = {
      {cmd::DeleteLine, 2, 0, 3, 2, "three"},
      {cmd::DeleteLine, 2, 0, 2, 2, "three"},  // on the deleted line: the next one
      {cmd::DeleteLine, 2, 0, 1, 1, "one"},
      {cmd::DeleteLine, 4, 0, 4, 4, ""},       // the last line: the end-of-file line
      {cmd::JoinLine, 2, 1, 3, 3, "four"},     // on the joined line: the line after it
      {cmd::JoinLine, 2, 1, 4, 3, "four"},
      {cmd::BackSpace, 3, 0, 3, 3, "four"},
      {cmd::BackSpace, 3, 0, 2, 2, "twothree"},
      {cmd::Rturn, 2, 1, 3, 4, "three"},
      {cmd::Rturn, 2, 1, 2, 2, "t"},
      {cmd::AddLine, 4, 0, 5, 6, ""},           // the end-of-file line moves down
      {cmd::DuplicateLine, 1, 0, 2, 3, "two"},
  };
  for (const Case& k : cases) {
    FileRecord* f = make_file({"one", "two", "three", "four"});
    WindowRecord* other = make_window(f, k.watched);
    WindowRecord* w = make_window(f, k.at);
    put(w, k.col);
    EXPECT_EQ(run(k.command, w), 0);
    const std::string what = std::to_string(k.command) + " watching line " + std::to_string(k.watched);
    EXPECT_EQ(other->rline, k.expected) << what;
    // line_at gives the expected line's pointer and byte offset; the watching window's ll and
    // bin_offset must match both.
    int64_t offset = 0;
    EXPECT_EQ(other->ll, line_at(f, other->rline, &offset)) << what;
    EXPECT_EQ(other->bin_offset, offset) << what;
    int len = 0;
    // A null text is read as empty, as the end-of-file case expects.
    const char* text = line_text(other->ll, &len);
    EXPECT_EQ(std::string(text ? text : "", static_cast<size_t>(len)), k.text) << what;
    release_all_files();
  }
}

struct LinesCall {
  int32_t line;
  int col;
  int change;
  LineChange why;
  bool operator==(const LinesCall&) const = default;
};
// File-scope vectors let the capture-free callbacks record their calls; the defaulted == lets
// EXPECT_EQ compare whole vectors.
std::vector<LinesCall> lines_calls;
struct CharsCall {
  int32_t line;
  int col;
  int count;
  bool operator==(const CharsCall&) const = default;
};
std::vector<CharsCall> chars_calls;

using LineReportsTest = EditFixture;

TEST_F(LineReportsTest, TheBlockIsToldWhereLinesAndColumnsCameOrWent) {
  line_followers.block_lines = [](WindowRecord*, int32_t line, int col, int32_t change, LineChange why) {
    lines_calls.push_back({line, col, change, why});
  };
  line_followers.block_chars = [](FileRecord*, int32_t line, int col, int count) {
    chars_calls.push_back({line, col, count});
  };
  struct Case {
    int command;
    int32_t at;
    int col;
    std::vector<LinesCall> lines;
    std::vector<CharsCall> chars;
  };
  const Case cases[] = {
      {cmd::Rturn, 2, 1, {{2, 1, 1, LineChange::Split}}, {}},
      {cmd::AddLine, 2, 1, {{2, 1, 1, LineChange::Added}}, {}},
      {cmd::AddLine, 5, 0, {{4, 0, 1, LineChange::Added}}, {}},  // on the end-of-file line
      {cmd::DuplicateLine, 2, 1, {{2, 1, 1, LineChange::Added}}, {}},
      {cmd::DeleteLine, 2, 1, {{2, 1, -1, LineChange::Deleted}}, {}},
      {cmd::JoinLine, 2, 1, {{3, 1, -1, LineChange::Joined}}, {}},
      {cmd::BackSpace, 3, 0, {{3, 3, -1, LineChange::Joined}}, {}},
      {cmd::BackSpace, 3, 2, {}, {{3, 1, -1}}},
  };
  for (const Case& k : cases) {
    lines_calls.clear();
    chars_calls.clear();
    FileRecord* f = make_file({"one", "two", "three", "  four"});
    WindowRecord* w = make_window(f, k.at);
    put(w, k.col);
    EXPECT_EQ(run(k.command, w), 0);
    EXPECT_EQ(lines_calls, k.lines) << k.command << " at " << k.at;
    EXPECT_EQ(chars_calls, k.chars) << k.command << " at " << k.at;
    release_all_files();
  }
}

TEST_F(LineReportsTest, NewIndentationIsReportedAsInsertedColumns) {
  line_followers.block_chars = [](FileRecord*, int32_t line, int col, int count) {
    chars_calls.push_back({line, col, count});
  };
  chars_calls.clear();
  mode.indent = 1;
  FileRecord* f = make_file({"   abc"});
  WindowRecord* w = make_window(f, 1);
  put(w, 4);
  EXPECT_EQ(run(cmd::Rturn, w), 0);
  EXPECT_EQ(chars_calls, (std::vector<CharsCall>{{2, 0, 3}}));
}

// Typing runs the wrap check after the cursor moved, only while word wrap is on, and a line
// completed by typing is never stretched to the right margin.
TEST_F(LineReportsTest, TypingWrapsOnlyWithWordWrapAndNeverStretchesTheLine) {
  FileRecord* f = make_file({"abc de", "ab xyz"});
  WindowRecord* w = make_window(f, 1);
  mode.right_margin = 5;
  mode.left_margin = 0;
  mode.right_justify = 1;
  put(w, 6);
  state.window = w;
  state.key_pressed = 'f';
  EXPECT_EQ(type_char(w, cmd::Null), 0);
  // un_copy_line is called so that text_of sees the typed character in the file.
  un_copy_line(w->ll, w, true, false);
  EXPECT_EQ(text_of(f), (std::vector<std::string>{"abc def", "ab xyz"}));
  mode.word_wrap = 1;
  state.key_pressed = 'g';
  EXPECT_EQ(type_char(w, cmd::Null), 0);
  // After a wrap the line buffer may hold a node other than w->ll, so state.lb.buff_node is passed
  // when state.lb.copied is set.
  un_copy_line(state.lb.copied ? state.lb.buff_node : w->ll, w, true, false);
  EXPECT_EQ(text_of(f), (std::vector<std::string>{"abc", "defg", "ab xyz"}));
  EXPECT_EQ(w->rline, 2);
  EXPECT_EQ(w->rcol, 4);
  EXPECT_EQ(mode.right_justify, 1);
  // These mode fields are global, so they are put back before the next test.
  mode.word_wrap = 0;
  mode.right_justify = 0;
  mode.right_margin = 71;
}

}  // namespace
}  // namespace wyr
