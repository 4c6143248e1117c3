// How NumberBlock writes a number into the width of its box, and how SumBlock reads a slice.
#include <gtest/gtest.h>

#include "block/box_commands.h"

namespace wyr {
namespace {

TEST(NumberText, Formats) {
  struct Case {
    int64_t value;
    NumberFormat fmt;
    const char* text;
  } cases[] = {
      {1, {3, 10, false, false}, "  1"},
      {1, {3, 10, false, true}, "001"},
      {1, {3, 10, true, true}, "100"},
      {255, {3, 16, false, false}, " ff"},
      {35, {2, 36, false, false}, " z"},
      {-5, {4, 10, false, true}, "-005"},
      {-5, {4, 10, true, true}, "-500"},
      {-5, {4, 10, false, false}, "  -5"},
      {-12345, {4, 10, false, true}, "-345"},
      {-1, {8, 16, false, false}, "ffffffff"},
      {-1, {4, 2, false, false}, "1111"},
      {123456, {4, 10, false, false}, "3456"},
      {123456, {4, 10, true, false}, "1234"},
      {0, {1, 10, false, false}, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(number_text(c.value, c.fmt), c.text) << c.value << " base " << c.fmt.base;
}

TEST(NumberText, SliceValues) {
  struct Case {
    const char* slice;
    int64_t value;
  } cases[] = {
      {"10", 10}, {" 20", 20}, {"abc", 0}, {"  -7x", -7}, {"+3", 3}, {"1 2", 1}, {"", 0}, {"- 4", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(slice_value(c.slice), c.value) << c.slice;
}

}  // namespace
}  // namespace wyr
