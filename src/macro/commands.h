// The rows of this folder's commands: id and name, flags, handler.
#pragma once

#include "core/dispatch.h"
#include "macro/macro.h"

namespace wyr {

inline constexpr CommandRow macro_commands[] = {
    COMMAND_ROW(RecordMacro, 0, record_macro_command),
    COMMAND_ROW(Macro, 0, play_macro_command),
    COMMAND_ROW(PseudoMacro, CF_TEXT, play_macro_command),
    COMMAND_ROW(SaveMacro, 0, save_macro_command),
    COMMAND_ROW(LoadMacro, 0, load_macro_command),
    COMMAND_ROW(ClearAllMacros, 0, clear_all_macros_command),
    COMMAND_ROW(Pause, 0, pause_command),
    COMMAND_ROW(SetBreakPoint, 0, set_breakpoint_command),
};

}  // namespace wyr
