// The rows of this folder's commands: id and name, flags, handler.
#pragma once

#include "core/dispatch.h"
#include "screen/display.h"
#include "screen/help.h"
#include "screen/menu.h"
#include "screen/popup_ruler_command.h"

namespace wyr {

inline constexpr CommandRow screen_commands[] = {
    COMMAND_ROW(RedrawScreen, 0, redraw_screen),
    COMMAND_ROW(PopupRuler, 0, popup_ruler_command),
    COMMAND_ROW(PullDown, 0, pull_down_command),
    COMMAND_ROW(Help, 0, help_command),
    COMMAND_ROW(About, 0, about_command),
    COMMAND_ROW(CharacterSet, 0, character_set_command),
};

}  // namespace wyr
