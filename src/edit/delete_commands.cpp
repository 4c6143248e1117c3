// Deleting characters and words, the ends of lines, and swapping two characters.
#include <algorithm>
#include <string>

#include "core/line_limit.h"
#include "edit/edit_common.h"
#include "edit/editing.h"
#include "edit/line_history.h"
#include "screen/placement.h"
#include "core/chars.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

using namespace editing;

namespace {

inline uint8_t at(int i) { return static_cast<uint8_t>(state.lb.line_buff[i]); }
// Whether byte i of the buffer belongs to a word character of the file's text.
bool word_at(const FileRecord* f, int i) {
  return word_char_at(state.lb.line_buff, state.lb.line_buff_len, i, f->utf8 != 0);
}

// The byte of the buffer shown at display column col.
int buffer_index(const WindowRecord* w, int col) {
  const FileRecord* f = w->file_info;
  const Measure m = buffer_measure(f);
  if (m.plain()) return col;
  return column_to_index(state.lb.line_buff, state.lb.line_buff_len, DisplayColumn(col), m).value();
}

// Move the cursor to column col of its line, the screen column following.
void cursor_to(WindowRecord* w, int col) { set_column(w, col, w->ccol + col - w->rcol); }

// BackSpace while the cursor moves left, down or up as characters are typed: blank the cell
// that was typed last, against that direction.
int erase_against_direction(WindowRecord* w) {
  switch (mode.cursor_update) {
    case 1:
      cursor_to(w, w->rcol + 1);
      break;
    case 2:
      if (is_sentinel(w->ll->prev) || step_up(w) != 0) return -1;
      break;
    default:
      if (is_sentinel(w->ll->next) || step_down(w) != 0) return -1;
      break;
  }
  const int i = begin_edit(w);
  if (i < state.lb.line_buff_len) {
    mark_modified(w);
    // The whole character becomes blanks over the columns it took.
    const int end = char_end(w->file_info, i);
    const std::string blanks(static_cast<size_t>(std::max(1, buffer_column(w, end) - buffer_column(w, i))), ' ');
    buffer_replace(i, end, blanks.data(), static_cast<int>(blanks.size()));
    end_edit(w);
    repaint_edited_line(w);
  }
  return 0;
}

// BackSpace at column 0: the line goes onto the end of the line above.
int join_with_previous(WindowRecord* w) {
  if (w->rline <= 1) return -1;
  FileRecord* f = w->file_info;
  TextLine* l = w->ll;
  TextLine* prev = l->prev;
  int len = 0;
  line_text(l, &len);
  if (len + prev->len + 2 >= max_line()) {
    complain("cannot combine lines");
    return -1;
  }
  mark_modified(w);
  const int32_t n = w->rline;
  if (write_back(w) != 0 || step_up(w) != 0) return -1;

  copy_line(prev, w, tabs_expanded(f));
  LineBuffer& b = state.lb;
  const int end = b.line_buff_len;
  const int col = buffer_column(w, end);
  int64_t joined_end = end + std::max(l->len, 0);
  if (tabs_expanded(f)) {
    joined_end = end;
    for (int i = 0; i < l->len; ++i)
      joined_end = l->text[i] == '\t' ? (joined_end / f->ptab_size + 1) * f->ptab_size : joined_end + 1;
    joined_end = std::min<int64_t>(joined_end, max_line());
  }
  if (!reserve_line_buff(joined_end)) return -1;
  if (tabs_expanded(f)) {
    // The joined text is expanded where it now stands.
    int k = end;
    for (int i = 0; i < l->len && k < max_line(); ++i) {
      if (l->text[i] == '\t') {
        const int stop = (k / f->ptab_size + 1) * f->ptab_size;
        while (k < stop && k < max_line()) b.line_buff[k++] = ' ';
      } else {
        b.line_buff[k++] = l->text[i];
      }
    }
    b.line_buff_len = static_cast<int32_t>(k);
  } else if (l->len > 0) {
    std::copy(l->text, l->text + l->len, b.line_buff + end);
    b.line_buff_len = static_cast<int32_t>(end + l->len);
  }
  save_line(f, l->text, l->len);
  remove_line(w, l, n);
  lines_changed(w, n, col, -1, LineChange::Joined);
  end_edit(w);
  syntax_changed(w->file_info, w->ll, 1);
  redraw_file(w);
  cursor_to(w, col);
  return 0;
}

// The column BackSpace with auto-indent goes back to from column c: the indentation of the
// nearest line above that is indented less than c; -1 when there is none.
int unindent_column(const WindowRecord* w, int c) {
  const FileRecord* f = w->file_info;
  const bool tabs = tabs_counted(f);
  for (const TextLine* p = w->ll->prev; !is_sentinel(p); p = p->prev) {
    if (is_blank_line(p->text, p->len, tabs)) continue;
    const int indent = first_non_blank(p->text, p->len, tabs, f->ptab_size);
    if (indent < c) return indent;
  }
  return -1;
}

// Remove the characters of the line buffer from display column start_col up to buffer index i
// (no further than the line's length len), marking the file changed and telling the block.
// Returns the column where the span starts, on a character boundary.
int remove_span(WindowRecord* w, int start_col, int i, int len) {
  const int start = buffer_index(w, start_col);
  const int stop = std::min(i, len);
  if (start >= stop) return start_col;
  start_col = buffer_column(w, start);
  mark_modified(w);
  const int stop_col = buffer_column(w, stop);
  buffer_remove(start, stop - start);
  columns_changed(w, start_col, -(stop_col - start_col));
  end_edit(w);
  repaint_edited_line(w);
  return start_col;
}

}  // namespace

