// The state each line carries (how comments, strings, character literals and preprocessor
// directives run over its ends), kept up to date after edits, and the colours of a line's
// characters from its state.
#include <cstring>
#include <functional>
#include <string_view>

#include "core/chars.h"
#include "syntax/syntax.h"
#include "text/lines.h"

namespace wyr {

uint8_t syntax_colours[SYNTAX_COLOURS] = {0x1E, 0x1C, 0x1F, 0x17, 0x1A, 0x1B, 0x1B,
                                          0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x13, 0x1F};

namespace {
// What the painter writes for each class: the colours, or (for classify_line) the classes.
const uint8_t* palette = syntax_colours;
}  // namespace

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
  for (bool& b : long_lead) b = false;
  for (const LongRule& l : longs)
    if (!l.open_head.empty()) long_lead[static_cast<uint8_t>(l.open_head[0])] = true;
  if (!heredoc.empty()) long_lead[static_cast<uint8_t>(heredoc[0])] = true;
  for (int c = 0; c < 256; ++c) lead[c] = lead[c] || long_lead[c];
  lead[regex] = true;
  lead[escape] = true;  // outside literals it escapes the next character (\" in a shell)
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

bool text_at(const char* text, int len, int i, std::string_view s) {
  return s.empty() || (static_cast<size_t>(len - i) >= s.size() && std::memcmp(text + i, s.data(), s.size()) == 0);
}

// A long string or comment opening at i: its rule (-1 none), the opener's length, its delimiter.
struct LongOpen {
  int rule = -1;
  int n = 0;
  std::string_view delim;
};
LongOpen long_open_at(const SyntaxRules& r, const char* text, int len, int i) {
  for (size_t k = 0; k < r.longs.size(); ++k) {
    const LongRule& l = r.longs[k];
    if (!text_at(text, len, i, l.open_head)) continue;
    int j = i + static_cast<int>(l.open_head.size());
    const int d = j;
    if (l.delimited)
      while (j < len && j - d < 16 && l.delimiter_char[static_cast<uint8_t>(text[j])]) ++j;
    const int d_end = j;
    if (!text_at(text, len, j, l.open_tail)) continue;
    j += static_cast<int>(l.open_tail.size());
    return {static_cast<int>(k), j - i, std::string_view(text + d, static_cast<size_t>(d_end - d))};
  }
  return {};
}

// The first place from i on where something may happen inside a long string or comment: its
// escape character, its closer or the opening of code inside.
int long_next(const SyntaxRules& r, const LongRule& l, std::string_view delim, const char* text, int len, int i) {
  const char close = !l.close_head.empty() ? l.close_head[0] : !delim.empty() ? delim[0] : l.close_tail[0];
  const char esc = l.escape ? static_cast<char>(r.escape) : 0;
  const char code = !l.interpolate.empty() ? l.interpolate[0] : l.nest ? l.open_head[0] : 0;
  while (i < len && text[i] != close && (!esc || text[i] != esc) && (!code || text[i] != code)) ++i;
  return i;
}

// The length of the long rule's closer at i with that delimiter, or 0.
int long_close_at(const LongRule& l, std::string_view delim, const char* text, int len, int i) {
  if (!text_at(text, len, i, l.close_head)) return 0;
  int j = i + static_cast<int>(l.close_head.size());
  if (!text_at(text, len, j, delim)) return 0;
  j += static_cast<int>(delim.size());
  if (!text_at(text, len, j, l.close_tail)) return 0;
  return j + static_cast<int>(l.close_tail.size()) - i;
}

// A heredoc operator at i (<<WORD, <<-WORD, <<'WORD', <<"WORD", <<\WORD): its length and word.
struct HeredocOpen {
  int n = 0;
  std::string_view word;
  bool tabs = false;  // <<-: the terminator may follow tabs
};
HeredocOpen heredoc_at(const SyntaxRules& r, const char* text, int len, int i) {
  const std::string& h = r.heredoc;
  if (h.empty() || !text_at(text, len, i, h)) return {};
  const char last = h.back();
  int j = i + static_cast<int>(h.size());
  if ((i > 0 && text[i - 1] == last) || (j < len && text[j] == last)) return {};  // <<<
  HeredocOpen o;
  if (j < len && text[j] == '-') o.tabs = true, ++j;
  while (j < len && (text[j] == ' ' || text[j] == '\t')) ++j;
  char quote = 0;
  if (j < len && (text[j] == '\'' || text[j] == '"'))
    quote = text[j++];
  else if (j < len && text[j] == '\\')
    ++j;
  const int w = j;
  while (j < len && ((char_class[static_cast<uint8_t>(text[j])] & (CC_UPPER | CC_LOWER | CC_DIGIT)) || text[j] == '_')) ++j;
  // A bare number is a shift ($((1<<2))), not a heredoc.
  if (j == w || (!quote && (char_class[static_cast<uint8_t>(text[w])] & CC_DIGIT))) return {};
  o.word = std::string_view(text + w, static_cast<size_t>(j - w));
  if (quote) {
    if (j >= len || text[j] != quote) return {};
    ++j;
  }
  o.n = j - i;
  return o;
}

// The line is the terminator of the heredoc (its delimiter starts with a tab for <<-).
bool heredoc_ends(std::string_view d, const char* text, int len) {
  int i = 0;
  if (!d.empty() && d[0] == '\t') {
    d.remove_prefix(1);
    while (i < len && text[i] == '\t') ++i;
  }
  return static_cast<size_t>(len - i) == d.size() && std::memcmp(text + i, d.data(), d.size()) == 0;
}

// The number a delimiter goes by in line states (0 for none).
int delimiter_number(const SyntaxRules& r, std::string_view d) {
  if (d.empty()) return 0;
  auto& v = r.delimiters;
  for (size_t k = 0; k < v.size(); ++k)
    if (v[k] == d) return static_cast<int>(k) + 1;
  if (v.size() < MAX_DELIMITERS) {
    v.emplace_back(d);
    return static_cast<int>(v.size());
  }
  // All taken: one is given up, by the new one's hash.
  const size_t k = std::hash<std::string_view>{}(d) % MAX_DELIMITERS;
  v[k] = std::string(d);
  return static_cast<int>(k) + 1;
}
std::string_view delimiter_of(const SyntaxRules& r, int n) {
  return n > 0 && static_cast<size_t>(n) <= r.delimiters.size() ? std::string_view(r.delimiters[static_cast<size_t>(n) - 1]) : std::string_view();
}

// The long string, comment or heredoc a line starts in (rule -1: none), from its own flags2 or
// (at_end) from the line above's.
struct LongState {
  int rule = -1;
  int delim = 0;
};
LongState long_state(const SyntaxRules& r, uint16_t flags2, bool at_end) {
  const int mode = (flags2 & LONG_MODE_MASK) >> LONG_MODE_SHIFT;
  const bool in = at_end ? (mode == LONG_OPENS || mode == LONG_SPANS) : (mode == LONG_SPANS || mode == LONG_CLOSES);
  if (!in) return {};
  const int rule = (flags2 & LONG_RULE_MASK) >> LONG_RULE_SHIFT;
  // A rule the language no longer has (its definitions were read again) is none.
  if (rule != HEREDOC_RULE && (rule == 0 || rule > static_cast<int>(r.longs.size()))) return {};
  return {rule == HEREDOC_RULE ? HEREDOC_RULE : rule - 1, (flags2 & LONG_DELIM_MASK) >> LONG_DELIM_SHIFT};
}
uint16_t long_bits(int mode, int rule, int delim) {
  const int stored = rule == HEREDOC_RULE ? HEREDOC_RULE : rule + 1;
  return static_cast<uint16_t>((mode << LONG_MODE_SHIFT) | (stored << LONG_RULE_SHIFT) | (delim << LONG_DELIM_SHIFT));
}

// The end of a regular expression literal opening at i, or 0 when it does not close on the line.
int regex_end(const SyntaxRules& r, const char* text, int len, int i) {
  bool in_class = false;
  for (int j = i + 1; j < len; ++j) {
    const auto c = static_cast<uint8_t>(text[j]);
    if (r.escape && c == r.escape) {
      ++j;
    } else if (in_class) {
      if (c == ']') in_class = false;
    } else if (c == '[') {
      in_class = true;
    } else if (c == r.regex) {
      ++j;
      while (j < len && (char_class[static_cast<uint8_t>(text[j])] & (CC_UPPER | CC_LOWER))) ++j;
      return j;
    }
  }
  return 0;
}

// Whether the word lets a regular expression follow (return /x/).
bool operand_after(const SyntaxRules& r, const char* text, int from, int to) {
  const std::string_view w(text + from, static_cast<size_t>(to - from));
  for (const std::string& k : r.regex_after)
    if (k == w) return true;
  return false;
}
bool is_prefix(const SyntaxRules& r, std::string_view w) {
  for (const std::string& k : r.prefixes)
    if (k == w) return true;
  return false;
}
// Whether an operand may follow the symbol c.
bool operand_after(uint8_t c) { return c != ')' && c != ']'; }

// A character literal opens at the quote at i: always, unless the language has names after a
// quote ('a in a lifetime), which lack the closing quote after one character.
bool char_opens_at(const SyntaxRules& r, const char* text, int len, int i, bool utf8) {
  if (!r.lifetime) return true;
  int j = i + 1;
  if (j >= len) return false;
  if (r.escape && static_cast<uint8_t>(text[j]) == r.escape) return true;
  ++j;
  if (utf8)
    while (j < len && (static_cast<uint8_t>(text[j]) & 0xC0) == 0x80) ++j;
  return j < len && static_cast<uint8_t>(text[j]) == r.char_close;
}

}  // namespace

