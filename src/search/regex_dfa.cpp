// The screening automaton. A state is a set of the expression's nodes reached after the bytes
// read so far, not yet followed through the nodes that consume nothing, together with what the
// last byte was (for the assertions). Following them through needs the byte after as well, so
// it happens on each transition, once the byte is known. A match may begin at any position:
// the expression's entry joins every state as it is followed.
#include "search/regex_dfa.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/chars.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "search/regex_nodes.h"

namespace wyr {

using namespace regex_nodes;

namespace {

// What the assertions may learn of the byte beside a position. A byte of a character beyond
// ASCII may or may not belong to a word character (the whole character decides), so it has
// both word bits.
constexpr uint8_t X_NONE = 1;  // no byte: the line's beginning or end
constexpr uint8_t X_WORD = 2;
constexpr uint8_t X_NOT_WORD = 4;
constexpr uint8_t X_SPACE = 8;
constexpr size_t kContexts = 16;

// Transition values beside the row offsets of states (which are never negative).
constexpr int32_t T_UNKNOWN = -1;
constexpr int32_t T_MATCH = -2;  // a match ends at the byte: the line has one
constexpr int32_t T_TOO_BIG = -3;
// In an automaton over whole lines of a buffer: the line feed ends the line, and a carriage
// return may be the last byte of one (when a line feed follows) or a byte of the line.
constexpr int32_t T_NEWLINE = -4;
constexpr int32_t T_CR = -5;

// Most states, and most transitions the tables may hold (4 MiB), before the automaton stops
// screening. Ordinary expressions need a few dozen states.
constexpr size_t kMostStates = 10000;
constexpr size_t kMostTransitions = size_t{1} << 20;

}  // namespace

struct RegexDfa {
  int count = 0;  // the expression's nodes; node count + k stands for "inside a character test k took"
  bool utf8 = false;
  bool lines = false;  // runs over a buffer of lines: see T_NEWLINE and T_CR
  std::array<uint8_t, 256> context{};  // of each byte
  std::array<uint8_t, 256> cls{};      // each byte's class: the bytes of one class lead alike
  int classes = 0;
  std::vector<bool> wide;  // per node: a test that may take a character beyond ASCII
  struct State {
    std::vector<int32_t> kernel;
    uint8_t before;
    std::array<int8_t, kContexts> match_ends;  // a match ends here, by the byte after: -1 unknown
    int32_t cr = T_UNKNOWN;  // over lines: the transition over a carriage return inside a line
  };
  std::vector<State> states;
  std::vector<int32_t> next;  // a row of classes per state: row offsets of the states led to
  std::unordered_map<std::string, int32_t> index;  // kernel and byte before -> row offset
  std::array<int32_t, kContexts> start{};          // by the byte before: the row a search begins in
  bool too_big = false;
  // Where no match can begin before the next byte that may begin one (or, over lines, a line
  // feed), a vectorised search passes over the bytes between: `stops` holds those bytes as at
  // most kMostRanges ranges (count 0: no passing over), `idle` marks the rows that have nothing
  // of a match under way, `idle_row` is such a row by the byte before.
  struct Range {
    uint8_t lo, span;
  };
  std::array<Range, 4> stops{};
  int stop_ranges = 0;
  std::array<bool, 256> stop{};
  std::vector<uint8_t> idle;  // by row offset
  std::array<int32_t, kContexts> idle_row{};
  long skip_calls = 0, skipped = 0;  // how well passing over pays
  std::vector<int32_t> todo, tests, kernel;  // scratch
  std::vector<uint8_t> seen;
};

namespace {

bool holds(uint8_t kind, uint8_t before, uint8_t after) {
  switch (kind) {
    case K_LINE_BEGIN: return before & X_NONE;
    case K_LINE_END: return after & X_NONE;
    case K_WORD_BEGIN: return (after & X_WORD) && (before & (X_NONE | X_NOT_WORD));
    case K_WORD_END: return (before & X_WORD) && (after & (X_NONE | X_NOT_WORD));
    case K_STRING_BEGIN: return !(after & (X_NONE | X_SPACE)) && (before & (X_NONE | X_SPACE));
    case K_STRING_END: return !(before & (X_NONE | X_SPACE)) && (after & (X_NONE | X_SPACE));
    default: return true;  // group marks, links, loop entries
  }
}

// Follow kernel and the entry through every node that consumes nothing, between a byte with
// context `before` and one with `after`: the tests reached go to d.tests. True when the end of
// the expression is reached, a match ending here.
bool follow(RegexDfa& d, const RegexProgram& prog, const std::vector<int32_t>& kernel, uint8_t before,
            uint8_t after) {
  d.tests.clear();
  d.todo.assign(kernel.begin(), kernel.end());
  d.todo.push_back(static_cast<int32_t>(prog.entry));
  std::fill(d.seen.begin(), d.seen.end(), 0);
  bool match = false;
  while (!d.todo.empty()) {
    const int k = d.todo.back();
    d.todo.pop_back();
    if (k < 0 || d.seen[static_cast<size_t>(k)]) continue;
    d.seen[static_cast<size_t>(k)] = 1;
    if (k >= d.count) {  // inside a character: it may go on, or end here
      d.tests.push_back(static_cast<int32_t>(k));
      d.todo.push_back(prog.nodes[static_cast<size_t>(k - d.count)].next);
      continue;
    }
    const RegexNode& nd = prog.nodes[static_cast<size_t>(k)];
    if (consumes_one(nd.kind)) {
      d.tests.push_back(static_cast<int32_t>(k));
      continue;
    }
    switch (nd.kind) {
      case K_ACCEPT:
        match = true;
        break;
      case K_ALT:
      case K_CHOICE:
      case K_LOOP:
        d.todo.push_back(nd.alt);
        d.todo.push_back(nd.next);
        break;
      default:
        if (holds(nd.kind, before, after)) d.todo.push_back(nd.next);
        break;
    }
  }
  return match;
}

// The nodes the tests in d.tests lead to over byte c, into d.kernel.
void step(RegexDfa& d, const RegexProgram& prog, uint8_t c) {
  d.kernel.clear();
  const bool high = d.utf8 && c >= 0x80;
  for (const int32_t k : d.tests) {
    if (k >= d.count) {
      if (high && c < 0xC0) d.kernel.push_back(k);  // a continuation byte of the character
      continue;
    }
    const RegexNode& nd = prog.nodes[static_cast<size_t>(k)];
    if (!high) {
      if (nd.bytes >= 0 && prog.accepted[static_cast<size_t>(nd.bytes)][c]) d.kernel.push_back(nd.next);
    } else if (d.wide[static_cast<size_t>(k)]) {
      d.kernel.push_back(static_cast<int32_t>(k + d.count));
    }
  }
  std::sort(d.kernel.begin(), d.kernel.end());
  d.kernel.erase(std::unique(d.kernel.begin(), d.kernel.end()), d.kernel.end());
}

// The row of the state (d.kernel, before), added when new; T_TOO_BIG when the tables are full.
int32_t row_of(RegexDfa& d, uint8_t before) {
  std::string key(reinterpret_cast<const char*>(d.kernel.data()), d.kernel.size() * sizeof(int32_t));
  key += static_cast<char>(before);
  const auto found = d.index.find(key);
  if (found != d.index.end()) return found->second;
  const size_t row = d.states.size() * static_cast<size_t>(d.classes);
  if (d.states.size() >= kMostStates || row + static_cast<size_t>(d.classes) > kMostTransitions) {
    d.too_big = true;
    return T_TOO_BIG;
  }
  RegexDfa::State s{d.kernel, before, {}};
  s.match_ends.fill(-1);
  d.states.push_back(std::move(s));
  d.next.resize(row + static_cast<size_t>(d.classes), T_UNKNOWN);
  d.idle.resize(row + static_cast<size_t>(d.classes), 0);
  d.idle[row] = d.states.back().kernel.empty() ? 1 : 0;
  if (d.lines) {
    d.next[row + d.cls['\n']] = T_NEWLINE;
    d.next[row + d.cls['\r']] = T_CR;
  }
  d.index.emplace(std::move(key), static_cast<int32_t>(row));
  return static_cast<int32_t>(row);
}

// Work out the transition from the state at row over byte c.
int32_t work_out(RegexDfa& d, const RegexProgram& prog, int32_t row, uint8_t c) {
  const size_t s = static_cast<size_t>(row) / static_cast<size_t>(d.classes);
  const uint8_t after = d.context[c];
  if (follow(d, prog, d.states[s].kernel, d.states[s].before, after)) return T_MATCH;
  step(d, prog, c);
  return row_of(d, after);
}

// The same, kept in the table.
int32_t transition(RegexDfa& d, const RegexProgram& prog, int32_t row, uint8_t c) {
  const int32_t to = work_out(d, prog, row, c);
  if (to != T_TOO_BIG) d.next[static_cast<size_t>(row) + d.cls[c]] = to;
  return to;
}

bool match_ends(RegexDfa& d, const RegexProgram& prog, int32_t row, uint8_t after) {
  const size_t s = static_cast<size_t>(row) / static_cast<size_t>(d.classes);
  if (d.states[s].match_ends[after] < 0) {
    const bool m = follow(d, prog, d.states[s].kernel, d.states[s].before, after);
    d.states[s].match_ends[after] = m ? 1 : 0;
  }
  return d.states[s].match_ends[after] == 1;
}

// The first byte from p on that may begin a match or is a line feed; e when there is none.
class StopSearch {
 public:
  explicit StopSearch(const RegexDfa& d) : d_(d), ranges_(d.stop_ranges) {
#if defined(__SSE2__)
    for (int r = 0; r < ranges_; ++r) {
      lo_[r] = _mm_set1_epi8(static_cast<char>(d.stops[static_cast<size_t>(r)].lo));
      span_[r] = _mm_set1_epi8(static_cast<char>(d.stops[static_cast<size_t>(r)].span));
    }
#endif
  }

