// A fixture for tests of loading: a temporary directory that is the current and start-up
// directory, the 80x25 screen geometry, no hooks, and a record of the warnings shown.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "startup/command_line.h"
#include "core/warning.h"
#include "support/run_program.h"
#include "text/load.h"
#include "windows/windows.h"
#include "platform/patterns.h"
#include "text/text_fixture.h"

namespace wyr::testing {

struct ShownWarning {
  int kind;
  int row;
  std::string text;
};

class LoadFixture : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    reset_load_options();
    load_hooks = LoadHooks{};
    load_hooks.open_window = window_for_loaded_file;  // as start-up wires it
    command_line_hooks = CommandLineHooks{};
    loading_workspace = false;
    disp.nlines = 25;
    disp.ncols = 80;
    disp.mode_line = 24;
    disp.message_line = 23;
    saved_cwd_ = current_dir();
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    std::string start = dir_.path() + "/";
    std::strcpy(state.start_dir, start.c_str());
    saved_block_ = read_block_size;
    warnings().clear();
    warning_screen = [](int kind, int row, const std::string&) {
      warnings().push_back({kind, row, last_warning});
      return 0;
    };
  }

  void TearDown() override {
    warning_screen = nullptr;
    read_block_size = saved_block_;
    free_file_list(state.pending_files);
    state.pending_files = nullptr;
    ASSERT_EQ(chdir(saved_cwd_.c_str()), 0);
    TextFixture::TearDown();
  }

  static std::vector<ShownWarning>& warnings() {
    static std::vector<ShownWarning> list;
    return list;
  }
  static std::vector<std::string> warning_texts() {
    std::vector<std::string> out;
    for (const ShownWarning& w : warnings()) out.push_back(w.text);
    return out;
  }

  // Writes a file in the temporary directory and gives its full path.
  std::string put(const std::string& name, const std::string& content) {
    dir_.write(name, content);
    return dir_ / name;
  }

  TempDir dir_;

 private:
  std::string saved_cwd_;
  size_t saved_block_ = 0;
};

}  // namespace wyr::testing
