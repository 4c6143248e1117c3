/*
 * Tests the platform file layer. It covers path normalisation, changing directory, mapping POSIX
 * modes to DOS-style attribute flags, nanosecond file times, the ceh_flag device-error switch, and
 * directory scans with DirScan. Each test builds a TempDir, which becomes the current directory,
 * so relative names land inside it. FilesScan builds one fixed tree that every scan mode is
 * checked against.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/temp_dir.h"
#include "core/state.h"

namespace wyr {
namespace {

// Keeps the low twelve mode bits, which hold the permissions and the special bits, so results
// compare directly with octal literals.
mode_t permissions(const char* name) {
  struct stat st;
  EXPECT_EQ(stat(name, &st), 0) << name;
  return st.st_mode & 07777;
}

TEST(FilesPath, NormalForm) {
  test::TempDir tmp;
  const std::string here = tmp.path();
  const std::string parent = std::filesystem::path(here).parent_path().string();
  struct Case {
    std::string name;
    std::string full;
  };
  // The rows show that normalisation is purely textual. It resolves "." and "..", collapses
  // repeated slashes, and keeps a trailing slash. ".." at the root stays at the root, a backslash
  // is an ordinary character, and an empty name stays empty.
  const Case cases[] = {
      {".", here},
      {"./", here + "/"},
      {"..", parent},
      {"../", parent + "/"},
      {"Src/Main.C", here + "/Src/Main.C"},
      {"a/./b/../c", here + "/a/c"},
      {"a//b/", here + "/a/b/"},
      {"/", "/"},
      {"/..", "/"},
      {"/usr/../etc/", "/etc/"},
      {"//x//y", "/x/y"},
      {"a\\b", here + "/a\\b"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(full_path(c.name), c.full) << "name \"" << c.name << "\"";
}

TEST(FilesPath, CurrentAndChangeDir) {
  test::TempDir tmp;
  test::TempDir::dir("Sub");
  // current_dir always ends in a slash, including at the root.
  EXPECT_EQ(current_dir(), tmp.path() + "/");
  EXPECT_EQ(change_dir("Sub/"), 0);
  EXPECT_EQ(current_dir(), tmp.path() + "/Sub/");
  // A failed change gives -1 and leaves the current directory as it was.
  EXPECT_EQ(change_dir("missing"), -1);
  EXPECT_EQ(current_dir(), tmp.path() + "/Sub/");
  EXPECT_EQ(change_dir("/"), 0);
  EXPECT_EQ(current_dir(), "/");
}

TEST(FilesAttributes, KindsOfNames) {
  test::TempDir tmp;
  test::TempDir::file("plain");
  test::TempDir::file("locked");
  // The file is made read-only so that kind_of reports 1 for it.
  chmod("locked", 0444);
  test::TempDir::file(".dotted");
  test::TempDir::dir("dir");
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  std::filesystem::create_symlink("plain", "link");

  struct Case {
    const char* name;
    int attrib;
    int kind;
  };
  // A link reports its target's attributes, and a dot name adds HIDDEN. A pipe is SYSTEM with kind
  // 0. kind_of is 0 for a writable file, 1 for a read-only one and ATTR_DIRECTORY for a directory.
  // A missing name gives -1 for both calls.
  const Case cases[] = {
      {"plain", ATTR_ARCHIVE, 0},
      {"link", ATTR_ARCHIVE, 0},
      {"locked", ATTR_ARCHIVE | ATTR_READONLY, 1},
      {".dotted", ATTR_ARCHIVE | ATTR_HIDDEN, 0},
      {"dir", ATTR_DIRECTORY, ATTR_DIRECTORY},
      {"dir/", ATTR_DIRECTORY, ATTR_DIRECTORY},
      {"pipe", ATTR_SYSTEM, 0},
      {"missing", -1, -1},
      {".", ATTR_DIRECTORY, ATTR_DIRECTORY},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_attributes(c.name), c.attrib) << c.name;
    EXPECT_EQ(kind_of(c.name), c.kind) << c.name;
  }
}

TEST(FilesAttributes, SetReadOnlyChangesOnlyWriteBits) {
  test::TempDir tmp;
  test::TempDir::file("f");
  chmod("f", 0664);

  // Starting from 0664, setting READONLY clears every write bit and gives 0444.
  EXPECT_EQ(set_file_attributes("f", ATTR_READONLY | ATTR_ARCHIVE), 0);
  EXPECT_EQ(permissions("f"), 0444u);
  EXPECT_EQ(kind_of("f"), 1);

  // Clearing READONLY restores only the owner's write bit, so 0444 becomes 0644 and not the
  // original 0664.
  EXPECT_EQ(set_file_attributes("f", ATTR_ARCHIVE), 0);
  EXPECT_EQ(permissions("f"), 0644u);
  EXPECT_EQ(kind_of("f"), 0);

  EXPECT_EQ(set_file_attributes("f", 0), 0);  // already writable: nothing to change
  EXPECT_EQ(permissions("f"), 0644u);
  EXPECT_EQ(set_file_attributes("missing", ATTR_READONLY), -1);
}

TEST(FilesTime, FullPrecisionBothSidesOfTheEpoch) {
  test::TempDir tmp;
  test::TempDir::file("f");
  // The values cover a time after the epoch, a time before it, and the epoch itself.
  for (int64_t ns : {int64_t{1700000000123456789}, int64_t{-1500000000}, int64_t{0}}) {
    ASSERT_EQ(set_file_time("f", ns), 0);
    // got starts at a value none of the cases use, so a read that wrote nothing would be caught.
    int64_t got = 42;
    ASSERT_EQ(file_time("f", &got), 0);
    EXPECT_EQ(got, ns);
  }
  int64_t untouched = 7;
  // A failed read leaves the output untouched.
  EXPECT_EQ(file_time("missing", &untouched), -1);
  EXPECT_EQ(untouched, 7);
  EXPECT_EQ(set_file_time("missing", 0), -1);
}

// A device error reported during an operation makes it fail, however the call itself went.
TEST(FilesDeviceError, OperationsFail) {
  test::TempDir tmp;
  test::TempDir::file("f");
  // ceh_flag is global, so it is set to -1 only for these calls and reset afterwards. The reset
  // check shows that the same file then succeeds.
  ceh_flag = -1;
  int64_t ns = 0;
  DirScan s;
  FindEntry e;
  EXPECT_EQ(file_attributes("f"), -1);
  EXPECT_EQ(kind_of("f"), -1);
  EXPECT_EQ(set_file_attributes("f", ATTR_READONLY), -1);
  EXPECT_EQ(file_time("f", &ns), -1);
  EXPECT_EQ(set_file_time("f", 0), -1);
  EXPECT_EQ(change_dir("."), -1);
  EXPECT_EQ(s.first("", SCAN_FILES, &e), -1);
  ceh_flag = 0;
  EXPECT_EQ(kind_of("f"), 0);
}

TEST(FilesMemory, SomethingIsLeft) { EXPECT_GT(memory_left(), 0u); }

// .        a.c  b.txt  .hid.c  pipe  tofile -> a.c  broken -> nowhere
// Dir/     .cfg/
class FilesScan : public ::testing::Test {
 protected:
  void SetUp() override {
    // The five bytes written here give the size that EntryDetails expects.
    test::TempDir::file("a.c", "12345");
    test::TempDir::file("b.txt");
    test::TempDir::file(".hid.c");
    test::TempDir::dir("Dir");
    test::TempDir::dir(".cfg");
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    std::filesystem::create_symlink("a.c", "tofile");
    std::filesystem::create_symlink("nowhere", "broken");
  }

  static std::vector<std::string> scan(const std::string& path, int mode) {
    std::vector<std::string> names;
    DirScan s;
    FindEntry e;
    for (int rc = s.first(path.c_str(), mode, &e); rc == 0; rc = s.next(&e)) names.push_back(e.name);
    // The names are sorted so the comparison does not depend on the order the directory returns
    // entries in.
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir tmp_;
};

TEST_F(FilesScan, Modes) {
  using V = std::vector<std::string>;
  struct Case {
    const char* path;
    int mode;
    V names;
  };
  // SCAN_FILES gives regular files and links to them, and leaves out dot names, the pipe and the
  // broken link. SCAN_MATCHING adds matching directories with a trailing slash. SCAN_LISTING adds
  // Dir/ whatever the pattern. Matching ignores case, and a missing directory gives nothing.
  const Case cases[] = {
      {"", SCAN_FILES, {"a.c", "b.txt", "tofile"}},
      {"*", SCAN_MATCHING, {"Dir/", "a.c", "b.txt", "tofile"}},
      {"*.c", SCAN_LISTING, {"Dir/", "a.c"}},
      {".*", SCAN_LISTING, {".cfg/", ".hid.c", "Dir/"}},
      {".*", SCAN_MATCHING, {".cfg/", ".hid.c"}},
      {"d*", SCAN_SUBDIRS, {"Dir/"}},
      {"*.C", SCAN_FILES, {"a.c"}},
      {"nothing", SCAN_LISTING, {"Dir/"}},
      {"missing/*", SCAN_LISTING, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(scan(c.path, c.mode), c.names) << c.path << " mode " << c.mode;
}

TEST_F(FilesScan, WhereTheDirectoryAndPatternAre) {
  test::TempDir::file("Dir/in.c");
  test::TempDir::file("Dir/x[1].c");
  DirScan s;
  FindEntry e;
  ASSERT_EQ(s.first("Dir", SCAN_FILES, &e), 0);  // a directory stands for its files
  // directory() gives the directory part of the scan, ending in a slash.
  EXPECT_EQ(s.directory(), "Dir/");
  EXPECT_EQ(scan("Dir", SCAN_FILES), (std::vector<std::string>{"in.c", "x[1].c"}));
  EXPECT_EQ(scan("Dir/", SCAN_FILES), (std::vector<std::string>{"in.c", "x[1].c"}));

  // Because this name exists, its brackets are taken literally, and it is the only entry, so next
  // gives -1.
  ASSERT_EQ(s.first("Dir/x[1].c", SCAN_FILES, &e), 0);  // an existing name is itself
  EXPECT_EQ(e.name, "x[1].c");
  EXPECT_EQ(s.directory(), "Dir/");
  EXPECT_EQ(s.next(&e), -1);

  ASSERT_EQ(s.first(tmp_.path().c_str(), SCAN_MATCHING, &e), 0);
  // A bare absolute directory path is scanned like "Dir", with its path plus a slash as the
  // directory.
  EXPECT_EQ(s.directory(), tmp_.path() + "/");
}

TEST_F(FilesScan, EntryDetails) {
  ASSERT_EQ(set_file_time("a.c", 1234567890987654321), 0);
  chmod("a.c", 0444);
  DirScan s;
  FindEntry e;
  ASSERT_EQ(s.first("a*", SCAN_FILES, &e), 0);
  EXPECT_EQ(e.name, "a.c");
  EXPECT_EQ(e.size, 5);
  // The modification time comes back with full nanosecond precision.
  EXPECT_EQ(e.mtime_ns, 1234567890987654321);
  EXPECT_EQ(e.attrib, ATTR_ARCHIVE | ATTR_READONLY);

  ASSERT_EQ(s.first("D*", SCAN_SUBDIRS, &e), 0);
  // A directory entry's name carries a trailing slash, and its inode number matches stat's.
  EXPECT_EQ(e.name, "Dir/");
  EXPECT_EQ(e.attrib, ATTR_DIRECTORY);
  struct stat st;
  ASSERT_EQ(stat("Dir", &st), 0);
  EXPECT_EQ(e.ino, static_cast<uint64_t>(st.st_ino));
}

}  // namespace
}  // namespace wyr
