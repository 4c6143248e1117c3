/*
 * Checks what typing a character does to the current line: inserting or overwriting, padding with
 * blanks past the end, refusing to go past the line limit, and following the cursor update
 * direction. Each case builds an Editor, sets global mode flags directly, and places the cursor
 * with place(). It reads the text back with current_lines(), which includes the line still held in
 * the edit buffer. It also checks that the sentinel lines, a read-only file and keys that are no
 * character leave the file unchanged and unmodified.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/edit_support.h"
#include "edit/editing.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/warning.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::Editor;
using testing::file_text;
using testing::line_number;
using testing::place;
using Lines = std::vector<std::string>;

TEST(Typing, InsertsOrOverwritesAndPadsPastTheEnd) {
  struct Case {
    const char* text;
    int col;
    bool insert;
    const char* typed;
    const char* result;
  };
  // Overwriting at column 5 of "abcdef" replaces "f" and then appends "Y". At column 6 of "abc",
  // three blanks are padded before "X" in either mode.
  const Case cases[] = {
      {"abcdef", 3, true, "XY", "abcXYdef"},
      {"abcdef", 3, false, "XY", "abcXYf"},
      {"abcdef", 5, false, "XY", "abcdeXY"},  // overwriting runs on past the end
      {"abc", 6, true, "X", "abc   X"},
      {"abc", 6, false, "X", "abc   X"},
      {"", 0, true, "hi", "hi"},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text({k.text, "next"})}}, .args = {"a.txt"}});
    mode.insert = k.insert;
    place(1, k.col);
    ed.keys(std::string("\"") + k.typed + "\"");
    EXPECT_EQ(current_lines(), (Lines{k.result, "next"})) << k.text << " at " << k.col;
    // The cursor ends just after the typed text: column plus typed length.
    EXPECT_EQ(state.window->rcol, k.col + static_cast<int>(std::string(k.typed).size()));
    EXPECT_EQ(ed.line(2), k.result);  // the cursor line is repainted at once
  }
}

TEST(Typing, MarksTheLineDirtyAndKeepsItInTheBufferUntilItIsLeft) {
  Editor ed({.files = {{"a.txt", file_text({"one", "two", "three"})}}, .args = {"a.txt"}});
  place(2, 0);
  ed.keys("\"new \"");
  const TextLine* two = line_number(2);
  EXPECT_EQ(two->flags & LINE_DIRTY, LINE_DIRTY);
  EXPECT_EQ(line_number(1)->flags & LINE_DIRTY, 0);
  EXPECT_EQ(line_number(3)->flags & LINE_DIRTY, 0);
  EXPECT_EQ(state.window->file_info->modified, 1);
  // The edit lives in the global line buffer, and the TextLine keeps its old bytes until the
  // cursor leaves the line, which place(3, 0) does.
  EXPECT_TRUE(state.lb.copied && state.lb.buff_node == two);
  EXPECT_EQ(std::string(two->text, static_cast<size_t>(two->len)), "two");  // not yet written back
  EXPECT_EQ(current_lines(), (Lines{"one", "new two", "three"}));
  EXPECT_EQ(ed.row(0).substr(3, 2), " *") << ed.screen();

  place(3, 0);
  EXPECT_EQ(std::string(two->text, static_cast<size_t>(two->len)), "new two");
}

TEST(Typing, StaysBelowTheLineLimit) {
  struct Case {
    int len;   // of the line
    int col;   // where the character is typed
    bool fits;
  };
  // The new length is col + 1 after padding: 1038 + 1 = 1039 fits, while 1039 + 1 = 1040 is
  // refused. A line already 1039 long takes nothing more, even in its middle.
  const Case cases[] = {
      {10, 1038, true},     // pads to 1038: the line becomes 1039 long
      {10, 1039, false},    // would make 1040
      {1039, 1039, false},  // a full line takes no more
      {1039, 5, false},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text({"a"})}}, .args = {"a.txt"}, .config = "LineLimit 1024\n"});
    testing::set_line(1, std::string(static_cast<size_t>(k.len), 'a'));
    place(1, k.col);
    last_warning.clear();
    ed.keys("\"x\"");
    const int len = static_cast<int>(current_lines()[0].size());
    if (k.fits) {
      EXPECT_EQ(len, k.col + 1);
      EXPECT_EQ(last_warning, "");
    } else {
      EXPECT_EQ(len, k.len) << k.len << " at " << k.col;
      EXPECT_EQ(last_warning, "no more room to add");
      // A refused character must leave the file unmodified.
      EXPECT_EQ(state.window->file_info->modified, 0);
    }
  }
}

TEST(Typing, ChangesNothingOnTheSentinelsOrInAReadOnlyFile) {
  {
    Editor ed({.files = {{"a.txt", file_text({"one"})}}, .args = {"a.txt"}});
    for (int32_t n : {0, 2}) {
      place(n, 0);
      ed.keys("\"xy\"");
      EXPECT_EQ(current_lines(), Lines{"one"}) << "line " << n;
      EXPECT_EQ(state.window->file_info->modified, 0);
    }
  }
  {
    // "+r" opens the file read-only; every editing key here, including Enter, deletes and joins,
    // must leave it as loaded.
    Editor ed({.files = {{"a.txt", file_text({"one", "two"})}}, .args = {"+r", "a.txt"}});
    ed.keys("\"x\" enter bkspace del c+y a+j c+n");
    EXPECT_EQ(current_lines(), (Lines{"one", "two"}));
    EXPECT_EQ(state.window->file_info->modified, 0);
  }
}

TEST(Typing, KeysThatAreNoCharacterDoNothing) {
  Editor ed({.files = {{"a.txt", file_text({"one"})}}, .args = {"a.txt"}});
  state.key_pressed = 0x13B;  // F1 as a stroke whose command is 0
  state.command = cmd::Null;
  EXPECT_EQ(dispatch(state.window), 0);
  EXPECT_EQ(current_lines(), Lines{"one"});
  EXPECT_EQ(state.window->file_info->modified, 0);
}

TEST(Typing, FollowsTheCursorUpdateDirection) {
  struct Case {
    int direction;  // 1 left, 2 down, 3 up
    Lines lines;
    int32_t line;
    int col;
    const char* typed;
    Lines result;
    int32_t end_line;
    int end_col;
  };
  const Case cases[] = {
      {1, {""}, 1, 5, "abc", {"   cba"}, 1, 2},
      {1, {""}, 1, 0, "a", {" a"}, 1, 0},         // column 0 keeps a blank for the cursor
      {1, {" ab"}, 1, 0, "x", {" xab"}, 1, 0},
      {2, {"xy", "zw"}, 1, 0, "ab", {"ay", "bw", ""}, 3, 0},  // an empty line below the last
      {3, {"xy", "zw"}, 2, 1, "ab", {"", "xb", "za"}, 1, 1},  // and above the first
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = {"a.txt"}});
    // Typing in these directions overwrites, so insert is cleared to match what the editor does
    // once a direction is chosen.
    mode.cursor_update = static_cast<int32_t>(k.direction);
    mode.insert = 0;
    place(k.line, k.col);
    ed.keys(std::string("\"") + k.typed + "\"");
    EXPECT_EQ(current_lines(), k.result) << "direction " << k.direction << ", " << k.typed;
    EXPECT_EQ(state.window->rline, k.end_line);
    EXPECT_EQ(state.window->rcol, k.end_col);
  }
}

}  // namespace
}  // namespace wyr
