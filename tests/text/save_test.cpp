// Saving through the whole editor: the bytes written, time stamps, the questions that guard a
// save, and what a failed save leaves behind.
#include <errno.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "core/warning.h"
#include "text/save_fixture.h"

namespace wyr {
namespace {

using testing::change_line;
using testing::current_file;
using testing::Editor;
using testing::names_in;
using testing::RowWatch;
using testing::stat_of;

using SaveTest = testing::SaveFixture;

// 2001-09-09 01:46:40 UTC, in nanoseconds.
constexpr int64_t kOldTime = 1000000000LL * 1000000000LL;

// The time is in nanoseconds, like kOldTime; a failing ASSERT here returns only from this helper,
// so the calling test goes on.
void set_mtime(const std::string& path, int64_t ns) { ASSERT_EQ(set_file_time(path.c_str(), ns), 0); }
// On a failed read it records a failure and returns 0, so a comparison with a real time stamp then
// fails too instead of passing by chance.
int64_t mtime_of(const std::string& path) {
  int64_t ns = 0;
  EXPECT_EQ(file_time(path.c_str(), &ns), 0);
  return ns;
}

TEST_F(SaveTest, WritesTheLineEndsAndControlZOfTheFile) {
  struct Case {
    const char* what;
    std::string loaded;  // read as LF text, then given the style below
    // Builds a Case table and runs each row in a fresh Editor. The style is forced after loading,
    // so the loader's own reading of the file does not choose the output. "no line end at the end
    // on disk" shows a missing final LF is added on save. "binary records" shows lines written
    // back to back with no separator and no Control-Z, even with the setting on. An empty file
    // gets only the Control-Z byte when the setting is on, and nothing when it is off.
    int32_t crlf;
    bool control_z;
    std::string saved;
  } cases[] = {
      {"CR+LF", "a\nb\n", EOL_CRLF, false, "a\r\nb\r\n"},
      {"CR+LF with Control-Z", "a\nb\n", EOL_CRLF, true, "a\r\nb\r\n\x1a"},
      {"LF", "a\nb\n", EOL_LF, false, "a\nb\n"},
      {"LF with Control-Z", "a\nb\n", EOL_LF, true, "a\nb\n\x1a"},
      {"no line end at the end on disk", "a\nb", EOL_LF, false, "a\nb\n"},
      {"last line a Control-Z", "a\n\x1a", EOL_CRLF, true, "a\r\n\x1a"},
      {"last line ending in Control-Z, setting off", "a\nb\x1a", EOL_LF, false, "a\nb\x1a"},
      {"Control-Z inside the text", "\x1a\nb\n", EOL_LF, false, "\x1a\nb\n"},
      {"binary records", "abc\nde\n", EOL_BINARY, true, "abcde"},
      {"empty, Control-Z on", "", EOL_CRLF, true, "\x1a"},
      {"empty, Control-Z off", "", EOL_LF, false, ""},
  };
  // mode is shared editor state, so every row sets control_z itself rather than inheriting the
  // previous row's value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"f", c.loaded}}, .args = {"f"}});
    FileRecord* f = current_file();
    f->crlf = c.crlf;
    mode.control_z = c.control_z;
    // Forced on because a file not marked modified is not written at all (see
    // AnUnmodifiedFileIsNotWritten).
    f->modified = 1;
    ed.keys("f2");
    EXPECT_EQ(ed.file("f"), c.saved);
    // A successful write clears the modified mark.
    EXPECT_EQ(f->modified, 0);
  }
}

TEST_F(SaveTest, SavesTheEditedLineAndForgetsTheChangeMarks) {
  Editor ed({.files = {{"a.txt", "one\ntwo\nthree\n"}}, .args = {"a.txt"}});
  change_line(3, "THREE");
  change_line(1, "hello   ");  // still in the line buffer; trailing blanks go
  FileRecord* f = current_file();
  // Set by hand so the test can see the save clear it as well.
  f->new_file = 1;
  ed.keys("f2");
  EXPECT_EQ(ed.file("a.txt"), "hello\ntwo\nTHREE\n");
  EXPECT_EQ(f->modified, 0);
  EXPECT_EQ(f->new_file, 0);
  EXPECT_EQ(state.lb.copied, 0);
  // Walks from the first real line to the sentinel; no line may keep its LINE_DIRTY bit after the
  // save.
  for (TextLine* l = f->line_list->next; !is_sentinel(l); l = l->next) EXPECT_EQ(l->flags & LINE_DIRTY, 0);
  // The record's time must match the disk after the save, so the editor does not later take its
  // own write for an outside change.
  EXPECT_EQ(f->ftime, mtime_of(ed.dir() / "a.txt"));
  // A plain save keeps the editor running; f4 in a later test saves and ends.
  EXPECT_FALSE(ed.ended());
}

// The old time stamp and the inode are both recorded: an unchanged time shows nothing was written,
// and an unchanged inode shows the file was not replaced by a new one.
TEST_F(SaveTest, AnUnmodifiedFileIsNotWritten) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  const std::string path = ed.dir() / "a.txt";
  set_mtime(path, kOldTime);
  const ino_t inode = stat_of(path).st_ino;
  ed.keys("f2");
  EXPECT_EQ(mtime_of(path), kOldTime);
  EXPECT_EQ(stat_of(path).st_ino, inode);
  EXPECT_EQ(last_warning, "");
}

