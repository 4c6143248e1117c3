// Which menu items cannot be chosen now, beyond what the command flags say.
#pragma once

#include "core/records.h"

namespace wyr {

// Whether the command, run now on the window, could only refuse.
bool menu_command_disabled(const WindowRecord* w, int command);

}  // namespace wyr
