// Setting the tab sizes and the margins: the "Tab Size" and "Margins" dialogs, and DynamicTabSize,
// which changes the physical tab size with the arrow keys while the windows show the effect.
#pragma once

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// SetTabs: both tab sizes of the current file, each 1..80. -1 when cancelled.
int set_tabs_command(WindowRecord* w, cmd::CommandId);
// DynamicTabSize: Right/Left change the physical tab size by one, Down/Up by four, within 1..80;
// Enter keeps it, Esc puts the old size back (-1).
int dynamic_tab_size(WindowRecord* w, cmd::CommandId);
// SetMargins: the left, right and paragraph margins (shown 1-based) and right justification;
// the rulers follow. -1 when cancelled.
int set_margins_command(WindowRecord* w, cmd::CommandId);

// Write the line being edited back into f, when it is one of f's lines, before a change of how
// f's tabs are read (its tab handling or its physical tab size): it is stored as it was edited.
void store_edited_line(const FileRecord* f);

}  // namespace wyr