// "s+a+f2" keeps the loaded time stamp on disk and in the record, while plain "f2" gives the file
// a new one.
TEST_F(SaveTest, SaveUntouchedKeepsTheTimeStampOfTheLoadedFile) {
  struct Case {
    const char* keys;
    bool keeps_time;
  } cases[] = {{"s+a+f2", true}, {"f2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // A new directory per row, so the first row's save cannot leave a time stamp the second row
    // then sees.
    testing::TempDir dir;
    dir.write("a.txt", "one\n");
    set_mtime(dir / "a.txt", kOldTime);
    Editor ed({.args = {dir / "a.txt"}});
    change_line(1, "changed");
    ed.keys(c.keys);
    EXPECT_EQ(dir.read("a.txt"), "changed\n");
    EXPECT_EQ(mtime_of(dir / "a.txt") == kOldTime, c.keeps_time);
    EXPECT_EQ(current_file()->ftime == kOldTime, c.keeps_time);
  }
}

// A new inode shows the save wrote a new file and moved it onto the name. The permission bits 0640
// are carried over to it. The directory listing shows no temporary file was left behind.
TEST_F(SaveTest, ReplacesTheFileWholeKeepingItsPermissions) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  const std::string path = ed.dir() / "a.txt";
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const ino_t inode = stat_of(path).st_ino;
  change_line(1, "two");
  ed.keys("f2");
  EXPECT_EQ(ed.file("a.txt"), "two\n");
  const struct stat st = stat_of(path);
  EXPECT_NE(st.st_ino, inode);  // a new file took the name
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(names_in(ed.dir().path()), (std::vector<std::string>{".wyrhome", "a.txt"}));
}

TEST_F(SaveTest, ANewFileGetsTheUsualPermissions) {
  Editor ed({.args = {"new.txt"}});
  change_line(1, "text");
  ed.keys("f2");
  EXPECT_EQ(ed.file("new.txt"), "text\n");
  // Setting the mask to 0 and straight back reads the current umask without changing it; with a
  // mask of 022 the new file is expected at 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(stat_of(ed.dir() / "new.txt").st_mode & 0777, 0666 & ~mask);
}

