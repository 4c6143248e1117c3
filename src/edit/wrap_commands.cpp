// Word wrap while typing, paragraph formatting and the three justify commands, on the file's
// lines: the text rules themselves are in word_wrap.cpp.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/line_limit.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/utf8.h"
#include "edit/edit_common.h"
#include "edit/editing.h"
#include "edit/word_wrap.h"
#include "screen/placement.h"
#include "text/line_changes.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

using namespace editing;
using wrap_text::blank;

namespace {

bool has_no_text(const FileRecord* f, const TextLine* l) {
  if (is_sentinel(l)) return true;
  int len = 0;
  const char* text = line_text(l, &len);
  return is_blank_line(text, len, tabs_counted(f));
}

// Give line l (not in the line buffer) the text, compressed into tabs where the file keeps them
// so. 0, or -1 with the message shown.
int store(FileRecord* f, TextLine* l, const std::string& s) {
  if (state.lb.copied && state.lb.buff_node == l) {
    state.lb.copied = 0;
    state.lb.buff_node = nullptr;
  }
  if (tabs_expanded(f) && !s.empty()) {
    std::string packed(s.size(), '\0');
    int n = 0;
    compress_tabs(s.data(), static_cast<int>(s.size()), f->ptab_size, false, packed.data(), &n);
    return set_line_text(f, l, packed.data(), n);
  }
  return set_line_text(f, l, s.data(), static_cast<int>(s.size()));
}

// After a wrap split line `line` in two: the line after the new one is pulled up onto the new
// line when the whole of its text fits there.
int pull_next_line(WindowRecord* w, TextLine* split, int32_t line) {
  FileRecord* f = w->file_info;
  const bool utf8 = f->utf8 != 0;
  if (write_back(w) != 0) return -1;
  TextLine* a = split->next;
  if (is_sentinel(a) || is_sentinel(a->next) || has_no_text(f, a->next)) return 0;
  TextLine* b = a->next;
  std::string sa = shown_line(f, a);
  std::string sb = shown_line(f, b);
  while (!sa.empty() && blank(sa.back())) sa.pop_back();
  const int wa = wrap_text::width(sa, utf8);
  sb.erase(0, sb.find_first_not_of(" \t"));
  while (!sb.empty() && blank(sb.back())) sb.pop_back();
  if (wa >= mode.right_margin + 1 || wa + wrap_text::width(sb, utf8) > mode.right_margin) return 0;
  sa += !sa.empty() && sa.back() == '.' ? "  " : " ";
  const int from = static_cast<int>(sa.size());
  const int join_col = wrap_text::width(sa, utf8);
  sa += sb;
  wrap_text::normalise_spaces(sa, from);
  if (store(f, a, sa) != 0) return -1;
  remove_line(w, b, line + 2);
  lines_changed(w, line + 2, join_col, -1, LineChange::Joined);
  syntax_changed(f, a, 1);
  redraw_file(w);
  return 0;
}

// Split the cursor line at column `at`: with the cursor, which goes to the new line keeping its
// place in the moved text, or leaving the cursor where it is. Then the pull.
int wrap_split(WindowRecord* w, int at, bool with_cursor) {
  const int d = w->rcol;
  TextLine* line = w->ll;
  const int32_t n = w->rline;
  set_column(w, at, w->ccol + at - d);
  if (insert_new_line(w, with_cursor ? NewLineKind::Return : NewLineKind::Split) != 0) return -1;
  const int col = with_cursor ? w->rcol + d - at : d;
  set_column(w, col, w->ccol + col - w->rcol);
  return pull_next_line(w, line, n);
}

}  // namespace

int wrap_check(WindowRecord* w, int c) {
  FileRecord* f = w->file_info;
  if (is_sentinel(w->ll)) return 0;
  const bool utf8 = f->utf8 != 0;
  const std::string s = shown_line(f, w->ll);
  const int n = static_cast<int>(s.size());
  const int right = mode.right_margin;
  const int d = w->rcol;
  int h = indentation_column(f, mode.word_wrap == 1 ? w->ll->prev : w->ll);
  const auto column = [&](int i) { return wrap_text::column_of(s, i, utf8); };
  // The column of the last blank at or before `upto` and after h; -1 when there is none.
  const auto last_blank = [&](int upto) {
    int found = -1;
    for (int i = 0, col = 0; i < n && col <= upto;) {
      int bytes = 1;
      const int cells = utf8 ? utf8::width_at(s.data(), n, i, &bytes) : 1;
      if (blank(s[static_cast<size_t>(i)]) && col > h) found = col;
      col += cells;
      i += bytes;
    }
    return found;
  };
  // The column of the first non-blank at or after `from`; -1 when only blanks follow.
  const auto next_text = [&](int from) {
    int i = wrap_text::index_of(s, from, utf8);
    while (i < n && blank(s[i])) ++i;
    return i < n ? column(i) : -1;
  };

  if (d <= right + 1 || c == ' ') {
    if (wrap_text::width(s, utf8) <= right + 1) return 0;
    if (c == ' ' && d > right) {
      const int at = next_text(d);
      return at < 0 ? 0 : wrap_split(w, at, false);
    }
    const int beyond = wrap_text::index_of(s, right + 1, utf8);
    if (beyond < n && blank(s[beyond])) {
      const int at = next_text(right + 1);
      return at < 0 ? 0 : wrap_split(w, at, false);
    }
    const int b = last_blank(right + 1);
    if (b < 0) return 0;  // a word too long for the margins
    return wrap_split(w, b + 1, d >= b + 1);
  }
  if (mode.word_wrap == 1 && has_no_text(f, w->ll->prev) &&
      column(static_cast<int>(s.find_first_not_of(" \t"))) > right)
    h = mode.parg_margin;
  const int b = last_blank(d - 1);
  return b < 0 ? 0 : wrap_split(w, b + 1, true);
}

