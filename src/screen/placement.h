// The placement rules: how every command puts the cursor somewhere — a column, a row, a line
// number, or a whole moved position carried back into its window.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace wyr {

// Text rows of a window and the width of its text area.
inline int text_rows(const WindowRecord* w) { return w->bottom - w->first_row + 1; }
inline int text_width(const WindowRecord* w) { return w->right - w->start_col + 1; }

// Put the cursor at real column c, preferring screen column s: the base column follows so that
// the cursor stays inside the window. Redraws the window when the base column changes (and
// always while the cursor cross is shown).
void set_column(WindowRecord* w, int c, int s);
// Put the cursor on row r, clamped to the text rows and so that the top-of-file line is never
// below the first row. Returns whether r had to be clamped.
bool set_row(WindowRecord* w, int r);

// Move a position (a window copy) one line; the byte offset follows. False at the limit: the
// sentinels when `sentinels` is set, else lines 1 and n.
bool line_step_down(WindowRecord* p, bool sentinels);
bool line_step_up(WindowRecord* p, bool sentinels);
// Move a position to line m, walking from the nearer of its line and line 1. False, with
// nothing changed, when m is out of range.
bool go_to_line(WindowRecord* p, int32_t m, bool sentinels);

// Carry a moved copy of the window's position back into the window: line, column and offset;
// the cursor row follows the distance moved when the target is near, else the row stays and
// the window is redrawn.
void apply_moved_position(WindowRecord* w, const WindowRecord* moved);

// Ask the display to redraw the window's text (and other windows on its file when `others`).
void request_redraw(WindowRecord* w, bool others = false);

}  // namespace wyr
