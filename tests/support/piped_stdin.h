// Standard input swapped for a pipe holding the given data while the object lives, as when the
// editor is started as a filter; state.input_redir says so too.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/state.h"

namespace wyr::testing {

class PipedStdin {
 public:
  explicit PipedStdin(const std::string& data) {
    saved_ = dup(STDIN_FILENO);
    int p[2];
    EXPECT_EQ(pipe(p), 0);
    EXPECT_EQ(write(p[1], data.data(), data.size()), static_cast<ssize_t>(data.size()));
    close(p[1]);
    dup2(p[0], STDIN_FILENO);
    close(p[0]);
    state.input_redir = 1;
  }
  ~PipedStdin() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }
  PipedStdin(const PipedStdin&) = delete;
  PipedStdin& operator=(const PipedStdin&) = delete;

 private:
  int saved_;
};

}  // namespace wyr::testing
