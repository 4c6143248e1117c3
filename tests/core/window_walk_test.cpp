/*
 * Tests the two window ranges. all_windows visits every window record in list order, and
 * windows_on(file) visits only the windows of one file. The second test shows that the loop body
 * may free the window it is standing on without breaking the walk. The text fixture builds the
 * files and windows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/window_walk.h"
#include "text/text_fixture.h"

namespace wyr {
namespace {

using WindowWalkTest = testing::TextFixture;

// Collects every pointer a range yields, in order, so that a whole walk can be compared with one
// EXPECT_EQ.
template <typename Range>
std::vector<WindowRecord*> walked(Range range) {
  std::vector<WindowRecord*> out;
  for (WindowRecord* w : range) out.push_back(w);
  return out;
}

TEST_F(WindowWalkTest, WalksEveryWindowOrThoseOfOneFileInListOrder) {
  EXPECT_TRUE(walked(all_windows()).empty());
  FileRecord* a = make_file({"a"});
  FileRecord* b = make_file({"b"});
  // A file with no windows gives an empty walk, just as all_windows did before any window existed.
  EXPECT_TRUE(walked(windows_on(a)).empty());
  // Windows link after the current one: a1 b1 a2 b2, with a's windows first and last.
  WindowRecord* a1 = make_window(a, 1);
  WindowRecord* b1 = make_window(b, 1);
  WindowRecord* a2 = make_window(a, 1);
  WindowRecord* b2 = make_window(b, 1);
  WindowRecord* a3 = make_window(a, 1);
  EXPECT_EQ(walked(all_windows()), (std::vector<WindowRecord*>{a1, b1, a2, b2, a3}));
  EXPECT_EQ(walked(windows_on(a)), (std::vector<WindowRecord*>{a1, a2, a3}));
  EXPECT_EQ(walked(windows_on(b)), (std::vector<WindowRecord*>{b1, b2}));
}

TEST_F(WindowWalkTest, TheBodyMayFreeTheWindowItStandsOn) {
  FileRecord* a = make_file({"a"});
  FileRecord* b = make_file({"b"});
  WindowRecord* a1 = make_window(a, 1);
  WindowRecord* b1 = make_window(b, 1);
  WindowRecord* a2 = make_window(a, 1);
  WindowRecord* a3 = make_window(a, 1);
  std::vector<WindowRecord*> seen;
  // a1 and a2 are freed inside the body, yet a3 is still reached, so the range cannot depend on
  // the current window outliving the body.
  for (WindowRecord* o : windows_on(a)) {
    seen.push_back(o);
    if (o != a3) {
      // a's ref_count is lowered once for each window freed; a3 is kept so that all_windows can
      // show which windows survive.
      --a->ref_count;
      free_window_record(o);
    }
  }
  EXPECT_EQ(seen, (std::vector<WindowRecord*>{a1, a2, a3}));
  EXPECT_EQ(walked(all_windows()), (std::vector<WindowRecord*>{b1, a3}));
}

}  // namespace
}  // namespace wyr
