// The rows of this folder's commands: id and name, flags, handler.
#pragma once

#include "core/dispatch.h"
#include "startup/main_loop.h"

namespace wyr {

int edit_next_file_command(WindowRecord* w, cmd::CommandId command);

inline constexpr CommandRow startup_commands[] = {
    COMMAND_ROW(EditNextFile, 0, edit_next_file_command),
    COMMAND_ROW(Repeat, 0, repeat_command),
};

}  // namespace wyr
