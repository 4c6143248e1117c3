// Telling what another program did to an open file: the identity taken when the file was read
// against the file on disk now.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/command_ids.h"
#include "text/disk_change.h"
#include "files/load_commands.h"
#include "text/load_fixture.h"

namespace wyr {
namespace {

using DiskChangeTest = testing::LoadFixture;

// 2001-09-09 01:46:40 UTC, in nanoseconds: far from any time a file written now gets.
constexpr int64_t kOldTime = 1000000000LL * 1000000000LL;

// Opens in append mode, so the size and, unless set back, the time change; if the open fails,
// ASSERT_NE returns from this helper and fails the test.
void append(const std::string& path, const std::string& text) {
  FILE* out = std::fopen(path.c_str(), "ab");
  ASSERT_NE(out, nullptr);
  std::fputs(text.c_str(), out);
  std::fclose(out);
}

// Each case loads a fresh two-line file, checks it reads as unchanged, applies its act, then
// compares disk_change with the expected kind.
TEST_F(DiskChangeTest, TellsWhatBecameOfAFileThatWasRead) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> act;
    DiskChange expect;
  } cases[] = {
      {"left alone", [](const std::string&) {}, DiskChange::None},
      {"read again by another program", [](const std::string& p) { ASSERT_EQ(access(p.c_str(), R_OK), 0); },
       DiskChange::None},
      {"touched", [](const std::string& p) { ASSERT_EQ(set_file_time(p.c_str(), kOldTime), 0); },
       DiskChange::Changed},
      {"touched by a nanosecond",
       [](const std::string& p) {
         // Changed is expected for a step of one nanosecond past the time taken at load, so a
         // difference that small must count.
         int64_t t = 0;
         ASSERT_EQ(file_time(p.c_str(), &t), 0);
         ASSERT_EQ(set_file_time(p.c_str(), t + 1), 0);
       },
       DiskChange::Changed},
      {"appended to, its time put back",
       [](const std::string& p) {
         // Putting the old time back after the append means the time alone cannot show the change;
         // Changed is still expected.
         int64_t t = 0;
         ASSERT_EQ(file_time(p.c_str(), &t), 0);
         append(p, "more\n");
         ASSERT_EQ(set_file_time(p.c_str(), t), 0);
       },
       DiskChange::Changed},
      {"replaced by a rename",
       [](const std::string& p) {
         // Identical bytes under a temporary name, given the old time and renamed over the path,
         // so content and time match and Replaced is expected.
         const std::string temp = p + ".new";
         FILE* out = std::fopen(temp.c_str(), "wb");
         ASSERT_NE(out, nullptr);
         std::fputs("one\ntwo\n", out);  // the same bytes
         std::fclose(out);
         int64_t t = 0;
         ASSERT_EQ(file_time(p.c_str(), &t), 0);
         ASSERT_EQ(set_file_time(temp.c_str(), t), 0);
         ASSERT_EQ(std::rename(temp.c_str(), p.c_str()), 0);
       },
       DiskChange::Replaced},
      {"removed", [](const std::string& p) { ASSERT_EQ(unlink(p.c_str()), 0); }, DiskChange::Removed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = put("f", "one\ntwo\n");
    ASSERT_EQ(load_into_window("f", LOAD_FIRST, cmd::Null), 0);
    FileRecord* f = state.file;
    // Checked straight after loading, so any later result comes from the case's act.
    ASSERT_EQ(disk_change(f), DiskChange::None);
    c.act(path);
    DiskIdentity now{};
    // The out parameter takes the identity on disk now; known is false only in the removed case.
    EXPECT_EQ(disk_change(f, &now), c.expect);
    EXPECT_EQ(now.known, c.expect != DiskChange::Removed);
  }
}

// A name with no file on disk loads with known at 0, and a file appearing later is reported as
// Replaced, not Changed.
TEST_F(DiskChangeTest, AFileThatWasNotOnDiskChangesWhenOneAppears) {
  ASSERT_EQ(load_into_window("new.txt", LOAD_FIRST, cmd::Null), 0);
  FileRecord* f = state.file;
  EXPECT_EQ(f->disk.known, 0);
  EXPECT_EQ(disk_change(f), DiskChange::None);
  put("new.txt", "from elsewhere\n");
  EXPECT_EQ(disk_change(f), DiskChange::Replaced);
}

// A scratch file has no name, so there is nothing on disk to compare.
TEST_F(DiskChangeTest, UnnamedFilesNeverChange) {
  ASSERT_EQ(load_scratch_into_window(LOAD_FIRST), 0);
  EXPECT_EQ(disk_change(state.file), DiskChange::None);
}

TEST_F(DiskChangeTest, ReadingAgainTakesTheNewIdentity) {
  const std::string path = put("f", "one\n");
  ASSERT_EQ(load_into_window("f", LOAD_FIRST, cmd::Null), 0);
  WindowRecord* w = state.window;
  append(path, "two\n");
  ASSERT_EQ(disk_change(w->file_info), DiskChange::Changed);
  state.command = cmd::Revert;
  // Set only around the revert so it reloads without a question, then cleared again for the rest
  // of the run.
  reload_without_asking = true;
  EXPECT_EQ(revert_file(w, cmd::Revert), 0);
  reload_without_asking = false;
  // Two lines show the appended text was read, and None shows the stored identity was replaced by
  // the new one.
  EXPECT_EQ(w->file_info->length, 2);
  EXPECT_EQ(disk_change(w->file_info), DiskChange::None);
}

}  // namespace
}  // namespace wyr
