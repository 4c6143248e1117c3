#include "core/line_limit.h"
#include "screen/placement.h"

#include <algorithm>

#include "core/window_walk.h"

#include "screen/display.h"
#include "core/state.h"
#include "text/lines.h"

namespace wyr {

void request_redraw(WindowRecord* w, bool others) {
  FileRecord* f = w->file_info;
  if (w == state.window)
    f->dirty |= DIRTY_CURRENT | DIRTY_RULER;
  else
    f->dirty |= DIRTY_OTHERS;
  if (others) f->dirty |= DIRTY_OTHERS;
}

void set_column(WindowRecord* w, int c, int s) {
  const int width = text_width(w);
  const int left = w->start_col;
  const int right = w->right;
  const int old_base = w->bcol;
  int base = w->bcol;

  if (c < 0) {
    c = 0;
    base = 0;
    s = left;
  }
  if (c >= max_line()) {
    // The last column: keep the screen column where the base column allows it.
    c = max_line() - 1;
    if (base > c) base = c;
    s = left + c - base;
  }
  // Right of the window: from the current base column, else scroll so that c is the last column.
  if (s > right) {
    s = left + c - base;
    if (s > right) {
      base = c - width + 1;
      s = right;
    }
  }
  // Left of the window: the base column gives way by the shortfall.
  if (s < left) {
    int shortfall = left - s;
    base = base - shortfall < 0 ? 0 : base - shortfall;
    s = left;
  }
  // The cursor would stand left of the window.
  if (c < base) {
    if (c < width) {
      base = 0;
      s = left + c;
    } else {
      base = c;
      s = left;
    }
  }
  if (s != left + c - base) {
    if (base < 0 || base > c) base = c;
    s = left + c - base;
    if (s > right) {
      base = c - width + 1;
      s = right;
    }
  }
  if (base < 0) base = 0;
  if (base > max_line() - width && max_line() - width >= 0) {
    base = max_line() - width;
    s = left + c - base;
  }
  w->rcol = static_cast<int32_t>(c);
  w->bcol = static_cast<int32_t>(base);
  w->ccol = static_cast<int32_t>(s);
  if (base != old_base || mode.cursor_cross) request_redraw(w);
}

bool set_row(WindowRecord* w, int r) {
  int row = r;
  if (row < w->first_row) row = w->first_row;
  if (row > w->bottom) row = w->bottom;
  if (row - w->first_row > w->rline) row = w->first_row + static_cast<int>(w->rline);
  w->cline = static_cast<int32_t>(row);
  return row != r;
}

bool line_step_down(WindowRecord* p, bool sentinels) {
  const FileRecord* f = p->file_info;
  const int32_t last = sentinels ? f->length + 1 : f->length;
  if (p->rline >= last || !p->ll->next) return false;
  if (p->rline > 0) {
    int len = 0;
    line_text(p->ll, &len);
    p->bin_offset += len;
  }
  p->ll = p->ll->next;
  ++p->rline;
  return true;
}

bool line_step_up(WindowRecord* p, bool sentinels) {
  const int32_t first = sentinels ? 0 : 1;
  if (p->rline <= first || !p->ll->prev) return false;
  p->ll = p->ll->prev;
  --p->rline;
  if (p->rline > 0) {
    int len = 0;
    line_text(p->ll, &len);
    p->bin_offset -= len;
  }
  return true;
}

namespace {
// How much longer the line in the buffer is than its stored text, when that line is one of f's
// (it is then the cursor line of a window onto f).
int buffer_growth(const FileRecord* f) {
  const LineBuffer& b = state.lb;
  if (!b.copied || !b.buff_node) return 0;
  for (const WindowRecord* o : windows_on(f))
    if (o->ll == b.buff_node) return b.line_buff_len - std::max<int>(b.buff_node->len, 0);
  return 0;
}
}  // namespace

bool go_to_line(WindowRecord* p, int32_t m, bool sentinels) {
  const FileRecord* f = p->file_info;
  const int32_t lo = sentinels ? 0 : 1;
  const int32_t hi = sentinels ? f->length + 1 : f->length;
  if (m < lo || m > hi) return false;
  const int32_t from_here = m < p->rline ? p->rline - m : m - p->rline;
  if (m <= 1 || (m < p->rline && from_here >= m - 1)) {
    // From the head of the list.
    p->ll = f->line_list;
    p->rline = 0;
    p->bin_offset = 0;
  } else if (f->line_list_end && from_here > f->length + 1 - m) {
    // From the end of the list: the offset is the total less the lines below.
    p->ll = f->line_list_end;
    p->rline = f->length + 1;
    p->bin_offset = f->text_bytes + buffer_growth(f);
  }
  while (p->rline < m) line_step_down(p, true);
  while (p->rline > m) line_step_up(p, true);
  return true;
}

void apply_moved_position(WindowRecord* w, const WindowRecord* moved) {
  const int32_t distance = moved->rline - w->rline;
  const bool line_changed = moved->ll != w->ll;
  const int32_t old_col = w->rcol;
  const int32_t old_base = w->bcol;
  w->rline = moved->rline;
  w->ll = moved->ll;
  w->rcol = moved->rcol;
  w->bin_offset = moved->bin_offset;
  if (line_changed) {
    const int64_t far = distance < 0 ? -static_cast<int64_t>(distance) : distance;
    const int old_row = w->cline;
    if (far >= disp.message_line || set_row(w, static_cast<int>(w->cline + distance))) {
      set_row(w, old_row);
      request_redraw(w);
    } else if (state.screen_display && w->visible) {
      // Only the line left and the line arrived at change their look.
      if (w == state.window)
        request_cursor_rows(w, old_row);
      else
        request_redraw(w);
    }
  }
  set_column(w, w->rcol, w->ccol);
  if (!line_changed && (w->rcol != old_col || w->bcol != old_base) && w->file_info)
    w->file_info->dirty |= DIRTY_RULER;
}

}  // namespace wyr
