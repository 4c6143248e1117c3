// What the movement commands share: the hooks, leaving a line, the column mapping of tabbed
// lines, and the registration of every movement and marker command.
#include "edit/movement.h"

#include "edit/markers.h"
#include "screen/placement.h"
#include "edit/undo.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

MovementHooks movement_hooks;

int leave_line(WindowRecord* w) {
  const LineBuffer& b = state.lb;
  // A buffer that holds another window's line is that window's to write back (a synchronised
  // run of a command whose own window did not get to write it back).
  if (b.copied && b.buff_node != w->ll) return 0;
  return un_copy_line(w->ll, w, true, true) == 0 ? 0 : -1;
}

void note_move(WindowRecord* w, int kind) { journal_note_move(w, kind); }

DisplayColumn index_to_shown_column(const FileRecord* f, const TextLine* l, ByteOffset i) {
  const Measure m = measure_of(f);
  if (is_sentinel(l) || m.plain()) return DisplayColumn(i.value());
  int len = 0;
  const char* text = line_text(l, &len);
  return index_to_column(text, len, i, m);
}

ByteOffset shown_column_to_index(const FileRecord* f, const TextLine* l, DisplayColumn col) {
  const Measure m = measure_of(f);
  if (is_sentinel(l) || m.plain()) return ByteOffset(col.value());
  int len = 0;
  const char* text = line_text(l, &len);
  return column_to_index(text, len, col, m);
}

DisplayColumn shown_width(const FileRecord* f, const TextLine* l) {
  if (is_sentinel(l)) return DisplayColumn(0);
  int len = 0;
  const char* text = line_text(l, &len);
  return DisplayColumn(text_width(text, len, measure_of(f)));
}

void go_to_column(WindowRecord* w, DisplayColumn c) {
  // The window's left edge shows column bcol at screen column start_col.
  const ScreenColumn at = ScreenColumn(w->start_col) + (c - DisplayColumn(w->bcol));
  set_column(w, c.value(), at.value());
}

void place_at_row(WindowRecord* w, const WindowRecord* moved, int row) {
  w->rline = moved->rline;
  w->ll = moved->ll;
  w->rcol = moved->rcol;
  w->bin_offset = moved->bin_offset;
  set_row(w, row);
  set_column(w, w->rcol, w->ccol);
  request_redraw(w);
}


}  // namespace wyr