namespace {

// Put the paragraph's new lines in place of its old ones, from line `first` (start).
void replace_lines(WindowRecord* w, TextLine* start, int32_t first, const std::vector<std::string>& old,
                   const std::vector<std::string>& now) {
  FileRecord* f = w->file_info;
  const size_t common = std::min(old.size(), now.size());
  TextLine* l = start;
  TextLine* last = start;
  for (size_t i = 0; i < common; ++i, l = l->next) {
    if (old[i] != now[i] && store(f, l, now[i]) != 0) return;
    last = l;
  }
  int32_t n = first + static_cast<int32_t>(common);  // the number of line l
  for (size_t i = common; i < now.size(); ++i, ++n) {
    int err = 0;
    TextLine* fresh = new_line(LINE_DIRTY, &err);
    if (!fresh) {
      complain("Out of memory");
      break;
    }
    link_line_after(f, last, fresh);
    adjust_for_line_count(w, 1, n - 1);
    lines_changed(w, n - 1, 0, 1, LineChange::Added);
    if (store(f, fresh, now[i]) != 0) break;
    last = fresh;
  }
  for (size_t i = common; i < old.size(); ++i) {
    TextLine* next = l->next;
    remove_line(w, l, n);
    lines_changed(w, n, 0, -1, LineChange::Deleted);
    l = next;
  }
  syntax_changed(f, start, static_cast<int32_t>(std::max(now.size(), size_t{1})));
}

}  // namespace

int format_paragraph(WindowRecord* w, cmd::CommandId command) {
  FileRecord* f = w->file_info;
  if (is_sentinel(w->ll) || write_back(w) != 0) return -1;
  if (has_no_text(f, w->ll)) return 0;
  const bool utf8 = f->utf8 != 0;
  TextLine* start = w->ll;
  int32_t first = w->rline;
  if (command == cmd::FormatParagraph)
    while (!has_no_text(f, start->prev)) {
      start = start->prev;
      --first;
    }
  std::vector<std::string> lines;
  for (const TextLine* l = start; !has_no_text(f, l); l = l->next) lines.push_back(shown_line(f, l));

  wrap_text::FillSettings how{};
  if (mode.word_wrap == 2) {
    how.first_margin = how.margin = wrap_text::column_of(lines[0], static_cast<int>(lines[0].find_first_not_of(" \t")), utf8);
  } else {
    // Without word wrap formatting works as fixed wrap does.
    const bool paragraph_start = command == cmd::FormatParagraph || is_sentinel(start->prev) || has_no_text(f, start->prev);
    how.first_margin = paragraph_start ? mode.parg_margin : mode.left_margin;
    how.margin = mode.left_margin;
  }
  how.right = mode.right_margin;
  how.justify = mode.right_justify != 0;
  how.utf8 = utf8;

  const wrap_text::WordPlace place = wrap_text::word_place(lines, w->rline - first, w->rcol, utf8);
  bool stopped = false;
  const std::vector<std::string> now = wrap_text::fill(lines, how, &stopped);
  if (now != lines) {
    mark_modified(w);
    replace_lines(w, start, first, lines, now);
  }

  // The cursor back on its word.
  int line = 0;
  int col = 0;
  wrap_text::find_word(now, place, utf8, &line, &col);
  w->rline = first;
  w->ll = line_at(f, first, &w->bin_offset);
  WindowRecord p;
  copy_window(&p, w);
  go_to_line(&p, first + line, true);
  apply_moved_position(w, &p);
  set_column(w, col, w->start_col + col - w->bcol);
  redraw_file(w);
  if (stopped) complain("line too long to format");
  return 0;
}

int justify_line(WindowRecord* w, cmd::CommandId command) {
  FileRecord* f = w->file_info;
  if (is_sentinel(w->ll)) return 0;
  std::string s = shown_line(f, w->ll);
  const wrap_text::Align how = command == cmd::LeftJustify    ? wrap_text::Align::Left
                               : command == cmd::RightJustify ? wrap_text::Align::Right
                                                              : wrap_text::Align::Center;
  int shift = 0;
  if (static_cast<int>(s.size()) >= max_line() ||
      !wrap_text::align(s, how, mode.left_margin, mode.right_margin, f->utf8 != 0, &shift)) {
    complain("line would be too long");
    return -1;
  }
  if (shift == 0) return 0;
  mark_modified(w);
  copy_line(w->ll, w, tabs_expanded(f));
  if (!reserve_line_buff(static_cast<int64_t>(s.size()))) return -1;
  LineBuffer& b = state.lb;
  std::memcpy(b.line_buff, s.data(), s.size());
  b.line_buff_len = static_cast<int32_t>(s.size());
  chars_changed(f, w->rline, 0, shift);
  end_edit(w);
  redraw_file(w);
  return 0;
}

}  // namespace wyr
