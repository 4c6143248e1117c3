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


TEST(RealTabs, StartingPositionsCountTheTabs) {
  struct Case {
    const char* position;
    int line, col;
  };
  const Case cases[] = {
      {"-+2", 1, 9},   // byte 2 of the file: b
      {"-1:0", 1, 13}, // just after the end of line 1
      {"-2:-1", 2, 9}, // the last character of line 2
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", "\tab cd\n\tef\n"}}, .args = {k.position, "a.txt"}, .config = kRealTabs});
    EXPECT_EQ(state.window->rline, k.line) << k.position;
    EXPECT_EQ(state.window->rcol, k.col) << k.position;
  }
}

// Blocks are marked in display columns; copying, moving and deleting them takes the characters
// shown in those columns and leaves the tabs of the rest of each line as tab characters. A box
// slice is put down as it was shown (its tabs as spaces, so the box keeps its width); a stream
// keeps its tabs. A tab that crosses the edge of a block is turned into spaces on its line.
TEST(RealTabs, BlocksTakeTheMarkedColumns) {
  // Tab size 8. Line 1: a 0, b 1, a tab over 2..7, c 8, d 9, a tab over 10..15, e 16, f 17.
  // Line 2: a tab over 0..7, g 8, h 9, a tab over 10..15, i 16, j 17.
  const std::string text = "ab\tcd\tef\n\tgh\tij\nxyz\n";
  const std::string box_cd_gh = "c+right a+b down right a+b ";       // columns 8..9 of lines 1..2
  const std::string box_4_8 = "right right right right a+b down right right right right a+b ";
  const std::string stream_4_8 = "right right right right a+x down right right right right a+x ";
  const std::string stream_cd_g = "c+right a+x down right a+x ";     // line 1 from c to line 2's h
  struct Case {
    const char* what;
    std::string keys;
    const char* result;
  };
  const Case cases[] = {
      {"box deleted", box_cd_gh + "a+g", "ab\t\tef\n\t\tij\nxyz\n"},
      {"box with a tab across its left edge deleted", box_4_8 + "a+g", "ab  d\tef\n    h\tij\nxyz\n"},
      {"box copied into a line with tabs", box_cd_gh + "end left left a+c",
       "ab\tcd\tef\n\tgh\tcdij\nxyz             gh\n"},
      {"box with a tab inside copied as shown", box_4_8 + "down a+c",
       "ab\tcd\tef\n\tgh\tij\nxyz         c\n            g\n"},
      {"box moved", box_cd_gh + "down end a+m", "ab\t\tef\n\t\tij\nxyzcd\n   gh\n"},
      {"box overlaid across a tab", box_cd_gh + "home home right right right right a+o",
       "ab\tcd\tef\n    cd  gh\tij\nxyz gh\n"},
      {"box swapped with one right of it", box_cd_gh + "up end left left s+a+s c+right enter",
       "ab\tef\tcd\n\tij\tgh\nxyz\n"},
      {"stream from inside a tab deleted", stream_4_8 + "a+g", "ab  h\tij\nxyz\n"},
      {"stream copied keeps its tabs", stream_cd_g + "down home right a+c",
       "ab\tcd\tef\n\tgh\tij\nxcd\tef\n\tghyz\n"},
      {"stream moved", stream_cd_g + "down home right a+m", "ab\t\tij\nxcd\tef\n\tghyz\n"},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", text}}, .args = {"a.txt"}, .config = kRealTabs});
    ed.keys(k.keys + " f2");
    EXPECT_EQ(ed.file("a.txt"), k.result) << k.what << "\n" << ed.screen();
  }
}

// Typing and deleting on a line with real tabs: the block keeps covering the characters it
// covered, though text before a tab changes without moving what follows the tab.
TEST(RealTabs, TheBlockFollowsEditsByCharacter) {
  // "x\tab cd": x 0, a tab over 1..7, a 8, b 9, c 11, d 12; a box over "ab" (8..9).
  const std::string box_ab = "c+right a+b right a+b ";
  struct Case {
    const char* what;
    std::string keys;
    const char* line;
    int bc, ec;
  };
  const Case cases[] = {
      {"typed before the tab", box_ab + "home home right \"yz\"", "xyz\tab cd", 8, 9},
      {"typed just before the box", box_ab + "left \"y\"", "x\tyab cd", 9, 10},
      {"typed inside the box", box_ab + "\"y\"", "x\tayb cd", 8, 10},
      {"deleted before the tab", box_ab + "home home del", "\tab cd", 8, 9},
      {"the tab deleted", box_ab + "home home right del", "xab cd", 1, 2},
      {"typed after the box", box_ab + "right right \"y\"", "x\tab ycd", 8, 9},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", "x\tab cd\n"}}, .args = {"a.txt"}, .config = kRealTabs});
    ed.keys(k.keys + " f2");
    const FileRecord* f = state.window->file_info;
    EXPECT_EQ(ed.file("a.txt"), std::string(k.line) + "\n") << k.what;
    EXPECT_EQ(f->block_bc, k.bc) << k.what << "\n" << ed.screen();
    EXPECT_EQ(f->block_ec, k.ec) << k.what;
  }
}

}  // namespace
}  // namespace wyr
