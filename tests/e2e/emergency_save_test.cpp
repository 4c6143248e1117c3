// The editor ended from outside with unsaved changes, in a real terminal: the changes are kept
// in copies beside the files (or in the home directory), the originals untouched, the terminal
// given back; the next start on such a file offers the copy.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "support/run_program.h"
#include "support/tmux.h"

namespace wyr {
namespace {

using testing::TempDir;
using testing::Tmux;

// A script that starts the editor in the directory with the arguments, notes its process id and
// reports how it ended.
std::string run_script(const TempDir& dir, const std::string& args) {
  return "cd '" + dir.path() + "'\nsh -c 'echo $$ > pid; exec \"$0\" " + args + "' '" WYR_BINARY
         "'\necho \"ended=$?\"\nexec sleep 600\n";
}

mode_t permission(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

struct EndingSignal {
  int sig;
  const char* ended;  // the shell's status: 128 + the signal
};

class EmergencySave : public ::testing::TestWithParam<EndingSignal> {};

TEST_P(EmergencySave, KeepsEveryModifiedFileAndGivesTheTerminalBack) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("a.txt", "alpha\n");
  dir.write("b.txt", "beta\r\nsecond\r\n");
  dir.write("c.txt", "unchanged\n");
  chmod((dir / "b.txt").c_str(), 0640);
  dir.write("run.sh", run_script(dir, "a.txt b.txt c.txt"));
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir.path()});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("alpha")) << tmux.capture();
  tmux.send_text("new ");
  ASSERT_TRUE(tmux.wait_for("new alpha")) << tmux.capture();
  tmux.send_keys({"M-F4"});  // EditNextFile
  ASSERT_TRUE(tmux.wait_for("second")) << tmux.capture();
  // The second file's cursor line is still being edited when the signal comes.
  tmux.send_keys({"Down", "End"});
  tmux.send_text(" line");
  ASSERT_TRUE(tmux.wait_for("second line")) << tmux.capture();

  kill(std::stoi(dir.read("pid")), GetParam().sig);
  ASSERT_TRUE(tmux.wait_for(GetParam().ended)) << tmux.capture();
  EXPECT_EQ(tmux.pane_format("#{alternate_on}"), "0");
  EXPECT_EQ(dir.read("a.txt.wyr-save"), "new alpha\n");
  EXPECT_EQ(dir.read("b.txt.wyr-save"), "beta\r\nsecond line\r\n");
  EXPECT_NE(access((dir / "c.txt.wyr-save").c_str(), F_OK), 0);
  EXPECT_EQ(dir.read("a.txt"), "alpha\n");
  EXPECT_EQ(dir.read("b.txt"), "beta\r\nsecond\r\n");
  EXPECT_EQ(permission(dir / "b.txt.wyr-save") & ~permission(dir / "b.txt"), 0u);
  const std::string screen = tmux.capture();
  EXPECT_NE(screen.find("wyr: the changes to '"), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(Signals, EmergencySave,
                         ::testing::Values(EndingSignal{SIGHUP, "ended=129"}, EndingSignal{SIGTERM, "ended=143"}),
                         [](const auto& info) { return info.param.sig == SIGHUP ? "Hangup" : "Terminate"; });

TEST(EmergencySaveCopy, AnEarlierCopyIsNeverOverwrittenTheNewOneGoesToTheHomeDirectoryAndIsOffered) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("a.txt", "alpha\n");
  dir.write("a.txt.wyr-save", "an earlier copy\n");
  mkdir((dir / "home").c_str(), 0700);
  dir.write("run.sh", run_script(dir, "a.txt"));
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir / "home"});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("Open the changes kept in '")) << tmux.capture();
  tmux.send_text("n");
  ASSERT_TRUE(tmux.wait_for("alpha")) << tmux.capture();
  tmux.send_text("x");
  ASSERT_TRUE(tmux.wait_for("xalpha")) << tmux.capture();
  kill(std::stoi(dir.read("pid")), SIGHUP);
  ASSERT_TRUE(tmux.wait_for("ended=129")) << tmux.capture();
  // The earlier copy is not overwritten: the new one goes to the home directory.
  EXPECT_EQ(dir.read("a.txt.wyr-save"), "an earlier copy\n");
  std::string home_copy = "home/wyr-save" + dir / "a.txt";
  std::replace(home_copy.begin() + 5, home_copy.end(), '/', '%');
  EXPECT_EQ(dir.read(home_copy), "xalpha\n");
  EXPECT_EQ(permission(dir / home_copy), 0600u);

  // The next start offers it as well (the one beside the file comes first).
  dir.write("run.sh", run_script(dir, "a.txt"));
  unlink((dir / "a.txt.wyr-save").c_str());
  Tmux again(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir / "home"});
  ASSERT_TRUE(again.wait_for("Open the changes kept in '")) << again.capture();
  again.send_text("y");
  ASSERT_TRUE(again.wait_for("xalpha")) << again.capture();
}

