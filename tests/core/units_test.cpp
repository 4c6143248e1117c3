// The three column units stay apart: nothing converts between them or to and from a plain
// number without being asked, and the arithmetic keeps each one in its own unit.
#include "core/units.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace wyr {
namespace {

template <class A, class B>
constexpr bool mixes = std::is_convertible_v<A, B> || std::is_convertible_v<B, A>;

template <class A, class B>
concept addable = requires(A a, B b) { a + b; };
template <class A, class B>
concept subtractable = requires(A a, B b) { a - b; };
template <class A, class B>
concept comparable = requires(A a, B b) { a < b; };
template <class A, class B>
concept assignable = requires(A a, B b) { a = b; };

// Every pair of different units, and each unit against a plain number.
static_assert(!mixes<ByteOffset, DisplayColumn>);
static_assert(!mixes<ByteOffset, ScreenColumn>);
static_assert(!mixes<DisplayColumn, ScreenColumn>);
static_assert(!mixes<ByteOffset, int> && !mixes<DisplayColumn, int> && !mixes<ScreenColumn, int>);
static_assert(!std::is_convertible_v<short, DisplayColumn>);  // an int32_t record field, too

static_assert(!addable<ByteOffset, DisplayColumn> && !addable<DisplayColumn, ScreenColumn>);
static_assert(!addable<DisplayColumn, DisplayColumn>);  // two positions do not add up
static_assert(!subtractable<ByteOffset, DisplayColumn> && !subtractable<ScreenColumn, DisplayColumn>);
static_assert(!comparable<ByteOffset, DisplayColumn> && !comparable<DisplayColumn, ScreenColumn>);
static_assert(!comparable<DisplayColumn, int>);
static_assert(!assignable<DisplayColumn&, ByteOffset> && !assignable<DisplayColumn&, int>);

// What is allowed: a position moved by a count, and the count between two positions.
static_assert(std::is_same_v<decltype(DisplayColumn(3) + 2), DisplayColumn>);
static_assert(std::is_same_v<decltype(2 + ByteOffset(3)), ByteOffset>);
static_assert(std::is_same_v<decltype(ScreenColumn(3) - 2), ScreenColumn>);
static_assert(std::is_same_v<decltype(DisplayColumn(9) - DisplayColumn(3)), int>);

TEST(Units, ArithmeticStaysInItsUnit) {
  static_assert((DisplayColumn(9) - DisplayColumn(3)) == 6);
  static_assert(ByteOffset(4) + 3 == ByteOffset(7));
  static_assert(ByteOffset(4) - 5 == ByteOffset(-1));
  static_assert(min(DisplayColumn(4), DisplayColumn(2)) == DisplayColumn(2));
  static_assert(max(ScreenColumn(4), ScreenColumn(2)) == ScreenColumn(4));
  static_assert(DisplayColumn() == DisplayColumn(0));
  DisplayColumn c(7);
  c += 3;
  ++c;
  c -= 2;
  EXPECT_EQ(c.value(), 9);
  EXPECT_LT(ByteOffset(2), ByteOffset(3));
  EXPECT_GE(DisplayColumn(3), DisplayColumn(3));
}

}  // namespace
}  // namespace wyr
