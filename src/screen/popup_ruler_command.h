// The PopupRuler command.
#pragma once

#include "core/records.h"

namespace wyr {

int popup_ruler_command(WindowRecord* w);

}  // namespace wyr
