/*
 * Drives the search dialog with typed keys in a freshly built Editor for each case, then checks
 * where the cursor lands, which warning is left and, with the Results box, which lines are written
 * into a results file. The checks read the global state's current window, so each case clears
 * last_warning and positions the cursor with place before typing. The repeat key s+c+f6 reuses
 * what the dialog last saved, and several cases check which boxes survive that repeat.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/edit_support.h"
#include "search/search.h"
#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"
#include "windows/windows.h"

namespace wyr {
namespace {

using testing::Editor;
using testing::file_text;
using testing::place;

// The search dialog's check boxes are toggled by F1..F6: RegX, Backward, Beginning, Block,
// All files, Results.
TEST(SearchDialog, OptionsAndTheirRepeat) {
  // One key sequence, with the 1-based line and 0-based column where the cursor should end.
  struct Case {
    const char* keys;
    int32_t line;
    int col;
  };
  const Case cases[] = {
      {"s+c+f5 \"x\" enter", 4, 2},
      {"s+c+f5 \"x\" f2 enter", 1, 1},
      {"s+c+f5 \"x\" f3 enter", 1, 1},                // from the top, no wrap
      {"s+c+f5 \"x\" f2 f3 enter", 5, 0},             // from the bottom
      {"s+c+f5 \"x\" f3 enter s+c+f6", 3, 0},         // the repeat forgets Beginning
      {"s+c+f5 \"x\" f2 enter s+c+f6", 5, 0},       // and keeps Backward (wrapping)
      {"s+c+f6", 4, 2},                               // nothing saved: a plain search
  };
  for (const Case& c : cases) {
    Editor ed({.files = {{"a.txt", file_text({"-x", "--", "x", "--x", "x"})}}, .args = {"a.txt"}});
    last_warning.clear();
    set_find_pattern("x", 1);
    place(3, 0);
    ed.keys(c.keys);
    EXPECT_EQ(state.window->rline, c.line) << c.keys;
    EXPECT_EQ(state.window->rcol, c.col) << c.keys;
    EXPECT_EQ(last_warning, "") << c.keys;
  }
}

// With All files ticked, a search that runs off the end of one file carries on into another loaded
// file.
TEST(SearchDialog, AllFilesGoesOnInTheNextFile) {
  Editor ed({.files = {{"a.txt", file_text({"hay", "hay needle"})}, {"b.txt", file_text({"needle", "hay"})}},
             .args = {"a.txt"}});
  FileRecord* a = state.window->file_info;
  ed.keys("s+f4 \"b.txt\" enter");
  FileRecord* b = state.window->file_info;
  ASSERT_NE(a, b);
  ed.keys("down s+c+f5 \"needle\" f5 enter");
  EXPECT_EQ(state.window->file_info, a);
  EXPECT_EQ(state.window->rline, 2);
  EXPECT_EQ(state.window->rcol, 4);
  EXPECT_NE(ed.mode_line().find("changed..."), std::string::npos) << ed.mode_line();
  // And on into the other file again, from its top.
  ed.keys("s+c+f6");
  EXPECT_EQ(state.window->file_info, b);
  EXPECT_EQ(state.window->rline, 1);
  EXPECT_EQ(state.window->rcol, 0);
}

// Ticking one of Block and All files unticks the other, so the block limit applies only while All
// files is off.
TEST(SearchDialog, BlockAndAllFilesExcludeEachOther) {
  Editor ed({.files = {{"a.txt", file_text({"needle", "hay", "hay", "needle"})}, {"b.txt", "needle\n"}},
             .args = {"b.txt"}});
  ed.keys("s+f4 \"a.txt\" enter");
  FileRecord* a = state.window->file_info;
  place(2, 0);
  state.marked = 1;
  state.marked_file = a;
  a->block_type = BLOCK_LINE;
  a->block_br = 2;
  a->block_er = 3;
  a->block_begin = const_cast<TextLine*>(testing::line_number(2));
  a->block_end = const_cast<TextLine*>(testing::line_number(3));
  last_warning.clear();
  ed.keys("s+c+f5 \"needle\" f4 enter");  // inside the block only: nothing
  EXPECT_EQ(last_warning, "string \"needle\" not found");
  ed.keys("s+c+f5 enter");  // still Block
  EXPECT_EQ(state.window->rline, 2);
  last_warning.clear();
  ed.keys("s+c+f5 f5 enter");  // All files unticks Block: line 4 is found
  EXPECT_EQ(last_warning, "");
  EXPECT_EQ(state.window->file_info, a);
  EXPECT_EQ(state.window->rline, 4);
  state.marked = 0;
  a->block_type = BLOCK_NONE;
}

}  // namespace
}  // namespace wyr

namespace wyr {
namespace {

// Reads the stored lines between the list's head and its end marker; a line with null text counts
// as empty.
std::vector<std::string> lines_of(const FileRecord* f) {
  std::vector<std::string> out;
  for (const TextLine* l = f->line_list->next; l != f->line_list_end; l = l->next)
    out.emplace_back(l->text ? l->text : "", static_cast<size_t>(l->len));
  return out;
}

// The Results box writes each matching line into a separate results window named after the
// pattern, instead of moving the cursor.
TEST(SearchDialog, ResultsCollectTheMatchingLines) {
  std::vector<std::string> text(12, "dog");
  text[0] = "cat one";
  text[10] = "cat two cat";
  Editor ed({.files = {{"a.txt", file_text(text)}}, .args = {"a.txt"}});
  WindowRecord* from = state.window;
  place(2, 3);
  last_warning.clear();
  ed.keys("s+c+f5 \"cat\" f6 enter");  // from the cursor's line, round to it
  const FileRecord* r = state.window->file_info;
  ASSERT_NE(r, from->file_info);
  EXPECT_STREQ(shown_name(r), "=cat");
  EXPECT_EQ(lines_of(r), (std::vector<std::string>{"a.txt:11: 1: cat two cat", "a.txt: 1: 1: cat one"}));
  EXPECT_EQ(last_warning, "");
  // Not into itself.
  ed.keys("s+c+f6");
  EXPECT_EQ(last_warning, "Results window cannot append to itself");
  // Again from the file: an empty line, then the matches.
  switch_to_window(from);
  place(1, 0);
  ed.keys("s+c+f6");
  EXPECT_EQ(state.window->file_info, r);
  EXPECT_EQ(lines_of(r), (std::vector<std::string>{"a.txt:11: 1: cat two cat", "a.txt: 1: 1: cat one", "",
                                                   "a.txt: 1: 1: cat one", "a.txt:11: 1: cat two cat"}));
}

// Result columns count characters rather than bytes, so multi-byte characters before a match each
// add one to its column.
TEST(SearchDialog, ResultColumnsCountCharactersInUtf8Text) {
  Editor ed({.files = {{"a.txt", "\xc3\x89tudiant Marching\n\xe4\xb8\xad\xe6\x96\x87 cat\n"}},
             .args = {"a.txt"},
             .locale = "C.UTF-8"});
  ed.keys("s+c+f5 \"[mc]\" f1 f3 f6 enter");
  EXPECT_EQ(lines_of(state.window->file_info),
            (std::vector<std::string>{"a.txt:1:10: \xc3\x89tudiant Marching", "a.txt:2: 4: \xe4\xb8\xad\xe6\x96\x87 cat"}));
}

}  // namespace
}  // namespace wyr
