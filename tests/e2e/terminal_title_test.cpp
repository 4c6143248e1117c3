// The terminal's window title names the current file while the editor runs.
#include <gtest/gtest.h>

#include "support/editor.h"
#include "support/run_program.h"
#include "support/tmux.h"

namespace wyr {
namespace {

using testing::Editor;

TEST(TerminalTitle, NamesTheCurrentFile) {
  Editor ed({.files = {{"a.txt", "one\n"}, {"b.txt", "two\n"}}, .args = {"-a", "a.txt", "b.txt"}});
  ed.keys("down");
  const std::string first = ed.console().title;
  EXPECT_TRUE(first == "a.txt - wyr" || first == "b.txt - wyr") << first;
  ed.keys("c+f10");  // the next hidden window
  EXPECT_NE(ed.console().title, first);
}

}  // namespace
}  // namespace wyr

namespace wyr {
namespace {

using testing::TempDir;
using testing::Tmux;

// A file name that holds a terminal control sequence: shown in the title and echoed by Execute,
// it never reaches the terminal as a sequence (it would set the title itself).
TEST(TerminalTitle, ControlSequencesInANameNeverReachTheTerminal) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  const std::string hostile = "t\x1b]2;PWNED\x07.txt";
  dir.write(hostile, "text\n");
  dir.write("run.sh", "cd '" + dir.path() + "'\nexec '" WYR_BINARY "' \"$(printf 't\\033]2;PWNED\\007.txt')\"\n");
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'",
            {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir.path(), "SHELL=/bin/sh"});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("text")) << tmux.capture();
  ASSERT_TRUE(tmux.wait_until([&] { return tmux.pane_format("#{pane_title}").find("wyr") != std::string::npos; }))
      << tmux.pane_format("#{pane_title}");
  EXPECT_EQ(tmux.pane_format("#{pane_title}"), "t^[]2;PWNED^G.txt - wyr");
  // Execute echoes the command line with the name in it before it runs.
  tmux.send_keys({"M-E"});
  ASSERT_TRUE(tmux.wait_for("Command:")) << tmux.capture();
  tmux.send_text("true %f");
  ASSERT_TRUE(tmux.wait_for("Command: true %f")) << tmux.capture();
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for("[wyr] true")) << tmux.capture();
  EXPECT_NE(tmux.capture().find("^[]2;PWNED^G"), std::string::npos) << tmux.capture();
  EXPECT_NE(tmux.pane_format("#{pane_title}"), "PWNED");
}

}  // namespace
}  // namespace wyr
