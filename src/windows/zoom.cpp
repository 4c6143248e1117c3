// ZoomWindow: the current window alone fills the window area; every other one is hidden, with
// the whole area as its rectangle for when it is shown again.
#include "screen/display.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "text/lines.h"
#include "text/tabs.h"
#include "windows/windows.h"

namespace wyr {

int zoom_window(WindowRecord* w, cmd::CommandId) {
  if (un_copy_line(w->ll, w, true, tabs_expanded(w->file_info)) != 0) return -1;
  for (WindowRecord* o : all_windows()) {
    set_window_rectangle(o, area_top_row(), area_bottom_row(), 0, disp.ncols - 1);
    // The left edge follows the cursor afresh in the wider window.
    const int width = o->right - o->start_col + 1;
    o->bcol = static_cast<int32_t>(o->rcol >= width ? o->rcol - width + 1 : 0);
    o->ccol = static_cast<int32_t>(o->start_col + o->rcol - o->bcol);
    o->visible = 0;
  }
  w->visible = 1;
  if (window_hooks.end_diff) window_hooks.end_diff(nullptr);
  draw_window_frame(w);
  return 0;
}

}  // namespace wyr
