/*
 * Puts the editor's file services on POSIX calls: normal-form names worked out from the text
 * alone, attribute bits derived from stat and access, nanosecond modification times, disk
 * identities, the current directory, XDG directories, /proc figures and mount lookup. After a disk
 * call, most functions here test ceh_flag, so a flag of -1 (left by retry_after_critical_error
 * when the user does not retry) turns the result into a failure. DirScan keeps an open directory
 * handle, the directory prefix, the pattern and the mode between calls. first must come before
 * next, and the end or a failure closes the handle.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/state.h"
#include "platform/patterns.h"

namespace wyr {

namespace {

bool device_error() { return ceh_flag == -1; }

// The name without trailing slashes, except for the root.
std::string strip_slash(const char* name) {
  std::string s(name);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string_view base_of(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int64_t mtime_of(const struct stat& st) {
  // Whole seconds times 10^9 plus the nanosecond part: 2 s and 500 ns give 2000000500.
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

int attributes_of(const char* path, const struct stat& st) {
  int a = 0;
  // Exactly one of directory, archive or system is set, chosen by file type; read-only and hidden
  // are added on top.
  if (S_ISDIR(st.st_mode)) {
    a |= ATTR_DIRECTORY;
  } else if (S_ISREG(st.st_mode)) {
    a |= ATTR_ARCHIVE;
  } else {
    a |= ATTR_SYSTEM;
  }
  // Read-only when no write bit is set or when access denies this process writing, so a file
  // writable only by another user counts as read-only.
  if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) || access(path, W_OK) != 0) a |= ATTR_READONLY;
  std::string_view base = base_of(path);
  if (!base.empty() && base[0] == '.' && base != "." && base != "..") a |= ATTR_HIDDEN;
  return a;
}

}  // namespace

std::string full_path(std::string_view name) {
  if (name.empty()) return {};
  std::string joined;
  if (name[0] != '/') {
    // The current directory already ends in "/"; when it cannot be found, a relative name comes
    // back unchanged.
    joined = current_dir();
    if (joined.empty()) return std::string(name);
  }
  joined.append(name);

  // Empty and "." parts are dropped, and ".." removes the previous part (at the root it is simply
  // dropped). With current directory "/home/u/", the name "../x/./y/" gives parts home, x, y and
  // the result "/home/x/y/".
  std::vector<std::string_view> parts;
  std::string_view rest = joined;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }

  std::string out = "/";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out.append(parts[i]);
  }
  // The trailing "/" of a directory name is kept, but it is not doubled for the root.
  if (!parts.empty() && name.back() == '/') out += '/';
  return out;
}

int file_attributes(const char* name) {
  std::string path = strip_slash(name);
  struct stat st;
  int rc = stat(path.c_str(), &st);
  if (device_error() || rc != 0) return -1;
  return attributes_of(path.c_str(), st);
}

int kind_of(const char* name) {
  int a = file_attributes(name);
  if (a < 0) return -1;
  if (a & ATTR_DIRECTORY) return ATTR_DIRECTORY;
  return (a & ATTR_READONLY) ? 1 : 0;
}

int set_file_attributes(const char* name, int bits) {
  std::string path = strip_slash(name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || device_error()) return -1;
  bool read_only = bits & ATTR_READONLY;
  // Only the permission bits are kept, so chmod changes nothing but the write bits.
  mode_t perm = st.st_mode & 07777;
  // Read-only clears every write bit, and writable adds only the owner's: 0664 becomes 0444, and
  // 0444 becomes 0644.
  mode_t want = read_only ? perm & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH) : perm | S_IWUSR;
  if (want != perm) {
    int rc = chmod(path.c_str(), want);
    if (device_error() || rc != 0) return -1;
  }
  // Owning the write bit is not always enough to be allowed to write.
  int now = file_attributes(path.c_str());
  // The check goes through file_attributes, which also asks access, so success means the read-only
  // state seen now matches the request.
  if (now < 0 || static_cast<bool>(now & ATTR_READONLY) != read_only) return -1;
  return 0;
}

int file_time(const char* name, int64_t* ns) {
  struct stat st;
  int rc = stat(name, &st);
  if (device_error() || rc != 0) return -1;
  *ns = mtime_of(st);
  return 0;
}

namespace {

DiskIdentity identity_from(const struct stat& st) {
  DiskIdentity id{};
  id.device = static_cast<uint64_t>(st.st_dev);
  id.inode = static_cast<uint64_t>(st.st_ino);
  id.size = static_cast<int64_t>(st.st_size);
  id.mtime = mtime_of(st);
  id.known = 1;
  return id;
}

}  // namespace

DiskIdentity disk_identity(const char* name, int* error) {
  struct stat st;
  const int rc = stat(name, &st);
  if (rc != 0 || device_error()) {
    // A stat failure reports its errno; a failure flagged only through ceh_flag reports EIO.
    if (error) *error = rc != 0 ? errno : EIO;
    return DiskIdentity{};
  }
  if (error) *error = 0;
  return identity_from(st);
}

DiskIdentity disk_identity_of_fd(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return DiskIdentity{};
  return identity_from(st);
}

int set_file_time(const char* name, int64_t ns) {
  // Floor division keeps the nanosecond part in 0..999999999 before the epoch: -1500000000 ns
  // gives sec -2 and rem 500000000.
  int64_t sec = ns / 1000000000;
  int64_t rem = ns % 1000000000;
  if (rem < 0) {
    rem += 1000000000;
    --sec;
  }
  struct timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time untouched, so only the modification time is set.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(sec);
  times[1].tv_nsec = static_cast<long>(rem);
  int rc = utimensat(AT_FDCWD, name, times, 0);
  if (device_error() || rc != 0) return -1;
  return 0;
}

std::string current_dir() {
  char buf[PATH_LEN + 1];
  if (!getcwd(buf, sizeof buf) || device_error()) return {};
  std::string dir(buf);
  // The slash is added so that names can be appended directly; the root already ends in "/".
  if (dir.back() != '/') dir += '/';
  return dir;
}

int change_dir(const char* path) {
  std::string dir = strip_slash(path);
  int rc = chdir(dir.c_str());
  if (device_error() || rc != 0) return -1;
  return 0;
}

namespace {

// A figure in kB from a file of "Name: value kB" lines (/proc/meminfo, /proc/self/status), in
// bytes; 0 when it is not there.
uint64_t kb_figure(const char* path, const char* format) {
  FILE* f = std::fopen(path, "r");
  if (!f) return 0;
  char line[256];
  uint64_t bytes = 0;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long kb;
    // The first matching line wins: "MemAvailable: 2048 kB" gives 2097152 bytes.
    if (std::sscanf(line, format, &kb) == 1) {
      bytes = static_cast<uint64_t>(kb) * 1024;
      break;
    }
  }
  std::fclose(f);
  return bytes;
}

}  // namespace

uint64_t memory_left() { return kb_figure("/proc/meminfo", "MemAvailable: %llu kB"); }

uint64_t resident_size() { return kb_figure("/proc/self/status", "VmRSS: %llu kB"); }

bool (*critical_error_slot)(const char* name, int error, int operation);

bool is_critical_error(int error) {
  switch (error) {
    case EIO:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EROFS:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
      return true;
    default:
      return false;
  }
}

bool retry_after_critical_error(const char* name, int error, int operation) {
  // A retry happens only for a critical error with a handler that answers true; ceh_flag 0 then
  // lets the caller's next disk calls succeed.
  if (critical_error_slot && is_critical_error(error) && critical_error_slot(name, error, operation)) {
    ceh_flag = 0;
    return true;
  }
  ceh_flag = -1;
  // ceh_flag -1 makes the following device_error tests fail, and errno is set to the error for
  // callers that read it.
  errno = error;
  return false;
}

MountInfo mount_of(const char* name) {
  MountInfo info;
  // A null or empty name means the current directory.
  std::string path = name && *name ? name : ".";
  struct stat st;
  while (stat(path.c_str(), &st) != 0) {
    // A path that cannot be stat'ed is cut back to its parent, with the search starting before a
    // trailing "/": "/a/b/" becomes "/a", then "/". A relative name with no "/" left falls back to
    // ".".
    const size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (slash == std::string::npos) {
      path = ".";
      if (stat(".", &st) != 0) return info;
      break;
    }
    path.resize(slash == 0 ? 1 : slash);
  }
  FILE* f = std::fopen("/proc/self/mountinfo", "r");
  if (!f) return info;
  // The mount is found by matching the device number of what was stat'ed against each line's
  // major:minor field.
  const unsigned major_no = major(st.st_dev), minor_no = minor(st.st_dev);
  char line[4096];
  // Fields: id, parent, major:minor, root, mount point, options... "-" type source options.
  while (std::fgets(line, sizeof line, f)) {
    unsigned ma = 0, mi = 0;
    char point[1024], type[256], source[1024];
    if (std::sscanf(line, "%*d %*d %u:%u %*s %1023s", &ma, &mi, point) != 3 || ma != major_no || mi != minor_no) continue;
    const char* dash = std::strstr(line, " - ");
    // Type and source are read after " - ", since the number of optional fields before it varies.
    if (!dash || std::sscanf(dash + 3, "%255s %1023s", type, source) != 2) continue;
    info = {source, type, point};  // the last mount of the device is the one on top
  }
  std::fclose(f);
  return info;
}

// ---- Directory scanning

DirScan::~DirScan() { close(); }

void DirScan::close() {
  // handle_ is reset, so a second close does nothing.
  if (handle_) closedir(handle_);
  handle_ = nullptr;
}

namespace {

bool fill_entry(FindEntry* out, std::string_view name, const char* path, const struct stat& st) {
  bool dir = S_ISDIR(st.st_mode);
  // A name longer than PATH_LEN (counting the "/" added for a directory) is refused; next then
  // moves on to the next entry.
  if (name.size() + (dir ? 1 : 0) > PATH_LEN) return false;
  out->name.assign(name);
  if (dir) out->name += '/';
  out->size = st.st_size;
  out->mtime_ns = mtime_of(st);
  out->attrib = attributes_of(path, st);
  out->dev = st.st_dev;
  out->ino = st.st_ino;
  return true;
}

}  // namespace

int DirScan::first(const char* path, int mode, FindEntry* out) {
  // Any earlier scan is closed, so one DirScan can be reused.
  close();
  mode_ = mode;
  std::string p(path);
  struct stat st;
  if (p.empty()) {
    dir_.clear();
    pattern_.assign(1, '*');  // not = "*", on which GCC 12 gives a false -Wrestrict warning
  } else if (p.back() == '/') {
    dir_ = p;
    pattern_.assign(1, '*');
  } else if (stat(p.c_str(), &st) == 0 && !device_error()) {
    if (S_ISDIR(st.st_mode)) {
      dir_ = p + "/";
      pattern_.assign(1, '*');
    } else {
      // An existing file is itself, whatever characters its name holds.
      size_t slash = p.rfind('/');
      dir_ = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
      pattern_.clear();
      // A single literal file is given only when it is regular and the mode is not SCAN_SUBDIRS.
      // No handle is opened, so a later next returns -1.
      if (mode == SCAN_SUBDIRS || !S_ISREG(st.st_mode)) return -1;
      return fill_entry(out, p.substr(dir_.size()), p.c_str(), st) ? 0 : -1;
    }
  } else {
    size_t slash = p.rfind('/');
    dir_ = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
    pattern_ = p.substr(dir_.size());
  }
  handle_ = opendir(dir_.empty() ? "." : dir_.c_str());
  // A handle opened while a critical error was flagged is closed again, so first fails.
  if (device_error()) close();
  if (!handle_) return -1;
  return next(out);
}

int DirScan::next(FindEntry* out) {
  if (!handle_) return -1;
  std::string path;
  for (;;) {
    struct dirent* d = readdir(handle_);
    if (device_error() || !d) {
      close();
      return -1;
    }
    std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    bool matches = match_entry(pattern_, name);
    // Settle what the name alone can settle before asking the disk.
    if (!matches && mode_ != SCAN_LISTING) continue;
    // Even in listing mode, a non-matching regular file is dropped here. An unknown d_type falls
    // through to stat.
    if (!matches && d->d_type == DT_REG) continue;
    if (mode_ == SCAN_SUBDIRS && d->d_type == DT_REG) continue;

    path.assign(dir_).append(name);
    struct stat st;
    // Entries that vanish or cannot be stat'ed are skipped rather than ending the scan.
    if (stat(path.c_str(), &st) != 0 || device_error()) continue;
    bool accept;
    if (S_ISREG(st.st_mode)) {
      accept = matches && mode_ != SCAN_SUBDIRS;
    } else if (S_ISDIR(st.st_mode)) {
      if (mode_ == SCAN_FILES) {
        accept = false;
      } else if (mode_ == SCAN_LISTING) {
        // In listing mode, every directory whose name does not begin with "." is given. A
        // dot-directory is given only when it matches or the pattern admits hidden names.
        accept = matches || name[0] != '.' || admits_hidden(pattern_);
      } else {
        accept = matches;
      }
    } else {
      accept = false;
    }
    if (accept && fill_entry(out, name, path.c_str(), st)) return 0;
  }
}

namespace {

// $VARIABLE/wyr/ when the variable holds an absolute path, else $HOME/FALLBACK/wyr/; empty when
// neither is known.
std::string xdg_dir(const char* variable, const char* fallback) {
  const char* xdg = std::getenv(variable);
  std::string dir;
  // A relative value of the variable is treated like an unset one, and HOME is used instead.
  if (xdg && xdg[0] == '/') {
    dir = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    dir = home;
    if (dir.back() != '/') dir += '/';
    dir += fallback;
  }
  if (dir.back() != '/') dir += '/';
  // XDG_CONFIG_HOME=/cfg gives "/cfg/wyr/"; HOME=/home/u with it unset gives
  // "/home/u/.config/wyr/".
  return dir + "wyr/";
}

}  // namespace

std::string state_dir() { return xdg_dir("XDG_STATE_HOME", ".local/state"); }

std::string config_dir() { return xdg_dir("XDG_CONFIG_HOME", ".config"); }

bool make_dirs(const std::string& dir) {
  // Each prefix before a "/", then the whole string, is created in turn: "/a/b/" makes "/a",
  // "/a/b" and "/a/b/". Directories that already exist are passed over.
  for (size_t at = 1; at <= dir.size(); ++at) {
    if (at < dir.size() && dir[at] != '/') continue;
    const std::string part = dir.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  // EEXIST also comes from a file of that name, so the end result is checked.
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace wyr
