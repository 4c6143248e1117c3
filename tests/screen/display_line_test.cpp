// Text rows: end-of-line marks, tabs, block, swap and match colours, the cursor cross, the
// current and changed line colours, the gutter, and the top-of-file and end-of-file rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "screen/display_fixture.h"
#include "core/state.h"
#include "text/lines.h"

namespace wyr {
namespace {

using testing::DisplayFixture;

constexpr uint8_t TEXT = 0x17, BLOCKS = 0x71, CROSSED = 0x07;

class DisplayLineTest : public DisplayFixture {};

TEST_F(DisplayLineTest, EndOfLineMarks) {
  struct Case {
    const char* line;
    int bcol, show_eol;
    const char* expected;  // the ten text cells
  } cases[] = {
      {"abcdefghij", 0, 1, "abcdefghij"},   // exactly as wide: no mark
      {"abcdefghi", 0, 1, "abcdefghi\x11"},  // one shorter: the mark in the last cell
      {"abcdefghij", 12, 1, "          "},  // scrolled past the end: blank, no mark
      {"abcdefghij", 10, 1, "\x11         "},  // scrolled to the end: the mark first
      {"abc", 0, 0, "abc       "},
      {"abcdefghijk", 0, 2, "abcdefghi\x10"},  // continues beyond the window
      {"abcdefghij", 0, 2, "abcdefghij"},
      {"abcdefghijk", 1, 2, "bcdefghijk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FileRecord* f = make_file({c.line});
    WindowRecord* w = window(f, 1, {.top = 0, .bottom = 5, .left = 0, .right = 9});
    w->bcol = static_cast<int32_t>(c.bcol);
    mode.show_eol = static_cast<int32_t>(c.show_eol);
    fill('?', 80, 0, 1, 0x07);
    WindowRecord v = at_line(w, 1, 1);
    draw_line(&v);
    EXPECT_EQ(text(1, 0, 11), std::string(c.expected) + "?");  // nothing right of the window
  }
}

TEST_F(DisplayLineTest, TabsExpandIntoTheRowOnly) {
  FileRecord* f = make_file({"a\tb\t"});
  f->inflate_tabs = 1;
  f->ptab_size = 4;
  WindowRecord* w = window(f, 1, {.right = 19});
  WindowRecord v = at_line(w, 1, 1);
  draw_line(&v);
  EXPECT_EQ(text(1, 0, 10), "a   b     ");
  mode.show_eol = 1;
  draw_line(&v);
  EXPECT_EQ(text(1, 0, 10), "a\x09  b\x09  \x11 ");
  EXPECT_EQ(text_of(f)[0], "a\tb\t");  // the stored line keeps its tabs

  f->inflate_tabs = 0;  // tabs shown as they are
  draw_line(&v);
  EXPECT_EQ(text(1, 0, 5), "a\tb\t\x11");
}

TEST_F(DisplayLineTest, TheLineBufferIsShownForTheLineItHolds) {
  FileRecord* f = make_file({"stored"});
  WindowRecord* w = window(f, 1, {});
  copy_line(w->ll, w, false);
  std::memcpy(state.lb.line_buff, "edited!", 7);
  state.lb.line_buff_len = 7;
  WindowRecord v = at_line(w, 1, 1);
  draw_line(&v);
  EXPECT_EQ(text(1, 0, 8), "edited! ");
  state.lb.copied = 0;
}

TEST_F(DisplayLineTest, BlockColours) {
  struct Case {
    const char* what;
    int32_t type;
    int32_t br;
    int32_t bc;
    int32_t er;
    int32_t ec;
    int bcol;
    const char* rows[6];  // lines 2..7, one letter per text cell
  } cases[] = {
      {"stream within one line", BLOCK_STREAM, 3, 5, 3, 9, 0,
       {"....................", ".....XXXXX..........", "....................", "....................",
        "....................", "...................."}},
      {"stream to the end of its last line", BLOCK_STREAM, 3, 5, 6, -1, 0,
       {"....................", ".....XXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXX", "...................."}},
      {"stream ending inside a line", BLOCK_STREAM, 3, 5, 5, 2, 0,
       {"....................", ".....XXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX", "XXX.................",
        "....................", "...................."}},
      {"single-line stream to the end", BLOCK_STREAM, 4, 7, 4, -1, 0,
       {"....................", "....................", ".......XXXXXXXXXXXXX", "....................",
        "....................", "...................."}},
      {"box", BLOCK_BOX, 3, 3, 4, 6, 0,
       {"....................", "...XXXX.............", "...XXXX.............", "....................",
        "....................", "...................."}},
      {"box scrolled half out of view", BLOCK_BOX, 3, 3, 4, 6, 5,
       {"....................", "XX..................", "XX..................", "....................",
        "....................", "...................."}},
      {"lines", BLOCK_LINE, 5, 9, 6, 1, 0,
       {"....................", "....................", "....................", "XXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXX", "...................."}},
      {"hidden", -BLOCK_LINE, 2, 0, 7, 0, 0,
       {"....................", "....................", "....................", "....................",
        "....................", "...................."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileRecord* f = make_file({"0", "0123456789012345678901234", "0123456789", "0123456789012345678901234",
                               "0123456789", "0123456789", "0123456789", "x"});
    f->block_type = c.type;
    f->block_br = c.br;
    f->block_bc = c.bc;
    f->block_er = c.er;
    f->block_ec = c.ec;
    WindowRecord* w = window(f, 1, {.top = 0, .bottom = 10, .left = 0, .right = 19});
    w->bcol = static_cast<int32_t>(c.bcol);
    redraw_window(w);  // cursor on line 1, so lines 2..7 are on rows 2..7 in plain colours
    for (int n = 2; n <= 7; ++n) EXPECT_EQ(attr_map(n, 0, 20, BLOCKS), c.rows[n - 2]) << "line " << n;
  }
}

TEST_F(DisplayLineTest, SwapRangeAndMatchHighlight) {
  FileRecord* f = make_file({"one", "two two two", "three", "four"});
  WindowRecord* w = window(f, 4, {.right = 19}, 4);
  set_swap_range(f, 2, 2, 4, 6);
  set_match_highlight(line_at(f, 3, nullptr), 1, 3);
  redraw_window(w);
  EXPECT_EQ(attr_map(2, 0, 12, 0x5F), "....XXX.....");
  EXPECT_EQ(attr_map(3, 0, 12, 0x30), ".XXX........");
  EXPECT_EQ(attr(0, 4), TEXT);  // no current-line colour while a swap range is set

  set_swap_range(f, 1, 2);  // whole lines
  clear_match_highlight();
  redraw_window(w);
  EXPECT_EQ(attr_map(1, 0, 20, 0x5F), std::string(20, 'X'));
  EXPECT_EQ(attr_map(2, 0, 20, 0x5F), std::string(20, 'X'));
  EXPECT_EQ(attr_map(3, 0, 20, TEXT), std::string(20, 'X'));
}

TEST_F(DisplayLineTest, LineColours) {
  FileRecord* f = make_file({"plain", "changed", "cursor", "break"});
  line_at(f, 2, nullptr)->flags |= LINE_DIRTY;
  line_at(f, 3, nullptr)->flags |= LINE_DIRTY;  // the cursor line's colour wins
  f->breakpoint = 4;
  WindowRecord* w = window(f, 3, {.right = 19}, 3);
  redraw_window(w);
  EXPECT_EQ(attr(0, 1), TEXT);
  EXPECT_EQ(attr(0, 2), 0x1E);   // DirtyLine
  EXPECT_EQ(attr(19, 3), 0x1F);  // CurLine, to the window's edge
  EXPECT_EQ(attr(0, 4), 0x5F);   // BreakPoint

  f->block_type = BLOCK_LINE;  // a whole-line block wins over the breakpoint
  f->block_br = f->block_er = 4;
  redraw_window(w);
  EXPECT_EQ(attr(0, 4), BLOCKS);
}

TEST_F(DisplayLineTest, CursorCrossCombinesByExclusiveOr) {
  FileRecord* f = make_file({"above", "cursor line", "below"});
  WindowRecord* w = window(f, 2, {.right = 19}, 2);
  w->rcol = 3;
  mode.cursor_cross = 1;
  redraw_window(w);
  // The column: 0x17 ^ 0x10 on every line; the cursor line all crossed, its cursor cell twice.
  EXPECT_EQ(attr_map(1, 0, 8, CROSSED), "...X....");
  EXPECT_EQ(attr_map(3, 0, 8, CROSSED), "...X....");
  EXPECT_EQ(attr_map(2, 0, 8, CROSSED), "XXX.XXXX");
  EXPECT_EQ(attr(3, 2), TEXT);
  EXPECT_EQ(attr(3, 1), CROSSED);
}

TEST_F(DisplayLineTest, GutterNumbersAndHalfBlock) {
  set_colour_entry("co80_Ruler", 0x42);
  set_colour_entry("co80_RulerPointer", 0x5A);
  std::vector<std::string> lines(12, "text");
  FileRecord* f = make_file(lines);
  WindowRecord* w = window(f, 10, {.top = 0, .bottom = 12, .right = 29, .gutter = 3}, 10);
  redraw_window(w);
  EXPECT_EQ(text(9, 0, 8), " 9\xDDtext ");
  EXPECT_EQ(text(10, 0, 8), "10\xDDtext ");
  EXPECT_EQ(attr(0, 9), 0x42);
  EXPECT_EQ(attr(2, 9), 0x14);   // text background, gutter background as foreground
  EXPECT_EQ(attr(0, 10), 0x5A);  // the cursor line's gutter
  EXPECT_EQ(attr(2, 10), 0x15);
  EXPECT_EQ(attr(3, 10), 0x1F);
  EXPECT_EQ(text(13, 0, 3), "   ");  // past the window's bottom: untouched
}

// Every cell of a row with a gutter, a tab and a block: the gutter's cells stay out of the
// block and the cross, the text's columns start after the gutter, and the half block's
// background follows the row's colour.
TEST_F(DisplayLineTest, GutterTabAndBlockCellByCell) {
  set_colour_entry("co80_Ruler", 0x42);
  set_colour_entry("co80_RulerPointer", 0x5A);
  // One letter per attribute; '?' for any other.
  const std::pair<char, uint8_t> legend[] = {
      {'r', 0x42}, {'R', 0x5A},  // gutter, the cursor line's gutter
      {'t', TEXT}, {'c', 0x1F}, {'B', BLOCKS},
      {'x', CROSSED}, {'y', BLOCKS ^ 0x10},  // text and block crossed
      {'h', 0x14}, {'H', 0x15}, {'k', 0x74}, {'K', 0x75},  // half block: row background, gutter foreground
  };
  auto letters = [&](int row) {
    std::string s;
    for (int c = 0; c < 16; ++c) {
      char l = '?';
      for (const auto& [letter, a] : legend)
        if (attr(c, row) == a) l = letter;
      s += l;
    }
    return s;
  };
  struct Case {
    const char* what;
    int32_t type;
    int bcol;
    int cross;
    int row;  // 1: the cursor line, 2: the line below it
    const char* chars;
    const char* attrs;
  } cases[] = {
      {"box over a tab", BLOCK_BOX, 0, 0, 2, " 2\xDD" "a   bc  d    ", "rrh" "ttBBBBttttttt"},
      {"box on the cursor line", BLOCK_BOX, 0, 0, 1, " 1\xDD" "a   bc  d    ", "RRH" "ccBBBBccccccc"},
      {"box scrolled", BLOCK_BOX, 3, 0, 2, " 2\xDD" " bc  d       ", "rrh" "BBBtttttttttt"},
      {"whole lines", BLOCK_LINE, 0, 0, 2, " 2\xDD" "a   bc  d    ", "rrk" "BBBBBBBBBBBBB"},
      {"whole lines, cursor line", BLOCK_LINE, 0, 0, 1, " 1\xDD" "a   bc  d    ", "RRK" "BBBBBBBBBBBBB"},
      {"cross over the box", BLOCK_BOX, 0, 1, 1, " 1\xDD" "a   bc  d    ", "RRH" "xxyyyyxxtxxxx"},
      {"cross below the box's line", BLOCK_BOX, 0, 1, 2, " 2\xDD" "a   bc  d    ", "rrh" "ttBBBBttxtttt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileRecord* f = make_file({"a\tbc\td", "a\tbc\td"});
    f->inflate_tabs = 1;
    f->ptab_size = 4;
    f->block_type = c.type;
    f->block_br = 1;
    f->block_er = 2;
    f->block_bc = 2;
    f->block_ec = 5;
    WindowRecord* w = window(f, 1, {.top = 0, .bottom = 5, .right = 15, .gutter = 3}, 1);
    w->bcol = static_cast<int32_t>(c.bcol);
    w->rcol = 8;
    mode.cursor_cross = static_cast<int32_t>(c.cross);
    fill('?', 80, 0, c.row, 0x07);
    redraw_window(w);
    EXPECT_EQ(text(c.row, 0, 17), std::string(c.chars) + "?");
    EXPECT_EQ(letters(c.row), c.attrs);
  }
}

TEST_F(DisplayLineTest, SyntaxColouringThroughTheHook) {
  display_sources.colour_line = [](const char*, int len, uint16_t, uint16_t, const SyntaxLanguage*, bool,
                                   uint8_t* attrs) -> uint8_t {
    for (int i = 0; i < len; ++i) attrs[i] = static_cast<uint8_t>(0x40 + i);
    return 0x33;
  };
  FileRecord* f = make_file({"abc", "def"});
  f->syntax = reinterpret_cast<SyntaxLanguage*>(f);  // any language will do for the hook
  WindowRecord* w = window(f, 2, {.right = 9}, 2);
  w->syntax = 1;
  redraw_window(w);
  EXPECT_EQ(attr(0, 1), 0x40);
  EXPECT_EQ(attr(2, 1), 0x42);
  EXPECT_EQ(attr(3, 1), 0x33);
  EXPECT_EQ(attr(2, 2), 0x42);  // the cursor line too

  f->block_type = BLOCK_LINE;  // a whole-line block is not syntax-coloured
  f->block_br = f->block_er = 1;
  redraw_window(w);
  EXPECT_EQ(attr(0, 1), BLOCKS);

  w->syntax = 0;
  redraw_window(w);
  EXPECT_EQ(attr(0, 2), 0x1F);
}

TEST_F(DisplayLineTest, TopAndEndOfFileRows) {
  struct Case {
    int width;
    const char* row;
  } cases[] = {
      {20, "=== End of File ===="},
      {21, "===  End of File  ==="},
      {30, "=======  End of File  ========"},
      {31, "=======   End of File   ======="},
  };
  for (const Case& c : cases) {
    FileRecord* f = make_file({"x"});
    WindowRecord* w = window(f, 1, {.top = 0, .bottom = 4, .left = 0, .right = c.width - 1});
    WindowRecord v = at_line(w, 2, 3);
    draw_marker_line(&v, 3);
    EXPECT_EQ(text(3, 0, c.width), double_line(c.row)) << c.width;
    EXPECT_EQ(attr(0, 3), 0x12);
  }
  FileRecord* f = make_file({"x"});
  WindowRecord* w = window(f, 0, {.top = 0, .bottom = 4, .left = 0, .right = 19});
  WindowRecord v = at_line(w, 0, 1);
  draw_marker_line(&v, 1);
  EXPECT_EQ(text(1, 0, 20), double_line("=== Top of File ===="));
}

TEST_F(DisplayLineTest, WholeWindowAroundTheEnds) {
  FileRecord* f = make_file({"first", "second"});
  WindowRecord* w = window(f, 1, {.top = 0, .bottom = 6, .right = 19}, 2);
  for (int r = 0; r < 7; ++r) fill('?', 80, 0, r, 0x07);
  redraw_window(w);
  EXPECT_EQ(text(1, 0, 20), double_line("=== Top of File ===="));
  EXPECT_EQ(text(2, 0, 6), "first ");
  EXPECT_EQ(text(3, 0, 7), "second ");
  EXPECT_EQ(text(4, 0, 20), double_line("=== End of File ===="));
  EXPECT_EQ(text(5, 0, 21), std::string(20, ' ') + "?");
  EXPECT_EQ(text(6, 0, 21), std::string(20, ' ') + "?");
  EXPECT_EQ(attr(0, 6), TEXT);

  // Removing a line: the rows from the cursor down, the end row and one blank row.
  for (int r = 0; r < 7; ++r) fill('?', 80, 0, r, 0x07);
  TextLine* second = line_at(f, 2, nullptr);
  unlink_line(f, second);
  free_line(second);
  redraw_below_cursor(w);
  EXPECT_EQ(text(1, 0, 3), "???");
  EXPECT_EQ(text(2, 0, 6), "first ");
  EXPECT_EQ(text(3, 0, 20), double_line("=== End of File ===="));
  EXPECT_EQ(text(4, 0, 20), std::string(20, ' '));
  EXPECT_EQ(text(5, 0, 3), "???");
}

TEST_F(DisplayLineTest, NothingIsDrawnWhileScreenOutputIsOff) {
  FileRecord* f = make_file({"hidden"});
  WindowRecord* w = window(f, 1, {});
  state.screen_display = 0;
  redraw_window(w);
  draw_header(w);
  draw_mode_line();
  EXPECT_EQ(text(1, 0, 6), "      ");
  EXPECT_EQ(text(0, 0, 6), "      ");
}

}  // namespace
}  // namespace wyr
