// Opening a window on a file that was just loaded.
//
// Every window opened here takes the whole window area, or the rectangle of the current window,
// which then becomes hidden; the window layout commands share the screen out later.
#pragma once

#include "text/records.h"

namespace wyr {

// Recompute a window's derived geometry (first_row, page, start_col, vertical) from its
// rectangle, ruler and its file's gutter.
void window_geometry(WindowRecord* w);

// A new window on the current file, linked after the current window and made current, with its
// cursor at the position the jump fields ask for (which are then reset). Null when memory ran
// out: "Out of memory" is shown, a file left without windows is freed again, and the editor
// stops when no window is left at all.
WindowRecord* window_for_loaded_file();

// Make a window current; a hidden one takes over the current window's rectangle, which is
// hidden in its place.
void make_window_current(WindowRecord* w);

}  // namespace wyr
