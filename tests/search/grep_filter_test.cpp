/*
 * Checks GrepFilter, which decides whether a buffer or a file could hold a needle after each byte
 * passes through a 256-entry map. case_map gives either an identity map or one that folds A-Z to
 * lower case. Each check builds a filter from a needle and a map, then calls holds on text in
 * memory or may_match on a file path.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "search/grep_filter.h"

namespace wyr {
namespace {

// Only A-Z are folded, by adding 32 (so 'N' becomes 'n'); with ignore false every byte maps to
// itself and matching is exact.
std::array<uint8_t, 256> case_map(bool ignore) {
  std::array<uint8_t, 256> m{};
  for (int c = 0; c < 256; ++c) m[static_cast<size_t>(c)] = static_cast<uint8_t>(ignore && c >= 'A' && c <= 'Z' ? c + 32 : c);
  return m;
}

TEST(GrepFilter, FindsTheNeedleWhereverItIs) {
  struct Case {
    const char* needle;
    bool ignore;
    std::string text;
    bool holds;
  };
  // The 5000-byte prefix puts the needle far from the buffer's start.
  const std::string far(5000, 'x');
  const Case cases[] = {
      {"needle", false, "a needle", true},
      {"needle", false, "a Needle", false},
      {"needle", true, "a NEEDLE", true},
      {"Needle", true, "a nEEdle", true},
      {"a.b", true, "xxA.Bxx", true},           // anchored on the rare '.'
      {"a.b", true, "a,b a. b", false},
      {"x", true, "X", true},
      {"needle", true, far + "needl", false},   // cut off at the end
      {"needle", true, far + "NEEDLE", true},
      {"needle", true, "needle" + far, true},
      {"abc", false, "ab", false},
      {"", false, "", true},                    // no needle: no filter
  };
  for (const Case& c : cases) {
    const auto map = case_map(c.ignore);
    const GrepFilter f(c.needle, map.data());
    EXPECT_EQ(f.holds(c.text.data(), c.text.size()), c.holds) << c.needle << " in " << c.text.substr(0, 20);
  }
}

TEST(GrepFilter, ReadsAFileInBlocksAndAcrossTheirEdges) {
  const std::string path = ::testing::TempDir() + "grep_filter_test.txt";
  const auto map = case_map(false);
  // The needle starts at 0, at 1 MiB - 3 so it straddles the 1 MiB mark, at exactly 1 MiB, and
  // past 3 MiB, so a needle cut by a block edge must still be found.
  for (size_t at : {size_t{0}, (size_t{1} << 20) - 3, size_t{1} << 20, (size_t{3} << 20) + 7}) {
    std::string text(at + 100, 'y');
    text.replace(at, 6, "needle");
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    EXPECT_TRUE(GrepFilter("needle", map.data()).may_match(path.c_str())) << at;
    EXPECT_FALSE(GrepFilter("needlf", map.data()).may_match(path.c_str())) << at;
  }
  std::remove(path.c_str());
  // may_match returns true for a path that cannot be opened.
  EXPECT_TRUE(GrepFilter("needle", map.data()).may_match("/nonexistent/grep/file"));
}

}  // namespace
}  // namespace wyr
