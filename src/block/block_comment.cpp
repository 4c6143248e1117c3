// Commenting the block out with the file's language, and taking the comment away again.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/line_limit.h"
#include "block/block.h"
#include "block/block_lines.h"
#include "block/block_text.h"
#include "block/block_transform.h"
#include "core/state.h"
#include "edit/edit_common.h"
#include "syntax/syntax.h"
#include "text/lines.h"

namespace wyr {

namespace {

using block_transform::kind_of;

// The comment strings: two line comments, two block-comment pairs; empty for none. Only the
// first of each is put in; both are taken away.
struct CommentStrings {
  std::string line[2];
  std::string open[2];
  std::string close[2];
};

CommentStrings comment_strings(const FileRecord* f) {
  const SyntaxLanguage* language = f->syntax;
  // A file without a language is commented the way shell scripts and configuration files are.
  if (!language || !language->rules) return {{"#", ""}, {"/*", ""}, {"*/", ""}};
  const SyntaxRules& r = *language->rules;
  const auto text = [](const char (&s)[5]) { return std::string(s, strnlen(s, sizeof s)); };
  CommentStrings c;
  for (int k = 0; k < 2; ++k) {
    c.line[k] = text(r.line_comment[k]);
    c.open[k] = text(r.block_open[k]);
    c.close[k] = text(r.block_close[k]);
  }
  return c;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// A line came (+1) below line `after` of the file, or line `after` went (-1): the windows, the
// markers and the breakpoint below follow their text.
void lines_moved(FileRecord* f, int32_t after, int change) {
  WindowRecord none{};  // none of the file's windows stays behind
  none.file_info = f;
  adjust_for_line_count(&none, change, after);
}

// The smallest first non-blank column of the block's lines that are not blank (0 when all are).
int smallest_indent(const FileRecord* f) {
  int col = -1;
  TextLine* l = f->block_begin;
  for (int32_t n = f->block_br; n <= f->block_er && !is_sentinel(l); ++n, l = l->next) {
    std::string t = block_text::editable(f, l);
    const size_t i = t.find_first_not_of(" \t");
    if (i == std::string::npos) continue;
    const int c = block_text::column_of(f, t, ByteOffset(static_cast<int>(i))).value();
    col = col < 0 ? c : std::min(col, c);
  }
  return col < 0 ? 0 : col;
}

int width(const FileRecord* f, const std::string& s) { return block_text::width_of(f, s).value(); }

int line_comment(FileRecord* f, int kind, const std::string& mark) {
  const int col = kind == BLOCK_BOX ? f->block_bc : smallest_indent(f);
  const std::string insert = mark + " ";
  block_transform::changing(f);
  TextLine* l = f->block_begin;
  for (int32_t n = f->block_br; n <= f->block_er && !is_sentinel(l) && !state.control_break; ++n, l = l->next) {
    std::string t = block_text::editable(f, l);
    const ByteOffset at = block_text::column_at(f, t, DisplayColumn(col), true);
    if (t.size() + insert.size() >= static_cast<size_t>(max_line())) continue;
    t.insert(static_cast<size_t>(at.value()), insert);
    if (block_lines::put(f, l, t) != 0) break;
  }
  if (kind == BLOCK_BOX) f->block_ec = static_cast<int32_t>(f->block_ec + width(f, insert));
  return 0;
}

int block_comment_lines(FileRecord* f, const std::string& open, const std::string& close) {
  int col = smallest_indent(f);
  const int longest = static_cast<int>(std::max(open.size(), close.size()));
  col = std::min(col, max_line() - 1 - longest);
  block_transform::changing(f);
  const int32_t br = f->block_br;
  TextLine* top = block_lines::add_line_after(f, f->block_begin->prev, std::string(static_cast<size_t>(col), ' ') + open);
  if (!top) {
    editing::complain("Out of memory");
    return -1;
  }
  lines_moved(f, br - 1, 1);
  f->block_er += 1;
  if (!close.empty()) {
    TextLine* end = line_at(f, f->block_er, nullptr);
    if (!block_lines::add_line_after(f, end, std::string(static_cast<size_t>(col), ' ') + close)) {
      editing::complain("Out of memory");
      return -1;
    }
    lines_moved(f, f->block_er, 1);
    f->block_er += 1;
  }
  return 0;
}

// Put text in at display column col of line l (filled with blanks up to it). False when the line
// would pass the limit.
bool insert_at(FileRecord* f, TextLine* l, int col, const std::string& text, bool* failed) {
  std::string t = block_text::editable(f, l);
  const ByteOffset at = block_text::column_at(f, t, DisplayColumn(col), true);
  if (t.size() + text.size() >= static_cast<size_t>(max_line())) return false;
  t.insert(static_cast<size_t>(at.value()), text);
  *failed = block_lines::put(f, l, t) != 0;
  return true;
}

int block_comment_stream(FileRecord* f, const std::string& open, const std::string& close) {
  block_transform::changing(f);
  bool failed = false;
  insert_at(f, f->block_begin, f->block_bc, open + " ", &failed);
  if (failed || close.empty()) return failed ? -1 : 0;
  const std::string tail = " " + close;
  if (f->block_ec < 0) {
    std::string t = block_text::editable(f, f->block_end);
    insert_at(f, f->block_end, block_text::width_of(f, t).value(), tail, &failed);
  } else if (insert_at(f, f->block_end, f->block_ec + 1, tail, &failed)) {
    f->block_ec = static_cast<int32_t>(f->block_ec + width(f, tail));
  }
  return failed ? -1 : 0;
}

int block_comment_box(FileRecord* f, const std::string& open, const std::string& close) {
  const std::string head = open + " ";
  const std::string tail = close.empty() ? std::string() : " " + close;
  const int bc = f->block_bc;
  const int ec = f->block_ec + width(f, head);
  block_transform::changing(f);
  TextLine* l = f->block_begin;
  for (int32_t n = f->block_br; n <= f->block_er && !is_sentinel(l) && !state.control_break; ++n, l = l->next) {
    std::string t = block_text::editable(f, l);
    if (t.size() + head.size() + tail.size() >= static_cast<size_t>(max_line())) continue;
    t.insert(static_cast<size_t>(block_text::column_at(f, t, DisplayColumn(bc), true).value()), head);
    t.insert(static_cast<size_t>(block_text::column_at(f, t, DisplayColumn(ec + 1), true).value()), tail);
    if (block_lines::put(f, l, t) != 0) break;
  }
  f->block_ec = static_cast<int32_t>(ec + width(f, tail));
  return 0;
}

// ---- Taking comments away ----

// A line of the block as text, with the byte range of its text inside the block's columns.
struct Span {
  std::string t;
  size_t begin = 0;  // the first non-blank inside the columns
  size_t end = 0;    // just after the last non-blank inside them
};

Span span_of(const FileRecord* f, const TextLine* l, int c0, int c1) {
  Span s;
  s.t = block_text::editable(f, l);
  const size_t from = static_cast<size_t>(block_text::column_at(f, s.t, DisplayColumn(c0), false).value());
  size_t to = s.t.size();
  if (c1 >= 0) to = std::min(to, static_cast<size_t>(block_text::column_at_end(f, s.t, DisplayColumn(c1 + 1), false).value()));
  s.begin = from;
  while (s.begin < to && blank(s.t[s.begin])) ++s.begin;
  s.end = to;
  while (s.end > s.begin && blank(s.t[s.end - 1])) --s.end;
  return s;
}

bool at_start(const Span& s, const std::string& mark) {
  return !mark.empty() && s.end - s.begin >= mark.size() && s.t.compare(s.begin, mark.size(), mark) == 0;
}
bool at_end(const Span& s, const std::string& mark) {
  return !mark.empty() && s.end - s.begin >= mark.size() && s.t.compare(s.end - mark.size(), mark.size(), mark) == 0;
}

// Take the mark away from the start (with one space after it) or the end (with one space before
// it); the columns taken.
int take_start(const FileRecord* f, Span& s, const std::string& mark) {
  size_t n = mark.size();
  if (s.begin + n < s.t.size() && s.t[s.begin + n] == ' ') ++n;
  const int cols = width(f, s.t.substr(s.begin, n));
  s.t.erase(s.begin, n);
  s.end -= std::min(s.end - s.begin, n);
  return cols;
}
int take_end(const FileRecord* f, Span& s, const std::string& mark) {
  size_t at = s.end - mark.size();
  size_t n = mark.size();
  if (at > s.begin && s.t[at - 1] == ' ') --at, ++n;
  const int cols = width(f, s.t.substr(at, n));
  s.t.erase(at, n);
  s.end = at;
  return cols;
}

// The block's columns on line n: a box's, a stream's part of its begin and end lines, or the
// whole line.
void columns_of(const FileRecord* f, int kind, int32_t n, int* c0, int* c1) {
  *c0 = 0;
  *c1 = -1;
  if (kind == BLOCK_BOX) {
    *c0 = f->block_bc;
    *c1 = f->block_ec;
  } else if (kind == BLOCK_STREAM) {
    if (n == f->block_br) *c0 = f->block_bc;
    if (n == f->block_er) *c1 = f->block_ec;
  }
}

// The box's end column shrinks by the smallest width taken from its lines, when it stays inside.
void shrink_box(FileRecord* f, int kind, int smallest) {
  if (kind != BLOCK_BOX || smallest <= 0 || smallest == max_line()) return;
  if (f->block_ec - smallest >= f->block_bc) f->block_ec = static_cast<int32_t>(f->block_ec - smallest);
}

int uncomment_lines(FileRecord* f, int kind, const CommentStrings& c) {
  int smallest = max_line();
  TextLine* l = f->block_begin;
  const int32_t last = kind == BLOCK_STREAM ? f->block_br : f->block_er;
  for (int32_t n = f->block_br; n <= last && !is_sentinel(l) && !state.control_break; ++n, l = l->next) {
    int c0 = 0;
    int c1 = 0;
    columns_of(f, kind, n, &c0, &c1);
    Span s = span_of(f, l, c0, c1);
    const std::string& mark = at_start(s, c.line[0]) ? c.line[0] : c.line[1];
    if (!at_start(s, mark)) continue;
    block_lines::remember(f, l);
    smallest = std::min(smallest, take_start(f, s, mark));
    if (block_lines::put(f, l, s.t) != 0) break;
  }
  shrink_box(f, kind, smallest);
  return 0;
}

// Delete line n of f (a block-comment line of its own).
void drop_line(FileRecord* f, int32_t n) {
  block_lines::remember(f, line_at(f, n, nullptr));
  block_lines::free_lines(f, n, n);
  lines_moved(f, n, -1);
}

int uncomment_block(FileRecord* f, int kind, const std::string& open, const std::string& close) {
  const int32_t br = f->block_br;
  const int32_t er = f->block_er;
  int c0 = 0;
  int c1 = 0;
  if (kind == BLOCK_STREAM) {
    columns_of(f, kind, er, &c0, &c1);
    Span e = span_of(f, f->block_end, c0, c1);
    if (!at_end(e, close)) return 0;
    block_transform::changing(f);
    block_lines::remember(f, f->block_end);
    const int taken = take_end(f, e, close);
    if (block_lines::put(f, f->block_end, e.t) != 0) return -1;
    if (f->block_ec >= 0) f->block_ec = static_cast<int32_t>(std::max(0, f->block_ec - taken));
    columns_of(f, kind, br, &c0, &c1);
    Span b = span_of(f, f->block_begin, c0, c1);
    block_lines::remember(f, f->block_begin);
    take_start(f, b, open);
    return block_lines::put(f, f->block_begin, b.t);
  }
  columns_of(f, kind, br, &c0, &c1);
  const Span first = span_of(f, f->block_begin, c0, c1);
  if (at_end(first, close) && first.end - first.begin >= open.size() + close.size()) {
    // Every line carries its own pair.
    int smallest = max_line();
    TextLine* l = f->block_begin;
    for (int32_t n = br; n <= er && !is_sentinel(l) && !state.control_break; ++n, l = l->next) {
      columns_of(f, kind, n, &c0, &c1);
      Span s = span_of(f, l, c0, c1);
      if (!at_start(s, open)) continue;
      block_lines::remember(f, l);
      int taken = take_start(f, s, open);
      if (at_end(s, close)) taken += take_end(f, s, close);
      smallest = std::min(smallest, taken);
      if (block_lines::put(f, l, s.t) != 0) break;
    }
    shrink_box(f, kind, smallest);
    return 0;
  }
  if (kind != BLOCK_LINE) return 0;
  Span last = span_of(f, f->block_end, 0, -1);
  if (!at_end(last, close) || br == er) return 0;
  const bool alone = first.end - first.begin == open.size() && last.end - last.begin == close.size();
  if (alone) {
    // The two lines the comment put in go again.
    drop_line(f, er);
    drop_line(f, br);
    f->block_er -= 2;
    if (f->block_er < f->block_br) hide_block(f);
    return 0;
  }
  Span top = first;
  block_lines::remember(f, f->block_begin);
  take_start(f, top, open);
  if (block_lines::put(f, f->block_begin, top.t) != 0) return -1;
  block_lines::remember(f, f->block_end);
  take_end(f, last, close);
  return block_lines::put(f, f->block_end, last.t);
}

}  // namespace

int block_comment(WindowRecord* w, cmd::CommandId command) {
  FileRecord* f = block_transform::begin(w);
  if (!f) return -1;
  const CommentStrings c = comment_strings(f);
  const int kind = kind_of(f);
  int result = 0;
  if (command == cmd::BlockLineComment) {
    if (c.line[0].empty()) {
      editing::complain("No line comment defined.");
      return -1;
    }
    if (kind == BLOCK_STREAM) {
      editing::complain("cannot line comment stream blocks");
      return -1;
    }
    result = line_comment(f, kind, c.line[0]);
  } else {
    if (c.open[0].empty()) {
      editing::complain("No block comment defined.");
      return -1;
    }
    result = kind == BLOCK_LINE     ? block_comment_lines(f, c.open[0], c.close[0])
             : kind == BLOCK_STREAM ? block_comment_stream(f, c.open[0], c.close[0])
                                    : block_comment_box(f, c.open[0], c.close[0]);
  }
  block_transform::done(f);
  return result;
}

int block_uncomment(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = block_transform::begin(w);
  if (!f) return -1;
  const CommentStrings c = comment_strings(f);
  const int kind = kind_of(f);
  int c0 = 0;
  int c1 = 0;
  columns_of(f, kind, f->block_br, &c0, &c1);
  const Span first = span_of(f, f->block_begin, c0, c1);
  int result = 0;
  if (at_start(first, c.line[0]) || at_start(first, c.line[1])) {
    block_transform::changing(f);
    result = uncomment_lines(f, kind, c);
  } else {
    for (int k = 0; k < 2; ++k) {
      if (!at_start(first, c.open[k])) continue;
      block_transform::changing(f);
      result = uncomment_block(f, kind, c.open[k], c.close[k]);
      break;
    }
  }
  block_transform::done(f);
  return result;
}

}  // namespace wyr