  const uint8_t* operator()(const uint8_t* p, const uint8_t* e) const {
    if (ranges_ == 0) return p;  // nothing to pass over with
#if defined(__SSE2__)
    while (e - p >= 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      __m128i hit = _mm_setzero_si128();
      for (int r = 0; r < ranges_; ++r) {  // x - lo <= span, unsigned
        const __m128i t = _mm_sub_epi8(x, lo_[r]);
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(_mm_min_epu8(t, span_[r]), t));
      }
      const int mask = _mm_movemask_epi8(hit);
      if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
      p += 16;
    }
#endif
    while (p < e && !d_.stop[*p]) ++p;
    return p;
  }

 private:
  const RegexDfa& d_;
  int ranges_;
#if defined(__SSE2__)
  __m128i lo_[4];
  __m128i span_[4];
#endif
};

// Passing over pays when it passes over several bytes a time on average; judged once, after
// so many tries.
constexpr long kSkipTrial = 4096;
constexpr long kSkipPays = 4;

// With nothing under way at p (an idle row), on to the next byte that may begin a match; row
// becomes the idle row after the bytes passed over. False when the tables are full.
bool pass_over(RegexDfa& d, const StopSearch& next_stop, const uint8_t*& p, const uint8_t* e, int32_t& row) {
  const uint8_t* q = next_stop(p, e);
  if (q != p) {
    const uint8_t before = d.context[q[-1]];
    int32_t idle = d.idle_row[before];
    if (idle < 0) {
      d.kernel.clear();
      idle = row_of(d, before);
      if (idle < 0) return false;
      d.idle_row[before] = idle;
    }
    d.skipped += q - p;
    row = idle;
    p = q;
  }
  if (++d.skip_calls == kSkipTrial && d.skipped < kSkipPays * kSkipTrial) d.stop_ranges = 0;
  return true;
}

// The row a line begins in; negative when the tables are full.
int32_t line_start_row(RegexDfa& d) {
  if (d.start[X_NONE] < 0) {
    d.kernel.clear();
    d.start[X_NONE] = row_of(d, X_NONE);
  }
  return d.start[X_NONE];
}


}  // namespace

