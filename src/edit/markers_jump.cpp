// JumpToPosition: to a typed line and column, or to a byte offset in the file.
#include <cstdlib>
#include <string>

#include "core/line_limit.h"
#include "edit/markers.h"
#include "edit/movement.h"
#include "screen/placement.h"
#include "core/warning.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

namespace {

// A number with its base chosen by its prefix, and a sign; 0 when there is none. *rest points
// after it.
int64_t read_number(const char* s, const char** rest) {
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 0);
  *rest = end;
  return v;
}

}  // namespace

PositionRequest parse_position(std::string_view answer) {
  PositionRequest r;
  const std::string text(answer);
  const char* s = text.c_str();
  while (*s == ' ' || *s == '\t') ++s;
  r.offset = *s == '+';
  r.number = read_number(s, &s);
  if (*s == ':') {
    r.has_column = true;
    r.column = read_number(s + 1, &s);
  }
  return r;
}

namespace {

// The line holding byte offset `offset` (past the end: the last line), walked from the current
// line or from the top, whichever is nearer, and the column of the offset in it.
void go_to_offset(WindowRecord* p, int64_t offset) {
  const FileRecord* f = p->file_info;
  if (offset < 0) offset = 0;
  const int64_t from_here = offset > p->bin_offset ? offset - p->bin_offset : p->bin_offset - offset;
  if (p->rline < 1 || p->rline > f->length || offset < from_here) go_to_line(p, 1, false);
  while (p->bin_offset > offset && line_step_up(p, false)) {
  }
  int len = 0;
  for (;;) {
    line_text(p->ll, &len);
    if (p->bin_offset + len > offset || !line_step_down(p, false)) break;
  }
  int64_t index = offset - p->bin_offset;
  if (index > len) index = len;
  int col = index_to_shown_column(f, p->ll, ByteOffset(static_cast<int>(index))).value();
  p->rcol = static_cast<int32_t>(col < max_line() ? col : max_line() - 1);
}

void out_of_range(const WindowRecord* w) {
  show_warning(WARN_WARNING, w->bottom, "must be in the range 1 - " + std::to_string(w->file_info->length));
}

}  // namespace

int jump_to_position(WindowRecord* w, const PositionRequest& r) {
  const FileRecord* f = w->file_info;
  const int32_t n = f->length;
  if (leave_line(w) != 0) return -1;
  WindowRecord p = *w;
  if (r.offset) {
    if (n < 1) {
      out_of_range(w);
      return -1;
    }
    go_to_offset(&p, r.number);
  } else {
    int64_t line = r.number;
    if (line == 0 && r.has_column) {
      line = w->rline;  // "0:col" stays on the current line
    } else {
      if (line < 0) line += n + 1;  // -1 is the last line
      if (line < 1 || line > n) {
        out_of_range(w);
        return -1;
      }
    }
    go_to_line(&p, static_cast<int32_t>(line), true);
    if (r.has_column) {
      int64_t col = w->rcol;
      // Columns are counted in characters (in UTF-8 text they may take other than one column).
      int len = 0;
      const char* text = is_sentinel(p.ll) ? "" : line_text(p.ll, &len);
      const Measure m = measure_of(f);
      if (r.column >= 1 && r.column <= max_line()) {
        col = column_of_character(text, len, static_cast<int>(r.column - 1), m).value();
      } else if (r.column <= 0) {
        // 0 is just after the last character.
        const int count = characters_before(text, len, shown_width(f, p.ll), m);
        col = count + r.column < 0 ? 0 : column_of_character(text, len, static_cast<int>(count + r.column), m).value();
      }
      if (col < 0) col = 0;
      p.rcol = static_cast<int32_t>(col < max_line() ? col : max_line() - 1);
    }
  }
  note_move(w, 0);
  save_previous_position(w);
  apply_moved_position(w, &p);
  return 0;
}

}  // namespace wyr