// Runs two saves in their own scopes, so each Editor ends before the disk is checked. Through a
// symbolic link, the link stays a link and its target gets the text. Through a hard link, the
// inode is kept, so the text is written in place and the other name b.txt sees it. The final
// listing shows no extra names in either case.
TEST_F(SaveTest, LinksKeepLeadingToTheSavedText) {
  testing::TempDir dir;
  dir.write("target.txt", "one\n");
  ASSERT_EQ(symlink("target.txt", (dir / "soft.txt").c_str()), 0);
  dir.write("a.txt", "one\n");
  ASSERT_EQ(link((dir / "a.txt").c_str(), (dir / "b.txt").c_str()), 0);
  const ino_t hard_inode = stat_of(dir / "a.txt").st_ino;
  {
    Editor ed({.args = {dir / "soft.txt"}});
    change_line(1, "through the link");
    ed.keys("f2");
  }
  EXPECT_TRUE(S_ISLNK(stat_of(dir / "soft.txt").st_mode));
  EXPECT_EQ(dir.read("target.txt"), "through the link\n");
  {
    Editor ed({.args = {dir / "a.txt"}});
    change_line(1, "both names");
    ed.keys("f2");
  }
  EXPECT_EQ(dir.read("b.txt"), "both names\n");
  EXPECT_EQ(stat_of(dir / "a.txt").st_ino, hard_inode);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"a.txt", "b.txt", "soft.txt", "target.txt"}));
}

// Needs the superuser to hand the file to uid and gid 65534. After the save, the owner, group and
// mode bits 0664 are all checked to be unchanged.
TEST_F(SaveTest, AFileOfAnotherUserStaysTheirs) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs the superuser";
  testing::TempDir dir;
  dir.write("a.txt", "one\n");
  ASSERT_EQ(chown((dir / "a.txt").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod((dir / "a.txt").c_str(), 0664), 0);
  {
    Editor ed({.args = {dir / "a.txt"}});
    change_line(1, "two");
    ed.keys("f2");
  }
  EXPECT_EQ(dir.read("a.txt"), "two\n");
  const struct stat st = stat_of(dir / "a.txt");
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

// write(2) that takes the first bytes it is given and then finds the disk full.
size_t bytes_before_failure;
ssize_t write_until_full(int fd, const void* data, size_t n) {
  if (bytes_before_failure == 0) {
    errno = ENOSPC;
    return -1;
  }
  const size_t k = n < bytes_before_failure ? n : bytes_before_failure;
  bytes_before_failure -= k;
  return ::write(fd, data, k);
}

// A file system with four bytes free.
int nearly_full(const char* path, struct statvfs* out) {
  // The real statvfs runs first, so the return code and the other fields are real; only the free
  // space is overridden, to 1 block of 4 bytes.
  const int r = ::statvfs(path, out);
  out->f_bavail = 1;
  out->f_frsize = 4;
  return r;
}

// The name gives way to the reason: a long path is shortened so that the whole reason shows.
TEST_F(SaveTest, TheReasonForAFailureIsNeverCutOff) {
  // The file's directory is removed after loading, so the write fails with "No space"-free ENOENT
  // and the path in the warning is long.
  const std::string dir = std::string(60, 'd');
  Editor ed({.files = {{dir + "/f.txt", "one\n"}}, .args = {dir + "/f.txt"}});
  change_line(1, "changed");
  std::filesystem::remove_all(ed.dir() / dir);
  RowWatch watch(ed);
  // "y" answers the question about the vanished file and "esc" dismisses the warning that follows.
  ed.keys("f2 y esc");  // (asked first whether to write again a file that went from disk)
  EXPECT_TRUE(watch.saw("/f.txt': No such file or directory")) << last_warning;
  EXPECT_TRUE(watch.saw("cannot write to '/")) << last_warning;
  // Both ends of the warning were seen, yet its text stays within 79 characters, so only the name
  // can have been shortened.
  EXPECT_LE(last_warning.size(), 79u) << last_warning;
}

TEST_F(SaveTest, AFailedWriteLeavesTheOldFileAndTheChanges) {
  Editor ed({.files = {{"a.txt", "one\ntwo\n"}}, .args = {"a.txt"}});
  const std::string path = ed.dir() / "a.txt";
  change_line(1, "changed");
  // The replaced write lets 3 bytes through and then reports a full disk.
  bytes_before_failure = 3;
  save_io.write = write_until_full;
  RowWatch watch(ed);
  // Save, then File: the file stays as it was, the window stays, nothing asks to drop the changes.
  ed.keys("f2 esc f4 esc");
  EXPECT_EQ(ed.file("a.txt"), "one\ntwo\n");
  // The changes stay marked, so they are not lost with the failed write.
  EXPECT_EQ(current_file()->modified, 1);
  EXPECT_EQ(last_warning, "cannot write to '" + path + "': No space left on device");
  EXPECT_FALSE(watch.saw("Abandon changes?"));
  EXPECT_FALSE(ed.ended());
  EXPECT_EQ(names_in(ed.dir().path()), (std::vector<std::string>{".wyrhome", "a.txt"}));  // no temporary file left

  // With room again the same changes go out.
  reset_save_io();
  ed.keys("f4");
  EXPECT_EQ(ed.file("a.txt"), "changed\ntwo\n");
  EXPECT_TRUE(ed.ended());
}

// Runs each row with the directory at 0555, so no new name can be made there. In both rows the
// inode is unchanged, which shows the file is written in place. With nearly_full, the 4 bytes
// reported are fewer than the 7 bytes of "x\nfour\n", and the file keeps its old text with the
// changes still marked.
TEST_F(SaveTest, InAReadOnlyDirectoryTheFileIsWrittenInPlaceWhenThereIsRoom) {
  struct Case {
    const char* what;
    bool room;
  } cases[] = {{"room", true}, {"no room", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"ro/a.txt", "one two three\nfour\n"}}, .args = {"ro/a.txt"}});
    const std::string dir = ed.dir() / "ro";
    const std::string path = dir + "/a.txt";
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    const ino_t inode = stat_of(path).st_ino;
    change_line(1, "x");
    if (!c.room) save_io.statvfs = nearly_full;
    ed.keys("f2");
    EXPECT_EQ(ed.file("ro/a.txt"), c.room ? "x\nfour\n" : "one two three\nfour\n");
    EXPECT_EQ(stat_of(path).st_ino, inode);
    EXPECT_EQ(current_file()->modified, c.room ? 0 : 1);
    if (!c.room) {
      EXPECT_EQ(last_warning, "cannot write to '" + path + "': No space left on device");
    }
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.txt"});
    // Write permission comes back before the next row, which creates the same path again.
    chmod(dir.c_str(), 0755);
    reset_save_io();
  }
}

