// The per-key screen update, whole window frames and the full redraw.
#include "screen/console.h"
#include "screen/display.h"
#include "startup/state.h"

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

}  // namespace

void update_screen(WindowRecord* w) {
  if (!w || !w->file_info) return;
  FileRecord* f = w->file_info;
  if (state.screen_display) {
    if (f->dirty & DIRTY_CURRENT) redraw_window(w);
    if ((f->dirty & DIRTY_RULER) && w->ruler) draw_ruler(w);
    // Outwards from the current window in both directions.
    for (WindowRecord* o = w->next; o && o != w; o = o->next) update_other_window(o);
    for (WindowRecord* o = w->prev; o && o != w; o = o->prev) update_other_window(o);
    if (w->visible) draw_header_flags(w);
  }
  for (FileRecord* x = state.file_list; x; x = x->next) x->dirty = 0;
  f->dirty = 0;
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

void redraw_all() {
  if (!state.screen_display) return;
  for (WindowRecord* w = state.window_list; w; w = w->next)
    if (w->visible) draw_window_frame(w);
  draw_mode_line();
  if (display.status_word != STATUS_NONE) show_status_word(display.status_word);
  if (state.window) draw_marker_digits(state.window);
}

}  // namespace wyr
