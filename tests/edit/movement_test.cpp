// The movement commands on a small window: ten text rows (1..10) and twenty text columns.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "edit/movement_fixture.h"
#include "edit/undo.h"
#include "screen/placement.h"
#include "text/lines.h"
#include "core/command_ids.h"
#include "core/state.h"

namespace wyr {
namespace {

using namespace cmd;
using MovementLines = testing::MovementFixture;
using MovementColumns = testing::MovementFixture;
using PageMoves = testing::MovementFixture;
using ScrollMoves = testing::MovementFixture;
using MovementHooksTest = testing::MovementFixture;

TEST_F(MovementLines, LineDownAndUpReachTheSentinelsThenFail) {
  FileRecord* f = make_file({"ab", "cde", "f"});
  WindowRecord* w = window(f, 1);
  put_cursor(w, 1, 1, 5);
  struct Step {
    int command, result;
    int32_t line;
    int row;
    int64_t offset;
  };
  const Step steps[] = {
      {LineDown, 0, 2, 2, 2},  {LineDown, 0, 3, 3, 5},  {LineDown, 0, 4, 4, 6},  // onto the end-of-file line
      {LineDown, -1, 4, 4, 6}, {LineUp, 0, 3, 3, 5},    {LineUp, 0, 2, 2, 2},
      {LineUp, 0, 1, 1, 0},    {LineUp, 0, 0, 1, 0},  // from the top row: the view scrolls
      {LineUp, -1, 0, 1, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(run(s.command), s.result) << s.command << " to " << s.line;
    EXPECT_EQ(w->rline, s.line);
    EXPECT_EQ(w->cline, s.row) << s.line;
    EXPECT_EQ(w->bin_offset, s.offset) << s.line;
    EXPECT_EQ(w->rcol, 5);  // the column stays, beyond the end of short lines
  }
}

TEST_F(MovementLines, JumpsFromEitherEndKeepTheByteOffset) {
  // Long jumps walk from whichever end of the file is nearer; the offset of the cursor line
  // must come out the same as counted from the top.
  std::vector<std::string> lines;
  for (int i = 1; i <= 40; ++i) lines.push_back(std::string(static_cast<size_t>(i % 7), 'x'));
  FileRecord* f = make_file(lines);
  WindowRecord* w = window(f, 1);
  auto counted = [&](int32_t n) {
    int64_t off = 0;
    for (int32_t i = 1; i < n && i <= 40; ++i) off += i % 7;
    return off;
  };
  for (int command : {EndOfFile, TopOfFile, EndOfFile, ScreenUp, ScreenUp, TopOfFile, ScreenDown}) {
    run(command);
    EXPECT_EQ(w->bin_offset, counted(w->rline)) << command << " to " << w->rline;
    int64_t off = -1;
    line_at(f, w->rline, &off);
    EXPECT_EQ(off, counted(w->rline)) << w->rline;
  }
  // A line held longer in the line buffer counts with its new length.
  put_cursor(w, 30, 5);
  copy_line(w->ll, w, false);
  state.lb.line_buff_len = static_cast<int32_t>(state.lb.line_buff_len + 3);
  WindowRecord p = *w;
  go_to_line(&p, 38, true);
  EXPECT_EQ(p.bin_offset, counted(38) + 3);
  state.lb.copied = 0;
  state.lb.buff_node = nullptr;
}

TEST_F(MovementLines, OnlyMovesOffTheEdgeScrollTheView) {
  FileRecord* f = numbered(30);
  WindowRecord* w = window(f, 5, 5);
  ASSERT_EQ(run(LineDown), 0);
  EXPECT_EQ(w->cline, 6);
  EXPECT_FALSE(f->dirty & DIRTY_CURRENT);  // just the two rows
  put_cursor(w, 14, 10);
  f->dirty = 0;
  ASSERT_EQ(run(LineDown), 0);
  EXPECT_EQ(w->rline, 15);
  EXPECT_EQ(w->cline, 10);
  EXPECT_TRUE(f->dirty & DIRTY_CURRENT);
}

TEST_F(MovementLines, NextLineFindsTheIndentation) {
  struct Case {
    std::vector<std::string> lines;
    int inflate, indent, wrap;
    int col;
  };
  const Case cases[] = {
      {{"x", "    "}, 0, 0, 0, 3},  // a blank line's first non-blank column is its last
      {{"x", "    "}, 1, 0, 0, 4},  // with tabs expanded it is its width
      {{"x", "\ty"}, 1, 0, 0, 8},
      {{"x", "\ty"}, 0, 0, 0, 0},
      {{"  x", "", "y"}, 0, 0, 0, 0},
      {{"  x", "", "y"}, 0, 1, 0, 2},  // auto-indent: the nearest line above that is not blank
      {{"  x", "", "y"}, 0, 0, 2, 2},  // dynamic word wrap does the same
      {{"", "", "y"}, 0, 1, 0, 0},     // up to the top of the file
  };
  for (const Case& k : cases) {
    FileRecord* f = make_file(k.lines);
    f->inflate_tabs = static_cast<int32_t>(k.inflate);
    mode.indent = static_cast<int32_t>(k.indent);
    mode.word_wrap = static_cast<int32_t>(k.wrap);
    WindowRecord* w = window(f, 1);
    put_cursor(w, 1, 1, 6);
    EXPECT_EQ(run(NextLine), 0);
    EXPECT_EQ(w->rline, 2);
    EXPECT_EQ(w->rcol, k.col) << k.lines[1] << " inflate " << k.inflate << " indent " << k.indent;
  }
}

TEST_F(MovementLines, NextLineVariantsSetTheColumnEvenWhenTheyCannotGoDown) {
  FileRecord* f = make_file({"   one", "two  "});
  WindowRecord* w = window(f, 1);
  put_cursor(w, 1, 1, 4);
  EXPECT_EQ(run(EndNextLine), 0);
  EXPECT_EQ(w->rline, 2);
  EXPECT_EQ(w->rcol, 5);
  EXPECT_EQ(run(BegNextLine), 0);
  EXPECT_EQ(w->rline, 3);
  EXPECT_EQ(w->rcol, 0);
  w->rcol = 7;
  EXPECT_EQ(run(BegNextLine), -1);  // on the end-of-file line
  EXPECT_EQ(w->rline, 3);
  EXPECT_EQ(w->rcol, 0);
  w->rcol = 7;
  EXPECT_EQ(run(NextLine), -1);
  EXPECT_EQ(w->rcol, 0);
  w->rcol = 7;
  EXPECT_EQ(run(EndNextLine), -1);
  EXPECT_EQ(w->rcol, 7);  // this one does nothing at all
}

TEST_F(MovementLines, MovingOffAnEditedLineWritesItBack) {
  FileRecord* f = make_file({"one", "two"});
  WindowRecord* w = window(f, 1);
  copy_line(w->ll, w, false);
  state.lb.line_buff[0] = 'O';
  ASSERT_EQ(run(CharRight), 0);
  EXPECT_TRUE(state.lb.copied);  // still on the line
  ASSERT_EQ(run(LineDown), 0);
  EXPECT_FALSE(state.lb.copied);
  EXPECT_EQ(text_of(f)[0], "One");
}

TEST_F(MovementColumns, StreamMovesWrapAtLineEnds) {
  FileRecord* f = make_file({"abcde", "fgh", "", "ij"});
  WindowRecord* w = window(f, 1);
  struct Case {
    int command;
    int32_t line;
    int col;
    int result;
    int32_t to_line;
    int to_col;
  };
  const Case cases[] = {
      {StreamCharRight, 1, 5, 0, 2, 0},   // from the end of a line to the next line's start
      {StreamCharRight, 1, 9, 0, 2, 0},   // from beyond it too
      {StreamCharRight, 2, 1, 0, 2, 2},   // inside a line: one column
      {StreamCharRight, 4, 2, 0, 5, 0},   // from the end of the last line onto the end-of-file line
      {StreamCharRight, 5, 3, -1, 5, 0},  // which has no next line, but the column still becomes 0
      {StreamCharRight, 0, 3, 0, 1, 0},   // from the top-of-file line onto line 1
      {StreamCharLeft, 3, 4, 0, 2, 3},    // an empty line: to the end of the line above
      {StreamCharLeft, 2, 0, 0, 1, 5},    // column 0: the same
      {StreamCharLeft, 2, 7, 0, 2, 2},    // beyond the end: onto the last character
      {StreamCharLeft, 2, 2, 0, 2, 1},
      {StreamCharLeft, 1, 0, 0, 0, 0},    // onto the top-of-file line
      {StreamCharLeft, 0, 0, -1, 0, 0},
  };
  for (const Case& k : cases) {
    put_cursor(w, k.line, k.line + 1, k.col);
    EXPECT_EQ(run(k.command), k.result) << k.command << " from " << k.line << ":" << k.col;
    EXPECT_EQ(w->rline, k.to_line) << k.command << " from " << k.line << ":" << k.col;
    EXPECT_EQ(w->rcol, k.to_col) << k.command << " from " << k.line << ":" << k.col;
  }
}

TEST_F(MovementColumns, CharMovesStopAtTheLimitsAndScrollSideways) {
  mode.line_limit = 1024;  // the classic line rules
  FileRecord* f = make_file({"x"});
  WindowRecord* w = window(f, 1);
  EXPECT_EQ(run(CharLeft), -1);
  put_cursor(w, 1, 1, 19);
  EXPECT_EQ(w->ccol, 29);  // the right edge
  ASSERT_EQ(run(CharRight), 0);
  EXPECT_EQ(w->rcol, 20);
  EXPECT_EQ(w->bcol, 1);
  EXPECT_EQ(w->ccol, 29);
  EXPECT_TRUE(f->dirty & DIRTY_CURRENT);
  put_cursor(w, 1, 1, 30);
  w->bcol = 30;
  w->ccol = 10;  // the left edge
  ASSERT_EQ(run(CharLeft), 0);
  EXPECT_EQ(w->rcol, 29);
  EXPECT_EQ(w->bcol, 29);
  EXPECT_EQ(w->ccol, 10);
  put_cursor(w, 1, 1, MAX_LINE - 1);
  EXPECT_EQ(run(CharRight), -1);
  EXPECT_EQ(w->rcol, MAX_LINE - 1);
  // In drawing mode the stream moves are column moves.
  mode.draw_mode = 1;
  put_cursor(w, 1, 1, 1);
  EXPECT_EQ(run(StreamCharRight), 0);
  EXPECT_EQ(w->rline, 1);
  EXPECT_EQ(w->rcol, 2);
}

TEST_F(MovementColumns, LineStartAndEnd) {
  struct Case {
    std::string line;
    int inflate;
    int command;
    int from, to;
  };
  const Case cases[] = {
      {"    word", 0, BegOfLine, 7, 4},
      {"    word", 0, BegOfLine, 4, 0},  // given again it alternates
      {"    word", 0, BegOfLine, 0, 4},
      {"      ", 0, BegOfLine, 3, 0},  // a blank line
      {"\t\tx", 1, BegOfLine, 0, 16},
      {"    word", 0, StartOfLine, 6, 0},
      {"\tab", 0, EndOfLine, 0, 3},
      {"\tab", 1, EndOfLine, 0, 10},
      {"  x  ", 0, EndOfLine, 0, 5},  // trailing blanks count
      {"", 0, EndOfLine, 8, 0},
  };
  for (const Case& k : cases) {
    FileRecord* f = make_file({k.line});
    f->inflate_tabs = static_cast<int32_t>(k.inflate);
    WindowRecord* w = window(f, 1);
    put_cursor(w, 1, 1, k.from);
    EXPECT_EQ(run(k.command), 0);
    EXPECT_EQ(w->rcol, k.to) << k.command << " on '" << k.line << "' from " << k.from;
  }
  // The line being edited counts as it is in the line buffer.
  FileRecord* f = make_file({"x"});
  WindowRecord* w = window(f, 1);
  copy_line(w->ll, w, false);
  std::string edited = "   abc";
  edited.copy(state.lb.line_buff, edited.size());
  state.lb.line_buff_len = static_cast<int32_t>(edited.size());
  ASSERT_EQ(run(BegOfLine), 0);
  EXPECT_EQ(w->rcol, 3);
  ASSERT_EQ(run(EndOfLine), 0);
  EXPECT_EQ(w->rcol, 6);
}

TEST_F(MovementColumns, SidewaysPagesAndPans) {
  mode.line_limit = 1024;  // the classic line rules
  FileRecord* f = make_file({"x"});
  WindowRecord* w = window(f, 1);
  struct Case {
    int command;
    int col, base;  // before
    int show_eol;
    int result;
    int to_col, to_base;
  };
  const int cap = MAX_LINE - 20;
  const Case cases[] = {
      {ScreenRight, 5, 0, 0, 0, 25, 20},
      {HalfScreenRight, 5, 0, 0, 0, 15, 10},
      {ScreenRight, 5, 0, 2, 0, 24, 19},  // the end-of-line marks' third state: width - 1
      {HalfScreenRight, 5, 0, 2, 0, 15, 10},
      {ScreenRight, 1010, cap - 10, 0, 0, 1030, cap},  // the base column is capped
      {ScreenRight, 1030, 1015, 0, 0, 1030, cap},     // no room for the column: only the base moves
      {ScreenRight, 1035, cap, 0, -1, 1035, cap},
      {ScreenLeft, 25, 20, 0, 0, 5, 0},
      {HalfScreenLeft, 25, 20, 0, 0, 15, 10},
      {ScreenLeft, 5, 3, 0, 0, 5, 0},  // not enough columns: the base goes to 0
      {ScreenLeft, 5, 0, 0, -1, 5, 0},
      {PanRight, 5, 0, 0, 0, 6, 1},
      {PanRight, 1030, cap, 0, -1, 1030, cap},
      {PanLeft, 6, 1, 0, 0, 5, 0},
      {PanLeft, 5, 0, 0, -1, 5, 0},
  };
  for (const Case& k : cases) {
    mode.show_eol = static_cast<int32_t>(k.show_eol);
    w->rcol = static_cast<int32_t>(k.col);
    w->bcol = static_cast<int32_t>(k.base);
    w->ccol = static_cast<int32_t>(w->start_col + k.col - k.base);
    const int ccol = w->ccol;
    EXPECT_EQ(run(k.command), k.result) << k.command << " from " << k.col;
    EXPECT_EQ(w->rcol, k.to_col) << k.command << " from " << k.col;
    EXPECT_EQ(w->bcol, k.to_base) << k.command << " from " << k.col;
    EXPECT_EQ(w->ccol, w->start_col + w->rcol - w->bcol);
    if (k.command == PanLeft || k.command == PanRight) {
      EXPECT_EQ(w->ccol, ccol);
    }
  }
}

TEST_F(PageMoves, ScreenDownAndUpScrollAWholePage) {
  FileRecord* f = numbered(100);  // page: 9 of the 10 rows
  WindowRecord* w = window(f, 1);
  struct Case {
    int command;
    int32_t line;
    int row;
    int result;
    int32_t to_line;
    int to_row;
  };
  const Case cases[] = {
      {ScreenDown, 1, 1, 0, 10, 1},
      {HalfScreenDown, 1, 1, 0, 6, 1},   // (page + 1) / 2
      {ScreenDown, 20, 5, 0, 29, 5},     // the row stays
      {ScreenDown, 96, 9, 0, 101, 5},    // onto the end-of-file line, the view still a page on
      {ScreenDown, 101, 5, -1, 101, 5},  // the end-of-file line is on screen
      {ScreenDown, 101, 10, -1, 101, 10},  // the end-of-file line is on the bottom row
      {ScreenUp, 101, 5, 0, 92, 5},
      {HalfScreenUp, 20, 1, 0, 15, 1},
      {ScreenUp, 12, 4, 0, 3, 4},  // not past the top of the file
      {ScreenUp, 3, 4, -1, 3, 4},
  };
  for (const Case& k : cases) {
    put_cursor(w, k.line, k.row);
    const int32_t top = top_line(w);
    EXPECT_EQ(run(k.command), k.result) << k.command << " from " << k.line;
    EXPECT_EQ(w->rline, k.to_line) << k.command << " from " << k.line;
    EXPECT_EQ(w->cline, k.to_row) << k.command << " from " << k.line;
    if (k.line == 96) {
      EXPECT_EQ(top_line(w), top + 9);
    }
  }
  // A file shorter than the window does not page at all.
  FileRecord* g = numbered(3);
  w = window(g, 1, 2);
  EXPECT_EQ(run(ScreenDown), -1);
  EXPECT_EQ(run(ScreenUp), -1);
}

TEST_F(PageMoves, FileEndsKeepTheRowAndRememberWhereTheCursorWas) {
  FileRecord* f = numbered(600);
  WindowRecord* w = window(f, 500, 4);
  w->rcol = 2;
  ASSERT_EQ(run(TopOfFile), 0);
  EXPECT_EQ(w->rline, 3);  // the top-of-file line lands on the top row
  EXPECT_EQ(w->cline, 4);
  EXPECT_EQ(w->rcol, 2);
  EXPECT_EQ(f->marker[0].rline, 500);
  EXPECT_EQ(f->marker[0].set, 1);
  f->marker[0] = Marker{};
  EXPECT_EQ(run(TopOfFile), 0);  // already there: nothing
  EXPECT_EQ(w->rline, 3);
  EXPECT_EQ(f->marker[0].set, 0);

  ASSERT_EQ(run(EndOfFile), 0);
  EXPECT_EQ(w->rline, 595);  // the end-of-file line lands on the bottom row
  EXPECT_EQ(w->cline, 4);
  EXPECT_EQ(f->marker[0].rline, 3);
  f->marker[0] = Marker{};
  EXPECT_EQ(run(EndOfFile), 0);
  EXPECT_EQ(w->rline, 595);
  EXPECT_EQ(f->marker[0].set, 0);

  FileRecord* g = numbered(3);
  w = window(g, 1, 2);
  EXPECT_EQ(run(EndOfFile), 0);  // its end is on screen already
  EXPECT_EQ(w->rline, 1);
  EXPECT_EQ(g->marker[0].set, 0);
}

TEST_F(PageMoves, MovesWithinTheScreen) {
  struct Case {
    int lines;
    int command;
    int32_t line;
    int row;
    int32_t to_line;
    int to_row;
  };
  const Case cases[] = {
      {100, TopOfScreen, 50, 5, 46, 1},
      {100, TopOfScreen, 3, 4, 1, 2},  // line 1 rather than the top-of-file line
      {100, TopOfScreen, 46, 1, 46, 1},
      {100, BotOfScreen, 50, 5, 55, 10},
      {3, BotOfScreen, 1, 2, 3, 4},   // not past the last line
      {3, BotOfScreen, 4, 5, 3, 4},   // off the end-of-file line
      {100, CenterWindow, 50, 5, 51, 6},
      {100, CenterWindow, 50, 9, 47, 6},
      {3, CenterWindow, 1, 2, 1, 2},  // no line on the middle row
      {100, TopLine, 50, 5, 50, 1},
      {100, BottomLine, 50, 5, 50, 10},
      {100, BottomLine, 3, 2, 3, 4},  // the top-of-file line stays at or above the top row
      {100, CenterLine, 50, 2, 50, 6},
      {100, CenterLine, 50, 9, 50, 6},
      {100, CenterLine, 3, 4, 3, 4},  // too few lines above it
  };
  for (const Case& k : cases) {
    FileRecord* f = numbered(k.lines);
    WindowRecord* w = window(f, 1);
    put_cursor(w, k.line, k.row);
    EXPECT_EQ(run(k.command), 0);
    EXPECT_EQ(w->rline, k.to_line) << k.command << " from " << k.line << " on row " << k.row;
    EXPECT_EQ(w->cline, k.to_row) << k.command << " from " << k.line << " on row " << k.row;
  }
}

TEST_F(ScrollMoves, ScrollingAndPanningByALine) {
  struct Case {
    int command;
    int32_t line;
    int row;
    int result;
    int32_t to_line;
    int to_row;
  };
  const Case cases[] = {
      {ScrollUpLine, 50, 5, 0, 50, 6},   // the text moves down, the cursor keeps its line
      {ScrollUpLine, 50, 10, 0, 49, 10},  // unless it would leave the view
      {ScrollUpLine, 3, 4, 0, 2, 3},     // nothing left to scroll in: the cursor moves up
      {ScrollUpLine, 0, 1, -1, 0, 1},
      {ScrollDnLine, 50, 5, 0, 50, 4},
      {ScrollDnLine, 50, 1, 0, 51, 1},
      {ScrollDnLine, 101, 1, -1, 101, 1},
      {PanUp, 50, 5, 0, 49, 5},
      {PanUp, 3, 4, -1, 3, 4},
      {PanDn, 50, 5, 0, 51, 5},
      {PanDn, 101, 5, -1, 101, 5},
  };
  for (const Case& k : cases) {
    FileRecord* f = numbered(100);
    WindowRecord* w = window(f, 1);
    put_cursor(w, k.line, k.row);
    f->dirty = 0;
    EXPECT_EQ(run(k.command), k.result) << k.command << " from " << k.line << " on row " << k.row;
    EXPECT_EQ(w->rline, k.to_line) << k.command << " from " << k.line << " on row " << k.row;
    EXPECT_EQ(w->cline, k.to_row) << k.command << " from " << k.line << " on row " << k.row;
    if (k.result == 0) {
      EXPECT_TRUE(f->dirty & DIRTY_CURRENT);
    }
  }
}

TEST_F(MovementHooksTest, TheJournalHearsOfEveryMoveWithItsWayBack) {
  mode.undo_move = 1;
  FileRecord* f = make_file({"one two three", "four"});
  WindowRecord* w = window(f, 1);
  run(LineDown);
  run(LineDown);
  run(LineDown);  // fails on the end-of-file line: nothing noted
  run(LineUp);
  run(BegNextLine);  // from column 0
  run(LineUp);
  w->rcol = 3;
  run(BegNextLine);
  run(TopOfFile);
  put_cursor(w, 1, 1);
  run(WordRight);
  run(WordRight);  // repeated
  run(CharRight);
  run(CenterLine);
  // The journal, oldest first: (the way back, moves merged). Two LineDowns share a record; a
  // jump always starts its own; the failed LineDown and CenterLine note nothing.
  std::vector<std::pair<int, int>> journal;
  for (const UndoRecord* r = f->undo_bottom; r; r = r->newer) journal.emplace_back(r->kind, r->count);
  const std::vector<std::pair<int, int>> expected = {
      {LineUp, 2}, {LineDown, 1}, {LineUp, 1}, {LineDown, 1}, {0, 1},
      {0, 1},      {0, 1},        {WordLeft, 1}, {CharLeft, 1},
  };
  EXPECT_EQ(journal, expected);
  free_undo_journal(f);
  mode.undo_move = 0;
}

TEST_F(MovementHooksTest, DrawingModeDrawsAsTheCursorMoves) {
  static std::vector<std::string> calls;
  calls.clear();
  movement_hooks.draw_vertical = [](WindowRecord* w, int phase) {
    calls.push_back("v" + std::to_string(phase) + "@" + std::to_string(w->rline));
  };
  movement_hooks.draw_horizontal = [](WindowRecord*, int d) { calls.push_back("h" + std::to_string(d)); };
  movement_hooks.draw_append_line = [](WindowRecord* w) {
    int err = 0;
    link_line_after(w->file_info, w->ll, new_line(0, &err));
    calls.push_back("append");
    return 0;
  };
  movement_hooks.draw_insert_top_line = [](WindowRecord*) { calls.push_back("top"); };
  mode.draw_mode = 1;
  FileRecord* f = make_file({"a", "b"});
  WindowRecord* w = window(f, 1);
  run(LineDown);
  run(LineDown);  // on the last line: a line is added first, and nothing is drawn on it
  run(CharRight);
  run(StreamCharLeft);
  run(LineUp);
  run(LineUp);
  run(LineUp);  // arrives on the top-of-file line
  const std::vector<std::string> expected = {"v1@1", "v3@2", "append", "v1@2", "h1", "h-1",
                                             "v0@3", "v2@2", "v0@2", "v2@1", "v0@1", "top"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(f->length, 3);
  (void)w;
}

}  // namespace
}  // namespace wyr
