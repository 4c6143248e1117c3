#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "screen/console.h"
#include "screen/memory_console.h"
#include "core/state.h"

namespace wyr {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    auto dev = std::make_unique<MemoryConsole>(25, 80);
    mem_ = dev.get();
    set_console_device(std::move(dev));
    ASSERT_EQ(console_init(), 0);
    clear_screen();
  }
  void TearDown() override {
    console_exit();
    set_console_device(nullptr);
    disp.pad = 0;
  }
  static std::string row_text(int row, int from = 0, int count = 80) {
    std::string s;
    for (int c = from; c < from + count && c < disp.ncols; ++c) s += static_cast<char>(cp437_of_glyph(cell_at(c, row).ch));
    return s;
  }
  MemoryConsole* mem_ = nullptr;
};

TEST_F(ConsoleTest, InitTakesTheDeviceSize) {
  EXPECT_EQ(disp.nlines, 25);
  EXPECT_EQ(disp.ncols, 80);
  EXPECT_EQ(mem_->shown_screen, 1);
  console_exit();
  EXPECT_EQ(mem_->shown_screen, 0);
  EXPECT_FALSE(mem_->is_open);
}

TEST_F(ConsoleTest, PutStringPadsAndCuts) {
  put_string("abc", 2, 0, 0x1F);
  EXPECT_EQ(row_text(2, 0, 4), "abc ");
  disp.pad = 1;
  put_string("xy", 3, 0, 0x1F);  // at column 0: no blank before
  EXPECT_EQ(row_text(3, 0, 4), "xy  ");
  EXPECT_EQ(cell_at(2, 3).attr, 0x1F);  // the blank after
  put_string("xy", 4, 5, 0x1F);
  EXPECT_EQ(cell_at(4, 4).attr, 0x1F);
  EXPECT_EQ(cell_at(7, 4).attr, 0x1F);
  EXPECT_EQ(cell_at(8, 4).attr, 0x07);
  put_string("end", 5, 77, 0x1F);  // exactly reaching the edge: no trailing blank, no wrap
  EXPECT_EQ(row_text(5, 76, 4), " end");
  EXPECT_EQ(cell_at(0, 6).ch, ' ');
  disp.pad = 0;
  put_string("overflowing", 6, 75, 0x07);
  EXPECT_EQ(row_text(6, 75, 5), "overf");
  EXPECT_EQ(row_text(7, 0, 6), "      ");
}

TEST_F(ConsoleTest, FillStopsAtTheEdges) {
  fill('-', 500, 70, 1, 0x07);
  EXPECT_EQ(row_text(1, 68, 12), "  ----------");
  EXPECT_EQ(cell_at(0, 2).ch, ' ');
  fill('|', -100, 3, 20, 0x07);
  EXPECT_EQ(cell_at(3, 24).ch, '|');
  EXPECT_EQ(cell_at(3, 19).ch, ' ');
  fill('x', 0, 0, 0, 0x07);
  EXPECT_EQ(cell_at(0, 0).ch, ' ');
}

TEST_F(ConsoleTest, SaveAndRestoreRowsAndBoxes) {
  put_string("keep me", 10, 0, 0x07);
  std::vector<Cell> saved;
  save_row(10, saved);
  put_string("scribble", 10, 0, 0x70);
  restore_row(10, saved);
  EXPECT_EQ(row_text(10, 0, 8), "keep me ");

  disp.shadow = 1;
  disp.shadow_width = 2;
  for (int r = 0; r < 25; ++r) put_string(std::string(80, 'a' + r % 26), r, 0, 0x07);
  std::vector<Cell> box;
  save_box(box, 10, 4, 5, 20);
  fill('#', 10, 20, 5, 0x70);
  draw_shadow(10, 4, 5, 20);
  EXPECT_EQ(cell_at(30, 6).attr, 0x08);  // right strip, from the second row down
  EXPECT_EQ(cell_at(31, 9).attr, 0x08);
  EXPECT_EQ(cell_at(30, 5).attr, 0x07);
  EXPECT_EQ(cell_at(22, 9).attr, 0x08);  // bottom row, from the shadow width on
  EXPECT_EQ(cell_at(21, 9).attr, 0x07);
  EXPECT_EQ(cell_at(32, 9).attr, 0x07);
  restore_box(box, 10, 4, 5, 20);
  for (int c = 20; c < 32; ++c) {
    EXPECT_EQ(cell_at(c, 5).ch, 'f');
    EXPECT_EQ(cell_at(c, 9).attr, 0x07);
  }
}

