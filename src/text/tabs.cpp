/*
 * Converts line text between its stored bytes and its display form: tabs expanded to spaces up to
 * the next multiple of the file's tab size, runs of blanks folded back into tabs, and byte offsets
 * mapped to display columns and character counts. The three predicates read the file's
 * inflate_tabs setting (0, 1 or 2), and they decide whether a caller expands, counts or keeps
 * tabs. The column walks share plain_run, which skips ASCII runs eight bytes at a time, and
 * advance, which sizes tabs and UTF-8 characters. The line-buffer functions rewrite state.lb in
 * place.
 */
#include "text/tabs.h"

#include <cstdint>
#include <cstring>

#include <algorithm>
#include <string>

#include "core/line_limit.h"
#include "core/state.h"
#include "core/utf8.h"
#include "text/lines.h"

namespace wyr {

bool tabs_expanded(const FileRecord* f) {
  // Setting 1 always edits with spaces; setting 2 does so only while overwriting, so the answer
  // for one file changes with mode.insert.
  return f->inflate_tabs == 1 || (f->inflate_tabs == 2 && !mode.insert);
}

bool tabs_counted(const FileRecord* f) { return f->inflate_tabs != 0; }

bool tabs_kept(const FileRecord* f) { return f->inflate_tabs == 2; }

int shown_line(const FileRecord* f, const TextLine* l, char* out, int max) {
  if (is_sentinel(l)) return 0;
  int len = 0;
  const char* text = line_text(l, &len);
  if (len <= 0) return 0;
  // The memchr test keeps tab-free lines on the plain copy. Either path truncates the result at
  // max bytes.
  if (tabs_counted(f) && std::memchr(text, '\t', static_cast<size_t>(len)))
    return expand_tabs(text, len, f->ptab_size, out, max);
  len = std::min(len, max);
  std::memcpy(out, text, static_cast<size_t>(len));
  return len;
}

int shown_line(const FileRecord* f, const TextLine* l, std::string& out) {
  out.clear();
  if (is_sentinel(l)) return 0;
  int len = 0;
  const char* text = line_text(l, &len);
  if (len <= 0) return 0;
  if (!tabs_counted(f) || !std::memchr(text, '\t', static_cast<size_t>(len))) {
    out.assign(text, static_cast<size_t>(len));
  } else {
    // The string is first sized to the exact expanded width, then trimmed to what expand_tabs
    // actually wrote.
    out.resize(static_cast<size_t>(expanded_length(text, len, f->ptab_size)));
    out.resize(static_cast<size_t>(expand_tabs(text, len, f->ptab_size, out.data(), static_cast<int>(out.size()))));
  }
  return static_cast<int>(out.size());
}

std::string shown_line(const FileRecord* f, const TextLine* l) {
  std::string out;
  shown_line(f, l, out);
  return out;
}

int64_t expanded_length(const char* text, int len, int tab) {
  if (tab < 1) tab = 1;
  int64_t n = 0;
  // With tab 4 and "ab\tc", n goes 1, 2, then (2/4+1)*4 = 4, then 5. The count is 64-bit so that a
  // wide line can be checked against max_line before anything is allocated.
  for (int i = 0; i < len; ++i) n = text[i] == '\t' ? (n / tab + 1) * tab : n + 1;
  return n;
}

int expand_tabs(const char* text, int len, int tab, char* out, int max) {
  if (tab < 1) tab = 1;
  int n = 0;
  // Stopping at n < max, even in the middle of a tab's spaces, means the result can be shorter
  // than expanded_length.
  for (int i = 0; i < len && n < max; ++i) {
    if (text[i] == '\t') {
      int stop = (n / tab + 1) * tab;
      while (n < stop && n < max) out[n++] = ' ';
    } else {
      out[n++] = text[i];
    }
  }
  return n;
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Write the gap from display column col to column end: a tab for each stop reached (a space when
// only one column is left to it), then spaces.
bool write_gap(int col, int end, int tab, char* out, int& n) {
  bool wrote_tab = false;
  for (;;) {
    // With tab 4, col 3 and end 8: stop 4 is one column away and gets a space, then stop 8 gets a
    // tab. With col 2 and end 3, stop 4 lies past end, so a single space follows.
    int stop = (col / tab + 1) * tab;
    if (stop > end) break;
    if (stop - col == 1) {
      out[n++] = ' ';
    } else {
      out[n++] = '\t';
      wrote_tab = true;
    }
    col = stop;
  }
  while (col < end) {
    out[n++] = ' ';
    ++col;
  }
  return wrote_tab;
}

}  // namespace

bool compress_tabs(const char* text, int len, int tab, bool indent_only, char* out, int* out_len) {
  if (tab < 1) tab = 1;
  bool wrote_tab = false;
  int n = 0;
  int col = 0;
  // Blanks are not copied as they are read. Only the column they reach is tracked, and the whole
  // gap is rewritten once a non-blank ends it.
  int gap_start = -1;  // display column where the pending blanks begin
  int i = 0;
  for (; i < len; ++i) {
    char c = text[i];
    if (is_blank(c)) {
      if (gap_start < 0) gap_start = col;
      // Every non-blank byte counts as one column here, whatever its UTF-8 width.
      col = c == '\t' ? (col / tab + 1) * tab : col + 1;
      continue;
    }
    if (gap_start >= 0) {
      wrote_tab |= write_gap(gap_start, col, tab, out, n);
      gap_start = -1;
    }
    // The first non-blank in indent_only mode, or a quote in either mode, stops the conversion;
    // the gap before it has already been written.
    if (indent_only || c == '"' || c == '\'') break;
    out[n++] = c;
    ++col;
  }
  if (i < len) {
    // The rest of the line, from the stopping character on, is copied unchanged.
    std::memmove(out + n, text + i, static_cast<size_t>(len - i));
    n += len - i;
  } else if (gap_start >= 0) {
    wrote_tab |= write_gap(gap_start, col, tab, out, n);
  }
  *out_len = n;
  return wrote_tab;
}

Measure measure_of(const FileRecord* f) {
  // A file that does not count tabs gets a tab size of 1, making a tab one column. A setting below
  // 1 is raised to 1.
  return Measure{tabs_counted(f) ? std::max<int>(f->ptab_size, 1) : 1, f->utf8 != 0};
}


int plain_run(const char* p, int n) {
  constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull, tabs = 0x0909090909090909ull;
  int k = 0;
  while (k + 8 <= n) {
    uint64_t x;
    std::memcpy(&x, p + k, 8);
    const uint64_t t = x ^ tabs;  // a tab byte becomes zero
    // x & highs catches any byte of 0x80 or more. The second test is nonzero when some byte of t
    // is zero, that is, when a tab is present. Either case leaves the word to the byte loop below.
    if ((x & highs) != 0 || ((t - ones) & ~t & highs) != 0) break;
    k += 8;
  }
  while (k < n && static_cast<unsigned char>(p[k]) < 0x80 && p[k] != '\t') ++k;
  return k;
}

namespace {

// The columns the character at text[i] takes from column col, and its bytes in *n.
inline int advance(const char* text, int len, int i, int col, Measure m, int* n) {
  const auto c = static_cast<unsigned char>(text[i]);
  *n = 1;
  // With tab 8 at column 3 a tab takes 5 columns.
  if (c == '\t') return (col / m.tab + 1) * m.tab - col;
  if (c < 0x80 || !m.utf8) return 1;
  const int w = utf8::width_at(text, len, i, n);
  // A mark with nothing before it to join is shown on its own.
  return w == 0 && i == 0 ? 1 : w;
}

}  // namespace

DisplayColumn index_to_column(const char* text, int len, ByteOffset index, Measure m) {
  const int to = index.value();
  if (m.plain()) return DisplayColumn(to);
  if (m.tab < 1) m.tab = 1;
  int col = 0;
  int i = 0;
  while (i < to && i < len) {
    // The run is bounded by min(to, len), so it never passes the target index.
    if (const int k = plain_run(text + i, std::min(to, len) - i); k > 0) {
      col += k;
      i += k;
      continue;
    }
    int n;
    const int w = advance(text, len, i, col, m, &n);
    // An index inside a multi-byte character gives that character's starting column.
    if (i + n > to) return DisplayColumn(col);  // inside a character
    col += w;
    i += n;
  }
  return DisplayColumn(col + (to - i));
}

ByteOffset column_to_index(const char* text, int len, DisplayColumn col, Measure m) {
  const int at = col.value();
  if (m.plain()) return ByteOffset(at);
  if (m.tab < 1) m.tab = 1;
  int c = 0;
  for (int i = 0; i < len;) {
    if (const int k = plain_run(text + i, len - i); k > 0) {
      if (at < c + k) return ByteOffset(i + std::max(at - c, 0));
      c += k;
      i += k;
      continue;
    }
    int n;
    const int next = c + advance(text, len, i, c, m, &n);
    // A column inside a tab's or a wide character's span maps to that character's first byte.
    if (at < next) return ByteOffset(i);
    c = next;
    i += n;
  }
  return ByteOffset(len + (at - c));
}

int characters_before(const char* text, int len, DisplayColumn col, Measure m) {
  if (!m.utf8) return col.value();
  int c = 0, n = 0;
  for (int i = 0; i < len;) {
    if (const int k = plain_run(text + i, len - i); k > 0) {
      const int room = col.value() - c;
      if (room < k) return n + std::max(room, 0);
      n += k;
      c += k;
      i += k;
      continue;
    }
    int bytes;
    const int w = advance(text, len, i, c, m, &bytes);
    // A tab adds one to the count for each column it spans, so a column inside it gets its own
    // position.
    if (text[i] == '\t' && m.tab > 1) {
      // An expanded tab is told as the columns it spans, as in 8-bit text.
      if (c + w > col.value()) return n + col.value() - c;
      n += w;
    } else {
      // Zero-width marks never add to n, so they belong to the character before them.
      if (w > 0 && c + w > col.value()) return n;  // this character holds the column
      if (w > 0) ++n;
    }
    c += w;
    i += bytes;
  }
  return n + std::max(0, col.value() - c);
}

DisplayColumn column_of_character(const char* text, int len, int n, Measure m) {
  if (!m.utf8) return DisplayColumn(n);
  int c = 0, k = 0;
  for (int i = 0; i < len;) {
    if (const int run = plain_run(text + i, len - i); run > 0) {
      if (n - k < run) return DisplayColumn(c + (n - k));
      k += run;
      c += run;
      i += run;
      continue;
    }
    int bytes;
    const int w = advance(text, len, i, c, m, &bytes);
    if (text[i] == '\t' && m.tab > 1) {
      if (n < k + w) return DisplayColumn(c + (n - k));
      k += w;
    } else if (w > 0 && k++ == n) {
      return DisplayColumn(c);
    }
    c += w;
    i += bytes;
  }
  return DisplayColumn(c + (n - k));
}

void expand_line_buffer(const FileRecord* f) {
  if (!tabs_expanded(f)) return;
  LineBuffer& b = state.lb;
  if (!std::memchr(b.line_buff, '\t', static_cast<size_t>(b.line_buff_len))) return;
  const int64_t wide = expanded_length(b.line_buff, b.line_buff_len, f->ptab_size);
  // A line that would be too long, or a buffer that cannot grow, is left with its tabs.
  if (wide > max_line() || !reserve_line_buff(wide)) return;  // the tabs stay as they are
  // Expansion lengthens the text, so it is built in a temporary and copied back.
  std::string tmp(static_cast<size_t>(wide), '\0');
  int n = expand_tabs(b.line_buff, b.line_buff_len, f->ptab_size, tmp.data(), static_cast<int>(wide));
  std::memcpy(b.line_buff, tmp.data(), static_cast<size_t>(n));
  b.line_buff_len = static_cast<int32_t>(n);
}

bool compress_line_buffer(const FileRecord* f) {
  if (!tabs_expanded(f)) return false;
  LineBuffer& b = state.lb;
  // The temporary only needs the current length, because compress_tabs never makes the text
  // longer.
  std::string tmp(static_cast<size_t>(std::max(b.line_buff_len, 0)), '\0');
  int n = 0;
  bool wrote = compress_tabs(b.line_buff, b.line_buff_len, f->ptab_size, false, tmp.data(), &n);
  std::memcpy(b.line_buff, tmp.data(), static_cast<size_t>(n));
  b.line_buff_len = static_cast<int32_t>(n);
  return wrote;
}

}  // namespace wyr
