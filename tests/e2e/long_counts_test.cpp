// Counts and positions of any size are shown whole in the header of a real file.
#include <gtest/gtest.h>

#include <string>

#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

TEST(LongCounts, TheHeaderShowsEveryDigitOfTheLineCountAndPosition) {
  // 10,000,000 empty lines and a last one of 999 characters.
  Editor ed({.files = {{"big.txt", std::string(10'000'000, '\n') + std::string(999, 'x') + "\n"}},
             .args = {"big.txt"}});
  const std::string header = ed.row(0);
  EXPECT_NE(header.find(" 10000001 "), std::string::npos) << header;
  EXPECT_TRUE(header.ends_with("1:1")) << header;
  ed.keys("c+end c+pgdn end");
  const std::string moved = ed.row(0);
  EXPECT_NE(moved.find(" 10000001  10000001:1000"), std::string::npos) << moved;
  EXPECT_TRUE(moved.ends_with("10000001:1000")) << moved;
}

}  // namespace
}  // namespace wyr
