// Quit never lets a changed file go without asking, whether its other windows are shown or hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

TEST(Quit, AsksBeforeAChangedFileGoesWithItsHiddenWindows) {
  struct Case {
    const char* what;
    const char* keys;  // after typing into a.txt; F3 and the answer "n" follow
    bool asks;
  };
  const Case cases[] = {
      {"its only window", "", true},
      {"a hidden window of the file goes too", "down down down down down down down down f9 a+f4 f10", true},
      {"split, then zoomed: the other window is hidden", "down down down down f9 c+f9", true},
      {"another window still shows the file", "down down down down f9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", numbered(30)}, {"b.txt", numbered(30)}}, .args = {"a.txt", "b.txt"}});
    ed.keys(std::string("\"EDIT\" ") + c.keys);
    std::vector<std::string> rows;
    ed.console().before_key = [&] { rows.push_back(ed.screen()); };
    ed.keys("f3 \"n\"");
    ed.console().before_key = nullptr;
    bool asked = false;
    for (const std::string& r : rows) asked |= r.find("Abandon changes? (y/n):") != std::string::npos;
    EXPECT_EQ(asked, c.asks) << ed.screen();
    // Either way the changed text is still there.
    bool kept = false;
    for (FileRecord* f = state.file_list; f; f = f->next)
      kept |= std::string(f->file_name).ends_with("a.txt") && f->modified;
    EXPECT_TRUE(kept) << ed.screen();
    EXPECT_EQ(ed.file("a.txt"), numbered(30));
  }
}

}  // namespace
}  // namespace wyr
