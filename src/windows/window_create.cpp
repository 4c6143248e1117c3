// Making windows, and the geometry every window operation shares.
#include <algorithm>

#include "core/line_limit.h"
#include "screen/placement.h"
#include "screen/display.h"
#include "core/window_walk.h"
#include "core/state.h"
#include "core/warning.h"
#include "text/file_records.h"
#include "text/lines.h"
#include "text/tabs.h"
#include "windows/windows.h"

namespace wyr {

WindowHooks window_hooks;

namespace {

// The display column of byte index i of a line, as the file shows it.
DisplayColumn shown_column(const FileRecord* f, const TextLine* l, ByteOffset i) {
  if (is_sentinel(l)) return DisplayColumn(i.value());
  return index_to_column(l->text, l->len, i, measure_of(f));
}

DisplayColumn shown_width(const FileRecord* f, const TextLine* l) {
  if (is_sentinel(l)) return DisplayColumn(0);
  return DisplayColumn(text_width(l->text, l->len, measure_of(f)));
}

// Put the cursor where the jump fields ask (a byte offset, or a line and a column) and reset
// them. A line other than the first goes to the middle row.
void place_cursor(WindowRecord* w) {
  FileRecord* f = w->file_info;
  int32_t line = 1;
  int64_t offset = 0;
  TextLine* l;
  int col = 0;
  if (state.jump_offset > 0) {
    // The line that holds the byte; past the end, the end of the last line.
    l = f->line_list->next;
    while (!is_sentinel(l) && !is_sentinel(l->next) && offset + l->len <= state.jump_offset) {
      offset += l->len;
      l = l->next;
      ++line;
    }
    int64_t index = is_sentinel(l) ? 0 : state.jump_offset - offset;
    if (!is_sentinel(l) && index > l->len) index = l->len;
    col = shown_column(f, l, ByteOffset(static_cast<int>(index))).value();
  } else {
    line = state.jump_line;
    if (line < 0) line = f->length + 1 + line;  // -1 is the last line
    if (line > f->length) line = f->length;
    if (line < 1) line = 1;
    l = line_at(f, line, &offset);
    // Columns are counted in characters (in UTF-8 text they may take other than one column).
    int len = 0;
    const char* text = is_sentinel(l) ? "" : line_text(l, &len);
    const Measure m = measure_of(f);
    if (state.jump_col > 1) {
      col = column_of_character(text, len, state.jump_col - 1, m).value();
    } else if (state.jump_col <= 0) {
      // 0 is just after the last character.
      const int count = characters_before(text, len, shown_width(f, l), m);
      col = count + state.jump_col < 0 ? 0 : column_of_character(text, len, count + state.jump_col, m).value();
    }
  }
  state.jump_line = 0;
  state.jump_col = 1;
  state.jump_offset = 0;

  w->ll = l;
  w->rline = line;
  w->bin_offset = offset;
  w->rcol = static_cast<int32_t>(std::clamp(col, 0, max_line() - 1));
  w->cline = w->first_row;
  if (line > 1) {
    int middle = w->first_row + (w->bottom - w->first_row + 1) / 2;
    int row = middle < w->first_row + line ? middle : w->first_row + line;
    w->cline = static_cast<int32_t>(row > w->bottom ? w->bottom : row);
  }
  const int width = w->right - w->start_col + 1;
  w->bcol = static_cast<int32_t>(w->rcol >= width ? w->rcol - width + 1 : 0);
  w->ccol = static_cast<int32_t>(w->start_col + w->rcol - w->bcol);
}

}  // namespace

int area_top_row() { return mode.display_cwd ? 1 : 0; }
int area_bottom_row() { return disp.message_line; }

bool fills_area(const WindowRecord* w) {
  return w->top == area_top_row() && w->bottom == area_bottom_row() && w->left == 0 && w->right == disp.ncols - 1;
}

void keep_cursor_inside(WindowRecord* w) {
  if (w->ll) set_row(w, w->cline);
  const int width = w->right - w->start_col + 1;
  if (width <= 0) {
    w->ccol = w->start_col;
    return;
  }
  if (w->rcol < w->bcol || w->rcol >= w->bcol + width)
    w->bcol = static_cast<int32_t>(w->rcol >= width ? w->rcol - width + 1 : 0);
  w->ccol = static_cast<int32_t>(w->start_col + w->rcol - w->bcol);
}

void set_window_rectangle(WindowRecord* w, int top, int bottom, int left, int right) {
  w->top = static_cast<int32_t>(top);
  w->bottom = static_cast<int32_t>(bottom);
  w->left = static_cast<int32_t>(left);
  w->right = static_cast<int32_t>(right);
  w->ruler = mode.ruler && bottom - top > 1;
  window_geometry(w);
  keep_cursor_inside(w);
}

WindowRecord* new_window(int top, int bottom, int left, int right, FileRecord* f) {
  WindowRecord* w = alloc_window_record();
  if (!w) {
    show_warning(WARN_WARNING, disp.message_line, "Out of memory");
    return nullptr;
  }
  w->file_info = f;
  w->top = static_cast<int32_t>(top);
  w->bottom = static_cast<int32_t>(bottom);
  w->left = static_cast<int32_t>(left);
  w->right = static_cast<int32_t>(right);
  w->ruler = mode.ruler && bottom - top > 1;
  window_geometry(w);
  w->ll = f->line_list->next;
  w->rline = 1;
  w->cline = w->first_row;
  w->ccol = w->start_col;
  w->visible = 1;
  w->letter = window_letter(f->next_letter++);
  ++f->ref_count;
  ++state.window_count;
  link_window(w);
  return w;
}

WindowRecord* window_on(FileRecord* f) {
  // A visible window first, else a hidden one, else a new one.
  WindowRecord* hidden = nullptr;
  for (WindowRecord* v : windows_on(f)) {
    if (v->visible) {
      switch_to_window(v);
      return state.window;
    }
    if (!hidden) hidden = v;
  }
  if (hidden) {
    switch_to_window(hidden);
    return state.window;
  }
  state.file = f;
  return window_for_loaded_file();
}

WindowRecord* window_for_loaded_file() {
  FileRecord* f = state.file;
  WindowRecord* current = state.window;
  WindowRecord* w = current ? new_window(current->top, current->bottom, current->left, current->right, f)
                            : new_window(area_top_row(), area_bottom_row(), 0, disp.ncols - 1, f);
  if (!w) {
    if (f && f->ref_count == 0) {
      free_file_record(f);
      state.file = current ? current->file_info : nullptr;
    }
    if (!state.window_list) state.stop = 1;
    return nullptr;
  }
  if (current) {
    w->ruler = current->ruler;
    window_geometry(w);
    if (!placing_window()) {
      current->visible = 0;
      if (window_hooks.end_diff) window_hooks.end_diff(current);
    }
  }
  state.window = w;
  place_cursor(w);
  return w;
}

}  // namespace wyr
