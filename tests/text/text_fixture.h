// A small fixture for tests of the line store: files built from lists of lines, windows onto
// them, and a look at a file's text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "text/file_records.h"
#include "text/lines.h"

namespace wyr::testing {

class TextFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
  }
  void TearDown() override { release_all_files(); }

  // A file holding the given lines, linked into the file list.
  FileRecord* make_file(const std::vector<std::string>& lines) {
    FileRecord* f = alloc_file_record();
    EXPECT_NE(f, nullptr);
    f->ptab_size = f->ltab_size = 8;
    for (const std::string& s : lines) {
      int err = 0;
      TextLine* l = new_line_copy(s.data(), static_cast<int>(s.size()), 0, &err);
      EXPECT_EQ(err, 0);
      link_line_after(f, f->line_list_end, l);
    }
    link_file(f);
    state.file = f;
    return f;
  }

  // A visible window on the file with its cursor on line n.
  WindowRecord* make_window(FileRecord* f, int32_t n, int top = 0, int bottom = 23) {
    WindowRecord* w = alloc_window_record();
    w->file_info = f;
    w->top = static_cast<int32_t>(top);
    w->first_row = static_cast<int32_t>(top + 1);
    w->bottom = static_cast<int32_t>(bottom);
    w->right = 79;
    w->visible = 1;
    w->rline = n;
    w->ll = line_at(f, n, &w->bin_offset);
    w->cline = w->first_row;
    ++f->ref_count;
    link_window(w);
    state.window = w;
    return w;
  }

  static std::vector<std::string> text_of(const FileRecord* f) {
    std::vector<std::string> out;
    for (TextLine* l = f->line_list->next; l != f->line_list_end; l = l->next)
      out.emplace_back(l->text ? l->text : "", static_cast<size_t>(l->len));
    return out;
  }
};

}  // namespace wyr::testing
