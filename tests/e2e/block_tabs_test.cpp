// The tab commands of a line block, with the block set in the file's fields as marking leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/edit_support.h"
#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::Editor;
using testing::file_text;
using Lines = std::vector<std::string>;

// Writes the block straight into the current window's file record instead of using the marking
// keys. The columns are always 0 and 3, and state.marked is set to 1 for every type, so a caller
// that wants an unmarked block has to clear it afterwards.
void mark(int32_t type, int32_t first, int32_t last) {
  FileRecord* f = state.window->file_info;
  f->block_type = type;
  f->block_br = first;
  f->block_er = last;
  f->block_bc = 0;
  f->block_ec = 3;
  state.marked = 1;
  state.marked_file = f;
}

TEST(BlockTabs, LinesOfALineBlock) {
  struct Case {
    const char* what;
    const char* key;
    Lines lines;
    int32_t first, last;
    Lines result;
  };
  const Case cases[] = {
      {"expand", "a+e", {"a\tb", "\tc", "\td"}, 1, 2, {"a       b", "        c", "\td"}},
      {"expand keeps trailing blanks", "a+e", {"x\t"}, 1, 1, {"x       "}},
      {"expand to the end of a block past the file", "a+e", {"\ta", "\tb"}, 1, 9, {"        a", "        b"}},
      {"compress", "s+a+c", {"a       b", "        c  x", "        d"}, 1, 2, {"a\tb", "\tc  x", "        d"}},
      {"compress keeps trailing blanks", "s+a+c", {"ab              "}, 1, 1, {"ab\t\t"}},
      {"compress leaves quoted text", "s+a+c", {"        x = \"a       b\""}, 1, 1, {"\tx = \"a       b\""}},
      {"indent only", "s+a+i", {"        a       b", "x       y"}, 1, 2, {"\ta       b", "x       y"}},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = {"a.txt"}});
    mark(BLOCK_LINE, k.first, k.last);
    ed.keys(k.key);
    EXPECT_EQ(current_lines(), k.result) << k.what;
    EXPECT_TRUE(state.window->file_info->modified) << k.what;
    // Screen row 2 shows the file's first line here, and each cell is compared as a raw byte. So
    // an unexpanded tab must appear as the tab character itself, which shows the command redrew
    // the line and did not just change the buffer.
    std::string shown;  // the first line's cells, tabs shown as they are
    for (int c = 0; c < static_cast<int>(k.result[0].size()); ++c) shown += static_cast<char>(ed.ch(c, 2));
    EXPECT_EQ(shown, k.result[0]) << k.what << " is redrawn";
  }
}

// Every case expects the lines unchanged and the file not marked modified. An empty warning means
// the command must give no message at all: nothing marked, a hidden block and a read-only file
// each do nothing silently.
TEST(BlockTabs, LeavesTheTextAloneWhenItCannotWork) {
  struct Case {
    const char* what;
    const char* key;
    int32_t type;  // BLOCK_NONE: nothing marked
    bool read_only;
    const char* warning;
  };
  const Case cases[] = {
      {"a box", "a+e", BLOCK_BOX, false, "can only expand tabs in line blocks"},
      {"a stream", "a+e", BLOCK_STREAM, false, "can only expand tabs in line blocks"},
      {"a box", "s+a+c", BLOCK_BOX, false, "can only compress tabs in line blocks"},
      {"a stream", "s+a+i", BLOCK_STREAM, false, "can only compress tabs in line blocks"},
      {"no block", "a+e", BLOCK_NONE, false, ""},
      {"a hidden block", "s+a+c", -BLOCK_LINE, false, ""},
      {"a read-only file", "a+e", BLOCK_LINE, true, ""},
  };
  const Lines lines = {"a\tb", "x       y"};
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(lines)}}, .args = {"a.txt"}});
    // A negative type is first marked like any other block and then has state.marked cleared. The
    // record keeps the block while the editor treats it as not marked.
    if (k.type != BLOCK_NONE) mark(k.type, 1, 2);
    if (k.type < 0) state.marked = 0;
    state.window->file_info->read_only = k.read_only;
    // The warning is cleared before the keys so that a message from an earlier case cannot match.
    // The trailing esc closes any message the command opens, so the next case starts with no
    // dialog.
    last_warning.clear();
    ed.keys(std::string(k.key) + " esc");
    EXPECT_EQ(last_warning, k.warning) << k.what << " " << k.key;
    EXPECT_EQ(current_lines(), lines) << k.what << " " << k.key;
    EXPECT_FALSE(state.window->file_info->modified) << k.what << " " << k.key;
  }
}

// The eight blanks are typed in front of "ab" and are not yet in the stored line when the compress
// runs. The result is a tab, so the command must take the edited line first, and f2 then saves the
// file to check that the tab reached the disk.
TEST(BlockTabs, AnEditedLineIsWrittenBackFirst) {
  Editor ed({.files = {{"a.txt", file_text({"ab", "cd"})}}, .args = {"a.txt"}});
  mark(BLOCK_LINE, 1, 2);
  ed.keys("\"        \" s+a+c");  // eight blanks typed in front of "ab"
  EXPECT_EQ(current_lines(), (Lines{"\tab", "cd"}));
  ed.keys("f2");
  EXPECT_EQ(ed.file("a.txt"), "\tab\ncd\n");
}

}  // namespace
}  // namespace wyr
