// The character tables (code page 437) and the character classes built on them.
// The configuration may overwrite entries 33..255; entries 0..32 keep their built-in values.
#pragma once

#include <cstdint>

#include "core/utf8.h"

namespace wyr {

// Class bits.
constexpr uint8_t CC_CONTROL = 0x01;
constexpr uint8_t CC_UPPER = 0x02;
constexpr uint8_t CC_LOWER = 0x04;
constexpr uint8_t CC_DIGIT = 0x08;
constexpr uint8_t CC_HEX = 0x10;
constexpr uint8_t CC_SPACE = 0x20;
constexpr uint8_t CC_PUNCT = 0x40;

extern uint8_t char_class[256];      // class bits of each character
extern uint8_t case_partner[256];    // the other-case form of a letter, 0 for none
extern uint8_t match_case_map[256];  // comparison where case must match (accents folded)
extern uint8_t ignore_case_map[256]; // comparison where case is ignored

// Restore all four tables to their built-in contents.
void reset_char_tables();

inline uint8_t to_lower(uint8_t c) {
  return (char_class[c] & CC_UPPER) && case_partner[c] ? case_partner[c] : c;
}
inline uint8_t to_upper(uint8_t c) {
  return (char_class[c] & CC_LOWER) && case_partner[c] ? case_partner[c] : c;
}
inline bool is_space(uint8_t c) { return char_class[c] & CC_SPACE; }
inline bool is_word_char(uint8_t c) {
  if (c == '_') return true;
  if (c == ' ') return false;
  return !(char_class[c] & (CC_PUNCT | CC_CONTROL));
}
inline bool is_word_delimiter(uint8_t c) { return !is_word_char(c); }

// Whether byte i of a text belongs to a word character: in UTF-8 text a byte of a longer
// character answers for the whole character (letters, decimal digits and marks of every script
// are word characters, a mark taking the side of the character it follows; a malformed byte is
// not), elsewhere the byte's own class.
inline bool word_char_at(const char* text, int len, int i, bool utf8_text) {
  const auto c = static_cast<uint8_t>(text[i]);
  if (!utf8_text || c < 0x80) return is_word_char(c);
  int s = utf8::char_start(text, len, i);
  utf8::Decoded d = utf8::decode(text, len, s);
  if (!d.valid) return false;
  while (utf8::is_mark(d.cp) && s > 0) {
    s = utf8::char_start(text, len, s - 1);
    if (static_cast<uint8_t>(text[s]) < 0x80) return is_word_char(static_cast<uint8_t>(text[s]));
    d = utf8::decode(text, len, s);
    if (!d.valid) return false;
  }
  return utf8::is_word_char(d.cp);
}

}  // namespace wyr