int delete_char(WindowRecord* w, cmd::CommandId command) {
  if (is_sentinel(w->ll)) return 0;
  const int i = begin_edit(w);
  if (i < state.lb.line_buff_len) {
    mark_modified(w);
    const int end = char_end(w->file_info, i);
    const int next = buffer_column(w, end);
    buffer_remove(i, end - i);
    columns_changed(w, w->rcol, -(next - w->rcol));
    end_edit(w);
    repaint_edited_line(w);
  } else if (command == cmd::StreamDeleteChar) {
    join_next_line(w, false);
  }
  return 0;
}

int back_space(WindowRecord* w, cmd::CommandId command) {
  TextLine* l = w->ll;
  const bool word = command == cmd::WordDeleteBack;
  if (!l->prev) return -1;
  if (!l->next) {
    // On the end-of-file line an empty last line goes.
    if (is_sentinel(l->prev) || l->prev->len != 0 || step_up(w) != 0) return -1;
    return delete_line(w, cmd::DeleteLine);
  }
  if (!word && mode.cursor_update != 0) return erase_against_direction(w);
  if (w->rcol == 0) return join_with_previous(w);

  FileRecord* f = w->file_info;
  const int i = begin_edit(w);
  const int len = state.lb.line_buff_len;
  int start_col;
  bool then_join = false;
  if (word) {
    int p = std::min(i, len) - 1;
    while (p >= 0 && !word_at(f, p)) --p;
    if (p < 0) {
      // Nothing but separators before the cursor: they go, and the line joins the one above.
      start_col = 0;
      then_join = i <= len && w->rline > 1;
    } else {
      while (p >= 0 && word_at(f, p)) --p;
      start_col = buffer_column(w, p + 1);
    }
  } else {
    start_col = w->rcol - 1;
    const bool tabs = tabs_counted(f);
    if (mode.indent && (is_blank_line(state.lb.line_buff, len, tabs) ||
                        w->rcol == first_non_blank(state.lb.line_buff, len, tabs, f->ptab_size))) {
      const int indent = unindent_column(w, w->rcol);
      if (indent >= 0) start_col = indent;
    }
  }

  // Beyond the end only what lies inside the line goes; the cursor moves left all the same.
  start_col = remove_span(w, start_col, i, len);
  cursor_to(w, start_col);
  if (then_join) return join_with_previous(w);
  return 0;
}

int word_delete(WindowRecord* w, cmd::CommandId) {
  if (is_sentinel(w->ll)) return -1;
  const int i = begin_edit(w);
  const int len = state.lb.line_buff_len;
  if (i >= len) return join_next_line(w, true);
  int j = i;
  const FileRecord* f = w->file_info;
  if (is_space(at(i))) {
    while (j < len && is_space(at(j))) ++j;
  } else if (!word_at(f, i)) {
    while (j < len && !word_at(f, j)) ++j;
  } else {
    while (j < len && word_at(f, j)) ++j;
    while (j < len && is_space(at(j))) ++j;
  }
  mark_modified(w);
  const int stop_col = buffer_column(w, j);
  buffer_remove(i, j - i);
  columns_changed(w, w->rcol, -(stop_col - w->rcol));
  end_edit(w);
  repaint_edited_line(w);
  return 0;
}

int del_end_of_line(WindowRecord* w, cmd::CommandId) {
  if (is_sentinel(w->ll)) return 0;
  const int i = begin_edit(w);
  LineBuffer& b = state.lb;
  if (i >= b.line_buff_len) return 0;
  save_line(w->file_info, b.line_buff, b.line_buff_len);
  mark_modified(w);
  const int end_col = buffer_column(w, b.line_buff_len);
  b.line_buff_len = static_cast<int32_t>(i);
  columns_changed(w, w->rcol, -(end_col - w->rcol));
  end_edit(w);
  repaint_edited_line(w);
  return 0;
}

int del_beg_of_line(WindowRecord* w, cmd::CommandId command) {
  if (is_sentinel(w->ll) || w->rcol == 0) return 0;
  FileRecord* f = w->file_info;
  const int i = begin_edit(w);
  LineBuffer& b = state.lb;
  const int len = b.line_buff_len;
  save_line(f, b.line_buff, len);

  if (command == cmd::EraseBegOfLine) {
    const int n = std::min(i, len);
    if (n > 0) {
      mark_modified(w);
      std::fill(b.line_buff, b.line_buff + n, ' ');
      end_edit(w);
      repaint_edited_line(w);
    }
    return 0;
  }

  // From the indentation to the cursor; from column 0 when the cursor is in the indentation.
  const bool tabs = tabs_counted(f);
  const int indent = first_non_blank(b.line_buff, len, tabs, f->ptab_size);
  const int start_col = is_blank_line(b.line_buff, len, tabs) || w->rcol <= indent ? 0 : indent;
  // Beyond the end the line is cut at the start of the span.
  remove_span(w, start_col, i, len);
  cursor_to(w, start_col);
  return 0;
}

int transpose(WindowRecord* w, cmd::CommandId) {
  if (is_sentinel(w->ll)) return 0;
  const int i = begin_edit(w);
  LineBuffer& b = state.lb;
  const int len = b.line_buff_len;
  if (len < 2 || i > len) return 0;
  const FileRecord* f = w->file_info;
  // The two characters: the one before the cursor and the one under it (the first two at the
  // start of the line, the last two at its end).
  int a = i == 0 ? 0 : i == len ? char_before(f, char_before(f, len)) : char_before(f, i);
  if (a < 0) return 0;
  const int mid = char_end(f, a);
  const int end = mid < len ? char_end(f, mid) : mid;
  if (mid >= len) return 0;
  mark_modified(w);
  std::rotate(b.line_buff + a, b.line_buff + mid, b.line_buff + end);
  end_edit(w);
  repaint_edited_line(w);
  return 0;
}

}  // namespace wyr
