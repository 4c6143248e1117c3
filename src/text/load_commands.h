// The commands that load files into the editor or read them again, and the directory that
// follows the current file.
#pragma once

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// EditFile, InsertFile and ScratchWindow (one handler; the command tells which). 0, or -1
// when the command failed (the user has been told).
int edit_file(WindowRecord* w, cmd::CommandId);

// Revert: read the current file again from disk after asking. 0 or -1.
int revert_file(WindowRecord* w, cmd::CommandId);

// Read a file again after a child process changed it: asks "File has been modified. Reload"
// unless reload_without_asking is set. The reader's result (0, 1 partly read, -1).
int reload_file(WindowRecord* w);
// Set while files are reloaded on the user's behalf without the question.
extern bool reload_without_asking;

// SetDirectory, and the TrackPath hook that runs after loads and window switches: the current
// directory becomes the file's directory when exactly one of "TrackPath is on" and "the command
// is SetDirectory" holds. Then the headers (and the directory row) are redrawn. Always 0.
int set_directory(WindowRecord* w, cmd::CommandId);
inline int track_path(WindowRecord* w) { return set_directory(w, cmd::Null); }

}  // namespace wyr
