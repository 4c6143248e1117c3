#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace wyr {
namespace {

TEST(Utf8, DecodesWellFormedAndRejectsTheRest) {
  struct Case {
    const char* bytes;
    char32_t cp;
    int len;
    bool valid;
  };
  const Case cases[] = {
      {"a", U'a', 1, true},
      {"\xC3\xA9", U'é', 2, true},
      {"\xE4\xB8\xAD", U'中', 3, true},
      {"\xF0\x9F\x98\x80", U'😀', 4, true},
      {"\xC0\xAF", 0xC0, 1, false},          // overlong
      {"\xE0\x80\xAF", 0xE0, 1, false},      // overlong
      {"\xED\xA0\x80", 0xED, 1, false},      // surrogate
      {"\xF4\x90\x80\x80", 0xF4, 1, false},  // beyond U+10FFFF
      {"\xC3", 0xC3, 1, false},              // cut short
      {"\xC3(", 0xC3, 1, false},             // not a continuation
      {"\x80", 0x80, 1, false},              // a lone continuation byte
      {"\xFF", 0xFF, 1, false},
  };
  for (const Case& c : cases) {
    const std::string s = c.bytes;
    const utf8::Decoded d = utf8::decode(s.data(), static_cast<int>(s.size()), 0);
    EXPECT_EQ(d.cp, c.cp) << s;
    EXPECT_EQ(d.len, c.len) << s;
    EXPECT_EQ(d.valid, c.valid) << s;
  }
}

TEST(Utf8, EncodeRoundTrips) {
  for (char32_t cp : {U'a', U'\x7F', U'\x80', U'é', U'\x7FF', U'\x800', U'中', U'\xFFFF', U'😀', U'\x10FFFF'}) {
    char out[4];
    const int n = utf8::encode(cp, out);
    const utf8::Decoded d = utf8::decode(out, n, 0);
    EXPECT_TRUE(d.valid) << static_cast<uint32_t>(cp);
    EXPECT_EQ(d.cp, cp);
    EXPECT_EQ(d.len, n);
  }
}

TEST(Utf8, WidthsLettersAndCase) {
  EXPECT_EQ(utf8::char_width(U'a'), 1);
  EXPECT_EQ(utf8::char_width(U'é'), 1);
  EXPECT_EQ(utf8::char_width(U'\x301'), 0);  // combining acute
  EXPECT_EQ(utf8::char_width(U'\x200B'), 0);  // zero-width space
  EXPECT_EQ(utf8::char_width(U'中'), 2);
  EXPECT_EQ(utf8::char_width(U'ｱ'), 1);  // half-width katakana
  EXPECT_EQ(utf8::char_width(U'Ａ'), 2);  // full-width A
  EXPECT_EQ(utf8::char_width(U'😀'), 2);
  for (char32_t l : {U'é', U'Ω', U'ж', U'中', U'ا', U'ß'}) EXPECT_TRUE(utf8::is_letter(l)) << static_cast<uint32_t>(l);
  for (char32_t p : {U' ', U'-', U'«', U'—', U'😀', U'7', U'\x661', U'\x301'})
    EXPECT_FALSE(utf8::is_letter(p)) << static_cast<uint32_t>(p);
  // Words are made of letters, decimal digits of any script and marks; not of other numbers.
  for (char32_t w : {U'é', U'7', U'\x661', U'\x301', U'\x93F'}) EXPECT_TRUE(utf8::is_word_char(w)) << static_cast<uint32_t>(w);
  for (char32_t p : {U'²', U'Ⅻ', U'\xA0', U'«'}) EXPECT_FALSE(utf8::is_word_char(p)) << static_cast<uint32_t>(p);
  EXPECT_EQ(utf8::to_upper(U'é'), U'É');
  EXPECT_EQ(utf8::to_lower(U'Ω'), U'ω');
  EXPECT_EQ(utf8::to_upper(U'ж'), U'Ж');
  EXPECT_EQ(utf8::to_upper(U'ß'), U'ß');  // would become two letters: left alone
  EXPECT_EQ(utf8::fold(U'ς'), U'σ');
  EXPECT_EQ(utf8::fold(U'ẞ'), U'ß');
  EXPECT_EQ(utf8::to_upper(U'中'), U'中');
}

TEST(Utf8, CharacterStarts) {
  const std::string s = "a\xC3\xA9\xE4\xB8\xAD\x80z";
  const int len = static_cast<int>(s.size());
  const int starts[] = {0, 1, 1, 3, 3, 3, 6, 7};
  for (int i = 0; i < len; ++i) EXPECT_EQ(utf8::char_start(s.data(), len, i), starts[i]) << i;
  EXPECT_TRUE(utf8::valid("caf\xC3\xA9", 5));
  EXPECT_FALSE(utf8::valid("caf\x82", 4));
}

TEST(Utf8, ValidAtEveryPlaceInALongRun) {
  // ASCII is passed over eight bytes at a time: a character, or a stray byte, at any offset of
  // a run, and a sequence cut by the end, must still be told.
  struct Case {
    const char* piece;
    bool valid;
  };
  const Case cases[] = {{"\xC3\xA9", true}, {"\xE4\xB8\xAD", true}, {"\xF0\x9F\x98\x80", true},
                        {"\x82", false},     {"\xC3", false},         {"\xE4\xB8", false},
                        {"\xC0\xAF", false}, {"\xED\xA0\x80", false}};
  for (const Case& c : cases) {
    for (size_t at = 0; at <= 20; ++at) {
      std::string text = std::string(at, 'a') + c.piece + std::string(20 - at, 'b');
      EXPECT_EQ(utf8::valid(text.data(), static_cast<int>(text.size())), c.valid) << at;
      text = std::string(at, 'a') + c.piece;  // at the very end
      EXPECT_EQ(utf8::valid(text.data(), static_cast<int>(text.size())), c.valid) << at << " at the end";
    }
  }
}

}  // namespace
}  // namespace wyr
