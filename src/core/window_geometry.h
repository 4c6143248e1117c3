// Where a window's text starts and how far it pages, from its rectangle.
#pragma once

#include "core/records.h"

namespace wyr {

// Recompute first_row, page, start_col and vertical from the rectangle, the ruler and the
// file's gutter.
void window_geometry(WindowRecord* w);

}  // namespace wyr
