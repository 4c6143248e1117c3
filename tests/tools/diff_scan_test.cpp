// The diff scan on pairs of small texts, with each option.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/diff.h"

namespace wyr {
namespace {

// A line list as a file holds it: top-of-file line, the lines, end-of-file line.
class Text {
 public:
  // Builds one node per line plus a sentinel before and after, linked through prev and next, with
  // each sentinel holding len -1 and a null text. For {"ab", "cd"} that gives four nodes: node 0
  // (-1), node 1 ("ab", 2), node 2 ("cd", 2) and node 3 (-1). The links and text pointers point
  // into this object's own vectors, so they hold only while neither vector is resized after this.
  explicit Text(const std::vector<std::string>& lines) : texts_(lines) {
    nodes_.resize(lines.size() + 2);
    for (size_t i = 0; i < nodes_.size(); ++i) {
      TextLine& l = nodes_[i];
      l.prev = i ? &nodes_[i - 1] : nullptr;
      l.next = i + 1 < nodes_.size() ? &nodes_[i + 1] : nullptr;
      const bool sentinel = i == 0 || i + 1 == nodes_.size();
      // Node i holds line i - 1 because node 0 is the top sentinel.
      l.len = sentinel ? -1 : static_cast<int32_t>(texts_[i - 1].size());
      l.text = sentinel ? nullptr : texts_[i - 1].data();
    }
  }
  DiffSide start(bool tabs = false) { return DiffSide{&nodes_[1], 1, 0, tabs}; }

 private:
  // Owns the line strings that each inner node's text points into.
  std::vector<std::string> texts_;
  std::vector<TextLine> nodes_;
};

struct Case {
  const char* what;
  std::vector<std::string> a, b;
  DiffOptions options;
  DiffResult result;
  int line_a = 0, col_a = 0, line_b = 0, col_b = 0;  // where a Found stops
  bool tabs = false;
};

TEST(DiffScan, FindsTheFirstDifferenceWithEachOption) {
  DiffOptions none;
  DiffOptions eol;
  eol.end_of_line = true;
  DiffOptions all_space;
  all_space.all_space = true;
  DiffOptions leading;
  leading.leading_space = true;
  DiffOptions blank_lines;
  blank_lines.blank_lines = true;
  DiffOptions no_case;
  no_case.ignore_case = true;
  const Case cases[] = {
      {"identical texts", {"one", "two"}, {"one", "two"}, none, DiffResult::Equal},
      {"a line ends early: the difference is there, not on the next line", {"abc", "x"}, {"abcd", "x"},
       none, DiffResult::Found, 1, 3, 1, 3},
      {"a later line", {"same", "same", "left"}, {"same", "same", "lent"}, none, DiffResult::Found, 3, 2, 3, 2},
      {"line ends ignored: two lines against one", {"ab", "cd"}, {"abcd"}, eol, DiffResult::Equal},
      {"line ends count", {"ab", "cd"}, {"abcd"}, none, DiffResult::Found, 1, 2, 1, 2},
      {"all blanks ignored", {"a b"}, {"ab"}, all_space, DiffResult::Equal},
      {"leading blanks only", {"a b"}, {"ab"}, leading, DiffResult::Found, 1, 1, 1, 1},
      {"leading blanks ignored", {"    x = 1"}, {"x = 1"}, leading, DiffResult::Equal},
      {"leading blanks count", {"    x"}, {"x"}, none, DiffResult::Found, 1, 0, 1, 0},
      {"blank lines ignored", {"a", "", "  ", "b"}, {"a", "b"}, blank_lines, DiffResult::Equal},
      {"blank lines count", {"a", "", "b"}, {"a", "b"}, none, DiffResult::Found, 2, 0, 2, 0},
      {"a prefix of the other: the shorter one at its end", {"a", "b"}, {"a", "b", "c"}, none, DiffResult::Found,
       3, 0, 3, 0},
      {"an extra empty last line is a difference", {"a"}, {"a", ""}, none, DiffResult::Found, 2, 0, 2, 0},
      {"case ignored", {"ABC"}, {"abc"}, no_case, DiffResult::Equal},
      {"case counts", {"ABC"}, {"abc"}, none, DiffResult::Found, 1, 0, 1, 0},
      {"an empty text starts at its end", {}, {"a"}, none, DiffResult::AtEnd},
  };
  for (const Case& c : cases) {
    Text a(c.a), b(c.b);
    DiffSide sa = a.start(c.tabs), sb = b.start(c.tabs);
    // The scan moves sa and sb themselves, so their line_no and col afterwards are the stopping
    // place checked below.
    const DiffResult r = diff_scan(sa, sb, c.options);
    EXPECT_EQ(r, c.result) << c.what;
    // Positions are compared only when both the actual and expected results are Found, so a wrong
    // result is reported once, by the check above.
    if (r != DiffResult::Found || c.result != DiffResult::Found) continue;
    EXPECT_EQ(sa.line_no, c.line_a) << c.what;
    EXPECT_EQ(sa.col, c.col_a) << c.what;
    EXPECT_EQ(sb.line_no, c.line_b) << c.what;
    EXPECT_EQ(sb.col, c.col_b) << c.what;
  }
}

// A tab is a blank only in a file that shows its tabs expanded.
TEST(DiffScan, TabsAreBlanksOnlyWhereTabsAreExpanded) {
  DiffOptions all_space;
  all_space.all_space = true;
  // The same tab-against-space pair is tried in both modes: all_space makes them equal only when
  // the side shows its tabs expanded.
  for (const bool tabs : {true, false}) {
    Text a({"\tx"}), b({" x"});
    DiffSide sa = a.start(tabs), sb = b.start(tabs);
    EXPECT_EQ(diff_scan(sa, sb, all_space), tabs ? DiffResult::Equal : DiffResult::Found) << tabs;
  }
}

// Scanning again from a difference that was stepped past finds the next one.
TEST(DiffScan, GoesOnFromWhereTheCursorsWere) {
  Text a({"same", "oneX", "same", "twoY", "end"}), b({"same", "oneZ", "same", "twoW", "end"});
  DiffSide sa = a.start(), sb = b.start();
  DiffOptions none;
  ASSERT_EQ(diff_scan(sa, sb, none), DiffResult::Found);
  EXPECT_EQ(sa.line_no, 2);
  ++sa.col, ++sb.col;
  ASSERT_EQ(diff_scan(sa, sb, none), DiffResult::Found);
  EXPECT_EQ(sa.line_no, 4);
  EXPECT_EQ(sa.col, 3);
  ++sa.col, ++sb.col;
  // Past the second difference, only the matching "end" lines are left, and both texts end
  // together, so the result is Equal.
  EXPECT_EQ(diff_scan(sa, sb, none), DiffResult::Equal);
}

}  // namespace
}  // namespace wyr
