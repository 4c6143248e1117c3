// The editor ended from outside with unsaved changes, in a real terminal: the changes are kept
// in whole copies beside the files (or in the state directory), the originals untouched, the
// terminal given back; the next start on such a file offers the copy, and only a whole one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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

// The names in a directory (not "." and ".."), sorted.
std::vector<std::string> names_in(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* d = opendir(path.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Whether the directory holds a copy's temporary (what a copy cut short would leave).
bool has_temporary(const std::string& path) {
  for (const std::string& n : names_in(path))
    if (n[0] == '.' && n.find(".wyr-") != std::string::npos) return true;
  return false;
}

bool process_gone(int pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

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
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'",
            {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir.path(), "XDG_STATE_HOME=" + dir / ".local/state"});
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
  EXPECT_FALSE(has_temporary(dir.path())) << ::testing::PrintToString(names_in(dir.path()));
  // Each copy has the record that vouches for it, and the log tells what became of each file.
  int records = 0;
  for (const std::string& n : names_in(dir / ".local/state/wyr")) records += n.rfind("copy-", 0) == 0;
  EXPECT_EQ(records, 2);
  EXPECT_NE(dir.read(".local/state/wyr/wyr-save.log").find("b.txt' are kept in '"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, EmergencySave,
                         ::testing::Values(EndingSignal{SIGHUP, "ended=129"}, EndingSignal{SIGTERM, "ended=143"}),
                         [](const auto& info) { return info.param.sig == SIGHUP ? "Hangup" : "Terminate"; });

TEST(EmergencySaveCopy, AnEarlierCopyIsNeverOverwrittenTheNewOneGoesToTheStateDirectoryAndIsOffered) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("a.txt", "alpha\n");
  // A copy nothing vouches for (made by hand, or cut short): never offered, never overwritten.
  dir.write("a.txt.wyr-save", "an earlier copy\n");
  mkdir((dir / "home").c_str(), 0700);
  dir.write("run.sh", run_script(dir, "a.txt"));
  const std::vector<std::string> env = {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir / "home",
                                        "XDG_STATE_HOME=" + dir / "state"};
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", env);
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("'a.txt.wyr-save' cannot be checked: not offered")) << tmux.capture();
  tmux.send_text("x");
  ASSERT_TRUE(tmux.wait_for("xalpha")) << tmux.capture();
  const int pid = std::stoi(dir.read("pid"));
  kill(pid, SIGHUP);
  ASSERT_TRUE(tmux.wait_for("ended=129")) << tmux.capture();
  EXPECT_EQ(dir.read("a.txt.wyr-save"), "an earlier copy\n");
  const std::string state_copy = "state/wyr/wyr-save-" + std::to_string(pid) + "-a.txt";
  EXPECT_EQ(dir.read(state_copy), "xalpha\n");
  EXPECT_EQ(permission(dir / state_copy), 0600u);
  EXPECT_EQ(permission(dir / "state/wyr"), 0700u);

  // The next start offers the copy in the state directory, with its time and size.
  dir.write("run.sh", run_script(dir, "a.txt"));
  Tmux again(80, 25, "sh '" + dir / "run.sh" + "'", env);
  ASSERT_TRUE(again.wait_for("Open the changes kept in 'wyr-save-")) << again.capture();
  EXPECT_NE(again.capture().find(", 7 bytes)?"), std::string::npos) << again.capture();
  again.send_text("y");
  ASSERT_TRUE(again.wait_for("xalpha")) << again.capture();
}

// Copies from earlier endings, made by the editor itself: offered newest first and kept whatever
// the answer; a copy whose bytes no longer match its record, or a symbolic link planted under a
// copy's name, is never offered.
TEST(EmergencySaveCopy, OnlyWholeCopiesOfTheUsersOwnAreOfferedNewestFirst) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("a.txt", "alpha\n");
  dir.write("secret", "not for the editor\n");
  const std::vector<std::string> env = {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir.path(),
                                        "XDG_STATE_HOME=" + dir / "state"};
  // Two endings with changes: the first copy goes beside the file, the second (the name being
  // taken) to the state directory.
  for (const std::string typed : {"first ", "second "}) {
    dir.write("run.sh", run_script(dir, "a.txt"));
    Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", env);
    ASSERT_TRUE(tmux.started());
    if (typed == "second ") {
      ASSERT_TRUE(tmux.wait_for("Open the changes kept in 'a.txt.wyr-save'")) << tmux.capture();
      tmux.send_text("n");
    }
    ASSERT_TRUE(tmux.wait_for("alpha")) << tmux.capture();
    tmux.send_text(typed);
    ASSERT_TRUE(tmux.wait_for(typed + "alpha")) << tmux.capture();
    sleep(1);  // the two copies' times differ
    kill(std::stoi(dir.read("pid")), SIGTERM);
    ASSERT_TRUE(tmux.wait_for("ended=143")) << tmux.capture();
  }
  ASSERT_EQ(dir.read("a.txt.wyr-save"), "first alpha\n");

  {
    dir.write("run.sh", run_script(dir, "a.txt"));
    Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", env);
    ASSERT_TRUE(tmux.wait_for("Open the changes kept in (1 of 2) 'wyr-save-")) << tmux.capture();
    tmux.send_text("n");
    ASSERT_TRUE(tmux.wait_for("Open the changes kept in (2 of 2) 'a.txt.wyr-s")) << tmux.capture();
    tmux.send_text("y");
    ASSERT_TRUE(tmux.wait_for("first alpha")) << tmux.capture();
  }
  EXPECT_EQ(dir.read("a.txt.wyr-save"), "first alpha\n");

  // The copy beside the file cut short: its record no longer vouches for it.
  dir.write("a.txt.wyr-save", "first al");
  {
    dir.write("run.sh", run_script(dir, "a.txt"));
    Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", env);
    ASSERT_TRUE(tmux.wait_for("Open the changes kept in 'wyr-save-")) << tmux.capture();
    tmux.send_text("n");
    ASSERT_TRUE(tmux.wait_for("'a.txt.wyr-save' is not a complete copy: not offered")) << tmux.capture();
  }
  // A symbolic link under the copy's name is not followed.
  unlink((dir / "a.txt.wyr-save").c_str());
  ASSERT_EQ(symlink((dir / "secret").c_str(), (dir / "a.txt.wyr-save").c_str()), 0);
  {
    dir.write("run.sh", run_script(dir, "a.txt"));
    Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", env);
    ASSERT_TRUE(tmux.wait_for("Open the changes kept in 'wyr-save-")) << tmux.capture();
    tmux.send_text("n");
    ASSERT_TRUE(tmux.wait_for("'a.txt.wyr-save' is a symbolic link: not opened")) << tmux.capture();
    ASSERT_TRUE(tmux.wait_for("alpha")) << tmux.capture();
    EXPECT_EQ(tmux.capture().find("not for the editor"), std::string::npos) << tmux.capture();
  }
}