// Overwriting in place keeps the old text in a recovery copy until the new text is on the disk:
// a write cut short leaves the copy (beside the file, or in the home directory when the
// directory takes no new name), and the next opening of the file offers it.
TEST_F(SaveTest, AnInPlaceWriteCutShortLeavesTheOldTextInACopy) {
  // Runs two rows that each force an in-place write. A second hard link, "other", forces it even
  // in a writable directory. A 0555 directory forces it because no name can be made there.
  struct Case {
    const char* what;
    bool read_only_dir;
  } cases[] = {{"a second hard link", false}, {"a read-only directory", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"d/a.txt", "one two three\nfour\n"}}, .args = {"d/a.txt"}});
    const std::string dir = ed.dir() / "d";
    const std::string path = dir + "/a.txt";
    ASSERT_EQ(link(path.c_str(), (ed.dir() / "other").c_str()), 0);
    if (c.read_only_dir) {
      ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    }
    std::string copy = "d/a.txt.wyr-save";
    // The superuser can make a new name in any directory: the copy goes beside the file.
    const bool home_copy = c.read_only_dir && geteuid() != 0;
    // The home copy's name carries this process id and the file's base name, so copies from
    // different editors do not meet.
    if (home_copy) copy = ".wyrhome/.local/state/wyr/wyr-save-" + std::to_string(getpid()) + "-a.txt";
    const std::string copy_path = ed.dir() / copy;

    // A good write leaves no copy.
    change_line(1, "x");
    ed.keys("f2");
    EXPECT_EQ(ed.file("d/a.txt"), "x\nfour\n");
    // A nonzero access result means no copy exists after the good write.
    EXPECT_NE(access(copy_path.c_str(), F_OK), 0);

    change_line(1, "changed");
    bytes_before_failure = 3;
    save_io.write = write_until_full;
    ed.keys("f2 esc");
    reset_save_io();
    // "other" shares the inode, so its first 3 bytes being the new text shows the in-place write
    // really began before it was cut short.
    EXPECT_EQ(ed.file("other").substr(0, 3), "cha");
    // The copy holds the text from before this save, the "x\nfour\n" the previous good save wrote.
    EXPECT_EQ(ed.file(copy), "x\nfour\n");
    // A copy in the home directory is private, 0600; one beside the file takes the file's read and
    // write bits.
    EXPECT_EQ(stat_of(copy_path).st_mode & 0777, home_copy ? 0600u : stat_of(path).st_mode & 0666);
    chmod(dir.c_str(), 0755);
  }
}

