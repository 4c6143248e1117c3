// The help boxes' texts: each box has the rows it should and all of one width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/help.h"

namespace wyr {
namespace {

TEST(HelpBoxes, EachHasItsRowsAllOfOneWidth) {
  struct Case {
    const char* name;
    size_t rows;
  } cases[] = {
      {"regex", 25},          {"replacement", 8}, {"wildcards", 18},     {"stamp formats", 22},
      {"border styles", 14},  {"execute", 11},    {"character set", 22}, {"about", 17},
      {"help", 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> rows = help_box_rows(help_box_named(c.name));
    EXPECT_EQ(rows.size(), c.rows);
    for (const std::string& r : rows) EXPECT_EQ(r.size(), rows[0].size()) << r;
  }
  EXPECT_EQ(help_box_named("no such box"), HelpBox::None);
}

}  // namespace
}  // namespace wyr
