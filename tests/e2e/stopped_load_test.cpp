// A long read stops at Control-Break (Ctrl+C) and leaves nothing half read: a file being opened
// gets no window, a file being inserted keeps its own lines only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/warning.h"
#include "e2e/edit_support.h"
#include "support/editor.h"
#include "text/load.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::Editor;

// Reads go in small blocks, so that the big file takes many steps.
class StoppedLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = read_block_size;
    read_block_size = 4096;
  }
  void TearDown() override { read_block_size = saved_; }

  static testing::EditorSetup setup() {
    std::string big;
    for (int i = 1; i <= 40000; ++i) big += "line " + std::to_string(i) + " of the big file\n";
    testing::EditorSetup s;
    s.files = {{"a.txt", "one\ntwo\n"}, {"big.txt", big}};
    s.args = {"a.txt"};
    return s;
  }

 private:
  size_t saved_ = 0;
};

int files_open() {
  int n = 0;
  for (const FileRecord* f = state.file_list; f; f = f->next) ++n;
  return n;
}

TEST_F(StoppedLoad, ControlBreakLeavesNoHalfFile) {
  struct Case {
    const char* keys;      // up to the Enter that starts the read
    const char* warning;
  };
  const Case cases[] = {
      {"s+f4 \"big.txt\"", "Control-Break pressed: 'big.txt' was not loaded"},
      {"s+a+ins \"big.txt\"", "Control-Break pressed: 'big.txt' was not inserted"},
  };
  for (const Case& c : cases) {
    Editor ed(setup());
    const int before = files_open();
    last_warning.clear();
    // Ctrl+C comes while the file is read: after the prompt's few looks for one, among the
    // read's hundreds of steps.
    ed.console().break_after_polls = 100;
    ed.keys(std::string(c.keys) + " enter");
    EXPECT_EQ(last_warning, c.warning) << c.keys;
    EXPECT_EQ(files_open(), before) << c.keys;
    EXPECT_EQ(std::string(state.window->file_info->base_name), "a.txt") << c.keys;
    EXPECT_EQ(current_lines(), (std::vector<std::string>{"one", "two"})) << c.keys;
    EXPECT_EQ(state.window->file_info->modified, 0) << c.keys;
    EXPECT_EQ(state.control_break, 0) << c.keys;
    // The next read is whole.
    ed.keys("s+f4 \"big.txt\" enter");
    EXPECT_EQ(std::string(state.window->file_info->base_name), "big.txt") << c.keys;
    EXPECT_EQ(state.window->file_info->length, 40000) << c.keys;
  }
}

}  // namespace
}  // namespace wyr
