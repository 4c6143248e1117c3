// Files and windows to move about in, and the movement commands run as the dispatcher runs them.
#pragma once

#include "startup/command_table.h"

#include <string>
#include <vector>

#include "edit/markers.h"
#include "edit/movement.h"
#include "core/dispatch.h"
#include "text/text_fixture.h"

namespace wyr::testing {

class MovementFixture : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    disp.nlines = 25;
    disp.ncols = 80;
    disp.mode_line = 24;
    disp.message_line = 23;
    install_commands();
  }
  void TearDown() override {
    movement_hooks = MovementHooks{};
    TextFixture::TearDown();
  }

  // A file of n lines holding their own numbers.
  FileRecord* numbered(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back(std::to_string(i));
    return make_file(lines);
  }

  // A window of ten text rows (rows 1..10, header on row 0) and 20 text columns (10..29), with
  // its cursor on line n, on the given row (the first text row by default).
  WindowRecord* window(FileRecord* f, int32_t n, int row = 1) {
    WindowRecord* w = make_window(f, n, 0, 10);
    w->left = w->start_col = 10;
    w->right = 29;
    w->ccol = w->start_col;
    w->page = static_cast<int32_t>(w->bottom - w->first_row);  // one row of overlap
    w->cline = static_cast<int32_t>(row);
    return w;
  }

  // Run a command on the current window as a key would.
  int run(int command) {
    state.command = static_cast<int32_t>(command);
    return dispatch(state.window);
  }

  // The line on the window's top row.
  static int32_t top_line(const WindowRecord* w) { return w->rline - (w->cline - w->first_row); }

  static void put_cursor(WindowRecord* w, int32_t line, int row, int col = 0) {
    w->rline = line;
    w->ll = line_at(w->file_info, line, &w->bin_offset);
    w->cline = static_cast<int32_t>(row);
    w->bcol = 0;
    go_to_column(w, DisplayColumn(col));
  }
};

}  // namespace wyr::testing
