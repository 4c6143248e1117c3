#include "edit/edit_common.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "edit/editing.h"
#include "screen/placement.h"
#include "screen/display.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/line_limit.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "text/journal.h"
#include "text/lines.h"
#include "text/load.h"
#include "text/tabs.h"
#include "core/utf8.h"

namespace wyr {


namespace editing {

bool real_tabs(const FileRecord* f) { return tabs_kept(f) && !tabs_expanded(f); }

Measure buffer_measure(const FileRecord* f) {
  return Measure{real_tabs(f) ? std::max<int>(f->ptab_size, 1) : 1, f->utf8 != 0};
}

int char_end(const FileRecord* f, int i) {
  const LineBuffer& b = state.lb;
  const int len = b.line_buff_len;
  if (!f->utf8 || i >= len) return i + 1;
  int n;
  utf8::width_at(b.line_buff, len, i, &n);
  int end = i + n;
  // Combining marks belong to the character before them.
  while (end < len && static_cast<unsigned char>(b.line_buff[end]) >= 0x80 && utf8::width_at(b.line_buff, len, end, &n) == 0)
    end += n;
  return end;
}

int char_before(const FileRecord* f, int i) {
  const LineBuffer& b = state.lb;
  const int len = b.line_buff_len;
  if (!f->utf8 || i > len || i <= 0) return i - 1;
  const DisplayColumn c = index_to_column(b.line_buff, len, ByteOffset(i), buffer_measure(f));
  if (c.value() == 0) return utf8::char_start(b.line_buff, len, i - 1);
  return column_to_index(b.line_buff, len, c - 1, buffer_measure(f)).value();
}

void buffer_replace(int i, int end, const char* text, int n) {
  LineBuffer& b = state.lb;
  const int len = b.line_buff_len;
  end = std::min(end, len);
  if (i > len) i = len;
  if (n > end - i && !reserve_line_buff(int64_t{len} - (end - i) + n)) return;
  std::memmove(b.line_buff + i + n, b.line_buff + end, static_cast<size_t>(len - end));
  std::memcpy(b.line_buff + i, text, static_cast<size_t>(n));
  b.line_buff_len = static_cast<int32_t>(len - (end - i) + n);
}

void mark_modified(WindowRecord* w) {
  FileRecord* f = w->file_info;
  // The buffer may still hold the changes of an earlier undo step: they are written back first,
  // so that this command's change is a step of its own.
  if (journal_buffer_changing(f) && state.lb.copied && state.lb.buff_node == w->ll) {
    un_copy_line(w->ll, w, false, tabs_expanded(f));
    copy_line(w->ll, w, tabs_expanded(f));
    journal_buffer_changing(f, true);
  }
  f->modified = 1;
  if (mode.do_backups) backup_hook(w);
}

namespace {

// With real tabs, the cursor line as an edit found it: the block follows the edit in bytes.
struct EditStart {
  const TextLine* line = nullptr;
  std::string text;
};
EditStart edit_start;

// A block column of a line held as the byte shown there and how far into that byte's span
// (a tab's) it lies.
struct HeldColumn {
  ByteOffset at;
  int into;
};

HeldColumn hold_column(const std::string& t, int col, Measure tab) {
  const int len = static_cast<int>(t.size());
  const ByteOffset at = column_to_index(t.data(), len, DisplayColumn(col), tab);
  return {at, DisplayColumn(col) - index_to_column(t.data(), len, at, tab)};
}

// The column of a held byte in the text after the edit; inside a tab only as far as its span.
int column_after(const char* text, int len, ByteOffset at, int into, Measure tab) {
  const DisplayColumn start = index_to_column(text, len, at, tab);
  if (at.value() < 0 || at.value() >= len || text[at.value()] != '\t') return start.value();
  const int span = index_to_column(text, len, at + 1, tab) - start;
  return start.value() + std::min(into, span - 1);
}

}  // namespace

int begin_edit(WindowRecord* w) {
  FileRecord* f = w->file_info;
  copy_line(w->ll, w, tabs_expanded(f));
  edit_start.line = nullptr;
  const Measure m = buffer_measure(f);
  if (m.plain()) return w->rcol;
  LineBuffer& b = state.lb;
  const int len = b.line_buff_len;
  const DisplayColumn col(w->rcol);
  int i = column_to_index(b.line_buff, len, col, m).value();
  if (i < len && b.line_buff[i] == '\t') {
    const int into = col - index_to_column(b.line_buff, len, ByteOffset(i), m);
    if (into > 0 && len + into < max_line()) {
      buffer_insert(i, into, ' ');
      i += into;
    }
  }
  if (real_tabs(f)) {
    edit_start.line = w->ll;
    edit_start.text.assign(b.line_buff, static_cast<size_t>(b.line_buff_len));
  }
  return i;
}

int buffer_column(const WindowRecord* w, int i) {
  const FileRecord* f = w->file_info;
  const Measure m = buffer_measure(f);
  if (m.plain()) return i;
  return index_to_column(state.lb.line_buff, state.lb.line_buff_len, ByteOffset(i), m).value();
}

void end_edit(WindowRecord* w) {
  FileRecord* f = w->file_info;
  edit_start.line = nullptr;
  compress_line_buffer(f);
  if (state.lb.copied && state.lb.buff_node) state.lb.buff_node->flags |= LINE_DIRTY;
  f->modified = 1;
}

void repaint_edited_line(WindowRecord* w) {
  FileRecord* f = w->file_info;
  // update_after_edit reads the request bits as "this line" and clears them; requests made
  // before the edit still stand afterwards.
  const int32_t pending = f->dirty;
  f->dirty = DIRTY_CURRENT | DIRTY_OTHERS;
  update_after_edit(w);
  f->dirty = static_cast<int32_t>(f->dirty | pending);
}

void redraw_file(WindowRecord* w) {
  w->file_info->dirty = static_cast<int32_t>(w->file_info->dirty | DIRTY_CURRENT | DIRTY_OTHERS);
}

void buffer_insert(int i, int n, char ch) {
  LineBuffer& b = state.lb;
  int len = b.line_buff_len;
  if (!reserve_line_buff(int64_t{std::max(i, len)} + std::max(n, 0))) return;
  if (i > len) {
    std::memset(b.line_buff + len, ' ', static_cast<size_t>(i - len));
    len = i;
  }
  if (n > 0) {
    std::memmove(b.line_buff + i + n, b.line_buff + i, static_cast<size_t>(len - i));
    std::memset(b.line_buff + i, ch, static_cast<size_t>(n));
    len += n;
  }
  b.line_buff_len = static_cast<int32_t>(len);
}

void buffer_remove(int i, int n) {
  LineBuffer& b = state.lb;
  const int len = b.line_buff_len;
  if (i >= len || n <= 0) return;
  if (i + n > len) n = len - i;
  std::memmove(b.line_buff + i, b.line_buff + i + n, static_cast<size_t>(len - i - n));
  b.line_buff_len = static_cast<int32_t>(len - n);
}

int write_back(WindowRecord* w) {
  TextLine* l = state.lb.copied && state.lb.buff_node ? state.lb.buff_node : w->ll;
  return un_copy_line(l, w, true, tabs_expanded(w->file_info));
}

namespace {
int step(WindowRecord* w, bool down) {
  if (write_back(w) != 0) return -1;
  WindowRecord p;
  copy_window(&p, w);
  if (!(down ? line_step_down(&p, true) : line_step_up(&p, true))) return -1;
  apply_moved_position(w, &p);
  return 0;
}
}  // namespace

int step_down(WindowRecord* w) { return step(w, true); }
int step_up(WindowRecord* w) { return step(w, false); }

void remove_line(WindowRecord* w, TextLine* l, int32_t n) {
  FileRecord* f = w->file_info;
  TextLine* next = l->next;
  if (state.lb.buff_node == l) {
    state.lb.copied = 0;
    state.lb.buff_node = nullptr;
  }
  for (WindowRecord* o : windows_on(f))
    if (o->ll == l) o->ll = next;
  unlink_line(f, l);
  free_line(l);
  adjust_for_line_count(w, -1, n);
  // Windows that were on the removed line keep its number; the lines above them may have
  // changed length.
  for (WindowRecord* o : windows_on(f))
    if (o != w && o->rline == n) line_at(f, n, &o->bin_offset);
}

void columns_changed(WindowRecord* w, int col, int count) {
  if (count == 0) return;
  FileRecord* f = w->file_info;
  const LineBuffer& b = state.lb;
  const bool on_line = f->block_br == w->rline || f->block_er == w->rline;
  if (!real_tabs(f) || !on_line || edit_start.line != w->ll || !b.copied || b.buff_node != w->ll) {
    chars_changed(f, w->rline, col, count);
    return;
  }
  // Real tabs: a character typed before a tab does not move the text after the tab, so the
  // block's columns become bytes of the line as the edit found it, follow the bytes that came or
  // went, and become columns of the line as it is now.
  const std::string& before = edit_start.text;
  const Measure tab = measure_of(f);
  const int bytes = b.line_buff_len - static_cast<int>(before.size());
  const int at = column_to_index(before.data(), static_cast<int>(before.size()), DisplayColumn(col), tab).value();
  // Only the columns that lie on this line.
  const bool begin_here = f->block_br == w->rline;
  const bool end_here = f->block_er == w->rline && f->block_ec >= 0;
  const HeldColumn bc = hold_column(before, begin_here ? f->block_bc : 0, tab);
  const HeldColumn ec = hold_column(before, end_here ? f->block_ec : 0, tab);
  if (begin_here) f->block_bc = static_cast<int32_t>(bc.at.value());
  if (end_here) f->block_ec = static_cast<int32_t>(ec.at.value());
  if (bytes != 0) chars_changed(f, w->rline, at, bytes);
  const int len = b.line_buff_len;
  if (begin_here)
    f->block_bc = static_cast<int32_t>(column_after(b.line_buff, len, ByteOffset(f->block_bc), bc.into, tab));
  if (end_here && f->block_ec >= 0)
    f->block_ec = static_cast<int32_t>(column_after(b.line_buff, len, ByteOffset(f->block_ec), ec.into, tab));
  edit_start.text.assign(b.line_buff, static_cast<size_t>(len));  // a second change in the same edit
}

void complain(std::string_view text) { show_warning(WARN_WARNING, disp.message_line, text); }

}  // namespace editing
}  // namespace wyr
