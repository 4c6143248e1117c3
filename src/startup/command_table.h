// The command table as start-up gives it to the dispatcher.
#pragma once

#include <span>

#include "core/dispatch.h"

namespace wyr {

// Give the dispatcher the whole table (idempotent).
void install_commands();
// Every row, for tests and listings.
std::span<const CommandRow> command_table();

}  // namespace wyr
