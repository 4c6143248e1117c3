// The tools: the directory list, diff, and handing the terminal to other programs.
#pragma once

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// DirList.
int dir_list_command(WindowRecord* w, cmd::CommandId);
// DefineDiff and RepeatDiff.
int diff_command(WindowRecord* w, cmd::CommandId command);
// Two windows are being compared (RepeatDiff has something to go on with).
bool diff_defined();
// Shell and Execute (the command tells which).
int shell_command(WindowRecord* w, cmd::CommandId command);
// UserScreen.
int user_screen_command(WindowRecord* w, cmd::CommandId);

// The Execute dialog starts empty (filled by install_tools).
void reset_execute_dialog();
// Diff mode starts afresh and ends when one of its windows goes (filled by install_tools).
void install_diff();

// Fill the slots through which the folders below reach the tools.
void install_tools();

}  // namespace wyr
