// The per-key update, repaints after an edit, whole-screen redraws, the hooks of the line store,
// and small or changing screens.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/cp437.h"
#include "screen/display_fixture.h"
#include "core/state.h"
#include "text/lines.h"

namespace wyr {
namespace {

using testing::DisplayFixture;

class DisplayUpdateTest : public DisplayFixture {
 protected:
  void scribble() {
    for (int r = 0; r < disp.nlines; ++r) fill('?', disp.ncols, 0, r, 0x07);
  }
  static void set_text(TextLine* l, const char* s) {
    std::memcpy(l->text, s, static_cast<size_t>(l->len));
  }
};

TEST_F(DisplayUpdateTest, RedrawsWhatTheDirtyBitsAskForAndClearsThem) {
  FileRecord* a = make_file({"alpha", "beta", "gamma"});
  WindowRecord* wa = window(a, 2, {.top = 0, .bottom = 11}, 2);
  WindowRecord* wb = window(a, 1, {.top = 12, .bottom = 17});
  FileRecord* b = make_file({"other"});
  WindowRecord* wc = window(b, 1, {.top = 18, .bottom = 23});
  state.window = wa;
  state.file = a;
  scribble();
  set_text(line_at(a, 3, nullptr), "GAMMA");
  a->dirty = DIRTY_CURRENT | DIRTY_OTHERS;
  b->dirty = DIRTY_CURRENT;  // asks only for its current window, which is not wc
  wa->ccol = 4;
  update_screen(wa);

  EXPECT_EQ(text(3, 0, 6), "GAMMA ");   // the current window
  EXPECT_EQ(text(15, 0, 6), "GAMMA ");  // the other window on the same file
  EXPECT_EQ(text(12, 61, 7), "3      ");  // with its line count
  EXPECT_EQ(text(19, 0, 3), "???");     // a window on another file stays
  EXPECT_EQ(text(18, 3, 2), "  ");      // but gets its header flags
  EXPECT_EQ(a->dirty, 0);
  EXPECT_EQ(b->dirty, 0);
  EXPECT_EQ(cursor_col(), 4);
  EXPECT_EQ(cursor_row(), 2);
  EXPECT_EQ(text(0, 68, 12), "         2:1");  // the position field

  // Nothing asked: nothing but the position and the flags are drawn.
  scribble();
  b->modified = 1;
  update_screen(wa);
  EXPECT_EQ(text(3, 0, 3), "???");
  EXPECT_EQ(text(18, 3, 2), " *");
  (void)wb;
  (void)wc;
}

TEST_F(DisplayUpdateTest, EditRepaintsTheChangedLinesInEveryWindow) {
  std::vector<std::string> lines{"one", "two", "three", "four", "five", "six"};
  FileRecord* f = make_file(lines);
  f->syntax = reinterpret_cast<SyntaxLanguage*>(f);
  WindowRecord* w = window(f, 2, {.top = 0, .bottom = 11}, 2);
  w->syntax = 1;
  WindowRecord* o = window(f, 1, {.top = 12, .bottom = 23}, 13);  // line 2 on row 14
  state.window = w;
  static int changed_lines;
  changed_lines = 2;
  display_sources.update_states_from = [](TextLine*, const FileRecord*) { return changed_lines; };
  for (int n = 2; n <= 5; ++n) {
    TextLine* l = line_at(f, n, nullptr);
    l->text[0] = static_cast<char>(l->text[0] - 'a' + 'A');
  }
  scribble();
  f->dirty = DIRTY_CURRENT | DIRTY_OTHERS;
  update_after_edit(w);
  EXPECT_EQ(w->syntax_lines, 2);
  EXPECT_EQ(text(2, 0, 4), "Two ");
  EXPECT_EQ(text(3, 0, 6), "Three ");
  EXPECT_EQ(text(4, 0, 5), "Four ");
  EXPECT_EQ(text(5, 0, 3), "???");  // line 5 kept its state
  EXPECT_EQ(text(14, 0, 4), "Two ");
  EXPECT_EQ(text(16, 0, 5), "Four ");
  EXPECT_EQ(text(17, 0, 3), "???");
  EXPECT_EQ(text(13, 0, 3), "???");
  EXPECT_EQ(f->dirty, 0);

  // The count is cut at the window's bottom row.
  w->cline = 10;
  changed_lines = 5;
  f->dirty = DIRTY_CURRENT;
  update_after_edit(w);
  EXPECT_EQ(w->syntax_lines, 1);
  (void)o;
}

TEST_F(DisplayUpdateTest, CursorRowsRepaintOnlyTheRowsTheCursorLeftAndReached) {
  FileRecord* f = make_file({"one", "two", "three", "four", "five", "six"});
  WindowRecord* w = window(f, 2, {.top = 0, .bottom = 11}, 2);  // line 1 on row 1
  redraw_window(w);
  const uint8_t current = attr(0, 2);
  // The cursor goes from line 2 (row 2) to line 5 (row 5), and then to line 4 (row 4).
  scribble();
  w->ll = line_at(f, 5, nullptr);
  w->rline = 5;
  w->cline = 5;
  request_cursor_rows(w, 2);
  w->ll = line_at(f, 4, nullptr);
  w->rline = 4;
  w->cline = 4;
  request_cursor_rows(w, 5);
  update_screen(w);
  EXPECT_EQ(text(2, 0, 4), "two ");
  EXPECT_EQ(text(5, 0, 5), "five ");
  EXPECT_EQ(text(4, 0, 5), "four ");
  EXPECT_EQ(attr(0, 4), current);
  EXPECT_NE(attr(0, 2), current);
  EXPECT_NE(attr(0, 5), current);
  EXPECT_EQ(text(3, 0, 3), "???");  // rows the cursor passed over are left alone
  EXPECT_EQ(text(6, 0, 3), "???");

  // The row left can be a sentinel's row; rows outside the text area are never drawn.
  w->ll = line_at(f, 1, nullptr);
  w->rline = 1;
  w->cline = 2;
  redraw_window(w);
  scribble();
  w->ll = f->line_list;
  w->rline = 0;
  w->cline = 1;
  request_cursor_rows(w, 2);
  request_cursor_rows(w, 0);
  update_screen(w);
  EXPECT_EQ(text(0, 0, 3), "???");  // the header row
  EXPECT_NE(text(1).find("Top of File"), std::string::npos);
  EXPECT_EQ(text(2, 0, 4), "one ");
  EXPECT_EQ(text(3, 0, 3), "???");

  // More requests than the display keeps: the whole window.
  scribble();
  for (int i = 0; i < 9; ++i) request_cursor_rows(w, 1 + i % 6);
  update_screen(w);
  EXPECT_EQ(text(3, 0, 4), "two ");
  EXPECT_EQ(text(7, 0, 4), "six ");

  // A request for a window that is no longer current: that window is redrawn whole.
  WindowRecord* o = window(f, 3, {.top = 12, .bottom = 23}, 15);
  state.window = w;
  request_cursor_rows(o, 14);
  scribble();
  update_screen(w);
  EXPECT_EQ(text(16, 0, 5), "four ");
}

TEST_F(DisplayUpdateTest, RedrawAllDrawsFramesAndTheModeLine) {
  FileRecord* f = make_file({"left"});
  WindowRecord* l = window(f, 1, {.top = 0, .bottom = 23, .left = 0, .right = 38, .ruler = 1});
  FileRecord* g = make_file({"right"});
  WindowRecord* r = window(g, 1, {.top = 0, .bottom = 23, .left = 40, .right = 79});
  state.window = l;
  scribble();
  redraw_all();
  EXPECT_EQ(text(0, 2, 1), "a");
  EXPECT_EQ(text(2, 0, 5), "left ");
  EXPECT_EQ(text(1, 0, 3), "\x19\xF9\x14");  // the ruler, with the pointer of the current window
  EXPECT_EQ(text(1, 40, 6), "right ");
  for (int row = 0; row <= 23; ++row) EXPECT_EQ(cell_at(39, row), (Cell{cp437_to_unicode(0xBA), 0x4B})) << row;
  EXPECT_EQ(text(24, 22, 5), "Tabs=");
  EXPECT_EQ(text(24, 79, 1), "i");
  (void)r;
}

TEST_F(DisplayUpdateTest, LineStoreHooksRepaint) {
  FileRecord* f = make_file({"text   "});
  WindowRecord* w = window(f, 1, {.top = 0, .bottom = 10}, 1);
  draw_header(w);
  copy_line(w->ll, w, false);
  state.lb.line_buff[0] = 'T';
  ASSERT_EQ(un_copy_line(w->ll, w, true, false), 0);  // trims, repaints the line, marks modified
  EXPECT_EQ(text(1, 0, 8), "Text    ");
  EXPECT_EQ(text(0, 3, 2), " *");
}

TEST_F(DisplayUpdateTest, SmallestScreen) {
  open_screen(10, 40);
  FileRecord* f = make_file({"a line that is longer than forty columns on this screen", "two"});
  set_path(f, "/zz/a/b/c/name.txt");
  WindowRecord* w = window(f, 2, {.top = 0, .bottom = 8, .left = 0, .right = 39, .ruler = 1}, 3);
  f->length = 2;
  redraw_all();
  update_screen(w);
  EXPECT_EQ(text(0, 0, 5), " 0a  ");
  EXPECT_EQ(text(0, 5, 6), "n.../ ");  // five cells for the name
  EXPECT_EQ(text(0, 28, 12), "         2:1");
  EXPECT_EQ(text(2, 0, 40), "a line that is longer than forty columns");
  EXPECT_EQ(text(4, 0, 40), double_line("===========   End of File   ============"));
  EXPECT_EQ(text(9, 0, 12), " F=0  W=1   ");
  EXPECT_EQ(text(9, 22, 10), "Tabs=SD8  ");
  EXPECT_EQ(cursor_row(), 3);
}

TEST_F(DisplayUpdateTest, WindowsWiderThanTheScreenForAMoment) {
  FileRecord* f = make_file({std::string(1030, 'x'), "short"});
  f->block_type = BLOCK_STREAM;
  f->block_br = 1;
  f->block_bc = 3;
  f->block_er = 2;
  f->block_ec = -1;
  WindowRecord* w = window(f, 1, {.top = 0, .bottom = 23, .ruler = 1, .gutter = 2});
  open_screen(10, 40);  // the screen shrank before the windows were laid out again
  mode.cursor_cross = 1;
  mode.show_eol = 2;
  w->rcol = 1039;
  w->bcol = 1000;
  redraw_all();
  update_screen(w);
  EXPECT_EQ(text(2, 0, 4), "1\xDDxx");
  w->right = 3000;  // wider than any line, and than the screen
  w->left = 2;
  w->start_col = 4;
  redraw_all();
  update_screen(w);
  EXPECT_EQ(text(2, 2, 4), "1\xDDxx");
}

}  // namespace
}  // namespace wyr
