// The line writer: the bytes of a file or a block, and the safe ways of putting them on disk.
#include <dirent.h>
#include <fcntl.h>
#include <linux/falloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "core/message_text.h"
#include "core/state.h"
#include "platform/files.h"
#include "text/emergency.h"
#include "text/line_ends.h"
#include "text/progress.h"
#include "text/save.h"
#include "text/tabs.h"

namespace wyr {

namespace {

ssize_t real_write(int fd, const void* data, size_t n) { return ::write(fd, data, n); }
int real_fsync(int fd) { return ::fsync(fd); }
int real_mkstemp(char* name_template) { return ::mkostemp(name_template, O_CLOEXEC); }
int real_rename(const char* from, const char* to) { return ::rename(from, to); }
int real_statvfs(const char* path, struct statvfs* out) { return ::statvfs(path, out); }
int real_reserve(int fd, off_t len) {
  if (len <= 0) return 0;
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, len) == 0 ? 0 : errno;
}

bool device_error() { return ceh_flag == -1; }

// The file the last write put on disk, as it stood when the write was done.
DiskIdentity written;

// Where the bytes of a write go: gathered in a large buffer and handed to write(2) when it is
// full, or only counted.
class Output {
 public:
  // A counting output.
  Output() = default;
  explicit Output(int fd) : fd_(fd) {
    buffer_ = static_cast<char*>(std::malloc(SAVE_BUFFER_SIZE));
    if (!buffer_) {
      failed_ = true;
      errno_ = ENOMEM;
    }
  }
  ~Output() { std::free(buffer_); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  bool put(const char* data, size_t n) {
    total_ += n;
    if (fd_ < 0 || failed_) return !failed_;
    while (n > 0) {
      if (used_ == SAVE_BUFFER_SIZE && !flush()) return false;
      const size_t room = SAVE_BUFFER_SIZE - used_;
      const size_t k = n < room ? n : room;
      std::memcpy(buffer_ + used_, data, k);
      used_ += k;
      data += k;
      n -= k;
    }
    return true;
  }
  bool put_spaces(size_t n) {
    static const char spaces[64] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    while (n > 0) {
      const size_t k = n < sizeof spaces ? n : sizeof spaces;
      if (!put(spaces, k)) return false;
      n -= k;
    }
    return true;
  }
  // Hand everything gathered to the file.
  bool flush() {
    if (fd_ < 0 || failed_) return !failed_;
    size_t done = 0;
    while (done < used_) {
      const ssize_t n = save_io.write(fd_, buffer_ + done, used_ - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || device_error()) {
        failed_ = true;
        errno_ = n < 0 ? errno : EIO;
        return false;
      }
      done += static_cast<size_t>(n);
    }
    used_ = 0;
    return true;
  }
  bool failed() const { return failed_; }
  int error() const { return errno_; }
  uint64_t total() const { return total_; }

 private:
  int fd_ = -1;
  char* buffer_ = nullptr;
  size_t used_ = 0;
  uint64_t total_ = 0;
  bool failed_ = false;
  int errno_ = 0;
};

// What one write puts out: lines first..last of a file, or of its block.
struct Source {
  FileRecord* f;
  int32_t first, last;
  int kind;
};

// Columns of a line as display columns: with the file's tabs expanded when it expands them.
struct Columns {
  const char* text;
  int len;
};

Columns display_columns(const FileRecord* f, const TextLine* l, std::string& scratch) {
  const int len = l->len < 0 ? 0 : l->len;
  if (!f->inflate_tabs || !std::memchr(l->text ? l->text : "", '\t', static_cast<size_t>(len))) return {l->text, len};
  scratch.resize(static_cast<size_t>(expanded_length(l->text, len, f->ptab_size)));
  return {scratch.data(), expand_tabs(l->text, len, f->ptab_size, scratch.data(), static_cast<int>(scratch.size()))};
}

// The byte index at which a display column starts.
int index_at(const FileRecord* f, const TextLine* l, int col) {
  const int len = l->len < 0 ? 0 : l->len;
  const int i = column_to_index(l->text, len, DisplayColumn(col), measure_of(f)).value();
  return i < 0 ? 0 : (i > len ? len : i);
}

// Put out the text of the source. The output tells whether it went well. A long write shows
// how far it is (it is not stopped halfway: the file would be neither old nor new).
void produce(Output& out, const Source& s, Progress* progress = nullptr) {
  FileRecord* f = s.f;
  const bool binary = f->crlf == EOL_BINARY;
  bool control_z = mode.control_z && !binary;
  // Box segments are cut from the line with its tabs expanded.
  std::string scratch;

  TextLine* l = f->line_list->next;
  int32_t n = 1;
  while (n < s.first && !is_sentinel(l)) {
    l = l->next;
    ++n;
  }
  for (; n <= s.last && !is_sentinel(l); l = l->next, ++n) {
    if (progress && (n & 0xFFFF) == 0) progress->step(static_cast<uint64_t>(n - s.first));
    const bool last = n == s.last || is_sentinel(l->next);
    const char* text = l->text;
    int len = l->len;
    int pad = 0;
    const bool one_line_stream = s.kind == WRITE_STREAM && f->block_br == f->block_er && f->block_ec != -1;
    if (s.kind == WRITE_BOX || one_line_stream) {
      const Columns c = display_columns(f, l, scratch);
      const int begin = f->block_bc, width = f->block_ec - f->block_bc + 1;
      if (f->utf8) {
        // Columns are not bytes: the box takes the characters that start inside it.
        const Measure m{1, true};
        const int a = std::min(c.len, column_to_index(c.text, c.len, DisplayColumn(begin), m).value());
        const int b = std::min(c.len, column_to_index(c.text, c.len, DisplayColumn(begin + width), m).value());
        text = b > a ? c.text + a : nullptr;
        len = b > a ? b - a : 0;
        const int cells = len > 0 ? (index_to_column(c.text, c.len, ByteOffset(b), m) - index_to_column(c.text, c.len, ByteOffset(a), m)) : 0;
        pad = width > cells ? width - cells : 0;
      } else {
        const int have = c.len > begin ? c.len - begin : 0;
        text = have > 0 ? c.text + begin : nullptr;
        len = have < width ? have : width;
        pad = width - len;
      }
    } else if (s.kind == WRITE_STREAM) {
      // The end column is written too, a tab that covers it as well.
      int end = len;
      if (n == f->block_er && f->block_ec != -1) {
        end = index_at(f, l, f->block_ec) + 1;
        if (end > len) end = len;
      }
      const int begin = n == f->block_br ? index_at(f, l, f->block_bc) : 0;
      len = end > begin ? end - begin : 0;
      text = len > 0 ? text + begin : nullptr;
    }
    if (len > 0 && !out.put(text, static_cast<size_t>(len))) return;
    if (pad > 0 && !out.put_spaces(static_cast<size_t>(pad))) return;
    // A last line that ends in Control-Z is the file's end mark: nothing follows it.
    if (last && pad == 0 && len > 0 && text[len - 1] == 26) {
      control_z = false;
      continue;
    }
    if (binary) continue;
    int eol_len;
    const char* eol = line_ends::end_of(f, l, &eol_len);
    if (!out.put(eol, static_cast<size_t>(eol_len))) return;
  }
  if (control_z) out.put("\x1a", 1);
}

bool write_out(int fd, const Source& s, int* error) {
  Output out(fd);
  const int32_t last = std::min(s.last, s.f->length);
  Progress progress(build_message("Saving '", s.f->base_name ? s.f->base_name : "", "'", false),
                    static_cast<uint64_t>(std::max(0, last - s.first + 1)), Progress::Unit::Lines);
  produce(out, s, &progress);
  const bool ok = out.flush();
  *error = out.error();
  return ok;
}

uint64_t size_of(const Source& s) {
  Output counter;
  produce(counter, s);
  return counter.total();
}

int fail(int error) {
  errno = error;
  return -1;
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Whether we may write the file. No write bit at all counts as protected even for the
// superuser, as the file attributes say.
bool may_write(const char* path, const struct stat& st) {
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) && access(path, W_OK) == 0;
}

bool directory_writable(const std::string& dir) {
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && may_write(dir.c_str(), st) &&
         access(dir.c_str(), X_OK) == 0;
}

void sync_directory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  save_io.fsync(fd);
  ::close(fd);
}

mode_t creation_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Open, write and close without any safety net: standard output, devices and pipes, and the
// new file behind a link that leads nowhere yet.
int write_plain(const char* path, int flags, const Source& s) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
  if (fd < 0 || device_error()) {
    const int e = errno;
    if (fd >= 0) ::close(fd);
    return fail(e);
  }
  int error = 0;
  bool ok = write_out(fd, s, &error);
  if (ok) {
    struct stat st;
    // Appended text is flushed to the disk; a device or a pipe has nothing to flush.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && save_io.fsync(fd) != 0) {
      ok = false;
      error = errno;
    }
    if (ok) written = disk_identity_of_fd(fd);
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  return ok ? 0 : fail(error);
}

