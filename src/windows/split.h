// Where the Split and Make commands divide a window, shared by both.
#pragma once

#include "core/records.h"

namespace wyr {

// The row that becomes the new lower window's header: the cursor row, or the middle row for
// the half split. -1 after a warning when the window cannot be split there.
int split_row(const WindowRecord* w, bool half);
// The column that becomes the separator: the cursor column, or the middle column for the half
// split. -1 after a warning when the window cannot be split there.
int split_column(const WindowRecord* w, bool half);
// Why the window cannot be split there (the warning split_row or split_column would show), or
// null when it can.
const char* row_split_refusal(const WindowRecord* w, bool half);
const char* column_split_refusal(const WindowRecord* w, bool half);

}  // namespace wyr
