// Files and windows drawn on the in-memory console, and a look at the cells they left.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "config/colours.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/memory_console.h"
#include "text/text_fixture.h"

namespace wyr::testing {

class DisplayFixture : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    open_screen(25, 80);
    reset_colours();
    disp.is_colour = 1;
    select_colour_set();
    display_install();
  }
  void TearDown() override {
    console_exit();
    set_console_device(nullptr);
    display_hooks = DisplayHooks{};
    display_sources = DisplaySources{};
    reset_display_state();
    reset_colours();
    TextFixture::TearDown();
  }

  void open_screen(int rows, int cols) {
    console_exit();
    set_console_device(std::make_unique<MemoryConsole>(rows, cols));
    ASSERT_EQ(console_init(), 0);
    disp.mode_line = static_cast<int32_t>(rows - 1);
    disp.message_line = static_cast<int32_t>(rows - 2);
    clear_screen();
  }

  struct Place {
    int top = 0, bottom = 23, left = 0, right = 79;
    int ruler = 0, gutter = 0;
  };

  // A visible window on f with its cursor on line n, on the first text row unless row is given.
  WindowRecord* window(FileRecord* f, int32_t n, Place p, int row = -1) {
    WindowRecord* w = make_window(f, n, p.top, p.bottom);
    w->left = static_cast<int32_t>(p.left);
    w->right = static_cast<int32_t>(p.right);
    w->ruler = static_cast<int32_t>(p.ruler);
    w->first_row = static_cast<int32_t>(p.top + p.ruler + 1);
    w->start_col = static_cast<int32_t>(p.left + p.gutter);
    w->cline = static_cast<int32_t>(row < 0 ? w->first_row : row);
    w->ccol = w->start_col;
    w->vertical = p.left != 0 || p.right != disp.ncols - 1;
    w->letter = 'a';
    if (p.gutter) f->lnum_width = static_cast<int32_t>(p.gutter);
    state.window_count = static_cast<int32_t>(state.window_count + 1);
    return w;
  }

  // A copy of w positioned on line n at the given row.
  static WindowRecord at_line(const WindowRecord* w, int32_t n, int row) {
    WindowRecord v = *w;
    v.ll = line_at(w->file_info, n, nullptr);
    v.rline = n;
    v.cline = static_cast<int32_t>(row);
    return v;
  }

  // The characters of a row; control characters and the 0x80.. range as they are.
  static std::string text(int row, int from = 0, int count = -1) {
    if (count < 0) count = disp.ncols - from;
    std::string s;
    for (int c = from; c < from + count; ++c) s += static_cast<char>(cp437_of_glyph(cell_at(c, row).ch));
    return s;
  }
  static uint8_t attr(int col, int row) { return cell_at(col, row).attr; }
  // One letter per cell: the letter given for the attribute, '.' for any other.
  static std::string attr_map(int row, int from, int count, uint8_t a, char letter = 'X') {
    std::string s;
    for (int c = from; c < from + count; ++c) s += cell_at(c, row).attr == a ? letter : '.';
    return s;
  }
  // A row written with '=' for the double horizontal line character.
  static std::string double_line(std::string s) {
    for (char& c : s)
      if (c == '=') c = static_cast<char>(0xCD);
    return s;
  }
  void set_path(FileRecord* f, const std::string& path) {
    snprintf(f->file_name, sizeof f->file_name, "%s", path.c_str());
  }
  // An unnamed file's display name (after the empty path).
  void set_display_name(FileRecord* f, const std::string& name) {
    f->file_name[0] = 0;
    snprintf(f->file_name + 1, sizeof f->file_name - 1, "%s", name.c_str());
  }
};

}  // namespace wyr::testing
