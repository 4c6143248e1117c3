// The rows of this folder's commands: id and name, flags, handler.
#pragma once

#include "core/dispatch.h"
#include "screen/display.h"
#include "screen/popup_ruler_command.h"

namespace wyr {

inline constexpr CommandRow screen_commands[] = {
    COMMAND_ROW(RedrawScreen, 0, redraw_screen),
    COMMAND_ROW(PopupRuler, 0, popup_ruler_command),
};

}  // namespace wyr
