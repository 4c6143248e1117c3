// Macros in a real terminal (tmux): a recording that edits a line and moves down, played with
// Repeat over a hundred lines, saved, and after a new start loaded and played again; and a
// keystroke file that does its work with no key typed.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/tmux.h"

namespace wyr {
namespace {

using testing::TempDir;
using testing::Tmux;

std::string lines(const char* word, int n, int done = 0) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += std::string(word) + " " + std::to_string(i) + (i <= done ? " done" : "") + "\n";
  return s;
}

TEST(SmokeMacros, RecordRepeatSaveAndLoadAgain) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("list.txt", lines("item", 120));
  dir.write("other.txt", lines("row", 3));
  dir.write("run.sh", "cd '" + dir.path() + "'\n'" WYR_BINARY "' list.txt\necho $? > rc1\n'" WYR_BINARY
                      "' other.txt\necho $? > rc2\nexec sleep 600\n");
  // No configuration file anywhere: macros go to the configuration directory, made when needed.
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'",
            {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir / "home", "XDG_CONFIG_HOME=" + dir / "config"});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("item 2")) << tmux.capture();

  // Record into Ctrl+K X: to the end of the line, type, back to its start, down.
  tmux.send_keys({"M-F3"});
  ASSERT_TRUE(tmux.wait_for("Press the key that will play back this recording")) << tmux.capture();
  tmux.send_keys({"C-k", "x"});
  ASSERT_TRUE(tmux.wait_for("Avail strokes = 1024")) << tmux.capture();
  tmux.send_keys({"End"});
  tmux.send_text(" done");
  tmux.send_keys({"Home", "Down", "M-F3"});
  ASSERT_TRUE(tmux.wait_until([&] { return tmux.capture().find("Recording") == std::string::npos; }))
      << tmux.capture();

  // Repeat it a hundred times.
  tmux.send_keys({"M-R"});
  ASSERT_TRUE(tmux.wait_for("Repeat count:")) << tmux.capture();
  tmux.send_text("100");
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for("Press the key to be repeated.")) << tmux.capture();
  tmux.send_keys({"C-k", "x"});
  ASSERT_TRUE(tmux.wait_for("item 101 done")) << tmux.capture();

  // Save the macros, then the file, and end.
  tmux.send_keys({"S-F1"});
  const std::string macros = dir / "config/wyr/global.wym";
  ASSERT_TRUE(tmux.wait_for("Name for macro file name: " + macros)) << tmux.capture();
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(tmux.wait_until([&] { return dir.read("config/wyr/global.wym").find("c+k x Macro") != std::string::npos; }))
      << tmux.capture();
  tmux.send_keys({"F4"});
  ASSERT_TRUE(tmux.wait_until([&] { return dir.read("rc1") == "0\n"; })) << tmux.capture();
  EXPECT_EQ(dir.read("list.txt"), lines("item", 101, 101) + lines("item", 120).substr(lines("item", 101).size()));

  // A new start knows nothing of the macro until it is loaded.
  ASSERT_TRUE(tmux.wait_for("row 3")) << tmux.capture();
  tmux.send_keys({"S-F3"});
  ASSERT_TRUE(tmux.wait_for("Search path or file name for macro file : " + dir / "config/wyr/*.wym")) << tmux.capture();
  tmux.send_text(macros);
  tmux.send_keys({"Enter", "C-k", "x", "C-k", "x", "F4"});
  ASSERT_TRUE(tmux.wait_until([&] { return dir.read("rc2") == "0\n"; })) << tmux.capture();
  EXPECT_EQ(dir.read("other.txt"), lines("row", 2, 2) + "row 3\n");
}

TEST(SmokeMacros, AKeystrokeFileEditsWithNoKeyTyped) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("big.txt", lines("foo", 500));
  dir.write("replace.wym", "ReplaceString \"foo\\tbar\" f3 f6 enter\nFile\n");
  dir.write("run.sh", "cd '" + dir.path() + "'\n'" WYR_BINARY "' -e replace.wym big.txt\necho \"rc=$?\"\nexec sleep 600\n");
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path()});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("rc=0")) << tmux.capture();
  EXPECT_EQ(dir.read("big.txt"), lines("bar", 500));
}

}  // namespace
}  // namespace wyr
