// The rows of this folder's commands: id and name, flags, handler.
#pragma once

#include "core/dispatch.h"
#include "windows/windows.h"
#include "windows/workspace.h"

namespace wyr {

// Each row ties a command id to its flags (all 0 here) and its handler. Several ids share one
// handler: NextWindow, PreviousWindow, NextHiddenWindow and PrevHiddenWindow all go to
// next_window, and the Make, Split and Half variants share make_window, split_horizontal or
// split_vertical.
inline constexpr CommandRow windows_commands[] = {
    COMMAND_ROW(SizeWindow, 0, size_window),
    COMMAND_ROW(SplitHorizontal, 0, split_horizontal),
    COMMAND_ROW(SplitVertical, 0, split_vertical),
    COMMAND_ROW(NextWindow, 0, next_window),
    COMMAND_ROW(PreviousWindow, 0, next_window),
    COMMAND_ROW(ZoomWindow, 0, zoom_window),
    COMMAND_ROW(NextHiddenWindow, 0, next_window),
    COMMAND_ROW(PrevHiddenWindow, 0, next_window),
    COMMAND_ROW(GotoWindow, 0, goto_window),
    COMMAND_ROW(MakeHorizontal, 0, make_window),
    COMMAND_ROW(MakeVertical, 0, make_window),
    COMMAND_ROW(SplitHalfHorizontal, 0, split_horizontal),
    COMMAND_ROW(SplitHalfVertical, 0, split_vertical),
    COMMAND_ROW(MakeHalfHorizontal, 0, make_window),
    COMMAND_ROW(MakeHalfVertical, 0, make_window),
    COMMAND_ROW(TitleWindow, 0, title_window),
    COMMAND_ROW(BalanceHorizontal, 0, balance_horizontal),
    COMMAND_ROW(BalanceVertical, 0, balance_vertical),
    COMMAND_ROW(CloseWindow, 0, close_window_command),
    COMMAND_ROW(SaveWorkspace, 0, save_workspace_command),
};

}  // namespace wyr
