// The rows of this folder's commands: id and name, flags, handler.
#pragma once

#include "core/dispatch.h"
#include "tools/status.h"
#include "tools/stamp.h"
#include "tools/tools.h"

namespace wyr {

// Registers this folder's commands. Each row gives a command id, flags of 0 and a handler.
// DefineDiff and RepeatDiff share diff_command, and Shell and Execute share shell_command.
inline constexpr CommandRow tools_commands[] = {
    COMMAND_ROW(DirList, 0, dir_list_command),
    COMMAND_ROW(DefineDiff, 0, diff_command),
    COMMAND_ROW(RepeatDiff, 0, diff_command),
    COMMAND_ROW(Shell, 0, shell_command),
    COMMAND_ROW(Execute, 0, shell_command),
    COMMAND_ROW(UserScreen, 0, user_screen_command),
    COMMAND_ROW(Status, 0, status_command),
    COMMAND_ROW(Statistics, 0, statistics_command),
    COMMAND_ROW(ContextHelp, 0, context_help_command),
    COMMAND_ROW(DateTimeStamp, 0, date_time_stamp),
    COMMAND_ROW(StampFormat, 0, stamp_format),
};

}  // namespace wyr
