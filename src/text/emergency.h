// Keeping the user's work when the editor is ended from outside: copies of the modified files
// written as the program goes down, and the offer of such a copy when its file is opened again.
//
// A modified file NAME is copied to NAME.wyr-save beside it, the original left untouched. When
// that cannot be (the directory takes no new name, or an earlier copy is there: one is never
// overwritten) the copy goes to the state directory ($XDG_STATE_HOME/wyr/, else
// ~/.local/state/wyr/) as wyr-save-PID-NAME, and an unnamed window (scratch, pipe, a results
// window) goes there as wyr-save-PID-NAME.txt. Every copy is written under a temporary name and
// renamed only when it is whole and on the disk; a record in the state directory vouches for it
// (its length and checksum), and only a copy whose bytes match its record is offered. A copy gets
// the original's read and write bits, and its group where the user may give it that group (else
// the group and others get nothing); one in the state directory is the user's alone. What
// happened to each file is told on standard error and in the state directory's wyr-save.log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// The suffix of a copy beside its file.
constexpr char EMERGENCY_SUFFIX[] = ".wyr-save";

// Note what the copies need later (the state directory, the process id). Called at start-up.
void prepare_emergency_saves();

// Where earlier versions of the editor put a copy in the home directory: "wyr-save" and the path
// with each '/' as '%' (empty when the name would be too long or the home directory is not
// known). Such a copy is still looked at when its file is opened.
std::string home_copy_name(const std::string& path);

// Write a copy of every modified file (named or not), smallest first, with no limit of size or
// time. Async-signal-safe: only system calls, no allocation, fixed buffers; it can run in a
// signal handler. Returns the number of copies written.
int emergency_save_all();

// While the editor waits for a key, with the AutoSave setting on: after keys came, write the
// same copies of the modified files every AutoSave seconds (a copy made earlier by this editor
// is replaced whole). keys_came tells whether keys came since the last call. Returns how many
// milliseconds until it wants to be called again, or -1 when not before the next key.
int auto_save_idle(bool keys_came);

// The file was saved or closed: a copy this editor made of it is no longer needed and goes.
// Copies that were there before, or that the user opened, are never removed here.
void drop_own_copy(const FileRecord* f);

// Before a file is overwritten in place: a copy of its present bytes, made like the copies above
// (temporary name, renamed when whole, with its record). The copy's path, or empty when none
// could be made. drop_kept_copy removes such a copy and its record once it is not needed.
std::string keep_copy_of_file(const std::string& target);
void drop_kept_copy(const std::string& copy);

// A copy kept for a file, as offered.
struct KeptCopy {
  std::string path;  // where it is
  std::string name;  // the name of what it keeps (a file's path, an unnamed window's name)
  int64_t time;      // when it was written, seconds since the epoch
  uint64_t size;     // bytes
};

// Every complete copy kept for the file at this full path (beside it and in the state
// directory), newest first; "" finds the copies of unnamed windows. A copy that is a symbolic
// link, is not the user's, or does not match its record is left out, and a note on it goes to
// notes when given.
std::vector<KeptCopy> find_kept_copies(const std::string& file, std::vector<std::string>* notes);

// A file was opened: when copies of it from ended sessions are there, say so and offer to open
// them, newest first with their times and sizes (the one taken opens in a window of its own).
// A copy is never removed here: the user decides what becomes of it. The copy loads for the
// command that opened the file.
void offer_emergency_copy(const char* name, cmd::CommandId command);

// The line that tells of kept copies of unnamed windows (where they are, when written, how
// large), or empty when there are none.
std::string unnamed_copies_note();

}  // namespace wyr
