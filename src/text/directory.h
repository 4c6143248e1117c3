// The current directory that follows the current file.
#pragma once

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// SetDirectory, and the TrackPath hook that runs after loads and window switches: the current
// directory becomes the file's directory when exactly one of "TrackPath is on" and "the command
// is SetDirectory" holds. Then the headers (and the directory row) are redrawn. Always 0.
int set_directory(WindowRecord* w, cmd::CommandId);
inline int track_path(WindowRecord* w) { return set_directory(w, cmd::Null); }

}  // namespace wyr
