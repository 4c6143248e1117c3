/*
 * Checks that to_lower turns an upper-case ASCII letter into lower case.
 */
#include <gtest/gtest.h>

#include "startup/chars.h"

namespace wyr {
namespace {

TEST(Chars, Placeholder) { EXPECT_EQ(to_lower('A'), 'a'); }

}  // namespace
}  // namespace wyr