std::shared_ptr<RegexDfa> regex_dfa_for(const RegexProgram& prog, bool lines) {
  if (prog.entry < 0) return nullptr;
  for (int k = 0; k < prog.count; ++k) {
    const uint8_t kind = prog.nodes[static_cast<size_t>(k)].kind;
    if (kind == K_BACKREF || kind == K_AHEAD || kind == K_NOT_AHEAD) return nullptr;
  }
  auto d = std::make_shared<RegexDfa>();
  d->count = prog.count;
  d->utf8 = prog.utf8;
  d->lines = lines;
  d->wide.assign(static_cast<size_t>(prog.count), false);
  for (int k = 0; k < prog.count; ++k) {
    const uint8_t kind = prog.nodes[static_cast<size_t>(k)].kind;
    d->wide[static_cast<size_t>(k)] = prog.utf8 && (kind == K_ANY || kind == K_SET || kind == K_CLASS || kind == K_UCHAR);
  }
  // Bytes fall into classes by everything the automaton asks of them: their context, whether
  // each test takes them, and in UTF-8 text whether they begin or continue a longer character.
  std::unordered_map<std::string, uint8_t> by_signature;
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<uint8_t>(c);
    const bool high = prog.utf8 && b >= 0x80;
    const uint8_t word = high ? X_WORD | X_NOT_WORD : is_word_char(b) ? X_WORD : X_NOT_WORD;
    d->context[b] = static_cast<uint8_t>(word | (is_space(b) ? X_SPACE : 0));
    std::string sig;
    sig += static_cast<char>(d->context[b]);
    sig += static_cast<char>(high ? (b < 0xC0 ? 1 : 2) : 0);
    if (lines) sig += b == '\n' ? 'n' : b == '\r' ? 'r' : '-';
    for (int k = 0; k < prog.count; ++k) {
      const RegexNode& nd = prog.nodes[static_cast<size_t>(k)];
      if (!consumes_one(nd.kind)) continue;
      const bool takes = high ? d->wide[static_cast<size_t>(k)]
                              : nd.bytes >= 0 && prog.accepted[static_cast<size_t>(nd.bytes)][b];
      sig += takes ? '1' : '0';
    }
    const auto [it, added] = by_signature.emplace(sig, static_cast<uint8_t>(by_signature.size()));
    d->cls[b] = it->second;
  }
  d->classes = static_cast<int>(by_signature.size());
  d->seen.assign(static_cast<size_t>(2 * prog.count), 0);
  d->start.fill(T_UNKNOWN);
  d->idle_row.fill(T_UNKNOWN);
  // From a state with nothing under way, a byte that begins no match leads to such a state
  // again (any_first is false: no way from the entry reaches the end without a byte).
  if (!prog.any_first) {
    for (int c = 0; c < 256; ++c)
      d->stop[static_cast<size_t>(c)] = prog.first[static_cast<size_t>(c)] || (lines && c == '\n');
    int ranges = 0;
    for (int c = 0; c < 256; ++c) {
      if (!d->stop[static_cast<size_t>(c)] || (c > 0 && d->stop[static_cast<size_t>(c - 1)])) continue;
      int hi = c;
      while (hi < 255 && d->stop[static_cast<size_t>(hi + 1)]) ++hi;
      if (ranges == static_cast<int>(d->stops.size())) {
        ranges = 0;  // too many to test at once: no passing over
        break;
      }
      d->stops[static_cast<size_t>(ranges++)] = {static_cast<uint8_t>(c), static_cast<uint8_t>(hi - c)};
    }
    d->stop_ranges = ranges;
  }
  return d;
}