TEST_F(ConsoleTest, BoxesAtTheEdgesGetLessShadow) {
  disp.shadow = 1;
  disp.shadow_width = 2;
  draw_shadow(10, 4, 21, 70);  // touches the right edge and the bottom
  for (int r = 21; r < 25; ++r)
    for (int c = 60; c < 80; ++c) EXPECT_EQ(cell_at(c, r).attr, 0x07) << c << "," << r;
  draw_shadow(10, 4, 10, 69);  // one column left on the right
  EXPECT_EQ(cell_at(79, 11).attr, 0x08);
  EXPECT_EQ(cell_at(78, 11).attr, 0x07);
}

TEST_F(ConsoleTest, HiddenCursorSitsBelowTheScreen) {
  set_cursor(5, 6);
  EXPECT_EQ(cursor_col(), 5);
  EXPECT_EQ(cursor_row(), 6);
  set_cursor(-1, 3);
  EXPECT_EQ(cursor_row(), 25);
}

TEST_F(ConsoleTest, ReadKeyEndsWhenTheScriptRunsOut) {
  mem_->push_code('x');
  EXPECT_EQ(read_key(), 'x');
  EXPECT_EQ(state.stop, 0);
  EXPECT_EQ(read_key(), 0u);
  EXPECT_EQ(state.stop, 1);
}

TEST_F(ConsoleTest, KeysOnlyLastsTheWholeRead) {
  // A read-only file and a read for a command key: a character without a key of its own (as a
  // pasted one) gives nothing, and the letter after it is still its key.
  FileRecord file{};
  file.read_only = 1;
  state.file = &file;
  state.keys_only = 1;
  KeyEvent pasted;
  pasted.ch = 'x';
  KeyEvent letter;
  letter.key = key::A;
  letter.ch = 'a';
  mem_->push_event(pasted);
  mem_->push_event(letter);
  EXPECT_EQ(read_key(), key::A);
  EXPECT_EQ(state.keys_only, 0);
  state.file = nullptr;
}

TEST_F(ConsoleTest, ResizeTakesEffectBeforeTheNextKey) {
  mem_->push_resize(30, 100);
  mem_->push_code('a');
  EXPECT_EQ(read_key(), 'a');
  EXPECT_EQ(disp.nlines, 30);
  EXPECT_EQ(disp.ncols, 100);
  EXPECT_EQ(disp.mode_line, 29);
  put_char('z', 99, 29, 0x07);
  EXPECT_EQ(cell_at(99, 29).ch, 'z');
}

// Every way of writing cells, at places partly or wholly off the grid: nothing is written past
// the grid (the sanitizer would tell), and the cells on it are written as far as they reach.
TEST_F(ConsoleTest, WritesOffTheGridAreCut) {
  disp.pad = 1;
  disp.shadow = 1;
  disp.shadow_width = 2;
  const std::string wide = "\xe6\xbc\xa2\xe5\xad\x97";    // two wide characters
  const std::string marked = "a\xcc\x81\xcc\x81" "b";          // a letter with two combining marks
  const std::string longest(200, 'x');
  const uint8_t bytes[40] = {'a', 'b', 'c'};
  const uint8_t attrs[40] = {};
  const Cell cells[40] = {};
  std::vector<Cell> saved;
  struct Place {
    int row, col;
  };
  const Place places[] = {{-1, 0}, {25, 0}, {26, 3}, {1000, 1000}, {-1000, -1000}, {0, -5}, {0, 78},
                          {24, 79}, {24, 80}, {2, -200}, {3, 1 << 20}, {1 << 20, 2}};
  for (const Place p : places) {
    SCOPED_TRACE(std::to_string(p.row) + "," + std::to_string(p.col));
    put_char('q', p.col, p.row, 0x07);
    put_string(longest, p.row, p.col, 0x07);
    put_text(longest, p.row, p.col, 0x07, -1);
    put_text(wide + marked + wide, p.row, p.col, 0x07, 100);
    put_text(marked, p.row, p.col, 0x07, 1);
    put_cells(bytes, attrs, 40, p.row, p.col);
    put_cell_row(cells, 40, p.row, p.col);
    fill('#', 50, p.col, p.row, 0x07);
    fill('#', -50, p.col, p.row, 0x07);
    set_attributes(p.col, p.row, 50, 0x70);
    save_row(p.row, saved);
    restore_row(p.row, saved);
    save_box(saved, 40, 20, p.row, p.col);
    put_string("box", p.row + 1, p.col + 1, 0x07);
    restore_box(saved, 40, 20, p.row, p.col);
    draw_shadow(40, 20, p.row, p.col);
    set_cursor(p.col, p.row);
    console_flush();
  }
  // Text that starts off the left edge shows from the edge on.
  clear_screen();
  put_text("0123456789", 2, -4, 0x07, -1);
  EXPECT_EQ(row_text(2, 0, 7), "456789 ");
  put_text("0123456789", 3, 75, 0x07, -1);
  EXPECT_EQ(row_text(3, 74, 6), " 01234");
  EXPECT_EQ(cell_at(80, 3).ch, ' ');  // (off the grid: a blank)
}