// An access control list giving user 1234 read access, as the kernel stores it.
std::string acl_for_another_user() {
  std::string acl;
  // Appends v as two bytes, low byte first; 1234 gives the bytes 0xD2 then 0x04.
  auto u16 = [&](unsigned v) { acl += static_cast<char>(v & 0xFF), acl += static_cast<char>(v >> 8); };
  // Each entry is 8 bytes: tag, permission and a 32-bit id as two 16-bit halves.
  auto entry = [&](unsigned tag, unsigned perm, uint32_t id) {
    u16(tag);
    u16(perm);
    u16(id & 0xFFFF);
    u16(id >> 16);
  };
  u16(2), u16(0);                 // version 2
  entry(0x01, 6, 0xFFFFFFFF);     // the owner: rw
  entry(0x02, 4, 1234);           // user 1234: r
  entry(0x04, 4, 0xFFFFFFFF);     // the group: r
  entry(0x10, 4, 0xFFFFFFFF);     // mask: r
  entry(0x20, 0, 0xFFFFFFFF);     // others: nothing
  return acl;
}

// Reads at most 512 bytes and returns "(none)" when getxattr fails, so a lost attribute compares
// unequal to any expected value.
std::string attribute(const std::string& path, const char* name) {
  char value[512];
  const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(n));
}

TEST_F(SaveTest, ExtendedAttributesAndAccessListsSurviveASave) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  const std::string path = ed.dir() / "a.txt";
  // Skips the test where the file system takes no user attributes. The access list is tried as
  // well, but only checked when setting it worked.
  if (setxattr(path.c_str(), "user.comment", "kept", 4, 0) != 0) GTEST_SKIP() << "no user attributes here";
  const std::string acl = acl_for_another_user();
  const bool with_acl = setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  // The mode is recorded after the list is set, so the comparison covers whatever mode bits the
  // list left.
  const mode_t mode = stat_of(path).st_mode & 07777;
  change_line(1, "two");
  ed.keys("f2");
  EXPECT_EQ(ed.file("a.txt"), "two\n");
  EXPECT_EQ(attribute(path, "user.comment"), "kept");
  if (with_acl) {
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), acl);
  }
  EXPECT_EQ(stat_of(path).st_mode & 07777, mode);
}

