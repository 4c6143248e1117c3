/*
 * Fills the four character tables with their built-in contents: class bits, case partners and two
 * comparison maps, each rebuilt by overwriting fixed ranges and lists of bytes. A file-scope
 * object runs reset_char_tables during static initialization, and the header's inline helpers read
 * the arrays directly, so a change to any entry reaches case conversion, word tests and comparison
 * at once.
 */
#include "core/chars.h"

#include <cstring>
#include <initializer_list>

namespace wyr {

uint8_t char_class[256];
uint8_t case_partner[256];
uint8_t match_case_map[256];
uint8_t ignore_case_map[256];

namespace {

void set_range(uint8_t* t, int from, int to, uint8_t v) {
  for (int c = from; c <= to; ++c) t[c] = v;
}

void set_list(uint8_t* t, std::initializer_list<int> codes, uint8_t v) {
  for (int c : codes) t[c] = v;
}

void reset_class() {
  // Every byte from 33 up starts as punctuation and the later ranges overwrite it, so this call
  // must come first.
  set_range(char_class, 33, 255, CC_PUNCT);
  set_range(char_class, 0, 8, CC_CONTROL);
  set_range(char_class, 14, 31, CC_CONTROL);
  char_class[127] = CC_CONTROL;
  // Bytes 9 to 13 are both control and space while 32 is space only, so is_space accepts tabs and
  // line ends.
  set_range(char_class, 9, 13, CC_CONTROL | CC_SPACE);
  char_class[32] = CC_SPACE;
  set_range(char_class, '0', '9', CC_DIGIT | CC_HEX);
  set_range(char_class, 'A', 'F', CC_UPPER | CC_HEX);
  set_range(char_class, 'G', 'Z', CC_UPPER);
  set_range(char_class, 'a', 'f', CC_LOWER | CC_HEX);
  set_range(char_class, 'g', 'z', CC_LOWER);
  set_list(char_class, {0x80, 0x8E, 0x8F, 0x90, 0x92, 0x99, 0x9A, 0xA5, 0xE2, 0xE4, 0xE8, 0xEA}, CC_UPPER);
  set_range(char_class, 0x81, 0x8D, CC_LOWER);
  set_list(char_class, {0x91, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xE0, 0xE1, 0xE3, 0xE5, 0xE6, 0xE7, 0xE9,
                        0xEB, 0xEC, 0xED}, CC_LOWER);
  set_range(char_class, 0x93, 0x98, CC_LOWER);
}

void reset_partner() {
  std::memset(case_partner, 0, sizeof case_partner);
  for (int c = 'A'; c <= 'Z'; ++c) {
    case_partner[c] = static_cast<uint8_t>(c + 32);
    case_partner[c + 32] = static_cast<uint8_t>(c);
  }
  static constexpr uint8_t pairs[][2] = {{0x80, 0x87}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
                                         {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
                                         {0xE4, 0xE5}, {0xE8, 0xED}, {0xEA, 0xEC}};
  for (auto& p : pairs) {
    case_partner[p[0]] = p[1];
    case_partner[p[1]] = p[0];
  }
  // These bytes point one way to a plain upper-case letter, whose own entry points to its ASCII
  // lower-case partner and not back to them.
  set_list(case_partner, {0x83, 0x85, 0xA0}, 'A');
  set_list(case_partner, {0x88, 0x89, 0x8A}, 'E');
  set_list(case_partner, {0x8B, 0x8C, 0x8D, 0xA1}, 'I');
  set_list(case_partner, {0x93, 0x95, 0xA2}, 'O');
  set_list(case_partner, {0x96, 0x97, 0xA3}, 'U');
  case_partner[0x98] = 'Y';
  // These point to themselves, so to_lower and to_upper return them unchanged whatever their class
  // bits say.
  for (int c : {0xE0, 0xE1, 0xE2, 0xE3, 0xE6, 0xE7, 0xE9, 0xEB}) case_partner[c] = static_cast<uint8_t>(c);
}

// The accented letters of the upper half fold to plain letters, in the given case.
void fold_accents(uint8_t* t, bool lower_all) {
  // With lower_all the capitals of this range fold to lower-case letters ('A' gives 'a'); without
  // it they stay upper case, while the small forms set below always fold to lower case.
  auto up = [&](int ch) { return static_cast<uint8_t>(lower_all ? ch + 32 : ch); };
  set_range(t, 0xC0, 0xC6, up('A'));
  t[0xC7] = up('C');
  set_range(t, 0xC8, 0xCB, up('E'));
  set_range(t, 0xCC, 0xCF, up('I'));
  t[0xD1] = up('N');
  set_range(t, 0xD2, 0xD6, up('O'));
  t[0xD8] = up('O');
  set_range(t, 0xD9, 0xDC, up('U'));
  t[0xDD] = up('Y');
  set_range(t, 0xE0, 0xE6, 'a');
  t[0xE7] = 'c';
  set_range(t, 0xE8, 0xEB, 'e');
  set_range(t, 0xEC, 0xEF, 'i');
  t[0xF1] = 'n';
  set_range(t, 0xF2, 0xF6, 'o');
  t[0xF8] = 'o';
  set_range(t, 0xF9, 0xFC, 'u');
  t[0xFD] = 'y';
  t[0xFF] = 'y';
}

void reset_compare() {
  // Both maps start as the identity, so any byte not folded below compares as itself.
  for (int c = 0; c < 256; ++c) match_case_map[c] = ignore_case_map[c] = static_cast<uint8_t>(c);
  fold_accents(match_case_map, false);
  for (int c = 'A'; c <= 'Z'; ++c) ignore_case_map[c] = static_cast<uint8_t>(c + 32);
  fold_accents(ignore_case_map, true);
  ignore_case_map[0xDE] = 0xFE;
}

}  // namespace

void reset_char_tables() {
  reset_class();
  reset_partner();
  reset_compare();
}

namespace {
// The tables hold their built-in contents before anything else runs.
struct CharTablesInit {
  CharTablesInit() { reset_char_tables(); }
} char_tables_init;
}  // namespace

}  // namespace wyr
