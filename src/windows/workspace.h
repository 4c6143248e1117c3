// The workspace file: the windows, files and prompt histories of a session, saved and read back.
#pragma once

#include <string>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// SaveWorkspace: asks for the name (the workspace path offered), writes the file.
int save_workspace_command(WindowRecord* w, cmd::CommandId);
// Write the workspace as FileAll does: to the workspace path once one was chosen, else to the
// default workspace. 0, or -1 after "cannot write to '...'".
int save_workspace(WindowRecord* w);
// The workspace written on the editor's own (FileAll) and read and written by -w without a name:
// "wyr.wsp" in the state directory, or in the configuration home when no state directory is
// known.
std::string default_workspace_path();
// Read the workspace path at start-up: 1 when windows were made from it, 0 when there is no file
// (or nothing in it could be loaded), -1 when it is not a workspace file.
int load_workspace();

struct WorkspaceHooks {
  // The name of a syntax language (null: none). Without it no language is written.
  const char* (*language_name)(const SyntaxLanguage* language);
};
extern WorkspaceHooks workspace_hooks;

}  // namespace wyr
