// Commands that add, split, duplicate, join and delete whole lines.
#include <cstring>
#include <string>

#include "core/line_limit.h"
#include "edit/edit_common.h"
#include "edit/editing.h"
#include "edit/movement.h"
#include "edit/word_wrap.h"
#include "edit/line_history.h"
#include "screen/placement.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/memory.h"
#include "core/state.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

using namespace editing;

int indentation_column(const FileRecord* f, const TextLine* above) {
  if (mode.word_wrap == 1) {
    int len = 0;
    if (!is_sentinel(above)) line_text(above, &len);
    return is_sentinel(above) || len == 0 ? mode.parg_margin : mode.left_margin;
  }
  const bool tabs = tabs_counted(f);
  for (const TextLine* p = above; !is_sentinel(p); p = p->prev) {
    int len = 0;
    const char* text = line_text(p, &len);
    if (!is_blank_line(text, len, tabs)) return first_non_blank(text, len, tabs, f->ptab_size);
  }
  return 0;
}

namespace {

// Give line l (not in the buffer) the bytes as its text: compressed into tabs where the file
// expands them. -1 when memory runs out.
int set_text(const FileRecord* f, TextLine* l, const char* bytes, int n) {
  std::string packed;
  if (tabs_expanded(f) && n > 0) {
    packed.resize(static_cast<size_t>(n));
    compress_tabs(bytes, n, f->ptab_size, false, packed.data(), &n);
    bytes = packed.data();
  }
  if (n <= 0) return 0;
  int err = 0;
  auto* text = static_cast<char*>(mem::alloc(static_cast<size_t>(n), &err));
  if (!text) return -1;
  std::memcpy(text, bytes, static_cast<size_t>(n));
  l->text = text;
  l->len = static_cast<int32_t>(n);
  return 0;
}

// The length of text with its tabs expanded as it would be at column `col`.
int64_t expanded_length_at(const char* text, int len, int col, int tab) {
  if (tab < 1) tab = 1;
  int64_t c = col;
  for (int i = 0; i < len; ++i) c = text[i] == '\t' ? (c / tab + 1) * tab : c + 1;
  return c - col;
}

// Text with its tabs expanded as it would be at column `col`, appended to out (room for max).
int expand_at(const char* text, int len, int col, int tab, char* out, int max) {
  if (tab < 1) tab = 1;
  int n = 0;
  for (int i = 0; i < len && n < max; ++i) {
    if (text[i] == '\t') {
      const int stop = ((col + n) / tab + 1) * tab;
      while (col + n < stop && n < max) out[n++] = ' ';
    } else {
      out[n++] = text[i];
    }
  }
  return n;
}

// A binary file has no lines to split: Enter goes to the next line, as NextLine does.
int binary_next_line(WindowRecord* w) { return synced<next_line>(w, cmd::NextLine); }

}  // namespace

int insert_new_line(WindowRecord* w, NewLineKind kind) {
  FileRecord* f = w->file_info;
  TextLine* cur = w->ll;
  int err = 0;
  TextLine* fresh = new_line(LINE_DIRTY, &err);
  if (!fresh) {
    complain("Out of memory");
    return -1;
  }
  const int split_col = w->rcol;
  const int split_screen_col = w->ccol;
  bool split = false;
  // Even on the end-of-file line the file gains a line: that is a change to save.
  mark_modified(w);
  if (!is_sentinel(cur)) {
    if (kind == NewLineKind::Add) {
      copy_line(cur, w, false);
    } else {
      const int i = begin_edit(w);
      LineBuffer& b = state.lb;
      if (i < b.line_buff_len) {
        if (set_text(f, fresh, b.line_buff + i, b.line_buff_len - i) != 0) {
          free_line(fresh);
          complain("Out of memory");
          return -1;
        }
        b.line_buff_len = static_cast<int32_t>(i);
        cur->flags |= LINE_DIRTY;
      }
      split = true;
    }
    if (write_back(w) != 0) {
      free_line(fresh);
      return -1;
    }
  }

  const int32_t r = w->rline;
  const bool at_end = cur->next == nullptr;
  link_line_after(f, cur, fresh);
  if (at_end) {
    // On the end-of-file line the new line goes in before it and becomes the cursor line.
    w->ll = fresh;
    adjust_for_line_count(w, 1, r - 1);
    lines_changed(w, r - 1, 0, 1, LineChange::Added);
    syntax_changed(w->file_info, fresh, 1);
  } else {
    adjust_for_line_count(w, 1);
    lines_changed(w, r, split_col, 1, split ? LineChange::Split : LineChange::Added);
    syntax_changed(w->file_info, cur, 2);
  }
  redraw_file(w);
  if (kind == NewLineKind::Add) return 0;

  // Onto the line below, indented.
  const TextLine* above = w->ll;
  if (step_down(w) != 0) return -1;
  int col = 0;
  if (!is_sentinel(w->ll) && (mode.indent || mode.word_wrap)) col = indentation_column(f, above);
  if (col > 0) {
    copy_line(w->ll, w, tabs_expanded(f));
    // As many blanks as fit below the line limit.
    const int room = max_line() - 1 - state.lb.line_buff_len;
    const int n = col < room ? col : room;
    if (n > 0) {
      buffer_insert(0, n, ' ');
      columns_changed(w, 0, n);
      end_edit(w);
    }
  }
  set_column(w, col, w->start_col + col - w->bcol);
  if (kind == NewLineKind::Split) {
    if (step_up(w) != 0) return -1;
    set_column(w, split_col, split_screen_col);
  }
  return 0;
}

