// Markers, the previous position, the block's ends, the position prompt's jumps and the jumps
// between changed lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/movement_fixture.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"

namespace wyr {
namespace {

using namespace cmd;
using MarkerCommands = testing::MovementFixture;
using JumpToPositionTest = testing::MovementFixture;
using JumpDirtyLines = testing::MovementFixture;

TEST_F(MarkerCommands, AMarkerFollowsItsTextWhenLinesAboveItGo) {
  FileRecord* f = numbered(20);
  WindowRecord* w = window(f, 10, 5);
  put_cursor(w, 10, 5, 3);
  ASSERT_EQ(run(SetMark1), 0);
  // Lines 2 to 4 are deleted with the cursor on line 2.
  put_cursor(w, 2, 2);
  for (int i = 0; i < 3; ++i) {
    TextLine* l = line_at(f, 2, nullptr);
    unlink_line(f, l);
    free_line(l);
  }
  w->ll = line_at(f, 2, &w->bin_offset);
  adjust_for_line_count(w, -3);
  ASSERT_EQ(run(GotoMark1), 0);
  EXPECT_EQ(w->rline, 7);
  EXPECT_EQ(std::string(w->ll->text, static_cast<size_t>(w->ll->len)), "10");
  EXPECT_EQ(w->rcol, 3);
  EXPECT_EQ(f->marker[0].rline, 2);  // where the cursor was

  // A marker left beyond the end goes to the last line, and stays there.
  f->marker[2] = Marker{50, 3, 0, 10, 0, 1};
  ASSERT_EQ(run(GotoMark2), 0);
  EXPECT_EQ(w->rline, 17);
  EXPECT_EQ(f->marker[2].rline, 17);
}

TEST_F(MarkerCommands, AFarJumpRestoresTheRowAndTheSidewaysScroll) {
  FileRecord* f = numbered(100);
  WindowRecord* w = window(f, 50, 8);
  put_cursor(w, 50, 8, 30);  // scrolled sideways: base column 11
  ASSERT_EQ(w->bcol, 11);
  ASSERT_EQ(run(SetMark3), 0);
  put_cursor(w, 90, 2);
  ASSERT_EQ(run(GotoMark3), 0);
  EXPECT_EQ(w->rline, 50);
  EXPECT_EQ(w->cline, 8);
  EXPECT_EQ(w->rcol, 30);
  EXPECT_EQ(w->bcol, 11);
  EXPECT_EQ(w->ccol, 29);
  // A near one moves the row with the line.
  put_cursor(w, 52, 6, 30);
  ASSERT_EQ(run(GotoMark3), 0);
  EXPECT_EQ(w->cline, 4);
}

TEST_F(MarkerCommands, UnsetMarkersFail) {
  FileRecord* f = numbered(5);
  WindowRecord* w = window(f, 3, 3);
  last_warning.clear();
  EXPECT_EQ(run(GotoMark2), -1);
  EXPECT_EQ(last_warning, "Marker 2 not set in this file");
  last_warning.clear();
  EXPECT_EQ(run(PreviousPosition), -1);
  EXPECT_EQ(last_warning, "");  // silently
  EXPECT_EQ(w->rline, 3);
}

TEST_F(MarkerCommands, PreviousPositionTwiceReturnsToWhereItStarted) {
  FileRecord* f = numbered(100);
  WindowRecord* w = window(f, 5, 3);
  put_cursor(w, 5, 3, 2);
  ASSERT_EQ(run(EndOfFile), 0);
  const int32_t end = w->rline;
  ASSERT_EQ(run(PreviousPosition), 0);
  EXPECT_EQ(w->rline, 5);
  EXPECT_EQ(w->rcol, 2);
  ASSERT_EQ(run(PreviousPosition), 0);
  EXPECT_EQ(w->rline, end);
  ASSERT_EQ(run(PreviousPosition), 0);
  EXPECT_EQ(w->rline, 5);
}

TEST_F(MarkerCommands, TheMacroMarkIsTheEditorsOwn) {
  FileRecord* f = numbered(30);
  WindowRecord* w = window(f, 12, 3);
  EXPECT_EQ(go_to_macro_mark(w), -1);
  ASSERT_EQ(run(MacroMark), 0);
  EXPECT_EQ(state.macro_mark.rline, 12);
  EXPECT_EQ(f->marker[1].set, 0);
  put_cursor(w, 25, 3);
  ASSERT_EQ(go_to_macro_mark(w), 0);
  EXPECT_EQ(w->rline, 12);
  EXPECT_EQ(f->marker[0].set, 0);  // no previous position for the macro mark
}

TEST_F(MarkerCommands, BlockBeginAndEndAlternateBetweenTheColumns) {
  FileRecord* f = numbered(10);
  WindowRecord* w = window(f, 1);
  EXPECT_EQ(run(BlockBegin), -1);  // no block
  f->block_type = BLOCK_BOX;
  f->block_br = 3;
  f->block_bc = 2;
  f->block_er = 6;
  f->block_ec = 9;
  state.marked = 1;
  state.marked_file = f;
  struct Step {
    int command;
    int32_t line;
    int col;
  };
  for (const Step& s : {Step{BlockBegin, 3, 2}, Step{BlockBegin, 3, 9}, Step{BlockEnd, 6, 9},
                        Step{BlockEnd, 6, 2}, Step{BlockBegin, 3, 2}}) {
    ASSERT_EQ(run(s.command), 0);
    EXPECT_EQ(w->rline, s.line);
    EXPECT_EQ(w->rcol, s.col);
  }
  EXPECT_EQ(f->marker[0].rline, 6);
  state.marked_file = nullptr;  // the block is in another file
  EXPECT_EQ(run(BlockEnd), -1);
}

TEST_F(JumpToPositionTest, AnswersAreReadWithTheirBase) {
  struct Case {
    const char* answer;
    bool offset;
    int64_t number;
    bool has_column;
    int64_t column;
  };
  const Case cases[] = {
      {"10:5", false, 10, true, 5}, {"+100", true, 100, false, 0}, {"-1", false, -1, false, 0},
      {"0x10", false, 16, false, 0}, {"010", false, 8, false, 0},  {"5:0", false, 5, true, 0},
      {"0:10", false, 0, true, 10}, {"3:-1", false, 3, true, -1},  {" 7", false, 7, false, 0},
      {"+0", true, 0, false, 0},     {"x", false, 0, false, 0},     {"2:0x1f", false, 2, true, 31},
  };
  for (const Case& k : cases) {
    const PositionRequest r = parse_position(k.answer);
    EXPECT_EQ(r.offset, k.offset) << k.answer;
    EXPECT_EQ(r.number, k.number) << k.answer;
    EXPECT_EQ(r.has_column, k.has_column) << k.answer;
    EXPECT_EQ(r.column, k.column) << k.answer;
  }
}

TEST_F(JumpToPositionTest, LinesColumnsAndOffsets) {
  mode.line_limit = 1024;  // the classic line rules
  const std::vector<std::string> lines(20, "abcd");  // line k starts at byte 4 * (k - 1)
  struct Case {
    const char* answer;
    int result;
    int32_t line;
    int col;
  };
  const Case cases[] = {
      {"-1", 0, 20, 1},      // the last line; the column stays
      {"5:0", 0, 5, 4},      // just after the last character
      {"5:-1", 0, 5, 3},     // on the last character
      {"0:10", 0, 10, 9},    // the current line
      {"7:3", 0, 7, 2},
      {"7:2000", 0, 7, 1},   // past the last column: the column stays
      {"010", 0, 8, 1},
      {"0x10", 0, 16, 1},
      {"+0", 0, 1, 0},
      {"+9", 0, 3, 1},
      {"+8", 0, 3, 0},       // a line's first byte
      {"+30", 0, 8, 2},      // nearer the cursor than the start: walked back from it
      {"+1000", 0, 20, 4},   // beyond the end: the end of the last line
      {"21", -1, 10, 1},
      {"0", -1, 10, 1},
      {"-21", -1, 10, 1},
  };
  for (const Case& k : cases) {
    FileRecord* f = make_file(lines);
    WindowRecord* w = window(f, 10, 5);
    put_cursor(w, 10, 5, 1);
    last_warning.clear();
    EXPECT_EQ(jump_to_position(w, parse_position(k.answer)), k.result) << k.answer;
    EXPECT_EQ(w->rline, k.line) << k.answer;
    EXPECT_EQ(w->rcol, k.col) << k.answer;
    if (k.result == 0) {
      EXPECT_EQ(f->marker[0].rline, 10) << k.answer;
      EXPECT_EQ(w->bin_offset, 4 * (w->rline - 1)) << k.answer;
    } else {
      EXPECT_EQ(last_warning, "must be in the range 1 - 20") << k.answer;
    }
  }
  // With tabs expanded the offset's column is a display column.
  FileRecord* f = make_file({"\tab"});
  f->inflate_tabs = 1;
  WindowRecord* w = window(f, 1);
  ASSERT_EQ(jump_to_position(w, parse_position("+2")), 0);
  EXPECT_EQ(w->rcol, 9);
}

TEST_F(JumpDirtyLines, JumpsSkipTheRunTheCursorIsIn) {
  FileRecord* f = numbered(10);
  for (int n : {3, 4, 5, 8}) line_at(f, n, nullptr)->flags |= LINE_DIRTY;
  WindowRecord* w = window(f, 1, 2);
  struct Case {
    int command;
    int32_t line;
    int result;
    int32_t to_line;
  };
  const Case cases[] = {
      {NextDirtyLine, 4, 0, 8},  {NextDirtyLine, 1, 0, 3},  {NextDirtyLine, 0, 0, 3},
      {NextDirtyLine, 8, -1, 8}, {PrevDirtyLine, 8, 0, 5},  {PrevDirtyLine, 4, -1, 4},
      {PrevDirtyLine, 11, 0, 8}, {NextDirtyLine, 6, 0, 8},
  };
  for (const Case& k : cases) {
    put_cursor(w, k.line, k.line < 9 ? k.line + 1 : 9);
    last_warning.clear();
    f->marker[0] = Marker{};
    EXPECT_EQ(run(k.command), k.result) << k.command << " from " << k.line;
    EXPECT_EQ(w->rline, k.to_line) << k.command << " from " << k.line;
    EXPECT_EQ(last_warning, k.result ? "No dirty lines found" : "") << k.command << " from " << k.line;
    EXPECT_EQ(f->marker[0].set, k.result ? 0 : 1);
  }
}

}  // namespace
}  // namespace wyr