// Give the new file every extended attribute of the old one, access control lists included.
// false when one of them could not be read or set: the new file would lose it.
bool copy_attributes(const std::string& from, int to) {
  ssize_t size = listxattr(from.c_str(), nullptr, 0);
  if (size < 0) return errno == ENOTSUP;  // a file system without them: nothing to lose
  if (size == 0) return true;
  std::string names(static_cast<size_t>(size), '\0');
  size = listxattr(from.c_str(), names.data(), names.size());
  if (size < 0) return false;
  names.resize(static_cast<size_t>(size));
  std::string value;
  for (size_t at = 0; at < names.size();) {
    const char* name = names.c_str() + at;
    at += std::strlen(name) + 1;
    const ssize_t n = getxattr(from.c_str(), name, nullptr, 0);
    if (n < 0) return false;
    value.resize(static_cast<size_t>(n));
    const ssize_t got = getxattr(from.c_str(), name, value.data(), value.size());
    if (got < 0 || fsetxattr(to, name, value.data(), static_cast<size_t>(got), 0) != 0) return false;
  }
  return true;
}

// Results of replace(): done, failed, or the directory refused the new name (then the file can
// still be written in place).
constexpr int REPLACED = 0;
constexpr int FAILED = -1;
constexpr int NO_NEW_NAME = 1;