TEST(EmergencySaveCopy, TheNextStartOffersTheCopyAndKeepsItWhateverTheAnswer) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("a.txt", "alpha\n");
  dir.write("a.txt.wyr-save", "kept text\n");
  dir.write("run.sh", run_script(dir, "a.txt"));
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir.path()});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("Open the changes kept in 'a.txt.wyr-save'?")) << tmux.capture();
  tmux.send_text("y");
  ASSERT_TRUE(tmux.wait_for("kept text")) << tmux.capture();
  EXPECT_NE(tmux.capture().find(" F=2  W=2 "), std::string::npos) << tmux.capture();
  tmux.send_keys({"F3"});
  tmux.send_keys({"F3"});
  ASSERT_TRUE(tmux.wait_for("ended=0")) << tmux.capture();
  EXPECT_EQ(dir.read("a.txt.wyr-save"), "kept text\n");
  EXPECT_EQ(dir.read("a.txt"), "alpha\n");
}

}  // namespace
}  // namespace wyr

namespace wyr {
namespace {

// With AutoSave on, a modified file's copy is written while the editor waits for keys, so that
// even kill -9 loses little; saving the file removes the copy again.
TEST(AutoSave, CopiesModifiedFilesWhileIdleAndDropsTheCopyOnSave) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("wyr.cfg", "autosave 1\n");
  dir.write("a.txt", "alpha\n");
  dir.write("run.sh", run_script(dir, "a.txt"));
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir.path()});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("alpha")) << tmux.capture();
  tmux.send_text("one ");
  ASSERT_TRUE(tmux.wait_until([&] { return dir.read("a.txt.wyr-save") == "one alpha\n"; })) << dir.read("a.txt.wyr-save");
  // A later change replaces the copy whole.
  tmux.send_text("two ");
  ASSERT_TRUE(tmux.wait_until([&] { return dir.read("a.txt.wyr-save") == "one two alpha\n"; }))
      << dir.read("a.txt.wyr-save");
  tmux.send_keys({"F2"});
  ASSERT_TRUE(tmux.wait_until([&] { return access((dir / "a.txt.wyr-save").c_str(), F_OK) != 0; }));
  EXPECT_EQ(dir.read("a.txt"), "one two alpha\n");

  // Changed again and killed outright: the copy is what is left of the change.
  tmux.send_text("three ");
  ASSERT_TRUE(tmux.wait_until([&] { return dir.read("a.txt.wyr-save") == "one two three alpha\n"; }))
      << dir.read("a.txt.wyr-save");
  kill(std::stoi(dir.read("pid")), SIGKILL);
  ASSERT_TRUE(tmux.wait_for("ended=137")) << tmux.capture();
  EXPECT_EQ(dir.read("a.txt"), "one two alpha\n");
  EXPECT_EQ(dir.read("a.txt.wyr-save"), "one two three alpha\n");
}

}  // namespace
}  // namespace wyr

namespace wyr {
namespace {

// The state letter of a process ('R' running, 'S' asleep, ...), or 0 when it is gone.
char process_state(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), {});
  const size_t close = all.rfind(')');
  return close == std::string::npos || close + 2 >= all.size() ? 0 : all[close + 2];
}

// A signal that comes while a command is changing the text waits until the command is done:
// the copy holds the text after the whole command, never a half-changed one.
TEST(EmergencySaveCopy, ASignalDuringACommandWaitsForTheCommandToEnd) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  std::string text, replaced;
  constexpr int kLines = 50000;
  for (int i = 0; i < kLines; ++i) {
    text += "one two three\n";
    replaced += "onE two thrEE\n";
  }
  dir.write("a.txt", text);
  dir.write("run.sh", run_script(dir, "a.txt"));
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir.path()});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("one two three")) << tmux.capture();
  const int pid = std::stoi(dir.read("pid"));
  // Replace every "e" with "E", without asking: a command that runs for a while.
  tmux.send_keys({"S-F8"});
  ASSERT_TRUE(tmux.wait_for("Replace")) << tmux.capture();
  tmux.send_text("e");
  tmux.send_keys({"Tab"});
  tmux.send_text("E");
  tmux.send_keys({"F6"});
  // The dialog has taken those keys once the editor sits waiting for the next one a while.
  for (int quiet = 0, i = 0; quiet < 100 && i < 10000; ++i) {
    quiet = process_state(pid) == 'S' ? quiet + 1 : 0;
    usleep(1000);
  }
  tmux.send_keys({"Enter"});
  // Once the replacing is under way (the process has been running, not waiting for a key, for
  // a while: the moment it wakes up for the key it is still at rest), signal.
  bool busy = false;
  for (int running = 0, i = 0; !busy && i < 4000; ++i) {
    running = process_state(pid) == 'R' ? running + 1 : 0;
    busy = running >= 20;
    usleep(500);
  }
  ASSERT_TRUE(busy) << "the replacing was not seen running";
  kill(pid, SIGTERM);
  const std::string screen = tmux.capture();
  ASSERT_TRUE(tmux.wait_for("ended=143")) << tmux.capture();
  EXPECT_EQ(dir.read("a.txt"), text);
  const std::string copy = dir.read("a.txt.wyr-save");
  EXPECT_TRUE(copy == replaced) << "the copy has " << std::count(copy.begin(), copy.end(), 'E') << " of "
                                << 3 * kLines << " replacements; the screen at the signal:\n"
                                << screen;
}

}  // namespace
}  // namespace wyr