// A device smaller than the smallest screen shows that it is too small; the grid keeps its
// last size; keys typed meanwhile wait and come in order once it has grown again.
TEST_F(ConsoleTest, TooSmallADeviceHoldsTheKeysUntilItGrows) {
  put_string("text", 0, 0, 0x07);
  struct Size {
    int rows, cols;
    const char* middle;  // what the middle row of the device shows
  };
  const Size sizes[] = {{5, 20}, {2, 2}, {3, 80}, {25, 29}, {1, 18}};
  for (const Size sz : sizes) {
    SCOPED_TRACE(std::to_string(sz.cols) + "x" + std::to_string(sz.rows));
    mem_->push_resize(sz.rows, sz.cols);
    mem_->push_code('a');
    mem_->push_code('b');
    mem_->out_of_keys = [&] {
      // The keys are held: the device shows only that it is too small.
      EXPECT_EQ(mem_->shown_rows, sz.rows);
      EXPECT_EQ(mem_->shown_cols, sz.cols);
      std::string all;
      for (int r = 0; r < sz.rows; ++r) all += mem_->shown_row(r) + "\n";
      EXPECT_NE(all.find(sz.cols >= 18 ? "terminal too small" : std::string("terminal").substr(0, sz.cols)),
                std::string::npos)
          << all;
      EXPECT_EQ(disp.nlines, 25);
      EXPECT_EQ(disp.ncols, 80);
      mem_->out_of_keys = nullptr;
      mem_->push_resize(25, 80);
      mem_->push_code('c');
    };
    EXPECT_EQ(read_key(), 'a');
    EXPECT_EQ(read_key(), 'b');
    EXPECT_EQ(read_key(), 'c');
    EXPECT_EQ(mem_->shown_rows, 25);
    EXPECT_EQ(mem_->shown_row(0).substr(0, 4), "text");
  }
  // Held keys are typed-ahead keys: a flush drops them.
  mem_->push_resize(5, 20);
  mem_->push_code('x');
  mem_->out_of_keys = [&] {
    mem_->out_of_keys = nullptr;
    flush_keys();
    mem_->push_resize(25, 80);
    mem_->push_code('y');
  };
  EXPECT_EQ(read_key(), 'y');
}

// A device too small from the start: the editor lays out the smallest screen and waits.
TEST(ConsoleStart, TooSmallFromTheStart) {
  auto dev = std::make_unique<MemoryConsole>(4, 12);
  MemoryConsole* mem = dev.get();
  set_console_device(std::move(dev));
  ASSERT_EQ(console_init(), 0);
  EXPECT_EQ(disp.nlines, MIN_SCREEN_ROWS);
  EXPECT_EQ(disp.ncols, MIN_SCREEN_COLS);
  console_flush();
  EXPECT_EQ(mem->shown_cols, 12);
  EXPECT_EQ(mem->shown_row(0), "  terminal  ");
  mem->push_resize(30, 90);
  mem->push_code('z');
  EXPECT_EQ(read_key(), 'z');
  EXPECT_EQ(disp.nlines, 30);
  EXPECT_EQ(mem->shown_cols, 90);
  console_exit();
  set_console_device(nullptr);
}

}  // namespace
}  // namespace wyr