bool regex_dfa_screens(const RegexDfa& dfa) { return !dfa.too_big; }

bool regex_dfa_may_match(RegexDfa& d, const RegexProgram& prog, const RegexLine& line, int from) {
  const int end = line.limit;
  if (d.too_big || from < 0 || from > end || end > line.len) return true;
  const uint8_t* t = line.text;
  const uint8_t before = from == 0 ? X_NONE : d.context[t[from - 1]];
  int32_t row = d.start[before];
  if (row < 0) {
    d.kernel.clear();
    row = row_of(d, before);
    if (row < 0) return true;
    d.start[before] = row;
  }
  const int32_t* next = d.next.data();
  const uint8_t* cls = d.cls.data();
  const uint8_t* p = t + from;
  const uint8_t* const e = t + end;
  // One byte's move; false when a match may end here (or the tables are full).
  auto step = [&](uint8_t c) {
    int32_t to = next[row + cls[c]];
    if (to < 0) {
      if (to == T_UNKNOWN) to = transition(d, prog, row, c);
      if (to < 0) return false;
      next = d.next.data();
    }
    row = to;
    return true;
  };
  if (d.stop_ranges > 0) {
    const StopSearch next_stop(d);
    while (p < e && d.stop_ranges > 0) {
      if (d.idle[static_cast<size_t>(row)]) {
        if (!pass_over(d, next_stop, p, e, row)) return true;
        next = d.next.data();
        if (p == e) break;
      }
      // Up to the next idle row.
      do {
        if (!step(*p)) return true;
      } while (++p < e && !d.idle[static_cast<size_t>(row)]);
    }
  }
  for (; p < e; ++p)
    if (!step(*p)) return true;
  return match_ends(d, prog, row, end < line.len ? d.context[t[end]] : X_NONE);
}

}  // namespace wyr

