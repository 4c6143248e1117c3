// The editor as a filter: text piped in, and File writing it to the redirected standard output.
#include <gtest/gtest.h>

#include "support/run_program.h"

namespace wyr {
namespace {

using testing::run_program;

TEST(FilterUse, FileWritesThePipedTextToStandardOutput) {
  testing::TempDir dir;
  const auto r = run_program({.input = "a\nb\n",
                              .dir = dir.path(),
                              .env = {"HOME=" + dir.path()},
                              .unset_env = {"WYRHOME"},
                              .with_terminal = true,
                              .terminal_input = "\x1bOS"});  // F4, as an xterm sends it
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "a\nb\n");
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace wyr
