// Keeping the user's work when the editor is ended from outside: copies of the modified files
// written as the program goes down, and the offer of such a copy when its file is opened again.
//
// A modified file NAME is copied to NAME.wyr-save beside it, the original left untouched. When
// that cannot be (the directory takes no new name, or an earlier copy is there: one is never
// overwritten) the copy goes to the home directory under a name made from the file's path, and
// an unnamed file goes there as wyr-save-<pid>-<n>. A copy's permission bits are the original's
// read and write bits at most; a copy in the home directory is readable by the user alone. What
// happened to each file is told on standard error.
#pragma once

#include <string>

#include "core/records.h"

namespace wyr {

// The suffix of a copy beside its file.
constexpr char EMERGENCY_SUFFIX[] = ".wyr-save";

// Note what the copies need later (the home directory, the process id). Called at start-up.
void prepare_emergency_saves();

// Where a copy of the file at path goes in the home directory when it cannot go beside it:
// "wyr-save" and the path with each '/' as '%' (empty when the name would be too long or the
// home directory is not known). A copy there is offered like one beside the file.
std::string home_copy_name(const std::string& path);

// Write a copy of every modified file. Async-signal-safe: only system calls, no allocation,
// fixed buffers; it can run in a signal handler. A file that would take too long to write (the
// time a signal leaves before the system kills the program) is skipped and that is told.
// Returns the number of copies written.
int emergency_save_all();

// While the editor waits for a key, with the AutoSave setting on: after keys came, write the
// same copies of the modified files every AutoSave seconds (a copy made earlier by this editor
// is replaced whole). keys_came tells whether keys came since the last call. Returns how many
// milliseconds until it wants to be called again, or -1 when not before the next key.
int auto_save_idle(bool keys_came);

// The file was saved or closed: a copy this editor made of it is no longer needed and goes.
// Copies that were there before, or that the user opened, are never removed here.
void drop_own_copy(const FileRecord* f);

// A file was opened: when a copy of it from an ended session is there, say so and offer to open
// it too (in a window of its own). The copy is never removed here: the user decides what
// becomes of it.
void offer_emergency_copy(const char* name);

}  // namespace wyr
