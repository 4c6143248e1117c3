// The plain line searches, inside the limits of the search in progress: forward, a vectorised
// byte search over stretches of lines that lie one after another in memory; otherwise (and on
// the line a search starts from) a tuned Boyer-Moore scan of one line after another.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string>

#include "edit/movement.h"
#include "search/grep_filter.h"
#include "search/search.h"
#include "core/chars.h"
#include "core/command_ids.h"
#include "screen/console.h"
#include "core/state.h"
#include "text/lines.h"
#include "text/progress.h"
#include "core/utf8.h"

namespace wyr {

namespace {

struct Scope {
  const FileRecord* file = nullptr;
  bool block = false;
  bool results = false;                   // matching lines go to the results window
  int32_t first = 1, last = 0;            // the lines a search may visit
  int32_t pass_first = 1, pass_last = 0;  // the lines this pass visits
} scope;

// The text of line l as a plain search compares it: folded to lower case when the pattern asks
// for it and the line is UTF-8.
const uint8_t* compared_text(const TextLine* l, const SearchPattern& p, int* len) {
  const char* text = line_text(l, len);
  if (!p.fold_lines || !scope.file || !scope.file->utf8) return reinterpret_cast<const uint8_t*>(text);
  static std::string folded;
  folded.resize(static_cast<size_t>(std::max(*len, 0)) + 1);
  utf8::fold_case(text, *len, folded.data());
  return reinterpret_cast<const uint8_t*>(folded.data());
}

// A start column that stands for the end of any line.
constexpr int FROM_LINE_END = INT32_MAX;

const SearchPattern& active_pattern(PatternSet set) {
  return set == PatternSet::Grep ? grep_pattern : find_pattern;
}

// The byte range [lo, hi) of the line that may hold a match.
void line_limits(const TextLine* l, int32_t n, int len, int* lo, int* hi) {
  *lo = 0;
  *hi = len;
  const FileRecord* f = scope.file;
  if (!scope.block || !f) return;
  const int kind = f->block_type;
  if (kind == BLOCK_BOX || (kind == BLOCK_STREAM && n == f->block_br))
    *lo = shown_column_to_index(f, l, DisplayColumn(f->block_bc)).value();
  if (kind == BLOCK_BOX || (kind == BLOCK_STREAM && n == f->block_er))
    *hi = std::min(len, shown_column_to_index(f, l, DisplayColumn(f->block_ec + 1)).value());
}

bool same_at(const uint8_t* t, const SearchPattern& p, const uint8_t* map) {
  const auto* s = reinterpret_cast<const uint8_t*>(p.key);
  if (map[t[0]] != map[s[0]]) return false;
  for (int q = 1; q < p.length; ++q)
    if (map[t[q]] != map[s[q]]) return false;
  return true;
}

int scan_forward(const uint8_t* t, int start, int hi, const SearchPattern& p, const uint8_t* map) {
  const int m = p.length;
  int i = start + m - 1;
  while (i < hi) {
    const int k = p.skip[t[i]];
    if (k != 0) {
      i += k;
      continue;
    }
    const int j = i - m + 1;
    if (same_at(t + j, p, map)) return j;
    i += p.shift;
  }
  return -1;
}

int scan_backward(const uint8_t* t, int start, int lo, int hi, const SearchPattern& p, const uint8_t* map) {
  int i = std::min(start, hi - p.length);
  while (i >= lo) {
    const int k = p.back_skip[t[i]];
    if (k != 0) {
      i += k;
      continue;
    }
    if (same_at(t + i, p, map)) return i;
    i += p.back_shift;
  }
  return -1;
}

}  // namespace

void begin_scope(const FileRecord* f, int flags) {
  scope.file = f;
  scope.results = flags & SEARCH_RESULTS;
  scope.block = (flags & SEARCH_BLOCK) && state.marked && state.marked_file == f && f->block_type > 0;
  scope.first = 1;
  scope.last = f->length;
  if (scope.block) {
    scope.first = f->block_br;
    scope.last = f->block_er;
  }
  scope.pass_first = scope.first;
  scope.pass_last = scope.last;
}

void set_pass_lines(int32_t first, int32_t last) {
  scope.pass_first = std::max(first, scope.first);
  scope.pass_last = std::min(last, scope.last);
}

int32_t scope_first() { return scope.first; }
int32_t scope_last() { return scope.last; }

// Lines read from a file lie one after another in memory. A search without a block to keep to
// runs over a stretch of such lines at once, and places only what it finds in its line (a find
// that runs from one line into the next is passed over). Lines that were edited, and the line
// being edited, end a stretch. What it leaves to the caller: the line from which on to go line
// by line (a line without a stretch, or the first after the last one looked at).
constexpr int64_t STRETCH_BYTES = int64_t{1} << 20;

// The pattern as a vectorised byte search (a memmem, or a memchr of its rarest byte when case is
// ignored), kept while the pattern and the comparison stay the same.
const GrepFilter& stretch_search(const SearchPattern& p, const uint8_t* map) {
  static GrepFilter filter;
  static std::string key;
  static std::array<uint8_t, 256> compared{};
  const std::string_view now(p.key, static_cast<size_t>(p.length));
  if (!filter.active() || key != now || std::memcmp(compared.data(), map, compared.size()) != 0) {
    key.assign(now);
    std::memcpy(compared.data(), map, compared.size());
    filter = GrepFilter(now, map);
  }
  return filter;
}

TextLine* find_in_stretches(TextLine* l, int32_t* n, int* start, const SearchPattern& p, const uint8_t* map,
                            TextLine** found, int* found_col, Progress& progress, int32_t from) {
  *found = nullptr;
  const GrepFilter& search = stretch_search(p, map);
  const auto m = static_cast<int64_t>(p.length);
  // Stretches start small and grow, so that finding the next match a few lines on (as a
  // replace-all does, once a match) costs no more than those lines.
  int64_t want = 128;
  while (!is_sentinel(l) && *n <= scope.pass_last) {
    int len = 0;
    const char* first = line_text(l, &len);
    if (len == 0 || *start >= len) return l;  // nothing to begin a stretch with
    // The stretch: from *start in line l to the end of the last line that follows on in memory.
    const char* begin = first + *start;
    const char* end = first + len;
    TextLine* last = l;
    int32_t last_n = *n;
    while (end - begin < want && last_n < scope.pass_last && !is_sentinel(last->next)) {
      int next_len = 0;
      const char* next = line_text(last->next, &next_len);
      if (next_len > 0 && next != end) break;
      last = last->next;
      ++last_n;
      end += next_len;
    }
    if (last == l) return l;  // a line alone: the caller's search is as quick
    const auto* t = reinterpret_cast<const uint8_t*>(begin);
    const int hi = static_cast<int>(end - begin);
    // The line holding a find's first byte: finds come in order, so the walk goes on from the
    // line of the one before.
    TextLine* x = l;
    int32_t xn = *n;
    const char* x_begin = first;
    int x_len = len;
    for (int from_byte = 0;;) {
      const int j = from_byte + static_cast<int>(search.find(t + from_byte, static_cast<size_t>(hi - from_byte)));
      if (j >= hi) break;
      const char* at = begin + j;
      while (x_len == 0 || at >= x_begin + x_len) {  // an empty line holds nothing
        x = x->next;
        ++xn;
        x_begin = line_text(x, &x_len);
      }
      if (at + m <= x_begin + x_len) {
        *found = x;
        *found_col = static_cast<int>(at - x_begin);
        *n = xn;
        return x;
      }
      from_byte = j + 1;  // it ran into the next line
    }
    l = last->next;
    *n = last_n + 1;
    *start = 0;
    want = std::min(want * 2, STRETCH_BYTES);
    key_ready();  // lets a waiting Control-Break through
    progress.step(static_cast<uint64_t>(*n - from));
    if (console_break()) return nullptr;
  }
  return l;
}

TextLine* find_text_forward(TextLine* l, int32_t* line_no, int* col, PatternSet set) {
  const SearchPattern& p = active_pattern(set);
  const uint8_t* map = search_compare_map();
  if (p.length <= 0) return nullptr;
  int32_t n = *line_no;
  int start = *col;
  if (l->prev == nullptr) {  // the top-of-file line
    l = l->next;
    n = 1;
    start = 0;
  }
  while (!is_sentinel(l) && n < scope.pass_first) {
    l = l->next;
    ++n;
    start = 0;
  }
  Progress progress("Searching", static_cast<uint64_t>(std::max(0, scope.pass_last - n + 1)), Progress::Unit::Lines);
  const int32_t from = n;
  const bool stretches = !scope.block && !(p.fold_lines && scope.file && scope.file->utf8);
  for (; !is_sentinel(l) && n <= scope.pass_last; l = l->next, ++n, start = 0) {
    // The line the search starts on is searched alone: the next match is often on it.
    if (stretches && n != from) {
      TextLine* found = nullptr;
      int found_col = 0;
      l = find_in_stretches(l, &n, &start, p, map, &found, &found_col, progress, from);
      if (found && scope.results) {
        if (add_result(scope.file, found, n, found_col) != 0) return nullptr;
        continue;  // on with the next line
      }
      if (found) {
        *line_no = n;
        *col = found_col;
        return found;
      }
      if (!l || is_sentinel(l) || n > scope.pass_last) return nullptr;
    }
    if ((n & 0xFF) == 0) key_ready();  // lets a waiting Control-Break through
    if ((n & 0xFFFF) == 0) progress.step(static_cast<uint64_t>(n - from));
    if (console_break()) return nullptr;
    int len = 0;
    const uint8_t* t = compared_text(l, p, &len);
    int lo = 0, hi = 0;
    line_limits(l, n, len, &lo, &hi);
    const int j = scan_forward(t, std::max(start, lo), hi, p, map);
    if (j >= 0 && scope.results) {
      if (add_result(scope.file, l, n, j) != 0) return nullptr;
    } else if (j >= 0) {
      *line_no = n;
      *col = j;
      return l;
    }
  }
  return nullptr;
}

TextLine* find_text_backward(TextLine* l, int32_t* line_no, int* col, PatternSet set) {
  const SearchPattern& p = active_pattern(set);
  const uint8_t* map = search_compare_map();
  if (p.length <= 0) return nullptr;
  int32_t n = *line_no;
  int start = *col;
  if (l->next == nullptr) {  // the end-of-file line
    l = l->prev;
    --n;
    start = FROM_LINE_END;
  }
  while (!is_sentinel(l) && n > scope.pass_last) {
    l = l->prev;
    --n;
    start = FROM_LINE_END;
  }
  Progress progress("Searching", static_cast<uint64_t>(std::max(0, n - scope.pass_first + 1)), Progress::Unit::Lines);
  const int32_t from = n;
  for (; !is_sentinel(l) && n >= scope.pass_first; l = l->prev, --n, start = FROM_LINE_END) {
    if ((n & 0xFF) == 0) key_ready();
    if ((n & 0xFFFF) == 0) progress.step(static_cast<uint64_t>(from - n));
    if (console_break()) return nullptr;
    int len = 0;
    const uint8_t* t = compared_text(l, p, &len);
    int lo = 0, hi = 0;
    line_limits(l, n, len, &lo, &hi);
    const int j = scan_backward(t, start, lo, hi, p, map);
    if (j >= 0 && scope.results) {
      if (add_result(scope.file, l, n, j) != 0) return nullptr;
    } else if (j >= 0) {
      *line_no = n;
      *col = j;
      return l;
    }
  }
  return nullptr;
}

TextLine* scan_lines(TextLine* l, int32_t* line_no, int* col, int* len, bool backward, const LineFinder& find) {
  int32_t n = *line_no;
  int start = *col;
  if (!backward && l->prev == nullptr) {  // the top-of-file line
    l = l->next;
    n = 1;
    start = 0;
  }
  if (backward && l->next == nullptr) {  // the end-of-file line
    l = l->prev;
    --n;
    start = FROM_LINE_END;
  }
  const int fresh = backward ? FROM_LINE_END : 0;
  // A search through a big file shows how far it is.
  const int32_t lines = backward ? n - scope.pass_first + 1 : scope.pass_last - n + 1;
  Progress progress("Searching", static_cast<uint64_t>(std::max(0, lines)), Progress::Unit::Lines);
  const int32_t from = n;
  while (!is_sentinel(l) && (backward ? n > scope.pass_last : n < scope.pass_first)) {
    l = backward ? l->prev : l->next;
    n += backward ? -1 : 1;
    start = fresh;
  }
  for (; !is_sentinel(l) && n >= scope.pass_first && n <= scope.pass_last;
       l = backward ? l->prev : l->next, n += backward ? -1 : 1, start = fresh) {
    if ((n & 0xFF) == 0) key_ready();
    if ((n & 0xFFFF) == 0) progress.step(static_cast<uint64_t>(backward ? from - n : n - from));
    if (console_break()) return nullptr;
    int text_len = 0;
    const auto* t = reinterpret_cast<const uint8_t*>(line_text(l, &text_len));
    int lo = 0, hi = 0;
    line_limits(l, n, text_len, &lo, &hi);
    int found_len = 0;
    const int j = find(t, text_len, start, lo, hi, &found_len);
    if (j == LINE_FIND_STOP) return nullptr;
    if (j >= 0 && scope.results) {
      if (add_result(scope.file, l, n, j) != 0) return nullptr;
    } else if (j >= 0) {
      *line_no = n;
      *col = j;
      *len = found_len;
      return l;
    }
  }
  return nullptr;
}

TextLine* find_from(TextLine* line, int32_t* line_no, int* col, int* len, bool backward, bool regx, PatternSet set) {
  if (regx) {
    return backward ? search_regex_backward(line, line_no, col, len, set)
                    : search_regex_forward(line, line_no, col, len, set);
  }
  *len = active_pattern(set).length;
  return backward ? find_text_backward(line, line_no, col, set) : find_text_forward(line, line_no, col, set);
}

}  // namespace wyr
