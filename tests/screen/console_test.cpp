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

}  // namespace
}  // namespace wyr