int new_line_command(WindowRecord* w, cmd::CommandId command) {
  switch (command) {
    case cmd::AddLine:
      return insert_new_line(w, NewLineKind::Add);
    case cmd::SplitLine:
      return insert_new_line(w, NewLineKind::Split);
    default:
      if (w->file_info->crlf == EOL_BINARY) return binary_next_line(w);
      return insert_new_line(w, NewLineKind::Return);
  }
}

int duplicate_line(WindowRecord* w, cmd::CommandId) {
  TextLine* l = w->ll;
  if (is_sentinel(l) || write_back(w) != 0) return -1;
  int err = 0;
  TextLine* copy = new_line_copy(l->text, l->len, LINE_DIRTY, &err);
  if (!copy) {
    complain("cannot duplicate line");
    return -1;
  }
  mark_modified(w);
  link_line_after(w->file_info, l, copy);
  adjust_for_line_count(w, 1);
  lines_changed(w, w->rline, w->rcol, 1, LineChange::Added);
  syntax_changed(w->file_info, copy, 1);
  redraw_file(w);
  return 0;
}

int join_next_line(WindowRecord* w, bool for_word_delete) {
  TextLine* l = w->ll;
  if (is_sentinel(l) || is_sentinel(l->next)) return -1;
  FileRecord* f = w->file_info;
  TextLine* next = l->next;
  save_line(f, l->text, l->len);

  const int i = begin_edit(w);
  LineBuffer& b = state.lb;
  const char* text = next->text;
  int n = next->len;
  if (for_word_delete)
    while (n > 0 && (*text == ' ' || *text == '\t')) {
      ++text;
      --n;
    }
  std::string joined;
  if (f->inflate_tabs == 1) {
    const int64_t wide = expanded_length_at(text, n, i, f->ptab_size);
    if (i + wide >= max_line()) {
      complain("cannot combine lines");
      return -1;
    }
    joined.resize(static_cast<size_t>(wide));
    n = expand_at(text, n, i, f->ptab_size, joined.data(), static_cast<int>(wide));
  } else if (n > 0) {  // an empty line has no text at all
    joined.assign(text, static_cast<size_t>(n));
  }
  if (int64_t{i} + n >= max_line()) {
    complain("cannot combine lines");
    return -1;
  }
  if (!reserve_line_buff(int64_t{i} + n)) return -1;

  mark_modified(w);
  const int join_col = buffer_column(w, i);
  b.line_buff_len = static_cast<int32_t>(i < b.line_buff_len ? i : b.line_buff_len);
  buffer_insert(i, 0, ' ');
  std::memcpy(b.line_buff + i, joined.data(), static_cast<size_t>(n));
  b.line_buff_len = static_cast<int32_t>(i + n);
  // WordDelete keeps what it pulled in as well.
  if (for_word_delete) save_line(f, b.line_buff + i, n);
  l->flags |= LINE_DIRTY;
  if (write_back(w) != 0) return -1;
  remove_line(w, next, w->rline + 1);
  lines_changed(w, w->rline + 1, join_col, -1, LineChange::Joined);
  syntax_changed(w->file_info, l, 1);
  redraw_file(w);
  return 0;
}

int join_line(WindowRecord* w, cmd::CommandId) { return join_next_line(w, false); }

int delete_line(WindowRecord* w, cmd::CommandId) {
  TextLine* l = w->ll;
  if (is_sentinel(l)) return -1;
  FileRecord* f = w->file_info;
  mark_modified(w);
  int len = 0;
  const char* text = line_text(l, &len);
  save_line(f, text, len);
  // The buffer goes with the line, unwritten.
  remove_line(w, l, w->rline);
  lines_changed(w, w->rline, w->rcol, -1, LineChange::Deleted);
  syntax_changed(w->file_info, w->ll, 1);
  redraw_file(w);
  return 0;
}

}  // namespace wyr
