// The diff scan: two texts read in step.
#include <algorithm>

#include "core/chars.h"
#include "tools/diff.h"

namespace wyr {

namespace {

bool at_end(const DiffSide& s) { return is_sentinel(s.line); }
int length(const DiffSide& s) { return at_end(s) ? 0 : s.line->len; }
bool blank(const DiffSide& s, uint8_t c) { return c == ' ' || (c == '\t' && s.tab_is_blank); }

// Where the first non-blank of the line is (its length for a line of blanks).
int leading_width(const DiffSide& s) {
  int i = 0;
  const int n = length(s);
  while (i < n && blank(s, static_cast<uint8_t>(s.line->text[i]))) ++i;
  return i;
}

bool blank_line(const DiffSide& s) { return leading_width(s) == length(s); }

class Scanner {
 public:
  explicit Scanner(const DiffOptions& o) : o_(o) {}

  // The side goes to its next line (skipping blank lines when asked), at its first column.
  void next_line(DiffSide& s) const {
    if (at_end(s)) return;
    do {
      s.line = s.line->next;
      ++s.line_no;
    } while (o_.blank_lines && !at_end(s) && blank_line(s));
    s.col = start_column(s);
  }

  int start_column(const DiffSide& s) const {
    if (!o_.leading_space) return 0;
    const int lead = leading_width(s);
    return lead == length(s) ? 0 : lead;
  }

  // Before reading a character: pass over what does not count.
  void settle(DiffSide& s) const {
    for (;;) {
      if (o_.all_space)
        while (s.col < length(s) && blank(s, static_cast<uint8_t>(s.line->text[s.col]))) ++s.col;
      if (o_.end_of_line && s.col >= length(s) && !at_end(s)) {
        next_line(s);
        continue;
      }
      return;
    }
  }

  uint8_t read(const DiffSide& s) const {
    const auto c = static_cast<uint8_t>(s.line->text[s.col]);
    return o_.ignore_case ? to_lower(c) : c;
  }

  // Compare in step until a mismatch or a line end.
  void compare(DiffSide& a, DiffSide& b) const {
    for (;;) {
      settle(a);
      settle(b);
      if (a.col >= length(a) || b.col >= length(b)) return;
      if (read(a) != read(b)) return;
      ++a.col;
      ++b.col;
    }
  }

 private:
  const DiffOptions& o_;
};

}  // namespace

DiffResult diff_scan(DiffSide& a, DiffSide& b, const DiffOptions& options) {
  DiffOptions o = options;
  if (o.all_space) o.leading_space = true;
  const Scanner scan(o);
  for (DiffSide* s : {&a, &b}) {
    if (o.blank_lines)
      while (!at_end(*s) && blank_line(*s) && !is_sentinel(s->line->next)) {
        s->line = s->line->next;
        ++s->line_no;
        s->col = 0;
      }
  }
  if (at_end(a) || at_end(b)) return DiffResult::AtEnd;
  for (DiffSide* s : {&a, &b}) {
    s->col = std::clamp(s->col, 0, length(*s));
    if (o.leading_space) s->col = std::max(s->col, scan.start_column(*s));
  }
  for (uint32_t turn = 0; !(at_end(a) && at_end(b)); ++turn) {
    if ((turn & 1023) == 1023 && o.stop && o.stop()) return DiffResult::Stopped;
    scan.compare(a, b);
    const bool inside = a.col < length(a) || b.col < length(b);
    if (inside || at_end(a) != at_end(b)) return DiffResult::Found;
    scan.next_line(a);
    scan.next_line(b);
  }
  return DiffResult::Equal;
}

}  // namespace wyr
