// The commands that save, close and quit files, and the steps of theirs that others share: they
// ask their questions and show their messages on the screen.
#pragma once

#include <string>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// Write the whole file of the window to the name, with "Saving '<name>'" on the window's bottom
// row meanwhile. A failure is reported ("File '<name>' is Read Only" or "cannot write to
// '<name>'"). 0 or -1.
int save_to(WindowRecord* w, const char* name);

// When the name is write-protected, ask "File is write protected.  Overwrite anyway?" on the
// row; Yes makes it writable. 0 when it may be written (at once for a name that is not
// protected), -1 when not: No, Esc, or the protection could not be taken away (then "File
// '<name>' is Read Only" is shown).
int write_protect_check(const char* name, int row);

// The four attribute letters: "A" archive, "S" system, "H" hidden, "R" read-only, each "-"
// when the bit is off.
std::string attribute_text(int attributes);

// Command handlers. Each returns 0 (OK) or -1 (ERROR), having told the user why.
int save(WindowRecord* w, cmd::CommandId);             // Save, SaveUntouched
int save_as(WindowRecord* w, cmd::CommandId);          // SaveAs
int save_all(WindowRecord* w, cmd::CommandId);         // SaveAll
int file_command(WindowRecord* w, cmd::CommandId);     // File
int file_all(WindowRecord* w, cmd::CommandId);         // FileAll
int quit(WindowRecord* w, cmd::CommandId);             // Quit
int quit_all(WindowRecord* w, cmd::CommandId);         // QuitAll
int file_attributes_command(WindowRecord* w, cmd::CommandId);  // FileAttributes
int block_to_file(WindowRecord* w, cmd::CommandId);    // BlockToFile, SaveTo

}  // namespace wyr
