// UTF-8 text as the editor reads it: characters decoded from bytes (a byte that does not start a
// well-formed sequence is a character of its own), their widths on the screen, letters of every
// script, and simple case mapping. Pure functions over byte ranges; nothing here allocates.
#pragma once

#include <cstdint>

namespace wyr::utf8 {

struct Decoded {
  char32_t cp;  // the character, or the byte itself when !valid
  int len;      // bytes it takes, 1..4
  bool valid;   // a well-formed sequence (no overlong form, no surrogate, at most U+10FFFF)
};

// The character at text[i] (i < len).
inline Decoded decode(const char* text, int len, int i);

// Screen cells of a character: 0 for combining marks and format characters, 2 for East Asian
// wide and full-width characters (most emoji among them), 1 for everything else.
int char_width(char32_t cp);
// Cells of the character at text[i] as shown: a malformed byte, a control byte and a C1 control
// take one cell each (they are shown as a single glyph).
inline int width_at(const char* text, int len, int i, int* bytes);

// What a character is, from its Unicode general category: upper-case letters (Lu), lower-case
// letters (Ll), other letters (Lt, Lm, Lo), marks (M*), decimal digits (Nd), space separators
// (Zs) and everything else.
enum class Kind : uint8_t { Other, Upper, Lower, Letter, Mark, Digit, Space };
Kind kind(char32_t cp);

// Letters of every script (any L category).
inline bool is_letter(char32_t cp) {
  const Kind k = kind(cp);
  return k == Kind::Upper || k == Kind::Lower || k == Kind::Letter;
}
// Characters that make up words: letters, decimal digits and marks (a mark belongs to the word of
// the character it follows).
inline bool is_word_char(char32_t cp) {
  const Kind k = kind(cp);
  return k != Kind::Other && k != Kind::Space;
}
inline bool is_mark(char32_t cp) { return cp >= 0x300 && kind(cp) == Kind::Mark; }

// Simple case mappings: the one-character upper-case and lower-case forms (ß stays ß upper-cased),
// the character itself when it has none.
char32_t to_upper(char32_t cp);
char32_t to_lower(char32_t cp);
// Simple case folding, for comparing text with case ignored (ς and Σ fold to σ).
char32_t fold(char32_t cp);
// The version of the Unicode data the tables were made from.
const char* unicode_version();

// Copy len bytes of text to out with every letter case-folded where its folded form has as many
// bytes (so that positions stay the same); other bytes are copied as they are.
void fold_case(const char* text, int len, char* out);

// The UTF-8 bytes of cp (at most U+10FFFF) in out: their count, 1..4.
int encode(char32_t cp, char* out);

// The byte index where the character holding byte i begins (i itself for the first byte of a
// character or a malformed byte).
int char_start(const char* text, int len, int i);

// Whether the bytes are all well-formed UTF-8.
bool valid(const char* text, int len);

// ---- inline definitions ----

inline Decoded decode(const char* text, int len, int i) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  const unsigned c = s[i];
  if (c < 0x80) return {c, 1, true};
  int n;
  char32_t cp;
  char32_t min;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, cp = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, cp = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return {c, 1, false};
  }
  if (i + n > len) return {c, 1, false};
  for (int k = 1; k < n; ++k) {
    const unsigned b = s[i + k];
    if ((b & 0xC0) != 0x80) return {c, 1, false};
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {c, 1, false};
  return {cp, n, true};
}

inline int width_at(const char* text, int len, int i, int* bytes) {
  if (static_cast<unsigned char>(text[i]) < 0x80) {
    *bytes = 1;
    return 1;
  }
  const Decoded d = decode(text, len, i);
  *bytes = d.len;
  if (!d.valid || d.cp < 0xA0) return 1;
  return char_width(d.cp);
}

}  // namespace wyr::utf8
