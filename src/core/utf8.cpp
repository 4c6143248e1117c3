/*
 * Classifies characters, gives their widths and case mappings, and encodes them, using the sorted
 * tables in unicode_tables.inc. ASCII is settled by arithmetic before any table is read. Other
 * code points are found by binary search over ranges or pairs. char_start, fold_case and valid
 * walk byte ranges through decode.
 */
#include "core/utf8.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace wyr::utf8 {

namespace {

struct Range {
  char32_t lo, hi;
};
struct CasePair {
  char32_t from, to;
};
struct KindRange {
  char32_t lo, hi;
  Kind kind;
};

constexpr Kind Upper = Kind::Upper, Lower = Kind::Lower, Letter = Kind::Letter, Mark = Kind::Mark,
               Digit = Kind::Digit, Space = Kind::Space;
#include "core/unicode_tables.inc"

// The table must be sorted by lo without overlaps. The bounds test rejects most code points
// without a search. upper_bound finds the first range that starts past cp, so only the range
// before it can hold cp.
template <size_t N>
bool in(const Range (&table)[N], char32_t cp) {
  if (cp < table[0].lo || cp > table[N - 1].hi) return false;
  const Range* r = std::upper_bound(std::begin(table), std::end(table), cp,
                                    [](char32_t v, const Range& x) { return v < x.lo; });
  return r != std::begin(table) && cp <= (r - 1)->hi;
}

// The table must be sorted by from; a code point with no pair maps to itself.
template <size_t N>
char32_t mapped(const CasePair (&table)[N], char32_t cp) {
  const CasePair* p = std::lower_bound(std::begin(table), std::end(table), cp,
                                       [](const CasePair& x, char32_t v) { return x.from < v; });
  return p != std::end(table) && p->from == cp ? p->to : cp;
}

}  // namespace

int char_width(char32_t cp) {
  // Code points below 0x300 count as one cell without reading any table.
  if (cp < 0x300) return 1;
  if (in(kZeroWidth, cp)) return 0;
  if (cp >= 0x1100 && in(kWide, cp)) return 2;
  return 1;
}

Kind kind(char32_t cp) {
  if (cp < 0x80) {
    // OR-ing 0x20 lowers an ASCII capital, and unsigned subtraction wraps anything below 'a' to a
    // large value, so one comparison tests the range: 'G' (0x47) becomes 0x67, minus 'a' gives 6,
    // and the clear 0x20 bit makes it Upper.
    if ((cp | 0x20) - 'a' < 26) return cp & 0x20 ? Kind::Lower : Kind::Upper;
    if (cp - '0' < 10) return Kind::Digit;
    return cp == ' ' ? Kind::Space : Kind::Other;
  }
  const KindRange* r = std::upper_bound(std::begin(kKinds), std::end(kKinds), cp,
                                        [](char32_t v, const KindRange& x) { return v < x.lo; });
  return r != std::begin(kKinds) && cp <= (r - 1)->hi ? (r - 1)->kind : Kind::Other;
}

char32_t to_upper(char32_t cp) {
  // char32_t is unsigned, so code points below 'a' wrap and fail the test.
  if (cp < 0x80) return cp - 'a' < 26 ? cp - 32 : cp;
  return mapped(kToUpper, cp);
}

char32_t to_lower(char32_t cp) {
  if (cp < 0x80) return cp - 'A' < 26 ? cp + 32 : cp;
  return mapped(kToLower, cp);
}

char32_t fold(char32_t cp) {
  if (cp < 0x80) return cp - 'A' < 26 ? cp + 32 : cp;
  return mapped(kFold, cp);
}

const char* unicode_version() { return kUnicodeVersion; }

// out needs room for four bytes. Example: U+00E9 gives 0xC0|(0xE9>>6) = 0xC3, then 0x80|0x29 =
// 0xA9.
int encode(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

int char_start(const char* text, int len, int i) {
  // Index 0 and indices outside the text are returned as they are.
  if (i <= 0 || i >= len) return i;
  // A character is at most four bytes: look back up to three bytes for a sequence that covers i.
  for (int back = 1; back <= 3 && i - back >= 0; ++back) {
    const int s = i - back;
    const auto c = static_cast<unsigned char>(text[s]);
    // Continuation bytes are passed over; the first other byte is the only possible start.
    // Example: with "é" in bytes 0-1 and i 1, byte 0 decodes to length 2, which covers i, so 0 is
    // returned.
    if ((c & 0xC0) == 0x80) continue;
    const Decoded d = decode(text, len, s);
    return d.valid && s + d.len > i ? s : i;
  }
  return i;
}

void fold_case(const char* text, int len, char* out) {
  for (int i = 0; i < len;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out[i++] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      continue;
    }
    const Decoded d = decode(text, len, i);
    char lower[4];
    // A folded form is written only when it has the same byte length, so that indices into out
    // match those into text; malformed bytes have length 1 and are copied.
    if (d.valid && encode(fold(d.cp), lower) == d.len) {
      for (int k = 0; k < d.len; ++k) out[i + k] = lower[k];
    } else {
      for (int k = 0; k < d.len; ++k) out[i + k] = text[i + k];
    }
    i += d.len;
  }
}

bool valid(const char* text, int len) {
  for (int i = 0; i < len;) {
    // Plain ASCII eight bytes at a time (a file is checked whole when it is read).
    uint64_t word;
    while (i + 8 <= len && (std::memcpy(&word, text + i, 8), (word & 0x8080808080808080ULL) == 0)) i += 8;
    if (i >= len) break;
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const Decoded d = decode(text, len, i);
    if (!d.valid) return false;
    i += d.len;
  }
  return true;
}

}  // namespace wyr::utf8
