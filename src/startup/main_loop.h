// The main loop: bring the screen up to date, read a key, find its command, let the macro
// recorder see it and dispatch it, until a command asks the editor to stop.
#pragma once

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// The start-up load, then turns until state.stop.
void main_loop();
// One turn of the loop.
void main_loop_turn();

// The Repeat command.
int repeat_command(WindowRecord* w, cmd::CommandId);

}  // namespace wyr
