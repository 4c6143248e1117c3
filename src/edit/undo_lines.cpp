// RestoreLine and RetrieveLine.
#include "edit/edit_common.h"
#include "edit/movement.h"
#include "edit/undo.h"
#include "core/state.h"
#include "text/lines.h"

namespace wyr {

using namespace editing;

int restore_line(WindowRecord* w, cmd::CommandId) {
  LineBuffer& b = state.lb;
  TextLine* l = w->ll;
  // The buffer keeps its edits while they are set aside (copied 0) until the cursor leaves the
  // line, which also forgets buff_node.
  if (!b.buff_node || b.buff_node != l || is_sentinel(l)) return 0;
  FileRecord* f = w->file_info;
  b.copied = b.copied ? 0 : 1;
  if (!b.saved_dirty) {
    const bool was_dirty = (l->flags & LINE_DIRTY) != 0;
    l->flags ^= LINE_DIRTY;
    f->modified = !b.saved_modified && was_dirty ? 0 : 1;
  }
  if (w->rcol != b.saved_rcol) {
    const int16_t here = w->rcol;
    go_to_column(w, DisplayColumn(b.saved_rcol));
    b.saved_rcol = here;
  }
  redraw_file(w);
  return 0;
}

int retrieve_line(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = w->file_info;
  if (f->history_count <= 0 || f->history_top == f->history_bottom || w->ll == f->line_list) return 0;
  if (write_back(w) != 0) return -1;

  TextLine* entry = f->history_top;
  f->history_top = entry->next;
  f->history_top->prev = nullptr;
  --f->history_count;
  entry->next = entry->prev = nullptr;
  entry->flags = static_cast<uint16_t>(entry->flags | LINE_DIRTY);

  // Linked after the line above the cursor, it takes the cursor's line number and row; the
  // lines above are the same, so the byte offset stays too.
  const int32_t above = w->rline - 1;
  link_line_after(f, w->ll->prev, entry);
  w->ll = entry;
  f->modified = 1;
  adjust_for_line_count(w, 1, above);
  lines_changed(w, above, 0, 1, LineChange::Added);
  syntax_changed(w->file_info, entry, 1);
  redraw_file(w);
  return 0;
}

}  // namespace wyr
