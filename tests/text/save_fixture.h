// What the saving tests share: a fixture that puts the writer's system calls and the saving
// hooks back after each test, a way to change a line as an editing command does, and looks at
// files on disk.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"
#include "text/lines.h"
#include "files/save_commands.h"
#include "text/save.h"

namespace wyr::testing {

class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    hooks_ = save_hooks;
    save_hooks.save_to = save_to;  // the backup writer, as start-up wires it
    last_warning.clear();
  }
  void TearDown() override {
    reset_save_io();
    save_hooks = hooks_;
  }

 private:
  SaveHooks hooks_{};
};

inline FileRecord* current_file() { return state.window->file_info; }

// Change line n of the window's file as an editing command does: the file is marked modified
// and the backup hook runs before the change. When it is the cursor line of the current window
// the changed line stays in the line buffer, as it does while the cursor is on it.
inline void change_line(int32_t n, std::string_view text, WindowRecord* w = state.window) {
  FileRecord* f = w->file_info;
  if (state.lb.copied) un_copy_line(state.lb.buff_node, state.window, false, false);
  f->modified = 1;
  if (mode.do_backups) backup_hook(w);
  TextLine* l = line_at(f, n, nullptr);
  copy_line(l, w, false);
  reserve_line_buff(static_cast<int64_t>(text.size()));
  std::memcpy(state.lb.line_buff, text.data(), text.size());
  state.lb.line_buff_len = static_cast<int32_t>(text.size());
  l->flags |= LINE_DIRTY;
  if (w != state.window || l != w->ll) un_copy_line(l, w, false, false);
}

// Every text row as it stood each time the editor waited for a key (to see questions that are
// gone again when the keys are used up).
class RowWatch {
 public:
  explicit RowWatch(Editor& ed) {
    ed.console().before_key = [this, &ed] { rows_.push_back(ed.screen()); };
  }
  // Whether some row showed the text.
  bool saw(std::string_view text) const {
    return std::any_of(rows_.begin(), rows_.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  void clear() { rows_.clear(); }

 private:
  std::vector<std::string> rows_;
};

inline struct stat stat_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

// The names in a directory, hidden ones too, sorted.
inline std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace wyr::testing