// Closing the terminal with three modified files, one of them large, and a scratch window: every
// copy is whole, the scratch window's in the state directory; a hang-up with a termination close
// behind it cuts none short. The next start offers the file's copy and names the scratch
// window's.
TEST(EmergencySaveCopy, ClosingTheTerminalKeepsEveryFileWholeLargeOnesAndUnnamedOnesToo) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* what;
    bool kill_pane;  // else SIGHUP, then SIGTERM 50 ms later
  } cases[] = {{"the pane killed", true}, {"a hang-up, then a termination", false}};
  std::string big;
  big.reserve(200u << 20);
  const std::string line(99, 'b');
  while (big.size() < (200u << 20)) big += line + "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("a.txt", "alpha\n");
    dir.write("b.txt", "beta\n");
    {
      std::ofstream out(dir / "big.txt", std::ios::binary);
      out << big;
    }
    dir.write("run.sh", run_script(dir, "a.txt b.txt big.txt"));
    const std::vector<std::string> env = {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir.path(),
                                          "XDG_STATE_HOME=" + dir / "state"};
    auto tmux = std::make_unique<Tmux>(80, 25, "sh '" + dir / "run.sh" + "'", env);
    ASSERT_TRUE(tmux->started());
    ASSERT_TRUE(tmux->wait_for("alpha")) << tmux->capture();
    tmux->send_text("1");
    ASSERT_TRUE(tmux->wait_for("1alpha")) << tmux->capture();
    tmux->send_keys({"M-F4"});
    ASSERT_TRUE(tmux->wait_for("beta")) << tmux->capture();
    tmux->send_text("2");
    ASSERT_TRUE(tmux->wait_for("2beta")) << tmux->capture();
    tmux->send_keys({"M-F4"});
    ASSERT_TRUE(tmux->wait_for("bbbbbbbb", 60000)) << tmux->capture();
    tmux->send_text("3");
    ASSERT_TRUE(tmux->wait_for("3bbbbbbb")) << tmux->capture();
    tmux->send_keys({"C-S-F4"});  // ScratchWindow
    ASSERT_TRUE(tmux->wait_for("scratch")) << tmux->capture();
    tmux->send_text("notes");
    ASSERT_TRUE(tmux->wait_for("notes")) << tmux->capture();
    const int pid = std::stoi(dir.read("pid"));
    if (c.kill_pane) {
      tmux->kill_pane();
    } else {
      kill(pid, SIGHUP);
      usleep(50000);
      kill(pid, SIGTERM);
    }
    ASSERT_TRUE(tmux->wait_until([&] { return process_gone(pid); }, 120000));
    EXPECT_EQ(dir.read("a.txt.wyr-save"), "1alpha\n") << ::testing::PrintToString(names_in(dir.path())) << "\n"
                                                   << dir.read("state/wyr/wyr-save.log");
    EXPECT_EQ(dir.read("b.txt.wyr-save"), "2beta\n");
    const std::string big_copy = dir.read("big.txt.wyr-save");
    EXPECT_TRUE(big_copy.size() == big.size() + 1 && big_copy[0] == '3' && big_copy.compare(1, std::string::npos, big) == 0)
        << "the large file's copy has " << big_copy.size() << " bytes";
    const std::string scratch_copy = "state/wyr/wyr-save-" + std::to_string(pid) + "-scratch.txt";
    EXPECT_EQ(dir.read(scratch_copy), "notes\n");
    EXPECT_EQ(permission(dir / scratch_copy), 0600u);
    EXPECT_FALSE(has_temporary(dir.path())) << ::testing::PrintToString(names_in(dir.path()));
    tmux.reset();

    dir.write("run.sh", run_script(dir, "a.txt"));
    Tmux again(80, 25, "sh '" + dir / "run.sh" + "'", env);
    ASSERT_TRUE(again.wait_for("Open the changes kept in 'a.txt.wyr-save'")) << again.capture();
    again.send_text("n");
    ASSERT_TRUE(again.wait_for("A copy of an unnamed window is kept: 'wyr-save-")) << again.capture();
  }
}

