// The PopupRuler command.
#pragma once

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

int popup_ruler_command(WindowRecord* w, cmd::CommandId);

}  // namespace wyr
