// Writing files back to disk: the line writer that saving, backups and block output share (the
// commands that save, close and quit files are in files/save_commands.h).
//
// A named file is never left truncated or half-written: the new text goes to a temporary file
// beside it, which is flushed to the disk and then renamed over the old name. Where a rename
// cannot be used (the directory is not writable, the file has other hard links, or it belongs to
// someone else whose ownership we cannot give the new file) the file is overwritten in place,
// but only after the file system has shown that it has room for the whole new text. A write
// never gets round a permission: a file the user may not write is refused by the writer.
#pragma once

#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// write_lines modes.
constexpr int WRITE_CREATE = 1;  // create, or replace what is there
constexpr int WRITE_APPEND = 2;

// write_lines kinds: what of the file is written.
constexpr int WRITE_FILE = 0;    // whole lines of the given file
constexpr int WRITE_BOX = 1;     // the marked box block
constexpr int WRITE_LINES = 2;   // the marked line block
constexpr int WRITE_STREAM = 3;  // the marked stream block

// Write lines first..last (1-based, stopping at the end of the file) to the named file, or to
// standard output when the name is empty. The line ends and the closing Control-Z follow the
// file's crlf and the ControlZ setting. Kinds WRITE_BOX..WRITE_STREAM write the marked block
// of the file that holds it (the file given is then not used) and fail without one. Shows no
// message. 0, or -1 on any failure (errno tells why; a named file is then as it was, except
// after an append).
int write_lines(const char* name, int mode, FileRecord* f, int32_t first, int32_t last, int kind);

// The file the last successful write_lines to a name put on disk, as it stood right after the
// write (what a later change by another program is told from). known 0 after a failure, for
// standard output, or when the file could not be looked at.
DiskIdentity written_identity();

// Calls into steps that are not part of saving. Each may be left null.
struct SaveHooks {
  // Remove the window (and its file with its last window) for Quit and File. 0, or -1 when it
  // could not be closed. Without it only the last window can go: the editor then stops.
  int (*close_window)(WindowRecord* w);
  // Write the workspace file when FileAll ends the editor. Without it nothing is written.
  int (*save_workspace)(WindowRecord* w);
  // Make the marked block ready for an operation on it: 0, or -1 when there is none. Without
  // it a marked block is taken as it stands.
  int (*prepare_block)(WindowRecord* w);
  // Write the whole file of the window to a name as save_to does (the backup copy). Without it
  // no backup is written.
  int (*save_to)(WindowRecord* w, const char* name);
};
extern SaveHooks save_hooks;

// The system calls the writer goes through. Tests replace them to make a write fail, a disk
// fill up or a directory refuse a new name; reset_save_io puts the real ones back.
struct SaveIo {
  ssize_t (*write)(int fd, const void* data, size_t n);
  int (*fsync)(int fd);
  int (*mkstemp)(char* name_template);
  int (*rename)(const char* from, const char* to);
  int (*statvfs)(const char* path, struct statvfs* out);
  // Reserve room for len bytes without changing the file's size: 0, or an errno value.
  int (*reserve)(int fd, off_t len);
};
extern SaveIo save_io;
void reset_save_io();

// A save writes its new text to ".NAME.wyr-<pid>-XXXXXX" first. Remove such temporaries in the
// directory (of the file named base, or of any file when base is empty) that a save left
// behind when it was killed: those whose process is gone.
void remove_stale_temporaries(const char* dir, std::string_view base);

// Bytes gathered before each write(2).
constexpr size_t SAVE_BUFFER_SIZE = 1 << 20;

}  // namespace wyr
