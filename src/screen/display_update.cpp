// The per-key screen update, whole window frames and the full redraw.
#include <iterator>

#include "screen/console.h"
#include "screen/display.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "text/lines.h"

namespace wyr {

namespace {

// Redraw other windows on files that ask for it; refresh every window's header flags.
void update_other_window(WindowRecord* o) {
  if (!o->visible) return;
  if (o->file_info->dirty & DIRTY_OTHERS) {
    redraw_window(o);
    draw_line_count(o);
  }
  draw_header_flags(o);
}

bool is_listed(const WindowRecord* w) {
  for (const WindowRecord* o : all_windows())
    if (o == w) return true;
  return false;
}

// Turn the pending cursor rows into a whole redraw of their window (all windows of its file).
void widen_cursor_rows() {
  const WindowRecord* o = display.rows_window;
  if (o && is_listed(o)) o->file_info->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
  display.rows_window = nullptr;
  display.rows_count = 0;
}

// Repaint row `row` of w with the line shown there, found by walking from the cursor line.
void repaint_row(WindowRecord* w, int row) {
  if (row < w->first_row || row > w->bottom) return;
  WindowRecord v;
  copy_window(&v, w);
  v.syntax_lines = 0;
  TextLine* p = w->ll;
  int32_t n = w->rline;
  for (int k = row; k < w->cline && p; ++k, --n) p = p->prev;
  for (int k = row; k > w->cline && p; --k, ++n) p = p->next;
  if (!p) return;
  v.ll = p;
  v.rline = n;
  v.cline = static_cast<int32_t>(row);
  if (is_sentinel(p))
    draw_marker_line(&v, row);
  else if (p == w->ll)
    draw_cursor_line(&v);
  else
    draw_line(&v);
}

void repaint_cursor_rows(WindowRecord* w) {
  for (int i = 0; i < display.rows_count; ++i)
    if (display.rows[i] != w->cline) repaint_row(w, display.rows[i]);
  repaint_row(w, w->cline);
}

}  // namespace

void request_cursor_rows(const WindowRecord* w, int old_row) {
  if (display.rows_window && display.rows_window != w) widen_cursor_rows();
  if (display.rows_count == static_cast<int>(std::size(display.rows))) {
    widen_cursor_rows();
    w->file_info->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
    return;
  }
  display.rows_window = w;
  display.rows[display.rows_count++] = static_cast<int32_t>(old_row);
}

void update_screen(WindowRecord* w) {
  if (!w || !w->file_info) return;
  FileRecord* f = w->file_info;
  if (display.rows_window && display.rows_window != w) widen_cursor_rows();
  if (state.screen_display) {
    if (f->dirty & DIRTY_CURRENT)
      redraw_window(w);
    else if (display.rows_window == w && w->visible)
      repaint_cursor_rows(w);
    if ((f->dirty & DIRTY_RULER) && w->ruler) draw_ruler(w);
    // Outwards from the current window in both directions.
    for (WindowRecord* o = w->next; o && o != w; o = o->next) update_other_window(o);
    for (WindowRecord* o = w->prev; o && o != w; o = o->prev) update_other_window(o);
    if (w->visible) {
      draw_header_flags(w);
      // Lines added or removed in this window change its own line count too.
      draw_line_count(w);
    }
  }
  for (FileRecord* x = state.file_list; x; x = x->next) x->dirty = 0;
  f->dirty = 0;
  display.rows_window = nullptr;
  display.rows_count = 0;
  if (!state.screen_display) return;
  draw_position(w);
  if (w->ruler) draw_ruler_pointer(w);
  set_cursor(w->ccol, w->cline);
}

void draw_window_frame(WindowRecord* w) {
  if (!state.screen_display || !w) return;
  draw_header(w);
  if (w->ruler) {
    draw_ruler(w);
    if (w == state.window) draw_ruler_pointer(w);
  }
  if (w->left > 0) fill(0xBA, -(w->bottom - w->top + 1), w->left - 1, w->top, colour_of(Colour::FileHeader));
  if (!display.sizing_window) draw_tabs_field();
  redraw_window(w);
}

int redraw_screen(WindowRecord*, cmd::CommandId) {
  if (console_device()) console_device()->repaint_all();
  redraw_all();
  return 0;
}

void redraw_all() {
  if (!state.screen_display) return;
  display.rows_window = nullptr;
  display.rows_count = 0;
  for (WindowRecord* w : all_windows())
    if (w->visible) draw_window_frame(w);
  draw_mode_line();
  if (display.status_word != STATUS_NONE) show_status_word(display.status_word);
  if (state.window) draw_marker_digits(state.window);
}

}  // namespace wyr
