// The commands that load files into the editor or read them again (the directory that follows
// the current file is text/directory.h).
#pragma once

#include <string>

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

// When another program changed or replaced w's file on disk since it was read: an unmodified
// file is read again ("'NAME' changed on disk: reloaded"); a modified one only when the user
// says so to "'NAME' changed on disk. Reload and lose your changes?" (or without asking when
// without_asking is set), and the state on disk refused is not offered again. The reload is one
// undo step. 0 when nothing was read, else the reader's result.
int reload_if_changed(WindowRecord* w, bool without_asking);
// What the last reload has to tell the user ("" when nothing): the main loop takes it and shows
// it until the next key.
std::string take_reload_note();

}  // namespace wyr
