// Tab and BackTab: to the next or previous tab stop, or with smart tabs to the words of the line
// above; in insert mode blanks are inserted or the text between is deleted.
#include <cstring>
#include <string>

#include "core/line_limit.h"
#include "edit/edit_common.h"
#include "edit/editing.h"
#include "screen/placement.h"
#include "core/state.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

using namespace editing;

namespace {

inline bool blank(char c) { return c == ' ' || c == '\t'; }

int logical_tab(const FileRecord* f) { return f->ltab_size < 1 ? 1 : f->ltab_size; }

// The nearest line above the cursor line that is not blank, as shown (tabs expanded where the
// file shows them expanded), in out; its length, or -1 when there is none.
int line_above(const WindowRecord* w, std::string& out) {
  const FileRecord* f = w->file_info;
  for (const TextLine* p = w->ll->prev; p && !is_sentinel(p); p = p->prev) {
    int len = 0;
    const char* text = line_text(p, &len);
    if (is_blank_line(text, len, true)) continue;
    if (f->inflate_tabs) {
      out.resize(static_cast<size_t>(expanded_length(text, len, f->ptab_size)));
      return expand_tabs(text, len, f->ptab_size, out.data(), static_cast<int>(out.size()));
    }
    out.assign(text, static_cast<size_t>(len));
    return len;
  }
  return -1;
}

// With real tabs, turn the tabs of the buffer that start before column col into blanks, so that
// up to the cursor columns and bytes agree.
void expand_before(const FileRecord* f, int col) {
  LineBuffer& b = state.lb;
  std::string out;
  const int tab = f->ptab_size < 1 ? 1 : f->ptab_size;
  int n = 0;
  int i = 0;
  for (; i < b.line_buff_len && n < col; ++i) {
    if (b.line_buff[i] == '\t') {
      const int stop = (n / tab + 1) * tab;
      out.append(static_cast<size_t>(stop - n), ' ');
      n = stop;
    } else {
      out += b.line_buff[i];
      ++n;
    }
  }
  const int rest = b.line_buff_len - i;
  if (int64_t{n} + rest > max_line() || !reserve_line_buff(int64_t{n} + rest)) return;
  out.append(b.line_buff + i, static_cast<size_t>(rest));
  std::memcpy(b.line_buff, out.data(), out.size());
  b.line_buff_len = static_cast<int32_t>(n + rest);
}

// The cursor line in the buffer for a tab edit, with columns and bytes agreeing up to col.
void begin_tab_edit(WindowRecord* w, int col) {
  FileRecord* f = w->file_info;
  copy_line(w->ll, w, tabs_expanded(f));
  if (real_tabs(f)) expand_before(f, col);
}

}  // namespace

int smart_tab_distance(const WindowRecord* w, int c) {
  std::string above;
  const int n = line_above(w, above);
  if (n > 0 && c < n - 1) {
    int j = c;
    while (j < n && !blank(above[j])) ++j;
    if (j == n) {
      // The line above ends in this word: past it to the next tab stop.
      const int lt = logical_tab(w->file_info);
      return j - c + (lt - j % lt);
    }
    while (j < n && blank(above[j])) ++j;
    return j - c;
  }
  const int lt = logical_tab(w->file_info);
  return lt - c % lt;
}

int smart_back_tab_distance(const WindowRecord* w, int c) {
  std::string above;
  const int n = line_above(w, above);
  if (n > 0) {
    int indent = 0;
    while (indent < n && blank(above[indent])) ++indent;
    if (indent < c) {
      int j = c < n ? c : n;
      while (j > 0 && blank(above[j - 1])) --j;
      while (j > 0 && !blank(above[j - 1])) --j;
      return c - j;
    }
  }
  return c % logical_tab(w->file_info);
}

int tab_command(WindowRecord* w, cmd::CommandId) {
  if (is_sentinel(w->ll)) return 0;
  FileRecord* f = w->file_info;
  const int c = w->rcol;
  const int lt = logical_tab(f);
  const int distance = mode.smart_tab ? smart_tab_distance(w, c) : lt - c % lt;
  if (c + distance >= max_line()) return 0;
  if (mode.insert && !f->read_only) {
    begin_tab_edit(w, c);
    const int len = state.lb.line_buff_len;
    const int fill = c > len ? c - len : 0;
    if (len + fill + distance >= max_line()) {
      complain("line too long to add");
      return -1;
    }
    mark_modified(w);
    buffer_insert(c, distance, ' ');
    columns_changed(w, c, distance);
    end_edit(w);
    redraw_file(w);
  }
  set_column(w, c + distance, w->ccol + distance);
  return 0;
}

int back_tab_command(WindowRecord* w, cmd::CommandId) {
  if (is_sentinel(w->ll) || w->rcol == 0) return 0;
  FileRecord* f = w->file_info;
  const int c = w->rcol;
  const int lt = logical_tab(f);
  int distance = mode.smart_tab ? smart_back_tab_distance(w, c) : c % lt;
  if (distance == 0) distance = lt;
  const int target = c > distance ? c - distance : 0;
  if (mode.insert && !f->read_only) {
    begin_tab_edit(w, c);
    if (target < state.lb.line_buff_len) {
      mark_modified(w);
      buffer_insert(c, 0, ' ');  // a line ending before the cursor is filled up to it
      buffer_remove(target, c - target);
      columns_changed(w, target, -(c - target));
      end_edit(w);
      redraw_file(w);
    }
  }
  set_column(w, target, w->ccol - (c - target));
  return 0;
}

}  // namespace wyr
