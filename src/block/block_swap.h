// SwapBlock's own part: choosing the target with the keys and exchanging the text.
#pragma once

#include "core/records.h"

namespace wyr {

// The block of src (a box or a line block, made ready) changes places with a target chosen in
// the window from its cursor on. 0; -1 when the choice was cancelled or a line would grow too long
// (then nothing changed).
int swap_block(WindowRecord* w, FileRecord* src, WindowRecord* src_window);

}  // namespace wyr