LineState line_state_after(const char* text, int len, uint16_t af, uint16_t af2, uint16_t dirty,
                           const SyntaxRules& r, bool utf8) {
  const Classes cls{r, utf8};
  uint16_t s = dirty & LINE_DIRTY;
  // A long string, comment or heredoc carried from the line above.
  const LongState started = long_state(r, af2, true);
  if (started.rule == HEREDOC_RULE) {
    const bool ends = heredoc_ends(delimiter_of(r, started.delim), text, len);
    return LineState{s, long_bits(ends ? LONG_CLOSES : LONG_SPANS, HEREDOC_RULE, started.delim)};
  }
  int long_rule = started.rule;
  // A comment that nests keeps its depth where other rules keep their delimiter.
  const bool started_nests = long_rule >= 0 && r.longs[static_cast<size_t>(long_rule)].nest;
  int nesting = started_nests ? started.delim : 0;
  std::string_view long_delim = started_nests ? std::string_view() : delimiter_of(r, started.delim);
  bool long_closed = false, long_opened = false;
  bool interp = false;  // in code inside a long string
  int depth = 0;        // of braces in that code
  HeredocOpen heredoc;
  bool operand = true;  // a regular expression may start here
  bool in_comment = af & (comment_opens | comment_spans);
  int pair = af2 & 1;
  bool in_string = af & (string_opens | string_spans);
  bool in_char = af & (char_opens | char_spans);
  bool in_pre = (af & preproc) && !(af & preproc_ends);
  const bool legal = af & (continues | continued);
  uint16_t s2 = in_comment ? static_cast<uint16_t>(pair << 1) : 0;  // the pair the line starts in
  if (in_pre) s |= preproc;
  int i = 0;
  if (!in_comment && !in_string && !in_char && !in_pre && long_rule < 0) {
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
        operand = false;
      } else {
        ++i;
      }
      continue;
    }
    if (long_rule >= 0 && !interp) {
      const LongRule& l = r.longs[static_cast<size_t>(long_rule)];
      if (const int k = long_next(r, l, long_delim, text, len, i); k > i) {
        i = k;
      } else if (l.escape && r.escape && c == r.escape) {
        i += 2;
      } else if (!l.interpolate.empty() && text_at(text, len, i, l.interpolate)) {
        i += static_cast<int>(l.interpolate.size());
        interp = true;
        depth = 1;
      } else if (l.nest && text_at(text, len, i, l.open_head)) {
        i += static_cast<int>(l.open_head.size());
        if (nesting < MAX_DELIMITERS) ++nesting;
      } else if (const int n = long_close_at(l, long_delim, text, len, i)) {
        i += n;
        if (l.nest && --nesting > 0) continue;
        if (long_opened)
          long_opened = false;
        else
          long_closed = true;
        long_rule = -1;
        operand = false;
      } else {
        ++i;
      }
      continue;
    }
    if (interp) {
      if (c == '{') {
        ++depth;
      } else if (c == '}' && --depth == 0) {
        interp = false;
        ++i;
        continue;
      }
    }
    if (!r.lead[c]) {
      if (r.regex && !is_space(c)) operand = operand_after(c);
      ++i;
      continue;
    }
    if (r.escape && c == r.escape) {
      i += 2;
      operand = false;
      continue;
    }
    if (r.long_lead[c] && !interp) {
      if (const LongOpen o = long_open_at(r, text, len, i); o.rule >= 0) {
        i += o.n;
        long_rule = o.rule;
        long_delim = o.delim;
        nesting = 1;
        long_opened = true;
        continue;
      }
      if (const HeredocOpen h = heredoc_at(r, text, len, i); h.n) {
        if (!heredoc.n) heredoc = h;
        i += h.n;
        continue;
      }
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
    if (r.regex && c == r.regex && operand) {
      if (const int end = regex_end(r, text, len, i)) {
        i = end;
        operand = false;
        continue;
      }
    }
    if (r.string_open && c == r.string_open) {
      in_string = true;
      s |= string_opens;
      ++i;
      continue;
    }
    if (r.char_open && c == r.char_open && char_opens_at(r, text, len, i, utf8)) {
      in_char = true;
      s |= char_opens;
      ++i;
      // A quote right after the opening one is the literal's character.
      if (r.char_max && i < len) i += r.escape && static_cast<uint8_t>(text[i]) == r.escape ? 2 : 1;
      continue;
    }
    if (cls(c) & SC_START) {
      const int from = i++;
      while (i < len && (cls(static_cast<uint8_t>(text[i])) & SC_WORD)) ++i;
      operand = r.regex && operand_after(r, text, from, i);
      continue;
    }
    if (char_class[c] & CC_DIGIT) {
      // A number as a whole, so that a digit separator (10'000 where ' is a number character)
      // does not open a character literal.
      ++i;
      while (i < len && (cls(static_cast<uint8_t>(text[i])) & (SC_WORD | SC_NUMBER))) ++i;
      operand = false;
      continue;
    }
    operand = operand_after(c);
    ++i;
  }
  if (in_comment) {
    if (!(s & comment_opens)) s |= comment_spans;
    s2 = static_cast<uint16_t>((s2 & ~1) | pair);
  }
  const auto last = len > 0 ? static_cast<uint8_t>(text[len - 1]) : 0;
  if (in_string || in_char) {
    const bool newline = in_string ? r.string_newline : r.char_newline;
    const uint8_t span = in_string ? r.string_span : r.char_span;
    const uint16_t opens = in_string ? string_opens : char_opens;
    if (newline || (span && last == span)) {
      if (s & opens)
        s |= continues;
      else if (legal)
        s |= continued;
      if (!(s & opens)) s |= in_string ? string_spans : char_spans;
    } else if (s & opens) {
      // Without its closing quote the literal ends with its line.
      s &= ~opens;
      in_string = in_char = false;
    } else {
      s |= in_string ? string_closes : char_closes;
      if (legal) s |= came_legally;
      in_string = in_char = false;
    }
  }
  if (in_pre && !in_string && !in_char && (in_comment || !r.preproc_span || last != r.preproc_span)) s |= preproc_ends;
  // The long string or comment (or heredoc) the line opens, spans or closes.
  if (long_rule >= 0) {
    const int d = r.longs[static_cast<size_t>(long_rule)].nest ? nesting
                  : long_opened                                  ? delimiter_number(r, long_delim)
                                                                 : started.delim;
    s2 |= long_bits(long_opened ? LONG_OPENS : LONG_SPANS, long_rule, d);
  } else if (heredoc.n && !in_comment && !in_string && !in_char) {
    std::string key = heredoc.tabs ? "\t" : "";
    key += heredoc.word;
    s2 |= long_bits(LONG_OPENS, HEREDOC_RULE, delimiter_number(r, key));
  } else if (long_closed) {
    s2 |= long_bits(LONG_CLOSES, started.rule, started.delim);
  }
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
  static uint8_t colour(SyntaxColour c) { return palette[static_cast<int>(c)]; }

  bool mark_at(const NumberMark& m, int i, size_t* n) const {
    *n = std::strlen(m.text);
    if (*n == 0 || i < 0 || static_cast<size_t>(len - i) < *n) return false;
    for (size_t k = 0; k < *n; ++k)
      if (to_lower(static_cast<uint8_t>(text[i + static_cast<int>(k)])) != static_cast<uint8_t>(m.text[k])) return false;
    return true;
  }

  // A variable or a command inside a string at i ($name, $1, $@, ${...}, $(...)): coloured as
  // code, the strings inside a command as strings. Its end, or i when there is none.
  int variable(int i) {
    const uint8_t normal = colour(SyntaxColour::Normal), symbol = colour(SyntaxColour::Symbol);
    if (i + 1 >= len) return i;
    const auto next = static_cast<uint8_t>(text[i + 1]);
    if (next == '{' || next == '(') {
      const char close = next == '{' ? '}' : ')';
      int depth = 0;
      char quote = 0;
      int j = i + 1;
      for (; j < len; ++j) {
        const char c = text[j];
        if (quote) {
          if (c == '\\' && quote == '"') ++j;
          else if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == next) {
          ++depth;
        } else if (c == close && --depth == 0) {
          break;
        }
      }
      if (j >= len) return i;
      // The command's own quotes take the string colour (but for their variables), the rest
      // is code.
      quote = 0;
      for (int k = i; k <= j; ++k) {
        const char c = text[k];
        if (quote == '"' && c == '$' && k + 1 < j) {
          const auto n = static_cast<uint8_t>(text[k + 1]);
          int e = k + 2;
          if (n == '{') {
            while (e < j && text[e] != '}') ++e;
            if (e < j) ++e;
          } else if (cls(n) & SC_START) {
            while (e < j && (cls(static_cast<uint8_t>(text[e])) & SC_WORD)) ++e;
          } else if (!(char_class[n] & CC_DIGIT) && !(n && std::strchr("@*#?$!-", n))) {
            e = k;
          }
          if (e > k) {
            fill(k, e, normal);
            k = e - 1;
            continue;
          }
        }
        const bool was = quote != 0;
        if (quote && c == '\\' && quote == '"' && k + 1 < j) {
          attrs[k] = attrs[k + 1] = colour(SyntaxColour::String);
          ++k;
          continue;
        }
        if (quote ? c == quote : (c == '"' || c == '\'')) quote = quote ? 0 : c;
        attrs[k] = was || quote ? colour(SyntaxColour::String) : k < i + 2 || k == j ? symbol : normal;
      }
      return j + 1;
    }
    int j = i + 2;
    if (cls(next) & SC_START) {
      while (j < len && (cls(static_cast<uint8_t>(text[j])) & SC_WORD)) ++j;
    } else if (!(char_class[next] & CC_DIGIT) && !(next && std::strchr("@*#?$!-", next))) {
      return i;
    }
    fill(i, j, normal);
    return j;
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
  // A long string, comment or heredoc the line starts in.
  const LongState started = long_state(r, flags2, false);
  const bool long_spans = ((flags2 & LONG_MODE_MASK) >> LONG_MODE_SHIFT) == LONG_SPANS;
  if (started.rule == HEREDOC_RULE) {
    p.fill(0, len, col(C::String));
    return long_spans ? col(C::String) : col(C::Normal);
  }
  int long_rule = started.rule;
  // A comment that nests keeps its depth where other rules keep their delimiter.
  const bool started_nests = long_rule >= 0 && r.longs[static_cast<size_t>(long_rule)].nest;
  int nesting = started_nests ? started.delim : 0;
  std::string_view long_delim = started_nests ? std::string_view() : delimiter_of(r, started.delim);
  auto long_colour = [&](int rule) { return col(r.longs[static_cast<size_t>(rule)].comment ? C::Comment : C::String); };
  if (long_rule >= 0 && long_spans && r.longs[static_cast<size_t>(long_rule)].interpolate.empty()) {
    p.fill(0, len, long_colour(long_rule));
    return long_colour(long_rule);
  }
  bool interp = false;
  int depth = 0;
  bool operand = true;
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
  if ((flags & (comment_spans | char_spans)) || ((flags & string_spans) && !r.string_variable)) {
    p.fill(0, len, cur);
    return cur;
  }
  int i = 0;
  int count = 0;  // characters of a character literal so far
  if (!pre && !in_comment && !in_string && !in_char && long_rule < 0) {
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
      // $name, ${...} and $(...) inside a string are code, not the string's.
      if (in_string && r.string_variable && c == r.string_variable && cur == col(C::String))
        if (const int j = p.variable(i); j > i) {
          i = j;
          continue;
        }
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
        operand = false;
      }
      continue;
    }
    if (long_rule >= 0 && !interp) {
      const LongRule& l = r.longs[static_cast<size_t>(long_rule)];
      const uint8_t a = long_colour(long_rule);
      int n = 1;
      if (const int k = long_next(r, l, long_delim, text, len, i); k > i) {
        n = k - i;
      } else if (l.escape && r.escape && c == r.escape) {
        n = 2;
      } else if (!l.interpolate.empty() && text_at(text, len, i, l.interpolate)) {
        // The code inside, and the delimiters around it, are not the string's.
        n = static_cast<int>(l.interpolate.size());
        p.fill(i, i + n, col(C::Symbol));
        i += n;
        interp = true;
        depth = 1;
        continue;
      } else if (l.nest && text_at(text, len, i, l.open_head)) {
        n = static_cast<int>(l.open_head.size());
        if (nesting < MAX_DELIMITERS) ++nesting;
      } else if (const int m = long_close_at(l, long_delim, text, len, i)) {
        n = m;
        if (!l.nest || --nesting == 0) {
          long_rule = -1;
          operand = false;
        }
      }
      p.fill(i, i + n, a);
      i += n;
      continue;
    }
    if (interp) {
      if (c == '{') {
        ++depth;
      } else if (c == '}' && --depth == 0) {
        interp = false;
        attrs[i++] = col(C::Symbol);
        continue;
      }
    }
    if (is_space(c)) {
      attrs[i++] = cur;
      continue;
    }
    if (r.escape && c == r.escape) {
      p.fill(i, i + 2, pre ? base : col(C::Symbol));
      i += 2;
      operand = false;
      continue;
    }
    if (r.long_lead[c] && !interp) {
      if (const LongOpen o = long_open_at(r, text, len, i); o.rule >= 0) {
        p.fill(i, i + o.n, long_colour(o.rule));
        i += o.n;
        long_rule = o.rule;
        long_delim = o.delim;
        nesting = 1;
        continue;
      }
      if (const HeredocOpen h = heredoc_at(r, text, len, i); h.n) {
        p.fill(i, i + h.n, col(C::String));
        i += h.n;
        continue;
      }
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
    if (r.regex && c == r.regex && operand && !pre) {
      if (const int end = regex_end(r, text, len, i)) {
        p.fill(i, end, col(C::String));
        i = end;
        operand = false;
        continue;
      }
    }
    if ((r.string_open && c == r.string_open) ||
        (r.char_open && c == r.char_open && char_opens_at(r, text, len, i, utf8))) {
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
      const std::string_view word(text + i, static_cast<size_t>(j - i));
      const Keyword* k = pre ? nullptr : find_keyword(language, word, true);
      if (r.regex) operand = operand_after(r, text, i, j);
      if (!r.prefixes.empty() && !pre && j < len) {
        // A prefix (r"", b'', f"") belongs to the string right after it.
        const auto q = static_cast<uint8_t>(text[j]);
        if (((r.string_open && q == r.string_open) || (r.char_open && q == r.char_open) ||
             (r.long_lead[q] && long_open_at(r, text, len, j).rule >= 0)) &&
            is_prefix(r, word)) {
          p.fill(i, j, col(q == r.char_open ? C::Character : C::String));
          i = j;
          continue;
        }
      }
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
      operand = false;
      continue;
    }
    operand = operand_after(c);
    attrs[i++] = pre ? base : col(C::Symbol);
  }
  if ((in_string || in_char) && !(flags & continues) && open_at >= 0) {
    // Open at the end without going on legally: an unterminated literal.
    p.fill(open_at, len, col(C::Bad));
    return col(C::Bad);
  }
  if (long_rule >= 0) return long_colour(long_rule);
  if (in_comment) return col(C::Comment);
  if (in_string || in_char) return cur;
  return pre ? col(C::Preprocessor) : col(C::Normal);
}

void classify_line(const char* text, int len, uint16_t flags, uint16_t flags2, const SyntaxLanguage* language,
                   bool utf8, uint8_t* classes) {
  static constexpr uint8_t identity[SYNTAX_COLOURS] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  palette = identity;
  colour_line(text, len, flags, flags2, language, utf8, classes);
  palette = syntax_colours;
}

}  // namespace wyr