bool refused_by_permission(int e) { return e == EACCES || e == EPERM; }

// Write the text to a temporary file in the target's directory, flush it to the disk, give it
// the old file's owner and permission bits and rename it over the target. old is null for a
// new file.
int replace(const std::string& target, const struct stat* old, const Source& s) {
  const std::string dir = directory_of(target);
  std::string base = target.substr(dir.size());
  if (base.size() > 200) base.resize(200);
  remove_stale_temporaries(dir.c_str(), base);
  std::string temp = dir + "." + base + ".wyr-" + std::to_string(getpid()) + "-XXXXXX";
  const int fd = save_io.mkstemp(temp.data());
  if (fd < 0 || device_error()) {
    const int e = fd < 0 ? errno : EIO;
    if (fd >= 0) {
      ::close(fd);
      unlink(temp.c_str());
    }
    errno = e;
    return old && refused_by_permission(e) ? NO_NEW_NAME : FAILED;
  }
  int error = 0;
  bool ok = write_out(fd, s, &error);
  if (ok && save_io.fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (ok) {
    mode_t perm = old ? (old->st_mode & 07777) : creation_mode();
    if (old && (old->st_uid != geteuid() || old->st_gid != getegid()) &&
        fchown(fd, old->st_uid, old->st_gid) != 0) {
      if (old->st_uid != geteuid()) {
        // Someone else's file must not become ours: leave it to be written in place.
        ::close(fd);
        unlink(temp.c_str());
        errno = EPERM;
        return NO_NEW_NAME;
      }
      // A group we are not in: our own group gets no more than everyone else.
      perm = static_cast<mode_t>((perm & ~static_cast<mode_t>(S_ISGID | S_IRWXG)) | ((perm & S_IRWXO) << 3));
    }
    // After the owner: a change of owner clears the set-id bits.
    if (fchmod(fd, perm) != 0) {
      ok = false;
      error = errno;
    }
    // After the mode, which would otherwise narrow an access control list's mask. Attributes
    // that cannot be carried over are kept by writing the file in place instead.
    if (ok && old && !copy_attributes(target, fd)) {
      ::close(fd);
      unlink(temp.c_str());
      errno = EPERM;
      return NO_NEW_NAME;
    }
  }
  // The rename keeps what this says: the file, its size and its time.
  const DiskIdentity made = ok ? disk_identity_of_fd(fd) : DiskIdentity{};
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && (save_io.rename(temp.c_str(), target.c_str()) != 0 || device_error())) {
    const int e = device_error() ? EIO : errno;
    unlink(temp.c_str());
    errno = e;
    return old && refused_by_permission(e) ? NO_NEW_NAME : FAILED;
  }
  if (!ok) {
    unlink(temp.c_str());
    return fail(error);
  }
  sync_directory(dir);
  written = made;
  return REPLACED;
}

// Overwrite the file where it is. Nothing is changed unless the file system has room for the
// whole new text.
int write_in_place(const std::string& target, const Source& s) {
  const uint64_t size = size_of(s);
  struct statvfs vfs;
  if (save_io.statvfs(target.c_str(), &vfs) != 0 || device_error()) return fail(errno ? errno : EIO);
  const uint64_t room = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  if (size > room) return fail(ENOSPC);

  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0 || device_error()) {
    const int e = fd < 0 ? errno : EIO;
    if (fd >= 0) ::close(fd);
    return fail(e);
  }
  // Where the file system can, the room is taken before the first byte changes.
  const int reserved = save_io.reserve(fd, static_cast<off_t>(size));
  if (reserved != 0 && reserved != EOPNOTSUPP && reserved != ENOSYS && reserved != EINVAL) {
    ::close(fd);
    return fail(reserved);
  }
  // Before the first byte changes, the old text goes to a recovery copy (made whole under a
  // temporary name first), so that a write cut short leaves the complete old text somewhere:
  // the next start offers the copy.
  const std::string recovery = keep_copy_of_file(target);
  int error = 0;
  bool ok = write_out(fd, s, &error);
  if (ok && ftruncate(fd, static_cast<off_t>(size)) != 0) {
    ok = false;
    error = errno;
  }
  if (ok && save_io.fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (ok) written = disk_identity_of_fd(fd);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // After a failure the copy holds the complete old text: it stays, and is offered.
  if (ok && !recovery.empty()) drop_kept_copy(recovery);
  return ok ? 0 : fail(error);
}

