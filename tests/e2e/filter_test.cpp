// The editor as a filter: text piped in, and File writing it to the redirected standard output.
#include <gtest/gtest.h>

#include <string>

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

// A long line goes through whole.
TEST(FilterUse, LongLinesGoThroughWhole) {
  testing::TempDir dir;
  const std::string long_line(100000, 'a');
  const auto r = run_program({.input = long_line + "\nb\n",
                              .dir = dir.path(),
                              .env = {"HOME=" + dir.path()},
                              .unset_env = {"WYRHOME", "XDG_CONFIG_HOME"},
                              .with_terminal = true,
                              .terminal_input = "\x1bOS"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, long_line + "\nb\n");
}

// With a LineLimit, lines longer were split on the way in; writing them out changes the text,
// so File asks first, as a save to a file does. A refusal keeps the window.
TEST(FilterUse, SplitLongLinesAreWrittenOnlyAfterYes) {
  testing::TempDir dir;
  dir.write(".config/wyr/wyr.cfg", "LineLimit 1024\n");
  const std::string long_line(1500, 'a');
  const std::string enter = "\r", f4 = "\x1bOS";
  const auto r = run_program({.input = long_line + "\nb\n",
                              .dir = dir.path(),
                              .env = {"HOME=" + dir.path()},
                              .unset_env = {"WYRHOME", "XDG_CONFIG_HOME"},
                              .with_terminal = true,
                              // The warning on loading, File refused, File again.
                              .terminal_input = enter + f4 + "n" + f4 + "y"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The keys were typed ahead, so the question may be drawn over the loading warning without a
  // frame between them: only the cells that differ from that warning reach the terminal.
  EXPECT_NE(r.screen.find("split. Save anyway? (y/n)"), std::string::npos);
  EXPECT_EQ(r.out, long_line.substr(0, 1024) + "\n" + long_line.substr(1024) + "\nb\n");
}

// Text typed into the pipe window is the filter's output-to-be: the window shows it modified and
// Quit asks before dropping it, as it does for a file.
TEST(FilterUse, ChangesToThePipeWindowAreNeverDroppedWithoutAQuestion) {
  const std::string f3 = "\x1bOR", f4 = "\x1bOS";
  struct Case {
    const char* what;
    std::string keys;
    std::string out;
  } cases[] = {
      {"Quit refused, then File", "x" + f3 + "n" + f4, "xa\nb\n"},
      {"Quit confirmed", "x" + f3 + "y", ""},
      {"an unchanged window quits at once", f3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    const auto r = run_program({.input = "a\nb\n",
                                .dir = dir.path(),
                                .env = {"HOME=" + dir.path()},
                                .unset_env = {"WYRHOME"},
                                .with_terminal = true,
                                .terminal_input = c.keys});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    const bool changed = c.keys[0] == 'x';
    EXPECT_EQ(r.screen.find("Abandon changes?") != std::string::npos, changed) << r.screen;
  }
}

}  // namespace
}  // namespace wyr
