// The committed character tables against the Unicode data files they were made from, read here
// at run time: every code point's width, kind and case forms.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/utf8.h"

namespace wyr {
namespace {

// One past the highest code point; every vector in Data has this many entries and is indexed
// directly by code point.
constexpr char32_t kCodePoints = 0x110000;
const std::string kData = "/usr/share/unicode/";

// The fields of a data line, blanks trimmed; empty for a comment or blank line.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> out;
  // Everything from '#' on is a comment; with no '#', find gives npos and substr keeps the whole
  // line.
  const std::string data = line.substr(0, line.find('#'));
  std::stringstream in(data);
  std::string field;
  while (std::getline(in, field, ';')) {
    // For an all-blank field both b and e are npos, so the empty branch avoids a bad length; for "
    // 0041 " b is 1 and e is 4, giving "0041".
    const size_t b = field.find_first_not_of(" \t"), e = field.find_last_not_of(" \t\r");
    out.push_back(b == std::string::npos ? "" : field.substr(b, e - b + 1));
  }
  // A comment or blank line splits into one empty field; clearing it lets callers test only the
  // size.
  if (out.size() == 1 && out[0].empty()) out.clear();
  return out;
}

// "3400..4DBF" gives lo 0x3400 and hi 0x4DBF; a lone "00A0" gives both as 0xA0.
void range_of(const std::string& field, char32_t* lo, char32_t* hi) {
  const size_t dots = field.find("..");
  *lo = static_cast<char32_t>(std::stoul(field.substr(0, dots), nullptr, 16));
  *hi = dots == std::string::npos ? *lo : static_cast<char32_t>(std::stoul(field.substr(dots + 2), nullptr, 16));
}

struct Data {
  // Code points that no file mentions keep these defaults: category Cn, width class N, no emoji
  // presentation and no case mapping.
  std::vector<std::string> category = std::vector<std::string>(kCodePoints, "Cn");
  std::vector<char> east_asian = std::vector<char>(kCodePoints, 'N');  // W, F or another
  std::vector<bool> emoji_presentation = std::vector<bool>(kCodePoints, false);
  std::map<char32_t, char32_t> upper, lower, fold;
};

// False when a file is missing.
bool read_data(Data* d) {
  std::ifstream unicode(kData + "UnicodeData.txt"), widths(kData + "extracted/DerivedEastAsianWidth.txt"),
      emoji(kData + "emoji/emoji-data.txt"), folding(kData + "CaseFolding.txt");
  // If any one file is missing, the comparison is skipped rather than run against part of the
  // data.
  if (!unicode || !widths || !emoji || !folding) return false;
  std::string line;
  char32_t first = 0;
  while (std::getline(unicode, line)) {
    const auto f = fields_of(line);
    const auto cp = static_cast<char32_t>(std::stoul(f[0], nullptr, 16));
    // A large range is written as a "First>" line followed by a "Last>" line; the first only
    // records where it starts, and the second fills every code point from there to its own.
    if (f[1].find(", First>") != std::string::npos) {
      first = cp;
      continue;
    }
    const char32_t lo = f[1].find(", Last>") != std::string::npos ? first : cp;
    for (char32_t c = lo; c <= cp; ++c) d->category[c] = f[2];
    // An empty mapping field leaves no entry, and mapped() then treats the code point as mapping
    // to itself.
    if (!f[12].empty()) d->upper[cp] = static_cast<char32_t>(std::stoul(f[12], nullptr, 16));
    if (!f[13].empty()) d->lower[cp] = static_cast<char32_t>(std::stoul(f[13], nullptr, 16));
  }
  // The derived file states the reserved wide blocks as @missing lines before its entries.
  while (std::getline(widths, line)) {
    std::string entry = line;
    // Drops the 11-character "# @missing:" prefix, so fields_of reads the rest as data instead of
    // a comment.
    if (line.rfind("# @missing:", 0) == 0) entry = line.substr(11);
    const auto f = fields_of(entry);
    if (f.size() < 2) continue;
    char32_t lo, hi;
    range_of(f[0], &lo, &hi);
    // W is accepted as "W" or "Wide" and F only as "F"; every other value is stored as N.
    const char w = f[1] == "W" || f[1] == "Wide" ? 'W' : f[1] == "F" ? 'F' : 'N';
    // The vector already holds N everywhere, and applying this range could overwrite wide blocks
    // that narrower @missing lines have set.
    if (lo == 0 && hi == kCodePoints - 1) continue;  // the default of everything: N
    for (char32_t c = lo; c <= hi; ++c) d->east_asian[c] = w;
  }
  while (std::getline(emoji, line)) {
    const auto f = fields_of(line);
    if (f.size() < 2 || f[1] != "Emoji_Presentation") continue;
    char32_t lo, hi;
    range_of(f[0], &lo, &hi);
    for (char32_t c = lo; c <= hi; ++c) d->emoji_presentation[c] = true;
  }
  while (std::getline(folding, line)) {
    const auto f = fields_of(line);
    // Only statuses C and S are taken, so each folding maps one code point to one code point.
    if (f.size() >= 3 && (f[1] == "C" || f[1] == "S"))
      d->fold[static_cast<char32_t>(std::stoul(f[0], nullptr, 16))] = static_cast<char32_t>(std::stoul(f[2], nullptr, 16));
  }
  return true;
}

int expected_width(const Data& d, char32_t cp) {
  const std::string& gc = d.category[cp];
  const bool joining_jamo = (cp >= 0x1160 && cp <= 0x11FF) || (cp >= 0xD7B0 && cp <= 0xD7FB);
  // Example: a Cn code point in a reserved wide block gets 2 from east_asian, while an Mn mark
  // gets 0 whatever its width class.
  if (cp != 0xAD && (joining_jamo || gc == "Mn" || gc == "Me" || gc == "Cf")) return 0;
  return d.east_asian[cp] == 'W' || d.east_asian[cp] == 'F' || d.emoji_presentation[cp] ? 2 : 1;
}

utf8::Kind expected_kind(const std::string& gc) {
  if (gc == "Lu") return utf8::Kind::Upper;
  if (gc == "Ll") return utf8::Kind::Lower;
  // Once Lu and Ll are handled, any other L category counts as a plain letter and any M category
  // as a mark.
  if (gc[0] == 'L') return utf8::Kind::Letter;
  if (gc[0] == 'M') return utf8::Kind::Mark;
  if (gc == "Nd") return utf8::Kind::Digit;
  if (gc == "Zs") return utf8::Kind::Space;
  return utf8::Kind::Other;
}

char32_t mapped(const std::map<char32_t, char32_t>& m, char32_t cp) {
  const auto it = m.find(cp);
  return it == m.end() ? cp : it->second;
}

TEST(UnicodeData, EveryCodePointMatchesTheDataFiles) {
  Data d;
  if (!read_data(&d)) GTEST_SKIP() << "the Unicode data files are not installed in " << kData << " (package unicode-data)";
  EXPECT_STREQ(utf8::unicode_version(), "15.0.0");
  int wrong = 0;
  // Code points below 0xA0 are not compared, and the loop stops after 20 failures so that the
  // output stays readable.
  for (char32_t cp = 0xA0; cp < kCodePoints && wrong < 20; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // surrogates are never decoded
    const auto at = [cp] { return ::testing::Message() << "U+" << std::hex << std::uppercase << static_cast<uint32_t>(cp); };
    const bool ok = utf8::char_width(cp) == expected_width(d, cp) && utf8::kind(cp) == expected_kind(d.category[cp]) &&
                    utf8::to_upper(cp) == mapped(d.upper, cp) && utf8::to_lower(cp) == mapped(d.lower, cp) &&
                    utf8::fold(cp) == mapped(d.fold, cp);
    if (ok) continue;
    ++wrong;
    // Only width and kind are printed, so a case-mapping mismatch shows up as a failure whose
    // widths and kinds agree.
    ADD_FAILURE() << at() << " width " << utf8::char_width(cp) << " (data " << expected_width(d, cp) << "), kind "
                  << static_cast<int>(utf8::kind(cp)) << " (category " << d.category[cp] << ")";
  }
}

TEST(UnicodeData, CasesTheTablesMustGetRight) {
  struct Case {
    char32_t cp;
    int width;
    utf8::Kind kind;
  };
  // These cases are checked only for width and kind, and they need no data files.
  const Case cases[] = {
      {0x1FAE8, 2, utf8::Kind::Other},   // an emoji new in Unicode 15
      {0x31350, 2, utf8::Kind::Letter},  // an ideograph of Unicode 15's extension H
      {0x3FFF0, 2, utf8::Kind::Other},   // unassigned, but plane 3 is reserved wide
      {0xFA6E, 2, utf8::Kind::Other},    // unassigned in a CJK block
      {0x2EBF0, 2, utf8::Kind::Other},   // unassigned in plane 2
      {0xE0080, 1, utf8::Kind::Other},   // unassigned elsewhere: narrow
      {0x50000, 1, utf8::Kind::Other},
      {0xD7B0, 0, utf8::Kind::Letter},   // Hangul jamo that join the syllable before them
      {0xD7FB, 0, utf8::Kind::Letter},
      {0x301, 0, utf8::Kind::Mark},
      {0x661, 1, utf8::Kind::Digit},     // Arabic-Indic one
      {0x3000, 2, utf8::Kind::Space},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::char_width(c.cp), c.width) << std::hex << static_cast<uint32_t>(c.cp);
    EXPECT_EQ(utf8::kind(c.cp), c.kind) << std::hex << static_cast<uint32_t>(c.cp);
  }
}

}  // namespace
}  // namespace wyr
