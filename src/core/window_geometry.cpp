/*
 * Derives a window's first text row, its paging distance, its first text column and whether it is
 * narrower than the screen.
 */
#include "core/window_geometry.h"

#include "core/state.h"

namespace wyr {

void window_geometry(WindowRecord* w) {
  const FileRecord* f = w->file_info;
  w->first_row = static_cast<int32_t>(w->top + w->ruler + 1);
  // Example: top 0, ruler 1, bottom 24 and overlap 1 give first_row 2 and page 22. The floor of 1
  // keeps paging moving in tiny windows.
  int page = w->bottom - w->first_row + 1 - state.page_overlap;
  w->page = static_cast<int32_t>(page < 1 ? 1 : page);
  int gutter = mode.line_numbers && f && f->lnum_width > 0 ? f->lnum_width : 0;
  w->start_col = static_cast<int32_t>(w->left + gutter);
  // A window counts as vertical unless it spans every screen column.
  w->vertical = !(w->left == 0 && w->right == disp.ncols - 1);
}

}  // namespace wyr
