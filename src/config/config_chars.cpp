// The character-table settings: CaseMatch, CaseIgnore, CaseConvert and CharDef overwrite
// entries 33..255, one character of the value per entry.
#include "config/config_reader.h"
#include "core/chars.h"

namespace wyr::config {

namespace {

// Entries below 33 are never touched by these settings; value character i lands on entry 33 + i.
constexpr int FIRST = 33;

// Turns a class letter of a CharDef value into its bits in char_class, and any other letter, '.'
// included, into 0. D, X and x share bit 0x10, and S and s share 0x20.
uint8_t class_of_letter(char c) {
  switch (c) {
    case 'C': return 0x01;
    case 'U': return 0x02;
    case 'L': return 0x04;
    case 'D': return 0x18;
    case 'X': return 0x12;
    case 'x': return 0x14;
    case 'S': return 0x20;
    case 's': return 0x21;
    case 'P': return 0x40;
    default: return 0;
  }
}

}  // namespace

void char_table_line(std::string_view setting, std::string_view value) {
  // At most 223 value characters are used; any beyond entry 255 are ignored.
  const size_t n = value.size() < 256 - FIRST ? value.size() : 256 - FIRST;
  if (compare_keywords(setting, "CaseMatch") == 0 || compare_keywords(setting, "CaseIgnore") == 0) {
    const bool fold = compare_keywords(setting, "CaseIgnore") == 0;
    uint8_t* table = fold ? ignore_case_map : match_case_map;
    // The table is first reset to identity, with A..Z folded to a..z for CaseIgnore, so a short
    // value leaves the later entries at these defaults.
    for (int c = FIRST; c < 256; ++c) table[c] = static_cast<uint8_t>(fold && c >= 'A' && c <= 'Z' ? c + 32 : c);
    for (size_t i = 0; i < n; ++i) table[FIRST + i] = static_cast<uint8_t>(value[i]);
    return;
  }
  // Any other setting is taken as CharDef. Entries past the value become 0 rather than a default,
  // and in CaseConvert a '.' also means no partner.
  const bool convert = compare_keywords(setting, "CaseConvert") == 0;
  for (int c = FIRST; c < 256; ++c) {
    const size_t i = static_cast<size_t>(c - FIRST);
    if (convert)
      case_partner[c] = i < n && value[i] != '.' ? static_cast<uint8_t>(value[i]) : 0;
    else
      char_class[c] = i < n ? class_of_letter(value[i]) : 0;
  }
}

}  // namespace wyr::config
