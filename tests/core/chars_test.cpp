/*
 * Checks the 256-entry character tables: case conversion including upper-half bytes, word and
 * space tests, the class bits in char_class, and the two comparison maps used for matching with
 * and without case. Tests write into char_class, so TearDown restores every table with
 * reset_char_tables.
 */
#include <gtest/gtest.h>

#include "core/chars.h"

namespace wyr {
namespace {

class CharsTest : public ::testing::Test {
 protected:
  void TearDown() override { reset_char_tables(); }
};

TEST_F(CharsTest, CaseConversion) {
  struct Case {
    uint8_t in, lower, upper;
  };
  // Some upper-half bytes convert one way only: 0x83 and 0x98 rise to ASCII letters yet stay put
  // when lowered, and 0xE0 is its own partner both ways.
  const Case cases[] = {
      {'A', 'a', 'A'},    {'z', 'z', 'Z'},    {'5', '5', '5'},    {0x83, 0x83, 'A'},  // accented a up to A
      {0xE0, 0xE0, 0xE0},                                                           // its own partner
      {0x80, 0x87, 0x80}, {0x87, 0x87, 0x80}, {0x8E, 0x84, 0x8E}, {0x98, 0x98, 'Y'},
      {0xA5, 0xA4, 0xA5}, {0xB3, 0xB3, 0xB3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_lower(c.in), c.lower) << std::hex << int(c.in);
    EXPECT_EQ(to_upper(c.in), c.upper) << std::hex << int(c.in);
  }
}

TEST_F(CharsTest, WordCharactersAndSpaces) {
  EXPECT_TRUE(is_word_char('_'));
  EXPECT_TRUE(is_word_char('a'));
  EXPECT_TRUE(is_word_char('7'));
  // 0x82 counts as a word character, while 0xB3 and '.' do not.
  EXPECT_TRUE(is_word_char(0x82));
  EXPECT_FALSE(is_word_char(' '));
  EXPECT_FALSE(is_word_char('\t'));
  EXPECT_FALSE(is_word_char(0xB3));
  EXPECT_FALSE(is_word_char('.'));
  EXPECT_TRUE(is_word_delimiter('-'));
  // Exactly the six ASCII white-space characters are spaces; NUL and 0xFF are not.
  for (uint8_t c : {' ', '\t', '\n', '\v', '\f', '\r'}) EXPECT_TRUE(is_space(c)) << int(c);
  EXPECT_FALSE(is_space(0));
  EXPECT_FALSE(is_space(0xFF));
}

TEST_F(CharsTest, ClassZeroMakesAWordCharacter) {
  // A class of zero makes any character a word character; reset_char_tables undoes the change.
  char_class['#'] = 0;
  EXPECT_TRUE(is_word_char('#'));
  reset_char_tables();
  EXPECT_FALSE(is_word_char('#'));
}

TEST_F(CharsTest, ClassTableShape) {
  // Bits combine: tab is both control and space, hex digits add CC_HEX to their digit or letter
  // bit, and 127 is control only.
  EXPECT_EQ(char_class[0], CC_CONTROL);
  EXPECT_EQ(char_class[9], CC_CONTROL | CC_SPACE);
  EXPECT_EQ(char_class[127], CC_CONTROL);
  EXPECT_EQ(char_class['0'], CC_DIGIT | CC_HEX);
  EXPECT_EQ(char_class['F'], CC_UPPER | CC_HEX);
  EXPECT_EQ(char_class['G'], CC_UPPER);
  EXPECT_EQ(char_class['f'], CC_LOWER | CC_HEX);
  EXPECT_EQ(char_class[0x9A], CC_UPPER);
  EXPECT_EQ(char_class[0xED], CC_LOWER);
  EXPECT_EQ(char_class[0xEE], CC_PUNCT);
  EXPECT_EQ(char_class[0x9B], CC_PUNCT);
}

TEST_F(CharsTest, ComparisonTables) {
  // match_case_map folds some upper-half bytes to ASCII letters while keeping their case;
  // ignore_case_map also lowers, yet maps 0xDE to 0xFE and leaves 0xD7 as it is.
  EXPECT_EQ(match_case_map['A'], 'A');
  EXPECT_EQ(match_case_map[0xC3], 'A');
  EXPECT_EQ(match_case_map[0xE3], 'a');
  EXPECT_EQ(match_case_map[0xFF], 'y');
  EXPECT_EQ(ignore_case_map['A'], 'a');
  EXPECT_EQ(ignore_case_map[0xC3], 'a');
  EXPECT_EQ(ignore_case_map[0xD8], 'o');
  EXPECT_EQ(ignore_case_map[0xDE], 0xFE);
  EXPECT_EQ(ignore_case_map[0xD7], 0xD7);
}

}  // namespace
}  // namespace wyr
