// The rows of this folder's commands: id and name, flags, handler.
#pragma once

#include "core/dispatch.h"
#include "config/config.h"

namespace wyr {

inline constexpr CommandRow config_commands[] = {
    COMMAND_ROW(ReadConfig, 0, read_config_command),
};

}  // namespace wyr