// Create or replace the named file.
int write_file(const char* name, const Source& s) {
  std::string target = name;
  struct stat st;
  if (lstat(name, &st) == 0 && S_ISLNK(st.st_mode)) {
    // A link: what it leads to is replaced, and the link stays.
    char* real = realpath(name, nullptr);
    if (!real) return write_plain(name, O_TRUNC, s);  // it leads nowhere yet: this makes the file
    target = real;
    std::free(real);
  }
  if (stat(target.c_str(), &st) != 0 || device_error()) {
    if (errno != ENOENT || device_error()) return fail(device_error() ? EIO : errno);
    return replace(target, nullptr, s) == REPLACED ? 0 : -1;
  }
  if (!S_ISREG(st.st_mode)) return write_plain(target.c_str(), O_TRUNC, s);
  if (!may_write(target.c_str(), st)) return fail(EACCES);

  // A rename would part the other hard links from the text, and the new file would be ours.
  const bool renamable = st.st_nlink == 1 && directory_writable(directory_of(target)) &&
                         (st.st_uid == geteuid() || geteuid() == 0);
  if (renamable) {
    const int r = replace(target, &st, s);
    if (r != NO_NEW_NAME) return r;
  }
  return write_in_place(target, s);
}

}  // namespace

void remove_stale_temporaries(const char* dir, std::string_view base) {
  DIR* d = opendir(*dir ? dir : ".");
  if (!d) return;
  const std::string prefix = std::string(dir) + (*dir && dir[std::strlen(dir) - 1] != '/' ? "/" : "");
  while (const dirent* e = readdir(d)) {
    // "." NAME ".wyr-" PID "-" and the six characters mkstemp chose.
    const std::string_view name = e->d_name;
    if (name.size() < 15 || name[0] != '.' || name[name.size() - 7] != '-') continue;
    const size_t digits_end = name.size() - 7;
    size_t digits_begin = digits_end;
    while (digits_begin > 0 && name[digits_begin - 1] >= '0' && name[digits_begin - 1] <= '9') --digits_begin;
    if (digits_begin == digits_end || digits_end - digits_begin > 9 || digits_begin < 6 ||
        name.substr(digits_begin - 5, 5) != ".wyr-")
      continue;
    if (!base.empty() && name.substr(1, digits_begin - 6) != base) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(name.substr(digits_begin, digits_end - digits_begin))));
    // Only when its writer is gone: a save of another editor may be under way.
    if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    const std::string path = prefix + std::string(name);
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) unlink(path.c_str());
  }
  closedir(d);
}

DiskIdentity written_identity() { return written; }

SaveIo save_io = {real_write, real_fsync, real_mkstemp, real_rename, real_statvfs, real_reserve};

void reset_save_io() { save_io = {real_write, real_fsync, real_mkstemp, real_rename, real_statvfs, real_reserve}; }

int write_lines(const char* name, int mode, FileRecord* f, int32_t first, int32_t last, int kind) {
  if (kind != WRITE_FILE) {
    if (!state.marked || !state.marked_file) return fail(EINVAL);
    f = state.marked_file;
  }
  if (!f) return fail(EIO);
  const Source s{f, first, last, kind};
  // An append that fails part-way is taken back before it is tried again.
  struct stat before;
  const off_t appended_to = mode == WRITE_APPEND && *name && stat(name, &before) == 0 && S_ISREG(before.st_mode) ? before.st_size : -1;
  for (;;) {
    ceh_flag = 0;
    written = DiskIdentity{};
    int result = 0;
    if (!*name) {
      int error = 0;
      result = write_out(STDOUT_FILENO, s, &error) ? 0 : fail(error);
    } else if (mode == WRITE_APPEND) {
      result = write_plain(name, O_APPEND, s);
    } else {
      result = write_file(name, s);
    }
    if (result == 0) return 0;
    // Standard output cannot be written again: what went out is gone.
    const int error = errno;
    if (!*name || !is_critical_error(error)) return fail(error);
    if (!retry_after_critical_error(name, error, 1)) return -1;
    if (appended_to >= 0 && truncate(name, appended_to) != 0) return fail(errno);
  }
}

}  // namespace wyr
