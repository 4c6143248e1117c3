// Redrawing the text rows of a window: all of them, those below the cursor, or those an edit of
// the cursor line changed.
#include <algorithm>

#include "screen/console.h"
#include "screen/display.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "text/lines.h"

namespace wyr {

namespace {

uint8_t blank_row_attr(const WindowRecord* w) {
  if (w->syntax && w->file_info->syntax && display_sources.syntax_normal) return display_sources.syntax_normal();
  return colour_of(Colour::Text);
}

// The first line shown: walk back from the cursor line by the rows above it. *n gets its number.
TextLine* first_shown(const WindowRecord* w, int32_t* n) {
  TextLine* p = w->ll;
  *n = w->rline;
  for (int back = w->cline - w->first_row; back > 0 && p->prev; --back) {
    p = p->prev;
    --*n;
  }
  return p;
}

// Draw rows from `row` down showing p (line number n) and the lines after it. After the
// end-of-file row, blank `blank_after` rows (all remaining ones when negative).
void draw_rows(WindowRecord* w, TextLine* p, int32_t n, int row, int blank_after) {
  WindowRecord v;
  copy_window(&v, w);
  v.syntax_lines = 0;
  for (; row <= w->bottom && p; ++row, p = p->next, ++n) {
    v.ll = p;
    v.rline = n;
    v.cline = static_cast<int32_t>(row);
    if (is_sentinel(p)) {
      draw_marker_line(&v, row);
      if (!p->next) {
        ++row;
        break;
      }
    } else if (p == w->ll) {
      draw_cursor_line(&v);
    } else {
      draw_line(&v);
    }
  }
  // Rows are left only after the end-of-file row.
  const uint8_t a = blank_row_attr(w);
  for (int k = 0; row <= w->bottom && (blank_after < 0 || k < blank_after); ++row, ++k)
    clear_window_row(w, row, a);
}

}  // namespace

void redraw_window(WindowRecord* w) {
  if (!state.screen_display || !w || !w->ll) return;
  w->syntax_lines = 0;
  int32_t n = 0;
  TextLine* p = first_shown(w, &n);
  draw_rows(w, p, n, w->first_row, -1);
  if (popup_ruler_on(w)) {
    place_popup_ruler(w);
    draw_popup_ruler(w);
  }
  draw_header_flags(w);
}

void redraw_below_cursor(WindowRecord* w) {
  if (!state.screen_display || !w || !w->ll) return;
  draw_rows(w, w->ll, w->rline, w->cline, 1);
}

void update_after_edit(WindowRecord* w) {
  FileRecord* f = w->file_info;
  int changed = 0;
  if (w->visible) {
    // The states follow the text whether or not this window shows the colours.
    if (f->syntax && display_sources.update_states_from)
      changed = std::max(0, display_sources.update_states_from(w->ll, f));
    w->syntax_lines = static_cast<int32_t>(std::clamp(changed, 0, std::max(0, w->bottom - w->cline)));
    if (f->dirty & DIRTY_CURRENT) draw_cursor_line(w);
  }
  if (f->dirty & DIRTY_OTHERS) {
    for (WindowRecord* o : windows_on(f)) {
      if (o == w || !o->visible) continue;
      // Rows of o that show lines w->rline .. w->rline + changed.
      int32_t top_n = o->rline - (o->cline - o->first_row);
      int32_t first = std::max(w->rline, top_n);
      int32_t last = std::min<int32_t>(w->rline + changed, top_n + (o->bottom - o->first_row));
      if (first > last) continue;
      TextLine* p = w->ll;
      for (int32_t k = w->rline; k < first && p; ++k) p = p->next;
      WindowRecord v;
      copy_window(&v, o);
      v.syntax_lines = 0;
      for (int32_t m = first; m <= last && p && !is_sentinel(p); ++m, p = p->next) {
        v.ll = p;
        v.rline = m;
        v.cline = static_cast<int32_t>(o->first_row + (m - top_n));
        if (p == o->ll)
          draw_cursor_line(&v);
        else
          draw_line(&v);
      }
    }
  }
  f->dirty = 0;
}

}  // namespace wyr