// The id of a process that has ended.
pid_t ended_process() {
  // The child exits at once and the parent reaps it, so the returned id names no running process.
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

// A save killed half-way leaves its temporary file: the next save of that file removes those of
// its own naming whose process is gone, and so does the next start in the directory.
TEST_F(SaveTest, TemporariesOfKilledSavesAreRemoved) {
  const std::string dead = std::to_string(ended_process());
  const std::string alive = std::to_string(getppid());
  const std::string stale = ".a.txt.wyr-" + dead + "-Ab3xYz";
  const std::string other_file = ".b.txt.wyr-" + dead + "-Ab3xYz";
  const std::string running = ".a.txt.wyr-" + alive + "-Ab3xYz";
  const std::string not_ours = ".a.txt.wyr-" + dead + "-toolong";
  std::vector<std::string> left;
  {
    Editor ed({.files = {{"sub/a.txt", "one\n"},
                         {"sub/" + stale, "half"},
                         {"sub/" + other_file, "half"},
                         {"sub/" + running, "half"},
                         {"sub/" + not_ours, "x"}},
               .args = {"sub/a.txt"}});
    const std::string dir = ed.dir() / "sub";
    change_line(1, "two");
    ed.keys("f2");
    EXPECT_EQ(ed.file("sub/a.txt"), "two\n");
    left = {other_file, running, not_ours, "a.txt"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(names_in(dir), left);
  }

  // Started in the directory: every stale temporary there goes.
  Editor again({.files = {{stale, "half"}, {other_file, "half"}, {running, "half"}}});
  left = {".wyrhome", running};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(names_in(again.dir().path()), left);
}

// A small file system of its own, when this machine lets us mount one.
class SmallDisk {
 public:
  // Errors from mkdir are ignored. mounted_ records whether the 64k tmpfs mount worked, since
  // mounting needs privileges the test may lack.
  explicit SmallDisk(const std::string& path) : path_(path) {
    mkdir(path.c_str(), 0755);
    mounted_ = mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    // A detached unmount does not fail while something still uses the mount.
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  uint64_t free_bytes() const {
    struct statvfs v {};
    ::statvfs(path_.c_str(), &v);
    // Free space is blocks available times the block size; if statvfs fails, v stays zeroed and
    // this gives 0.
    return static_cast<uint64_t>(v.f_bavail) * v.f_frsize;
  }

 private:
  std::string path_;
  bool mounted_ = false;
};

TEST_F(SaveTest, OnAFullDiskTheOldFileStays) {
  struct Case {
    const char* what;
    mode_t dir_mode;  // 0555: no new name can be made, the file is written in place
  } cases[] = {{"replaced by rename", 0755}, {"written in place", 0555}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir outer;
    const std::string dir = outer / "disk";
    SmallDisk disk(dir);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
    std::string text;
    for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i) + " of the text on a small disk\n";
    outer.write("disk/a.txt", text);
    // Leave less room than the file needs.
    outer.write("disk/filler", std::string(disk.free_bytes() - 8192, 'f'));
    ASSERT_LT(disk.free_bytes(), text.size());
    ASSERT_EQ(chmod(dir.c_str(), c.dir_mode), 0);
    {
      Editor ed({.args = {dir + "/a.txt"}});
      change_line(1, "changed");
      ed.keys("f2");
      EXPECT_EQ(outer.read("disk/a.txt"), text);
      EXPECT_EQ(current_file()->modified, 1);
      EXPECT_EQ(last_warning, "cannot write to '" + dir + "/a.txt': No space left on device");
      // Neither a temporary file nor a recovery copy is left on the full disk.
      EXPECT_EQ(names_in(dir), (std::vector<std::string>{"a.txt", "filler"}));
      // Room made, the save goes through.
      ASSERT_EQ(unlink((dir + "/filler").c_str()), 0);
      // "esc" dismisses the warning, then f2 tries the same save again.
      ed.keys("esc f2");
      EXPECT_EQ(current_file()->modified, 0);
    }
    EXPECT_EQ(outer.read("disk/a.txt").substr(0, 8), "changed\n");
    chmod(dir.c_str(), 0755);
  }
}

// Each row changes the file, then makes it 0444. The question must appear, and only "y" writes.
// Afterwards the file is read-only again, whether it was written or not.
TEST_F(SaveTest, AWriteProtectedFileIsWrittenOnlyAfterYes) {
  struct Case {
    const char* answer;
    bool saved;
  } cases[] = {{"y", true}, {"n", false}, {"esc", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    const std::string path = ed.dir() / "a.txt";
    change_line(1, "two");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    RowWatch watch(ed);
    ed.keys(std::string("f2 ") + c.answer);
    EXPECT_TRUE(watch.saw("File is write protected.  Overwrite anyway? (y/n):"));
    EXPECT_EQ(ed.file("a.txt"), c.saved ? "two\n" : "one\n");
    EXPECT_EQ(stat_of(path).st_mode & 07777, 0444u);  // protected again afterwards
    EXPECT_EQ(current_file()->modified, c.saved ? 0 : 1);
  }
}

// Runs each flag with both answers. scratch -1 or read_only 1 each bring up their own question,
// with the full path between "File '" and the rest.
TEST_F(SaveTest, ScratchAndReadOnlyFilesAskFirst) {
  struct Case {
    const char* what;
    int32_t scratch, read_only;
    bool protected_on_disk;
    const char* question;  // after "File '<path>"
  } cases[] = {
      {"scratch", -1, 0, false, "' is marked scratch. Save anyway? (y/n):"},
      {"read-only in the editor", 0, 1, false, "' is marked read-only. Save anyway? (y/n):"},
  };
  for (const Case& c : cases) {
    for (const char* answer : {"y", "n"}) {
      SCOPED_TRACE(std::string(c.what) + " " + answer);
      Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
      FileRecord* f = current_file();
      change_line(1, "two");
      f->scratch = c.scratch;
      f->read_only = c.read_only;
      RowWatch watch(ed);
      ed.keys(std::string("f2 ") + answer);
      EXPECT_TRUE(watch.saw("File '" + (ed.dir() / "a.txt") + c.question)) << ed.screen();
      const bool yes = answer[0] == 'y';
      EXPECT_EQ(ed.file("a.txt"), yes ? "two\n" : "one\n");
      EXPECT_EQ(f->modified, yes ? 0 : 1);
    }
  }
}

// A 124-character name does not fit an 80- or 100-column row. The name is cut in its middle with
// "...", while its start, its end and the whole question stay visible.
TEST_F(SaveTest, AQuestionAboutALongNameShortensTheNameAndShowsItsEnd) {
  const std::string name = std::string(120, 'n') + ".txt";
  for (int cols : {80, 100}) {
    SCOPED_TRACE(cols);
    Editor ed({.files = {{name, "one\n"}}, .args = {name}, .cols = cols});
    FileRecord* f = current_file();
    change_line(1, "two");
    f->scratch = -1;
    RowWatch watch(ed);
    ed.keys("f2 n");
    // The whole question, with the name cut in its middle, fills the row but its last column.
    const std::string end = "' is marked scratch. Save anyway? (y/n):";
    EXPECT_TRUE(watch.saw("File '/"));
    EXPECT_TRUE(watch.saw("...nnnn"));
    EXPECT_TRUE(watch.saw("nnnn.txt" + end)) << ed.screen();
    EXPECT_EQ(ed.file(name), "one\n");
  }
}

TEST_F(SaveTest, AFileWhoseLongLinesWereSplitAsksOnce) {
  const std::string long_line(1500, 'x');
  Editor ed({.files = {{"a.txt", long_line + "\nshort\n"}, {"b.txt", ""}}, .args = {"b.txt"}, .config = "LineLimit 1024\n"});
  // Loaded with EditFile, so that a key is there for the loader's warning.
  ed.keys("s+f4 \"a.txt\" enter esc");
  FileRecord* f = current_file();
  ASSERT_EQ(f->long_lines_split, 1);
  change_line(3, "SHORT");
  const std::string question = "File '" + (ed.dir() / "a.txt") + "' had long lines split. Save anyway? (y/n):";
  RowWatch watch(ed);
  // "n" leaves the file on disk as it was, with the split undone there and the change still
  // marked.
  ed.keys("f2 n");
  EXPECT_TRUE(watch.saw(question));
  EXPECT_EQ(ed.file("a.txt"), long_line + "\nshort\n");
  EXPECT_EQ(f->modified, 1);

  ed.keys("f2 y");
  // Once saved, the split is on disk as two lines.
  EXPECT_EQ(ed.file("a.txt"), long_line.substr(0, 1024) + "\n" + long_line.substr(1024) + "\nSHORT\n");
  // After one "yes" the next save writes without asking again.
  watch.clear();
  change_line(3, "again");
  ed.keys("f2");
  EXPECT_FALSE(watch.saw("long lines split"));
  EXPECT_EQ(f->modified, 0);
}

}  // namespace
}  // namespace wyr