namespace wyr {



bool regex_dfa_scan_lines(RegexDfa& d, const RegexProgram& prog, const uint8_t* text, size_t n, size_t stop,
                          RegexLinesScan& scan) {
  if (scan.pos >= n) return false;
  if (!d.lines || d.too_big) return true;
  const int32_t begin = line_start_row(d);
  if (begin < 0) return true;
  const StopSearch next_stop(d);
  const uint8_t* const cls = d.cls.data();
  const int32_t* next = d.next.data();
  const uint8_t* const e = text + n;
  const uint8_t* line = text + scan.pos;  // the beginning of the line being read
  const uint8_t* p = line;
  int32_t row = begin;
  for (;;) {
    int32_t to = 0;
    if (d.stop_ranges > 0) {
      if (d.idle[static_cast<size_t>(row)]) {
        // Nothing under way: on to the next byte that may begin a match.
        if (!pass_over(d, next_stop, p, e, row)) break;
        next = d.next.data();
      }
      const uint8_t* const idle = d.idle.data();
      while (p < e && (to = next[row + cls[*p]]) >= 0) {
        row = to;
        ++p;
        if (idle[row]) break;
      }
      if (p < e && to >= 0) continue;  // an idle row: pass over what follows
    } else {
      while (p < e && (to = next[row + cls[*p]]) >= 0) {
        row = to;
        ++p;
      }
    }
    if (p == e) {  // the last line, without a line feed
      if (match_ends(d, prog, row, X_NONE)) break;
      scan.longest = std::max(scan.longest, static_cast<size_t>(e - line));
      scan.pos = n;
      return false;
    }
    const uint8_t* line_end = p;
    if (to == T_NEWLINE && p > line && p[-1] == '\r') {
      --line_end;  // passed over with nothing under way
    } else if (to == T_CR) {
      if (p + 1 < e && p[1] == '\n') {
        ++p;
        to = T_NEWLINE;
      } else {  // a carriage return inside the line
        const size_t s = static_cast<size_t>(row) / static_cast<size_t>(d.classes);
        if (d.states[s].cr == T_UNKNOWN) {
          const int32_t cr = work_out(d, prog, row, '\r');
          if (cr == T_TOO_BIG) break;
          d.states[s].cr = cr;
          next = d.next.data();
        }
        to = d.states[s].cr;
        if (to < 0) break;  // a match ends before it
        row = to;
        ++p;
        continue;
      }
    }
    if (to == T_NEWLINE) {
      if (match_ends(d, prog, row, X_NONE)) break;
      scan.longest = std::max(scan.longest, static_cast<size_t>(line_end - line));
      ++scan.lines;
      const bool passed = static_cast<size_t>(p - text) >= stop;
      line = ++p;
      if (passed || p == e) {
        scan.pos = static_cast<size_t>(p - text);
        return false;
      }
      row = begin;
      continue;
    }
    if (to == T_UNKNOWN) {
      to = transition(d, prog, row, *p);
      next = d.next.data();
      if (to >= 0) {
        row = to;
        ++p;
        continue;
      }
    }
    break;  // a match ends here, or the tables are full
  }
  scan.pos = static_cast<size_t>(line - text);
  return true;
}

}  // namespace wyr
