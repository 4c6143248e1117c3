// The file services the editor uses: normal-form names, attributes, modification times, the
// current directory, directory scanning and free memory.
//
// Normal form of a name: the absolute path with "." and ".." parts resolved by the text alone
// (a symbolic link stays the name the user gave), "/" separators, letters as typed, and a
// trailing "/" when the name was given as a directory ("src/"). The root is "/".
//
// Every operation that touches the disk tests ceh_flag afterwards and fails when it is -1.
#pragma once

#include <dirent.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/records.h"

namespace wyr {

// Attribute bits.
constexpr int ATTR_READONLY = 0x01;   // the user may not write it
constexpr int ATTR_HIDDEN = 0x02;     // the name begins with "."
constexpr int ATTR_SYSTEM = 0x04;     // neither a regular file nor a directory
constexpr int ATTR_DIRECTORY = 0x10;
constexpr int ATTR_ARCHIVE = 0x20;    // a regular file

// The normal form of a name. An empty name stays empty; so does a relative one when the
// current directory cannot be found.
std::string full_path(std::string_view name);

// The attribute bits of a name (links followed; a trailing "/" is ignored), or -1 when it does
// not exist.
int file_attributes(const char* name);
// -1 missing, ATTR_DIRECTORY for a directory, 1 a read-only file, 0 any other file.
int kind_of(const char* name);
// Make the file read-only or writable as ATTR_READONLY in bits says (the other bits are
// ignored): read-only takes away every write bit, writable gives the owner's. 0, or -1 when
// the name is missing or the change did not take.
int set_file_attributes(const char* name, int bits);

// Modification time in nanoseconds since the epoch. 0 or -1.
int file_time(const char* name, int64_t* ns);
int set_file_time(const char* name, int64_t ns);

// The identity of what the name leads to now (a link is followed), or of an open file. An
// identity with known 0 when there is nothing there or it cannot be looked at; *error (when
// given) then holds errno, ENOENT for a name that is not there.
DiskIdentity disk_identity(const char* name, int* error = nullptr);
DiskIdentity disk_identity_of_fd(int fd);

// The current directory in normal form, ending in "/" ("/home/u/src/", "/"); empty when it
// cannot be found.
std::string current_dir();
// Change the current directory; a trailing "/" is ignored. 0 or -1.
int change_dir(const char* path);

// ---- Errors a disk operation cannot handle alone

// The disk or its file system failed (broken, full, over quota or the file size limit,
// read-only, gone): the user may put it right and try again.
bool is_critical_error(int error);
// Asks the user what to do about such an error on the named file (operation 0 read, 1 write):
// true to try again. Filled once at start-up; while null, the operation simply fails.
extern bool (*critical_error_slot)(const char* name, int error, int operation);
// After a critical error on the name: asks through the slot. Sets ceh_flag to 0 when the user
// retries (true), to -1 otherwise (false; errno is kept).
bool retry_after_critical_error(const char* name, int error, int operation);

// The directory for what the editor writes on its own (workspaces, answers, copies of unnamed
// windows): $XDG_STATE_HOME/wyr/ when that is an absolute path, else ~/.local/state/wyr/. Ends
// in "/"; empty when neither is known.
std::string state_dir();
// The configuration directory of the XDG rule: $XDG_CONFIG_HOME/wyr/ when that is an absolute
// path, else ~/.config/wyr/. Ends in "/"; empty when neither is known. Nothing is created.
std::string config_dir();
// Make the directory and every missing parent, each for the user alone (0700). True when it is
// there afterwards.
bool make_dirs(const std::string& dir);

// Free memory in bytes (MemAvailable), 0 when unknown.
uint64_t memory_left();
// The editor's resident size in bytes, 0 when unknown.
uint64_t resident_size();

// The file system a name lives on (the nearest existing directory above it when the name
// itself is missing): what is mounted, its type and where. Empty fields when unknown.
struct MountInfo {
  std::string source, type, point;
};
MountInfo mount_of(const char* name);

// Scan modes: which entries a DirScan gives.
constexpr int SCAN_FILES = 0;     // regular files whose names match
constexpr int SCAN_MATCHING = 1;  // regular files and directories whose names match
constexpr int SCAN_LISTING = 2;   // regular files whose names match, and every directory
constexpr int SCAN_SUBDIRS = 3;   // only directories whose names match

// One entry found by a DirScan.
struct FindEntry {
  std::string name;  // as on disk; a directory's ends in "/"; at most PATH_LEN bytes
  int64_t size;
  int64_t mtime_ns;
  int attrib;
  uint64_t dev;  // identity of what the name leads to (links followed)
  uint64_t ino;
};

// A scan of one directory for the names matching a pattern (match_entry, so hidden names need
// a pattern beginning with "."). "." and ".." are never given; neither is anything but regular
// files and directories.
//
// first() splits its path into a directory and a pattern: an empty path is the current
// directory and "*"; a path ending in "/" or naming an existing directory is that directory and
// "*"; a path naming an existing file gives just that file, taken literally; otherwise the text
// after the last "/" is the pattern.
class DirScan {
 public:
  DirScan() = default;
  DirScan(const DirScan&) = delete;
  DirScan& operator=(const DirScan&) = delete;
  ~DirScan();

  // 0 with the first accepted entry in *out, or -1 when there is none.
  int first(const char* path, int mode, FindEntry* out);
  // 0 with the next accepted entry, or -1 at the end.
  int next(FindEntry* out);
  // The directory part of the path given to first(): empty for the current directory,
  // otherwise ending in "/".
  const std::string& directory() const { return dir_; }

 private:
  void close();

  DIR* handle_ = nullptr;
  std::string dir_;
  std::string pattern_;
  int mode_ = SCAN_FILES;
};

}  // namespace wyr