TEST(EmergencySaveCopy, TheNextStartOffersTheCopyAndKeepsItWhateverTheAnswer) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("a.txt", "alpha\n");
  dir.write("run.sh", run_script(dir, "a.txt"));
  const std::vector<std::string> env = {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir.path(),
                                        "XDG_STATE_HOME=" + dir / "state"};
  {
    Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", env);
    ASSERT_TRUE(tmux.wait_for("alpha")) << tmux.capture();
    tmux.send_text("kept ");
    ASSERT_TRUE(tmux.wait_for("kept alpha")) << tmux.capture();
    kill(std::stoi(dir.read("pid")), SIGHUP);
    ASSERT_TRUE(tmux.wait_for("ended=129")) << tmux.capture();
  }
  dir.write("run.sh", run_script(dir, "a.txt"));
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", env);
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("Open the changes kept in 'a.txt.wyr-save' (")) << tmux.capture();
  tmux.send_text("y");
  ASSERT_TRUE(tmux.wait_for("kept alpha")) << tmux.capture();
  EXPECT_NE(tmux.capture().find(" F=2  W=2 "), std::string::npos) << tmux.capture();
  tmux.send_keys({"F3"});
  tmux.send_keys({"F3"});
  ASSERT_TRUE(tmux.wait_for("ended=0")) << tmux.capture();
  EXPECT_EQ(dir.read("a.txt.wyr-save"), "kept alpha\n");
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
