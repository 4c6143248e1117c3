// Files that keep their tabs as tab characters (InflateTabs Real) show each tab reaching the next
// stop while the text holds one byte for it: whatever the cursor and the block point at is a
// display column, and the commands must find the bytes under it.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

constexpr const char* kRealTabs = "InflateTabs Real\n";

TEST(RealTabs, CursorLandsWhereTheTextIsShown) {
  // "\tab cd": a on column 8, c on 11, the line ends at 13 (tab size 8), the next line indented
  // by a tab; the file starts in insert mode, where the line buffer keeps its tab.
  struct Case {
    const char* what;
    const char* keys;
    int col;
  };
  const Case cases[] = {
      {"end of line", "end", 13},
      {"word right", "c+right", 8},
      {"second word right", "c+right c+right", 11},
      {"find", "s+f5 \"cd\" enter", 11},
      {"find after typing on the line", "end \"x\" home s+f5 \"x\" enter", 13},
      {"home goes to the first character", "end home", 8},
      {"next line goes to its indentation", "s+enter", 8},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", "\tab cd\n\tef\n"}}, .args = {"a.txt"}, .config = kRealTabs});
    ASSERT_EQ(state.window->file_info->inflate_tabs, 2);
    ed.keys(k.keys);
    EXPECT_EQ(state.window->rcol, k.col) << k.what << "\n" << ed.screen();
  }
}

}  // namespace
}  // namespace wyr
