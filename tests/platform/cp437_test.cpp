/*
 * Checks the mapping between code page 437 bytes and Unicode, in both directions and through the
 * UTF-8 helpers.
 */
#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace wyr {
namespace {

TEST(Cp437, GlyphsAcrossTheTable) {
  EXPECT_EQ(cp437_to_unicode(0x00), U' ');
  EXPECT_EQ(cp437_to_unicode(0x01), U'\u263A');
  EXPECT_EQ(cp437_to_unicode(0x1F), U'\u25BC');
  EXPECT_EQ(cp437_to_unicode('A'), U'A');
  EXPECT_EQ(cp437_to_unicode(0x7F), U'\u2302');
  EXPECT_EQ(cp437_to_unicode(0x80), U'\u00C7');
  EXPECT_EQ(cp437_to_unicode(0xB3), U'\u2502');
  EXPECT_EQ(cp437_to_unicode(0xC9), U'\u2554');
  EXPECT_EQ(cp437_to_unicode(0xDB), U'\u2588');
  EXPECT_EQ(cp437_to_unicode(0xE0), U'\u03B1');
  EXPECT_EQ(cp437_to_unicode(0xFE), U'\u25A0');
  // Byte 0xFF maps to a space, as byte 0x00 does.
  EXPECT_EQ(cp437_to_unicode(0xFF), U' ');
}

TEST(Cp437, RoundTripThroughUnicode) {
  // The loop stops before 0xFF because 0xFF and 0x20 both map to a space, and the reverse lookup
  // of a space must give 0x20.
  for (int c = 0x20; c < 0xFF; ++c) EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<uint8_t>(c))), c);
  EXPECT_EQ(unicode_to_cp437(U'\u20AC'), -1);  // the euro sign has no place here
}

TEST(Cp437, Utf8Forms) {
  EXPECT_EQ(cp437_to_utf8("a\xC9\xCD"), "a\u2554\u2550");
  // The length is given explicitly, and cp437_to_utf8 turns the newline byte into a glyph.
  EXPECT_EQ(cp437_to_utf8(std::string_view("\n", 1)), "\u25D9");
  // Unlike cp437_to_utf8, cp437_text_to_utf8 keeps the newline as a line break.
  EXPECT_EQ(cp437_text_to_utf8("x\n\xB3"), "x\n\u2502");
}

}  // namespace
}  // namespace wyr
