// A save that meets a failing disk asks what to do: Retry writes again (and succeeds once the
// trouble is mended), Cancel fails the save with its own message and leaves the old file.
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/warning.h"
#include "text/save_fixture.h"

namespace wyr {
namespace {

using testing::change_line;
using testing::current_file;
using testing::Editor;
using testing::RowWatch;

using CriticalErrors = testing::SaveFixture;

constexpr const char* kBoxTitle = "WYR Critical Error Handler";

// write(2) failing with an error a given number of times, then writing.
int fail_errno = 0;
int failures_left = 0;
ssize_t failing_write(int fd, const void* data, size_t n) {
  if (failures_left > 0) {
    --failures_left;
    errno = fail_errno;
    return -1;
  }
  return ::write(fd, data, n);
}

std::string numbered_text(int lines) {
  std::string s;
  for (int i = 0; i < lines; ++i) s += "line " + std::to_string(i) + " of the old text, long enough to fill\n";
  return s;
}

TEST_F(CriticalErrors, EachErrorTheUserCanMendAsksAndRetryWritesAgain) {
  for (int e : {ENOSPC, EDQUOT, EIO, EROFS, ENXIO}) {
    SCOPED_TRACE(std::strerror(e));
    Editor ed({.files = {{"a.txt", "old\n"}}, .args = {"a.txt"}});
    RowWatch rows(ed);
    change_line(1, "new");
    save_io.write = failing_write;
    fail_errno = e;
    failures_left = 1;
    ed.keys("f2 \"r\"");
    EXPECT_TRUE(rows.saw(kBoxTitle));
    EXPECT_TRUE(rows.saw(std::strerror(e)));
    EXPECT_TRUE(rows.saw("a.txt"));
    EXPECT_EQ(ed.file("a.txt"), "new\n");
    EXPECT_EQ(current_file()->modified, 0);
  }
}

TEST_F(CriticalErrors, CancelFailsTheSaveWithItsMessageAndKeepsTheOldFile) {
  Editor ed({.files = {{"a.txt", "old\n"}}, .args = {"a.txt"}});
  RowWatch rows(ed);
  change_line(1, "new");
  save_io.write = failing_write;
  fail_errno = ENOSPC;
  failures_left = 100;
  ed.keys("f2 \"c\" esc");
  EXPECT_TRUE(rows.saw(kBoxTitle));
  EXPECT_NE(last_warning.find("cannot write to"), std::string::npos) << last_warning;
  EXPECT_NE(last_warning.find(std::strerror(ENOSPC)), std::string::npos) << last_warning;
  EXPECT_EQ(ed.file("a.txt"), "old\n");
  EXPECT_EQ(current_file()->modified, 1);
  EXPECT_EQ(failures_left, 99);  // tried once, not again
}

TEST_F(CriticalErrors, OtherFailuresDoNotAsk) {
  Editor ed({.files = {{"a.txt", "old\n"}}, .args = {"a.txt"}});
  RowWatch rows(ed);
  change_line(1, "new");
  save_io.write = failing_write;
  fail_errno = EINVAL;
  failures_left = 1;
  ed.keys("f2 esc");
  EXPECT_FALSE(rows.saw(kBoxTitle));
  EXPECT_NE(last_warning.find(std::strerror(EINVAL)), std::string::npos) << last_warning;
  EXPECT_EQ(current_file()->modified, 1);
}

// A real fault: the file size limit stops the write as a full disk would. Once the limit is
// raised while the box is up, Retry saves.
TEST_F(CriticalErrors, RetryAfterRoomIsMadeSavesTheWholeText) {
  const std::string old_text = numbered_text(200);
  Editor ed({.files = {{"a.txt", old_text}}, .args = {"a.txt"}});
  change_line(1, "changed");
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  signal(SIGXFSZ, SIG_IGN);
  bool box_seen = false;
  ed.console().before_key = [&] {
    if (ed.screen().find(kBoxTitle) == std::string::npos) return;
    box_seen = true;
    EXPECT_NE(ed.screen().find(std::strerror(EFBIG)), std::string::npos) << ed.screen();
    // The old file is whole while the question is asked.
    EXPECT_EQ(ed.file("a.txt"), old_text);
    setrlimit(RLIMIT_FSIZE, &before);
  };
  ed.keys("f2 \"r\"");
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_TRUE(box_seen);
  EXPECT_EQ(current_file()->modified, 0);
  EXPECT_EQ(ed.file("a.txt").substr(0, 8), "changed\n");
  EXPECT_EQ(ed.file("a.txt").size(), old_text.size() - old_text.find('\n') - 1 + 8);
}

}  // namespace
}  // namespace wyr
