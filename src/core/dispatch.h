// The command table's handlers and the dispatcher that runs a command on a window.
#pragma once

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// A command handler: 0 when the command did its work, non-zero (normally -1) when it was
// refused or failed; a failing handler has already told the user.
using CommandHandler = int (*)(WindowRecord* w);

// Commands 0..238 can be dispatched; 239 and 240 exist only as names for key bindings.
constexpr int LAST_DISPATCHABLE = 238;

// Register the handler of one command (each subsystem registers its own at start-up).
void set_handler(int command, CommandHandler handler);
CommandHandler handler_of(int command);

// Run state.command on the window: refuses ids out of range and text changes in a read-only
// file, keeps last_command and command_count, and calls the handler.
int dispatch(WindowRecord* w);

// Register every subsystem's handlers (idempotent).
void install_commands();

}  // namespace wyr
