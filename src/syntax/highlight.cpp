// The state each line carries (how comments, strings, character literals and preprocessor
// directives run over its ends), kept up to date after edits, and the colours of a line's
// characters from its state.
#include <cstring>

#include "core/chars.h"
#include "syntax/syntax.h"
#include "text/lines.h"

namespace wyr {

uint8_t syntax_colours[SYNTAX_COLOURS] = {0x1E, 0x1C, 0x1F, 0x17, 0x1A, 0x1B, 0x1B,
                                          0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x13, 0x1F};

// A class bit of our own: characters named by `innumber` may end a number (type suffixes such
// as 10UL or 1.5f) without making it invalid.
constexpr uint8_t SC_SUFFIX = 0x80;

SyntaxRules::SyntaxRules() {
  for (int c = 0; c < 256; ++c) {
    const uint8_t k = char_class[c];
    if (k & (CC_UPPER | CC_LOWER)) chars[c] |= SC_START | SC_WORD;
    if (k & CC_DIGIT) chars[c] |= 0x26;
    if (k & CC_HEX) chars[c] |= 0x44;
  }
  chars[static_cast<uint8_t>('0')] |= 0x18;
  chars[static_cast<uint8_t>('1')] |= 0x18;
  for (int c = '2'; c <= '7'; ++c) chars[c] |= 0x10;
  prepare();
}

void SyntaxRules::prepare() {
  for (int c = 0; c < 256; ++c)
    lead[c] = c >= 0x80 || (chars[c] & SC_START) || (char_class[c] & CC_DIGIT);
  for (int k = 0; k < 2; ++k) {
    line_comment_len[k] = static_cast<uint8_t>(std::strlen(line_comment[k]));
    block_open_len[k] = static_cast<uint8_t>(std::strlen(block_open[k]));
    block_close_len[k] = static_cast<uint8_t>(std::strlen(block_close[k]));
    lead[static_cast<uint8_t>(line_comment[k][0])] = true;
    lead[static_cast<uint8_t>(block_open[k][0])] = true;
  }
  lead[string_open] = lead[char_open] = true;
  lead[0] = false;
  preproc_len = static_cast<uint8_t>(std::strlen(preproc));
}

int keyword_bucket(std::string_view w) {
  if (w.empty()) return 0;
  int b = static_cast<uint8_t>(w[0]) & 0x1F;
  if (w.size() > 1) {
    b ^= (static_cast<uint8_t>(w[1]) & 0x0F) << 3;
    if (w.size() > 2) b ^= (static_cast<uint8_t>(w[2]) & 0x1F) << 2;
  }
  return b & (KEYWORD_BUCKETS - 1);
}

namespace {

bool same_word(std::string_view a, std::string_view b, bool ignore_case) {
  if (a.size() != b.size()) return false;
  const uint8_t* map = ignore_case ? ignore_case_map : match_case_map;
  for (size_t i = 0; i < a.size(); ++i)
    if (map[static_cast<uint8_t>(a[i])] != map[static_cast<uint8_t>(b[i])]) return false;
  return true;
}

}  // namespace

const Keyword* find_keyword(const SyntaxLanguage* l, std::string_view word, bool parents) {
  const int b = keyword_bucket(word);
  for (; l; l = parents ? l->parent : nullptr) {
    const bool ignore = l->r().ignore_case;
    for (const Keyword& k : l->keywords[b])
      if (same_word(k.word, word, ignore)) return &k;
  }
  return nullptr;
}

bool add_keyword(SyntaxLanguage* l, std::string_view word, uint8_t colour) {
  auto& bucket = l->keywords[keyword_bucket(word)];
  for (Keyword& k : bucket)
    if (same_word(k.word, word, l->r().ignore_case)) {
      k.colour = colour;
      return true;
    }
  try {
    bucket.push_back(Keyword{std::string(word), colour});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

namespace {

using namespace line_state;

// The class bits of a byte: in UTF-8 text the bytes of characters beyond ASCII are letters.
struct Classes {
  const SyntaxRules& r;
  bool utf8;
  uint8_t operator()(uint8_t c) const { return utf8 && c >= 0x80 ? (SC_START | SC_WORD) : r.chars[c]; }
};

// The delimiter of n characters starts at text[i].
size_t at(const char* text, int len, int i, const char* delim, size_t n) {
  if (n == 0 || static_cast<size_t>(len - i) < n || text[i] != delim[0]) return 0;
  return std::memcmp(text + i, delim, n) == 0 ? n : 0;
}

size_t line_comment_at(const SyntaxRules& r, const char* text, int len, int i) {
  for (int k = 0; k < 2; ++k)
    if (size_t n = at(text, len, i, r.line_comment[k], r.line_comment_len[k])) return n;
  return 0;
}

// The pair whose opening delimiter starts at i (its length in *n), or -1.
int block_open_at(const SyntaxRules& r, const char* text, int len, int i, size_t* n) {
  for (int p = 0; p < 2; ++p)
    if ((*n = at(text, len, i, r.block_open[p], r.block_open_len[p]))) return p;
  return -1;
}

size_t preproc_at(const SyntaxRules& r, const char* text, int len, int i) {
  return at(text, len, i, r.preproc, r.preproc_len);
}

size_t block_close_at(const SyntaxRules& r, int pair, const char* text, int len, int i) {
  return at(text, len, i, r.block_close[pair], r.block_close_len[pair]);
}

}  // namespace

LineState line_state_after(const char* text, int len, uint16_t af, uint16_t af2, uint16_t dirty,
                           const SyntaxRules& r, bool utf8) {
  const Classes cls{r, utf8};
  uint16_t s = dirty & LINE_DIRTY;
  bool in_comment = af & (comment_opens | comment_spans);
  int pair = af2 & 1;
  bool in_string = af & (string_opens | string_spans);
  bool in_char = af & (char_opens | char_spans);
  bool in_pre = (af & preproc) && !(af & preproc_ends);
  const bool legal = af & (continues | continued);
  uint16_t s2 = in_comment ? static_cast<uint16_t>(pair << 1) : 0;  // the pair the line starts in
  if (in_pre) s |= preproc;
  int i = 0;
  if (!in_comment && !in_string && !in_char && !in_pre) {
    while (i < len && is_space(static_cast<uint8_t>(text[i]))) ++i;
    if (size_t n = preproc_at(r, text, len, i)) {
      s |= preproc | preproc_starts;
      in_pre = true;
      i += static_cast<int>(n);
    }
  }
  while (i < len) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (in_comment) {
      // On to the next place the closing delimiter may start.
      const char first = r.block_close[pair][0];
      const void* next = first ? std::memchr(text + i, first, static_cast<size_t>(len - i)) : nullptr;
      if (!next) break;
      i = static_cast<int>(static_cast<const char*>(next) - text);
      if (size_t n = block_close_at(r, pair, text, len, i)) {
        i += static_cast<int>(n);
        in_comment = false;
        if (s & comment_opens)
          s &= ~comment_opens;
        else
          s |= comment_closes;
      } else {
        ++i;
      }
      continue;
    }
    if (in_string || in_char) {
      const uint8_t close = in_string ? r.string_close : r.char_close;
      if (r.escape && c == r.escape) {
        i += 2;
      } else if (c == close) {
        ++i;
        const uint16_t opens = in_string ? string_opens : char_opens;
        if (s & opens) {
          s &= ~opens;
        } else {
          s |= in_string ? string_closes : char_closes;
          if (legal) s |= came_legally;
        }
        in_string = in_char = false;
      } else {
        ++i;
      }
      continue;
    }
    if (!r.lead[c]) {
      ++i;
      continue;
    }
    if (line_comment_at(r, text, len, i)) break;
    size_t n = 0;
    if (int p = block_open_at(r, text, len, i, &n); p >= 0) {
      i += static_cast<int>(n);
      in_comment = true;
      pair = p;
      s |= comment_opens;
      continue;
    }
    if (r.string_open && c == r.string_open) {
      in_string = true;
      s |= string_opens;
      ++i;
      continue;
    }
    if (r.char_open && c == r.char_open) {
      in_char = true;
      s |= char_opens;
      ++i;
      // A quote right after the opening one is the literal's character.
      if (r.char_max && i < len) i += r.escape && static_cast<uint8_t>(text[i]) == r.escape ? 2 : 1;
      continue;
    }
    if (cls(c) & SC_START) {
      ++i;
      while (i < len && (cls(static_cast<uint8_t>(text[i])) & SC_WORD)) ++i;
      continue;
    }
    if (char_class[c] & CC_DIGIT) {
      // A number as a whole, so that a digit separator (10'000 where ' is a number character)
      // does not open a character literal.
      ++i;
      while (i < len && (cls(static_cast<uint8_t>(text[i])) & (SC_WORD | SC_NUMBER))) ++i;
      continue;
    }
    ++i;
  }
  if (in_comment) {
    if (!(s & comment_opens)) s |= comment_spans;
    s2 = static_cast<uint16_t>((s2 & ~1) | pair);
  }
  if (in_string && !(s & string_opens)) s |= string_spans;
  if (in_char && !(s & char_opens)) s |= char_spans;
  const auto last = len > 0 ? static_cast<uint8_t>(text[len - 1]) : 0;
  if (in_string || in_char) {
    const bool newline = in_string ? r.string_newline : r.char_newline;
    const uint8_t span = in_string ? r.string_span : r.char_span;
    if (newline || (span && last == span)) {
      if (s & (in_string ? string_opens : char_opens))
        s |= continues;
      else if (legal)
        s |= continued;
    }
  }
  if (in_pre && !in_string && !in_char && (in_comment || !r.preproc_span || last != r.preproc_span)) s |= preproc_ends;
  return LineState{s, s2};
}

void compute_line_state(TextLine* l, const SyntaxRules& r, bool utf8) {
  int len = 0;
  const char* text = line_text(l, &len);
  const TextLine* above = l->prev;
  const bool top = !above || is_sentinel(above);
  const LineState s = line_state_after(text, len, top ? 0 : above->flags, top ? 0 : above->flags2, l->flags, r, utf8);
  l->flags = s.flags;
  l->flags2 = s.flags2 | STATE_KNOWN;
}

namespace {

bool known(const TextLine* l) { return l->flags2 & STATE_KNOWN; }
// The line above has its state, or there is none above.
bool above_known(const TextLine* l) { return !l->prev || is_sentinel(l->prev) || known(l->prev); }

// The lines after `last` that have states, worked out again until one comes out as it was.
int settle_after(TextLine* last, const SyntaxRules& r, bool utf8) {
  int changed = 0;
  for (TextLine* p = last->next; p && !is_sentinel(p) && known(p); p = p->next) {
    const uint16_t old = p->flags & ~LINE_DIRTY, old2 = p->flags2;
    compute_line_state(p, r, utf8);
    if ((p->flags & ~LINE_DIRTY) == old && p->flags2 == old2) break;
    ++changed;
  }
  return changed;
}

}  // namespace

int update_states_from(TextLine* l, const SyntaxLanguage* language, bool utf8) {
  if (!l || is_sentinel(l) || !language) return 0;
  // Below the known states: worked out when it is shown.
  if (!above_known(l)) return 0;
  const SyntaxRules& r = language->r();
  compute_line_state(l, r, utf8);
  return settle_after(l, r, utf8);
}

void states_changed(FileRecord* f, TextLine* first, int32_t count) {
  if (!f->syntax || !first || is_sentinel(first)) return;
  if (first == f->line_list->next && count >= f->length) {
    forget_states(f);
    return;
  }
  if (!above_known(first)) return;
  const SyntaxRules& r = f->syntax->r();
  const bool utf8 = f->utf8 != 0;
  TextLine* p = first;
  for (int32_t k = 1; k < count && p->next && !is_sentinel(p->next); ++k, p = p->next) compute_line_state(p, r, utf8);
  compute_line_state(p, r, utf8);
  settle_after(p, r, utf8);
}

void ensure_state(TextLine* l, const SyntaxLanguage* language, bool utf8) {
  if (!l || is_sentinel(l) || known(l) || !language) return;
  TextLine* p = l;
  while (!above_known(p)) p = p->prev;
  const SyntaxRules& r = language->r();
  for (;; p = p->next) {
    compute_line_state(p, r, utf8);
    if (p == l) break;
  }
}

void forget_states(FileRecord* f) {
  if (!f->line_list) return;
  for (TextLine* p = f->line_list->next; p && !is_sentinel(p); p = p->next) p->flags2 &= ~STATE_KNOWN;
}

void compute_all_states(FileRecord* f) {
  if (!f->syntax || !f->line_list) return;
  const SyntaxRules& r = f->syntax->r();
  const bool utf8 = f->utf8 != 0;
  for (TextLine* p = f->line_list->next; p && !is_sentinel(p); p = p->next) compute_line_state(p, r, utf8);
}

namespace {

// Colouring one line: the scan's position, what it is inside of, and the output.
struct Painter {
  const char* text;
  int len;
  const SyntaxLanguage* language;
  const SyntaxRules& r;
  Classes cls;
  uint8_t* attrs;

  void fill(int from, int to, uint8_t a) {
    for (int k = from; k < to && k < len; ++k) attrs[k] = a;
  }
  static uint8_t colour(SyntaxColour c) { return syntax_colour(c); }

  bool mark_at(const NumberMark& m, int i, size_t* n) const {
    *n = std::strlen(m.text);
    if (*n == 0 || i < 0 || static_cast<size_t>(len - i) < *n) return false;
    for (size_t k = 0; k < *n; ++k)
      if (to_lower(static_cast<uint8_t>(text[i + static_cast<int>(k)])) != static_cast<uint8_t>(m.text[k])) return false;
    return true;
  }

  // The number starting at i: its end, and its colour in *a. -1 when no number starts here.
  int number(int i, bool pre, uint8_t* a) {
    const NumberMark* kinds[3] = {&r.binary, &r.hex, &r.octal};
    const uint8_t bits[3] = {SC_BINARY, SC_HEX, SC_OCTAL};
    const SyntaxColour colours[3] = {SyntaxColour::Binary, SyntaxColour::Hex, SyntaxColour::Octal};
    int kind = -1;  // -1 decimal
    int j = i;
    size_t n = 0;
    for (int k = 0; k < 3; ++k)
      if (kinds[k]->mode == Mark::Prefix && mark_at(*kinds[k], i, &n)) {
        kind = k;
        j = i + static_cast<int>(n);
        break;
      }
    if (kind < 0 && !(char_class[static_cast<uint8_t>(text[i])] & CC_DIGIT)) return -1;
    bool invalid = false;
    SyntaxColour result = SyntaxColour::Integer;
    if (kind >= 0) {
      const int start = j;
      while (j < len && (r.chars[static_cast<uint8_t>(text[j])] & bits[kind])) ++j;
      while (j < len && (r.chars[static_cast<uint8_t>(text[j])] & SC_SUFFIX)) ++j;
      if (j == start)
        invalid = !(char_class[static_cast<uint8_t>(text[i])] & CC_DIGIT);
      else
        result = colours[kind];
    } else {
      bool frac = false, exp = false, hex_only = false;
      int digits_end = j;
      while (j < len) {
        const auto c = static_cast<uint8_t>(text[j]);
        const uint8_t cl = r.chars[c];
        if ((c == 'e' || c == 'E') && !(cl & SC_BINARY) && !(cl & SC_SUFFIX)) {
          if (exp) invalid = true;
          exp = true;
          ++j;
          if (j < len && (text[j] == '+' || text[j] == '-')) ++j;
          continue;
        }
        if (c == '.' && !(j + 1 < len && text[j + 1] == '.')) {
          if (frac || exp) invalid = true;
          frac = true;
          ++j;
          continue;
        }
        if (!(cl & SC_NUMBER)) break;
        ++j;
        if (cl & SC_SUFFIX) continue;
        digits_end = j;
        if ((cl & SC_HEX) && !(cl & SC_DECIMAL)) hex_only = true;
      }
      // A suffix among the last characters taken, else right after them.
      int suffix = -1, digits_to = digits_end;
      for (int k = 0; k < 3 && suffix < 0; ++k) {
        if (kinds[k]->mode != Mark::Suffix) continue;
        const size_t m = std::strlen(kinds[k]->text);
        const int back = j - static_cast<int>(m);
        if (back > i && mark_at(*kinds[k], back, &n)) {
          suffix = k;
          digits_to = back;
        } else if (mark_at(*kinds[k], j, &n)) {
          suffix = k;
          digits_to = j;
          j += static_cast<int>(n);
        }
      }
      if (suffix >= 0) {
        for (int k = i; k < digits_to; ++k) {
          const uint8_t cl = r.chars[static_cast<uint8_t>(text[k])];
          if ((cl & SC_NUMBER) && !(cl & SC_SUFFIX) && !(cl & bits[suffix])) invalid = true;
        }
        result = colours[suffix];
      } else if (hex_only) {
        invalid = true;
      }
      if (frac || exp) {
        const char last = text[j - 1];
        if (last == 'e' || last == 'E' || last == '+' || last == '-') invalid = true;
        if (suffix < 0) result = SyntaxColour::Real;
      }
    }
    if (j < len && (cls(static_cast<uint8_t>(text[j])) & SC_WORD)) {
      invalid = true;
      while (j < len && (cls(static_cast<uint8_t>(text[j])) & SC_WORD)) ++j;
    }
    *a = invalid ? colour(SyntaxColour::Bad) : pre ? colour(SyntaxColour::Preprocessor) : colour(result);
    return j;
  }
};

}  // namespace

uint8_t colour_line(const char* text, int len, uint16_t flags, uint16_t flags2, const SyntaxLanguage* language,
                    bool utf8, uint8_t* attrs) {
  const SyntaxRules& r = language->r();
  Painter p{text, len, language, r, Classes{r, utf8}, attrs};
  using C = SyntaxColour;
  auto col = Painter::colour;
  bool pre = (flags & preproc) && !(flags & preproc_starts);
  bool in_comment = flags & (comment_spans | comment_closes);
  const int pair = (flags2 >> 1) & 1;
  bool in_string = flags & (string_spans | string_closes);
  bool in_char = flags & (char_spans | char_closes);
  uint8_t base = pre ? col(C::Preprocessor) : col(C::Normal);
  const bool legal = flags & (continued | came_legally);
  auto literal_colour = [&](bool string, bool legally) {
    if (!legally) return col(C::Bad);
    return pre ? col(C::Preprocessor) : col(string ? C::String : C::Character);
  };
  uint8_t cur = in_comment ? col(C::Comment) : (in_string || in_char) ? literal_colour(in_string, legal) : base;
  int open_at = (in_string || in_char) ? 0 : -1;  // where the open literal began
  if (flags & (comment_spans | string_spans | char_spans)) {
    p.fill(0, len, cur);
    return cur;
  }
  int i = 0;
  int count = 0;  // characters of a character literal so far
  if (!pre && !in_comment && !in_string && !in_char) {
    while (i < len && is_space(static_cast<uint8_t>(text[i]))) attrs[i++] = base;
    if (size_t n = preproc_at(r, text, len, i)) {
      pre = true;
      base = cur = col(C::Preprocessor);
      p.fill(i, i + static_cast<int>(n), base);
      i += static_cast<int>(n);
    }
  }
  int pair_now = pair;
  while (i < len) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (in_comment) {
      if (size_t n = block_close_at(r, pair_now, text, len, i)) {
        p.fill(i, i + static_cast<int>(n), col(C::Comment));
        i += static_cast<int>(n);
        in_comment = false;
        cur = base;
      } else {
        attrs[i++] = col(C::Comment);
      }
      continue;
    }
    if (in_string || in_char) {
      const uint8_t close = in_string ? r.string_close : r.char_close;
      int step = 1;
      if (r.escape && c == r.escape) {
        step = 2;
        // In a character literal an escape sequence (\n, \x1b, \u263A) counts as one character.
        if (in_char)
          while (i + step < len && (char_class[static_cast<uint8_t>(text[i + step])] & (CC_UPPER | CC_LOWER | CC_DIGIT)))
            ++step;
      }
      // A UTF-8 character is one character whatever its bytes.
      if (p.cls.utf8 && c >= 0xC0)
        while (i + step < len && (static_cast<uint8_t>(text[i + step]) & 0xC0) == 0x80) ++step;
      if (in_char && r.char_max && ++count > r.char_max) {
        // Too long for a character literal: bad from its opening on.
        cur = col(C::Bad);
        p.fill(open_at, i, cur);
      }
      p.fill(i, i + step, cur);
      i += step;
      if (step == 1 && c == close) {
        in_string = in_char = false;
        cur = base;
        open_at = -1;
      }
      continue;
    }
    if (is_space(c)) {
      attrs[i++] = cur;
      continue;
    }
    if (line_comment_at(r, text, len, i)) {
      p.fill(i, len, col(C::Comment));
      i = len;
      break;
    }
    size_t n = 0;
    if (int q = block_open_at(r, text, len, i, &n); q >= 0) {
      p.fill(i, i + static_cast<int>(n), col(C::Comment));
      i += static_cast<int>(n);
      in_comment = true;
      pair_now = q;
      cur = col(C::Comment);
      continue;
    }
    if ((r.string_open && c == r.string_open) || (r.char_open && c == r.char_open)) {
      in_string = r.string_open && c == r.string_open;
      in_char = !in_string;
      open_at = i;
      count = 0;
      cur = literal_colour(in_string, true);
      attrs[i++] = cur;
      continue;
    }
    if (p.cls(c) & SC_START) {
      int j = i + 1;
      while (j < len && (p.cls(static_cast<uint8_t>(text[j])) & SC_WORD)) ++j;
      uint8_t a = cur;
      const Keyword* k = pre ? nullptr : find_keyword(language, std::string_view(text + i, static_cast<size_t>(j - i)), true);
      if (k && k->colour) {
        a = k->colour;
      } else if (!pre && r.function_char) {
        int m = j;
        while (m < len && is_space(static_cast<uint8_t>(text[m]))) ++m;
        if (m < len && static_cast<uint8_t>(text[m]) == r.function_char) {
          a = col(C::Function);
          j = m;
        }
      }
      p.fill(i, j, a);
      i = j;
      cur = base;
      continue;
    }
    uint8_t a = 0;
    if (int j = p.number(i, pre, &a); j > i) {
      p.fill(i, j, a);
      i = j;
      continue;
    }
    attrs[i++] = pre ? base : col(C::Symbol);
  }
  if ((in_string || in_char) && !(flags & continues) && open_at >= 0) {
    // Open at the end without going on legally: an unterminated literal.
    p.fill(open_at, len, col(C::Bad));
    return col(C::Bad);
  }
  if (in_comment) return col(C::Comment);
  if (in_string || in_char) return cur;
  return pre ? col(C::Preprocessor) : col(C::Normal);
}

}  // namespace wyr
