// RestoreLine and RetrieveLine.
#include <string>
#include <string_view>

#include "edit/edit_common.h"
#include "edit/movement.h"
#include "edit/undo.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "text/journal.h"
#include "text/line_changes.h"
#include "text/lines.h"

namespace wyr {

using namespace editing;

namespace {

// The cursor line's other text while Esc switches it: the edits after the arrival text came
// back, or the arrival text after the edits did. It lasts while the buffer stays set aside on
// that line (copied 0): until the cursor leaves it or an edit copies it again.
struct OtherText {
  std::string text;
  std::string now;    // the line's text that it switches with
  bool dirty = false;  // the line's DIRTY bit with it
  bool arrival = false;  // it is the text the line had when the cursor came
  bool was_modified = false;  // for the arrival text: the file was modified then
  int32_t col = 0;     // the cursor column with it
};
OtherText other;

std::string_view text_of(const TextLine* l) {
  return std::string_view(l->text, static_cast<size_t>(l->len > 0 ? l->len : 0));
}

}  // namespace

int restore_line(WindowRecord* w, cmd::CommandId) {
  LineBuffer& b = state.lb;
  TextLine* l = w->ll;
  if (!b.buff_node || b.buff_node != l || is_sentinel(l)) return 0;
  FileRecord* f = w->file_info;
  if (b.copied) {
    // The edits go into the text as leaving the line would put them, and the text the line had
    // on arrival comes back as a change of its own: Undo brings the edits back.
    OtherText arrival{std::string(text_of(l)), {}, b.saved_dirty != 0, true, b.saved_modified != 0, b.saved_rcol};
    if (write_back(w) != 0) return -1;
    if (text_of(l) == arrival.text) return 0;  // nothing was edited
    other = std::move(arrival);
  } else if (text_of(l) != other.now) {
    return 0;  // the line changed since in some other way
  }
  OtherText next{std::string(text_of(l)), other.text, (l->flags & LINE_DIRTY) != 0, !other.arrival, false, w->rcol};
  if (set_line_text(f, l, other.text.data(), static_cast<int>(other.text.size())) != 0) return -1;
  if (!other.dirty) l->flags = static_cast<uint16_t>(l->flags & ~LINE_DIRTY);
  journal_line_returned(f, l);
  f->modified = (other.arrival && other.was_modified) || !journal_at_saved(f) ? 1 : 0;
  if (next.arrival) next.was_modified = other.was_modified;
  b.copied = 0;
  b.buff_node = l;  // set aside: the next Esc switches back
  const int grown = l->len - static_cast<int>(next.text.size());
  for (WindowRecord* o : windows_on(f))
    if (o != w && o->rline > w->rline) o->bin_offset += grown;
  syntax_changed(f, l, 1);
  go_to_column(w, DisplayColumn(other.col));
  other = std::move(next);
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
