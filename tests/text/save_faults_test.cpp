// Saves that meet the system at its worst: the editor killed at any moment of a save, the
// file system refusing a write half-way, the directory gone, the file turned into a directory.
// Whatever happens, the file on disk is the whole old text or the whole new one (or the old
// text waits in a recovery copy), and the editor keeps the changes it could not write.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/warning.h"
#include "text/save_fixture.h"

namespace wyr {
namespace {

using testing::change_line;
using testing::current_file;
using testing::Editor;
using testing::names_in;

using SaveFaults = testing::SaveFixture;

// Lines of 60 bytes, each numbered, so a mix of two texts can never pass for either.
std::string numbered_text(int lines, char fill) {
  std::string s;
  s.reserve(static_cast<size_t>(lines) * 61);
  for (int i = 0; i < lines; ++i) {
    std::string n = std::to_string(i);
    s += n + std::string(60 - n.size(), fill) + "\n";
  }
  return s;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Rewrite a file's bytes in place (its inode, and so its other hard links, stay).
void overwrite(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// F2, answering Yes when the save asks about the file on disk: the tests below put the old text
// back between saves, as another program would.
void save_over_any_change(Editor& ed) {
  ed.console().out_of_keys = [&ed] {
    if (ed.screen().find("(y/n)") != std::string::npos) ed.queue("y");
  };
  ed.keys("f2");
  ed.console().out_of_keys = nullptr;
}

// Save in a child process (a copy of this editor, changes and all) and kill it with SIGKILL
// after the delay, or let it finish when the delay is negative. Returns how long it ran.
std::chrono::microseconds save_in_child(Editor& ed, std::chrono::microseconds delay) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    save_over_any_change(ed);
    _exit(current_file()->modified ? 1 : 0);
  }
  EXPECT_GT(pid, 0);
  if (delay.count() >= 0) {
    const timespec ts{static_cast<time_t>(delay.count() / 1000000), static_cast<long>(delay.count() % 1000000) * 1000};
    nanosleep(&ts, nullptr);
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (delay.count() < 0) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the uncut save failed";
  }
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

TEST_F(SaveFaults, AKillAtAnyMomentLeavesTheOldTextOrTheNewOrARecoveryCopy) {
  struct Case {
    const char* what;
    bool in_place;  // a second hard link makes the save write over the file itself
  } cases[] = {{"renamed into place", false}, {"written in place", true}};
  const std::string old_text = numbered_text(30000, 'o');  // 1.8 MB
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", old_text}}, .args = {"a.txt"}});
    const std::string path = ed.dir() / "a.txt";
    const std::string copy = path + ".wyr-save";
    if (c.in_place) {
      ASSERT_EQ(link(path.c_str(), (ed.dir() / "other").c_str()), 0);
    }
    change_line(1, "the new first line");
    const std::string new_text = "the new first line\n" + old_text.substr(old_text.find('\n') + 1);

    const auto whole = save_in_child(ed, std::chrono::microseconds(-1));
    ASSERT_EQ(read_file(path), new_text);
    overwrite(path, old_text);

    std::mt19937 rng(static_cast<unsigned>(c.in_place));
    int cut = 0;
    for (int round = 0; round < 10; ++round) {
      const auto delay = std::chrono::microseconds(rng() % (whole.count() + 1));
      save_in_child(ed, delay);
      const std::string now = read_file(path);
      SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
      // A recovery copy under its offered name is always whole.
      if (std::filesystem::exists(copy)) {
        EXPECT_EQ(read_file(copy), old_text) << "a partial recovery copy under the offered name";
      }
      if (now != old_text && now != new_text) {
        ++cut;
        ASSERT_TRUE(c.in_place) << "a save by rename left a mixed file";
        EXPECT_EQ(read_file(copy), old_text) << "an overwrite began before the old text was safe";
      }
      if (c.in_place) {
        EXPECT_EQ(testing::stat_of(path).st_nlink, 2u);
      }
      std::filesystem::remove(copy);
      if (now != old_text) overwrite(path, old_text);
    }
    // Whatever the kills left behind (temporaries of writers that are gone), the next save
    // clears away, and it writes the whole text.
    save_over_any_change(ed);
    EXPECT_EQ(read_file(path), new_text);
    EXPECT_EQ(current_file()->modified, 0);
    std::vector<std::string> expected = {".wyrhome", "a.txt"};
    if (c.in_place) expected.push_back("other");
    EXPECT_EQ(names_in(ed.dir().path()), expected);
    std::cout << "[ info     ] " << c.what << ": whole save " << whole.count() << " us, " << cut
              << " of 10 kills cut a write short\n";
  }
}

// A write the kernel itself refuses half-way (the file size limit stands in for a full disk
// here: both end a write(2) early), a directory that vanished since the file was read, and a
// file replaced by a directory: the save fails with the system's reason, the changes stay, and
// nothing else on disk changes.
TEST_F(SaveFaults, TheSystemRefusingTheSaveKeepsTheChanges) {
  struct Case {
    const char* what;
    const char* reason;
    const char* keys;  // a file gone or replaced is asked about first: Yes tries the write
  } cases[] = {
      {"write cut short", "File too large", "f2 esc"},
      {"directory gone", "No such file or directory", "f2 y esc"},
      {"file replaced by a directory", "Is a directory", "f2 y esc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string old_text = numbered_text(2000, 'o');
    Editor ed({.files = {{"d/a.txt", old_text}}, .args = {"d/a.txt"}});
    const std::string dir = ed.dir() / "d";
    const std::string path = dir + "/a.txt";
    change_line(1, "changed");
    rlimit before{};
    const std::string what = c.what;
    if (what == "write cut short") {
      getrlimit(RLIMIT_FSIZE, &before);
      rlimit small = before;
      small.rlim_cur = 4096;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
      signal(SIGXFSZ, SIG_IGN);
    } else if (what == "directory gone") {
      std::filesystem::remove_all(dir);
    } else {
      std::filesystem::remove(path);
      std::filesystem::create_directory(path);
    }
    last_warning.clear();
    ed.keys(c.keys);
    if (what == "write cut short") {
      setrlimit(RLIMIT_FSIZE, &before);
      signal(SIGXFSZ, SIG_DFL);
    }
    EXPECT_NE(last_warning.find(c.reason), std::string::npos) << last_warning;
    EXPECT_EQ(current_file()->modified, 1);
    EXPECT_FALSE(ed.ended());
    if (what == "write cut short") {
      EXPECT_EQ(read_file(path), old_text);
      EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.txt"});
    } else if (what == "directory gone") {
      EXPECT_FALSE(std::filesystem::exists(dir));
    } else {
      EXPECT_TRUE(std::filesystem::is_directory(path));
      EXPECT_TRUE(std::filesystem::is_empty(path));
      EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.txt"});
    }
    // The text is still there to be saved elsewhere.
    std::filesystem::create_directories(ed.dir() / "elsewhere");
    ed.keys("s+f2 \"elsewhere/b.txt\" enter");
    EXPECT_EQ(ed.file("elsewhere/b.txt").substr(0, 8), "changed\n");
  }
}

}  // namespace
}  // namespace wyr
