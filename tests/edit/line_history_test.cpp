/*
 * Tests save_line's per-file history, a list from history_top to the end node history_bottom,
 * newest first. Each entry holds its own copy of the text, flagged LINE_DIRTY, and history_count
 * must equal the entry count. mode.history_max drops the oldest entries at the limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/line_history.h"
#include "text/text_fixture.h"

namespace wyr {
namespace {

class LineHistory : public testing::TextFixture {
 protected:
  // The entries newest first, checked against the back links and the count as it goes.
  static std::vector<std::string> entries(const FileRecord* f) {
    std::vector<std::string> out;
    const TextLine* newer = nullptr;
    for (const TextLine* e = f->history_top; e != f->history_bottom; e = e->next) {
      EXPECT_EQ(e->prev, newer);
      EXPECT_EQ(e->flags & LINE_DIRTY, LINE_DIRTY);
      out.emplace_back(e->text ? e->text : "", static_cast<size_t>(e->len));
      newer = e;
    }
    EXPECT_EQ(f->history_bottom->prev, newer);
    EXPECT_EQ(f->history_count, static_cast<int>(out.size()));
    return out;
  }
};

TEST_F(LineHistory, KeepsPrivateCopiesNewestFirst) {
  FileRecord* f = make_file({});
  std::string text = "first";
  save_line(f, text.data(), static_cast<int>(text.size()));
  text = "second";  // the history holds its own copy
  save_line(f, text.data(), static_cast<int>(text.size()));
  // A null text is stored as an entry whose text stays null and reads as empty.
  save_line(f, nullptr, 0);
  EXPECT_EQ(entries(f), (std::vector<std::string>{"", "second", "first"}));
  EXPECT_EQ(f->history_top->text, nullptr);
}

TEST_F(LineHistory, TheOldestGivesWayAtTheLimit) {
  struct Case {
    int max;
    std::vector<std::string> kept;
  };
  // For example, with max 2, four saves keep only "four" and "three".
  const Case cases[] = {
      {2, {"four", "three"}},
      {1, {"four"}},
      {0, {"four", "three", "two", "one"}},  // no limit
  };
  for (const Case& k : cases) {
    mode.history_max = static_cast<int32_t>(k.max);
    FileRecord* f = make_file({});
    for (std::string s : {"one", "two", "three", "four"}) save_line(f, s.data(), static_cast<int>(s.size()));
    EXPECT_EQ(entries(f), k.kept) << "history_max " << k.max;
  }
}

}  // namespace
}  // namespace wyr
