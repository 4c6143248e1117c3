// Opening a window on a file that was just loaded (the loader's view of the window layer).
#pragma once

#include "windows/windows.h"

namespace wyr {

// Make a window current (the name the loader uses).
inline void make_window_current(WindowRecord* w) { switch_to_window(w); }

}  // namespace wyr
