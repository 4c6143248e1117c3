// The interpreter and a captured command in a real terminal (tmux): the user's screen while the
// child runs, and the editor's screen back intact afterwards.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/tmux.h"

namespace wyr {
namespace {

using testing::TempDir;
using testing::Tmux;

TEST(ShellTerminal, TheShellGetsTheTerminalAndExitComesBackToAnIntactScreen) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("notes.txt", "first line\nsecond line\n");
  dir.write("run.sh", "cd '" + dir.path() + "'\nexec '" WYR_BINARY "' notes.txt\n");
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'",
            {"TERM=screen", "WYRHOME=" + dir.path(), "SHELL=/bin/sh", "PS1=child-shell> "});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("second line")) << tmux.capture();

  tmux.send_keys({"C-S-p"});  // Shell
  ASSERT_TRUE(tmux.wait_for("child-shell>")) << tmux.capture();
  EXPECT_EQ(tmux.pane_format("#{alternate_on}"), "0");
  tmux.send_text("echo answer-$((6*7))");
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for("answer-42")) << tmux.capture();
  tmux.send_text("exit");
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for(" 1a  notes.txt")) << tmux.capture();
  ASSERT_TRUE(tmux.wait_for("second line")) << tmux.capture();
  EXPECT_EQ(tmux.pane_format("#{alternate_on}"), "1");
  // The keyboard is the editor's again: typing goes into the text.
  tmux.send_text("typed ");
  EXPECT_TRUE(tmux.wait_for("typed first line")) << tmux.capture();
}

TEST(ShellTerminal, ACapturedCommandShowsItsOutputInAWindow) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("notes.txt", "first line\n");
  dir.write("run.sh", "cd '" + dir.path() + "'\nexec '" WYR_BINARY "' notes.txt\n");
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path(), "SHELL=/bin/sh"});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("first line")) << tmux.capture();
  tmux.send_keys({"M-E"});  // Execute
  ASSERT_TRUE(tmux.wait_for("Command:")) << tmux.capture();
  tmux.send_text("printf 'out-%%s\\n' one two");
  tmux.send_keys({"F1", "Enter"});  // Capture output
  ASSERT_TRUE(tmux.wait_for("out-two")) << tmux.capture();
  const std::string screen = tmux.capture();
  EXPECT_NE(screen.find("|printf 'out-%s\\n' one two"), std::string::npos) << screen;
  EXPECT_NE(screen.find("out-one"), std::string::npos) << screen;
  EXPECT_EQ(tmux.pane_format("#{alternate_on}"), "1");
}

// A file the user rewrites from the shell is shown with its new text once the editor has the
// keyboard again, and one Undo shows the text from before.
TEST(ShellTerminal, AFileRewrittenInTheShellIsReadAgain) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("notes.txt", "first line\nsecond line\n");
  dir.write("run.sh", "cd '" + dir.path() + "'\nexec '" WYR_BINARY "' notes.txt\n");
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'",
            {"TERM=screen", "WYRHOME=" + dir.path(), "SHELL=/bin/sh", "PS1=child-shell> "});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("second line")) << tmux.capture();
  tmux.send_keys({"C-S-p"});  // Shell
  ASSERT_TRUE(tmux.wait_for("child-shell>")) << tmux.capture();
  tmux.send_text("printf 'rewritten by the shell\\n' > notes.txt; exit");
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for("rewritten by the shell")) << tmux.capture();
  EXPECT_TRUE(tmux.wait_for("notes.txt' changed on disk: reloaded")) << tmux.capture();
  EXPECT_EQ(tmux.capture().find("second line"), std::string::npos) << tmux.capture();
  tmux.send_keys({"M-BSpace"});  // Undo
  EXPECT_TRUE(tmux.wait_for("second line")) << tmux.capture();
  EXPECT_EQ(dir.read("notes.txt"), "rewritten by the shell\n");
}

}  // namespace
}  // namespace wyr
