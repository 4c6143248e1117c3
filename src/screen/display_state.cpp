// The display's remembered state, its installation into the line store, and the small
// setters other commands use (search highlight, swap range).
#include <algorithm>

#include "screen/console.h"
#include "screen/display.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "text/lines.h"

namespace wyr {

// Shared by the row drawing, which reads the match, swap, diff and popup fields set here; the
// pending cursor rows also live in it.
DisplayState display;
// The row drawing checks each of these colouring hooks for null before it calls it, so any hook
// may be left unset.
DisplaySources display_sources;

namespace {

// The line store's notice that a file's text changed: the header flags of its windows.
void file_changed(WindowRecord* w) {
  // A null window, or one without a file, is ignored; otherwise every visible window on that file
  // gets its header flags redrawn, w included.
  if (!w || !w->file_info) return;
  for (WindowRecord* o : windows_on(w->file_info))
    if (o->visible) draw_header_flags(o);
}

}  // namespace

void reset_display_state() {
  display.match_line = nullptr;
  display.match_col = display.match_len = 0;
  display.popup = PopupRuler{-1, 0, -1, -1, nullptr, 0, 0};
  // This sets swap_first to -1, which classify reads as no swap range at all.
  clear_swap_range();
  for (int side = 0; side < 2; ++side) set_diff_highlight(side, nullptr, 0, 0);
  display.status_word = STATUS_NONE;
  display.status_file = nullptr;
  display.status_line = -1;
  display.pointer_window = nullptr;
  display.pointer_col = display.pointer_row = -1;
  display.rows_window = nullptr;
  display.rows_count = 0;
  display.sizing_window = display.choosing_swap = display.isearch = false;
}

// Hooks the line store into this display (draw_cursor_line to repaint a line, file_changed for a
// text change), then resets the state and builds the ruler.
void display_install() {
  display_hooks.repaint_line = &draw_cursor_line;
  display_hooks.file_changed = &file_changed;
  reset_display_state();
  build_ruler();
}

void put_field(std::string_view text, int col, int row, uint8_t attr, int limit) {
  // Writes only when col is at or left of limit, clipped so nothing passes column limit: col 70,
  // limit 79 leaves 10 cells.
  if (col <= limit) put_text(text, row, col, attr, limit - col + 1);
}

void set_match_highlight(const TextLine* line, int col, int len) {
  display.match_line = line;
  display.match_col = static_cast<int32_t>(col);
  display.match_len = static_cast<int32_t>(len);
}

// Gives whether a highlight was set. A length of 0 alone turns the highlight off in
// paint_overlays, so match_col is left as it was.
bool clear_match_highlight() {
  bool shown = display.match_line != nullptr;
  display.match_line = nullptr;
  display.match_len = 0;
  return shown;
}

void set_diff_highlight(int side, const FileRecord* f, int32_t line, int col) {
  // Sides other than 0 and 1 are ignored; a null f matches no drawn file, so it clears that side.
  if (side < 0 || side > 1) return;
  display.diff_file[side] = f;
  display.diff_line[side] = line;
  display.diff_col[side] = static_cast<int32_t>(col);
}

// Line and column ranges are inclusive; a negative first means no range, and a negative first_col
// colours the lines whole.
void set_swap_range(const FileRecord* f, int32_t first, int32_t last, int first_col, int last_col) {
  display.swap_file = f;
  display.swap_first = first;
  display.swap_last = last;
  display.swap_first_col = static_cast<int32_t>(first_col);
  display.swap_last_col = static_cast<int32_t>(last_col);
}

void clear_swap_range() { set_swap_range(nullptr, -1, -1, -1, -1); }

}  // namespace wyr
