// Marking, extending, hiding and moving the block, and the marks following edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/block_support.h"
#include "e2e/edit_support.h"
#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::BlockMarks;
using testing::Editor;
using testing::file_text;
using testing::marks_of;
using testing::place;
using testing::set_marks;
using testing::shade;
using Lines = std::vector<std::string>;

// One cursor placement (line, column) and the keys pressed there; several steps build a block from
// separate corners.
struct Step {
  int32_t line;
  int col;
  const char* keys;
};

// Indented lines, punctuation, blank lines and a run of blank lines give the word, string, line
// and paragraph searches something to stop at.
const Lines kText = {
    "alpha beta",             // 1
    "  gamma_delta, (x+y)",   // 2
    "  epsilon",              // 3
    "",                       // 4
    "zeta eta",               // 5
    "    theta",              // 6
    "    iota kappa",         // 7
    "lambda",                 // 8
    "",                       // 9
    "",                       // 10
    "mu nu xi omicron pi rho sigma",  // 11
};

TEST(MarkBlock, MarksExtendsAndMarksAroundTheCursor) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    BlockMarks result;
  };
  const Case cases[] = {
      {"line block grows down", {{5, 0, "a+l down down a+l"}}, {BLOCK_LINE, 5, 0, 7, 0}},
      {"line block grows up", {{5, 0, "a+l down down a+l"}, {3, 0, "a+l"}}, {BLOCK_LINE, 3, 0, 7, 0}},
      {"box from both corners", {{11, 20, "a+b"}, {5, 5, "a+b"}}, {BLOCK_BOX, 5, 5, 11, 20}},
      {"box begin column stays left", {{5, 2, "a+b"}, {3, 6, "a+b"}}, {BLOCK_BOX, 3, 2, 5, 6}},
      {"box extended to the end", {{2, 3, "a+b"}, {7, 9, "a+b"}}, {BLOCK_BOX, 2, 3, 7, 9}},
      {"stream backwards", {{7, 6, "a+x"}, {5, 3, "a+x"}}, {BLOCK_STREAM, 5, 3, 7, 6}},
      {"stream on one line, right to left", {{1, 8, "a+x"}, {1, 2, "a+x"}}, {BLOCK_STREAM, 1, 2, 1, 8}},
      {"box twice: the word", {{2, 5, "a+b a+b"}}, {BLOCK_BOX, 2, 2, 2, 12}},
      {"box twice on punctuation: the non-blank run", {{2, 17, "a+b a+b"}}, {BLOCK_BOX, 2, 15, 2, 19}},
      {"box three times: the string", {{2, 5, "a+b a+b a+b"}}, {BLOCK_BOX, 2, 2, 2, 13}},
      {"box four times: the paragraph", {{2, 5, "a+b a+b a+b a+b"}}, {BLOCK_BOX, 1, 0, 3, 19}},
      {"box five times: no change", {{2, 5, "a+b a+b a+b a+b a+b"}}, {BLOCK_BOX, 1, 0, 3, 19}},
      {"box twice beyond the line end", {{8, 9, "a+b a+b"}}, {BLOCK_BOX, 8, 9, 8, 9}},
      {"box twice on a blank line", {{4, 0, "a+b a+b"}}, {BLOCK_BOX, 4, 0, 4, 0}},
      {"line twice: lines indented as much", {{6, 0, "a+l a+l"}}, {BLOCK_LINE, 6, 0, 7, 0}},
      {"line twice on a blank line: the blank run", {{9, 0, "a+l a+l"}}, {BLOCK_LINE, 9, 0, 10, 0}},
      {"line three times: one more each way", {{6, 0, "a+l a+l a+l"}}, {BLOCK_LINE, 5, 0, 8, 0}},
      {"line four times: the paragraph", {{6, 0, "a+l a+l a+l a+l"}}, {BLOCK_LINE, 5, 0, 8, 0}},
      {"stream twice: the line's text", {{6, 0, "a+x a+x"}}, {BLOCK_STREAM, 6, 4, 6, 8}},
      {"stream three times: the paragraph", {{6, 0, "a+x a+x a+x"}}, {BLOCK_STREAM, 5, 0, 8, 5}},
      {"line on a stream: whole end lines", {{5, 2, "a+x down a+l"}}, {BLOCK_STREAM, 5, 2, 6, -1}},
      {"and again does not count as a repeat", {{5, 2, "a+x down a+l a+l"}}, {BLOCK_STREAM, 5, 2, 6, -1}},
      {"line on a stream at its begin: a line block", {{5, 2, "a+x a+l"}}, {BLOCK_LINE, 5, 2, 5, 2}},
      {"line above a stream, left: begin to column 0",
       {{6, 4, "a+x down a+x"}, {5, 2, "a+l"}}, {BLOCK_STREAM, 5, 0, 7, 4}},
      {"line above a stream, right: a line block", {{6, 4, "a+x"}, {5, 6, "a+l"}}, {BLOCK_LINE, 5, 4, 6, 4}},
      {"begin and end keep the kind", {{3, 2, "a+l"}, {1, 4, "s+a+["}, {5, 1, "s+a+]"}}, {BLOCK_LINE, 1, 1, 5, 2}},
      {"end before the begin is put in order", {{3, 2, "a+b"}, {1, 6, "s+a+]"}}, {BLOCK_BOX, 1, 2, 3, 6}},
      {"begin with no block: a box", {{3, 2, "s+a+["}}, {BLOCK_BOX, 3, 2, 3, 2}},
      {"stream end keeps whole lines", {{5, 2, "a+x down a+l"}, {7, 3, "s+a+]"}}, {BLOCK_STREAM, 5, 2, 7, -1}},
  };
  // Each case starts from a fresh editor on kText with no block.
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(kText)}}, .args = {"a.txt"}});
    for (const Step& s : k.steps) {
      place(s.line, s.col);
      ed.keys(s.keys);
      state.last_command = -1;  // as if a movement command had come between
    }
    // Box and stream corners are stored in order whichever corner came first: 7,6 then 5,3 gives
    // 5,3-7,6.
    EXPECT_EQ(marks_of(state.window->file_info), k.result) << k.what;
    EXPECT_TRUE(state.marked) << k.what;
  }
}

// In UTF-8 text the word, string and line found around the cursor are whole characters, and the
// block's edges display columns.
TEST(MarkBlock, AroundTheCursorInUtf8Text) {
  // Byte escapes keep the test file ASCII; the comments give each character's display columns.
  const Lines text = {
      "a \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E" "b c",  // 日 2-3, 本 4-5, 語 6-7, b 8, c 10
      "cafe\xCC\x81s x",                                     // é is e and a mark: "cafés" 0-4
      "(\xE6\x97\xA5\xE6\x9C\xAC) z",                     // ( 0, 日本 1-4, ) 5
      "  \xE6\x97\xA5\xE6\x9C\xAC",                       // ends at column 5
  };
  struct Case {
    const char* what;
    Step step;
    BlockMarks result;
  };
  const Case cases[] = {
      {"the word of wide characters", {1, 4, "a+b a+b"}, {BLOCK_BOX, 1, 2, 1, 8}},
      {"from the second column of a wide character", {1, 5, "a+b a+b"}, {BLOCK_BOX, 1, 2, 1, 8}},
      {"a word with a mark", {2, 1, "a+b a+b"}, {BLOCK_BOX, 2, 0, 2, 4}},
      {"the string", {3, 1, "a+b a+b a+b"}, {BLOCK_BOX, 3, 0, 3, 5}},
      {"the paragraph's columns", {1, 0, "a+b a+b a+b a+b"}, {BLOCK_BOX, 1, 0, 4, 10}},
      {"the line's text", {4, 0, "a+x a+x"}, {BLOCK_STREAM, 4, 2, 4, 5}},
  };
  for (const Case& k : cases) {
    // Encoding UTF8 makes the editor read the bytes as characters. Without it, a wide character
    // would be several columns of bytes.
    Editor ed({.files = {{"a.txt", file_text(text)}}, .args = {"a.txt"}, .config = "Encoding UTF8\n"});
    place(k.step.line, k.step.col);
    ed.keys(k.step.keys);
    EXPECT_EQ(marks_of(state.window->file_info), k.result) << k.what;
  }
}

TEST(MarkBlock, RefusedOnTheSentinelsAndWhileAnotherFileHoldsTheBlock) {
  Editor ed({.files = {{"a.txt", "one\ntwo\n"}, {"b.txt", "three\n"}}, .args = {"a.txt", "b.txt"}});
  place(0, 0);
  ed.keys("a+b");
  EXPECT_FALSE(state.marked);
  place(3, 0);
  ed.keys("a+l");
  EXPECT_FALSE(state.marked);
  place(1, 1);
  ed.keys("a+l");
  FileRecord* a = state.window->file_info;
  ed.keys("a+f4");
  ASSERT_NE(state.window->file_info, a);
  last_warning.clear();
  // While a.txt holds the block, marking in b.txt warns and leaves b.txt without a block.
  ed.keys("a+x esc");
  EXPECT_EQ(last_warning, "a block is already defined in another file");
  EXPECT_EQ(state.marked_file, a);
  EXPECT_EQ(state.window->file_info->block_type, BLOCK_NONE);
  // Hidden in the first file, a block can be marked here.
  ed.keys("a+u a+x");
  EXPECT_EQ(state.marked_file, state.window->file_info);
  EXPECT_EQ(a->block_type, -BLOCK_LINE);
}

TEST(MarkBlock, ShownInTheBlockColour) {
  struct Case {
    const char* keys;
    std::vector<std::string> rows;  // lines 1..3
  };
  const Case cases[] = {
      {"a+b down down right right a+b", {"..........", ".###......", ".###......"}},
      {"a+l down a+l down", {"..........", "##########", "##########"}},
      {"a+x down down right right a+x", {"..........", ".#########", "##########"}},
      {"a+x down a+l down", {"..........", ".#########", "##########"}},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text({"0123456789", "abcdefghij", "klmnopqrst", "last"})}},
               .args = {"a.txt"}});
    place(2, 1);
    ed.keys(k.keys);  // ending on line 4, out of the way
    ASSERT_EQ(ed.line(3), "abcdefghij") << ed.screen();
    // A stream shades from its begin column to the end of its first line and all of the line
    // between; a line block shades whole rows.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shade(ed, 2 + i, 10), k.rows[static_cast<size_t>(i)]) << k.keys << " line " << i + 1;
  }
}

TEST(UnMarkBlock, HidesAndShowsTheSameBlock) {
  Editor ed({.files = {{"a.txt", file_text(kText)}}, .args = {"a.txt"}});
  place(2, 1);
  ed.keys("a+b down down right a+b");
  const BlockMarks marked = marks_of(state.window->file_info);
  // a+u hides the block by negating its kind; the corners stay.
  ed.keys("a+u");
  EXPECT_FALSE(state.marked);
  EXPECT_EQ(marks_of(state.window->file_info), (BlockMarks{-BLOCK_BOX, 2, 1, 4, 2}));
  place(8, 0);
  // Pressed with the cursor elsewhere, a+u shows the same block again rather than marking at the
  // cursor.
  ed.keys("a+u");
  EXPECT_TRUE(state.marked);
  EXPECT_EQ(marks_of(state.window->file_info), marked);
  // Marking afresh after hiding starts a new block at the cursor.
  ed.keys("a+u a+l");
  EXPECT_EQ(marks_of(state.window->file_info), (BlockMarks{BLOCK_LINE, 8, 0, 8, 0}));
}

TEST(MoveMark, PutsTheBlockAtTheCursor) {
  struct Case {
    const char* what;
    BlockMarks block;
    int32_t line;
    int col;
    int result;
    BlockMarks moved;
  };
  const Case cases[] = {
      {"box", {BLOCK_BOX, 2, 3, 4, 6}, 6, 1, 0, {BLOCK_BOX, 6, 1, 8, 4}},
      {"box clamped to the last line", {BLOCK_BOX, 2, 3, 4, 6}, 10, 5, 0, {BLOCK_BOX, 10, 5, 11, 8}},
      {"stream keeps its end column", {BLOCK_STREAM, 2, 3, 4, 6}, 6, 1, 0, {BLOCK_STREAM, 6, 1, 8, 6}},
      {"stream clamped ends with the whole line", {BLOCK_STREAM, 2, 3, 4, 6}, 10, 1, 0, {BLOCK_STREAM, 10, 1, 11, -1}},
      {"one-line stream shifts", {BLOCK_STREAM, 2, 3, 2, 6}, 5, 0, 0, {BLOCK_STREAM, 5, 0, 5, 3}},
      {"nothing marked", {-BLOCK_BOX, 2, 3, 4, 6}, 6, 1, -1, {-BLOCK_BOX, 2, 3, 4, 6}},
      {"on the end-of-file line", {BLOCK_BOX, 2, 3, 4, 6}, 12, 0, -1, {BLOCK_BOX, 2, 3, 4, 6}},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(kText)}}, .args = {"a.txt"}});
    set_marks(state.window->file_info, k.block);
    // result in the table is not read; moved and the marked flag are what is checked.
    place(k.line, k.col);
    ed.keys("c+a+[");
    EXPECT_EQ(marks_of(state.window->file_info), k.moved) << k.what;
    EXPECT_EQ(state.marked, k.moved.type > 0) << k.what;
  }
}

TEST(MoveMark, TakesTheBlockIntoAnotherFile) {
  Editor ed({.files = {{"a.txt", file_text(kText)}, {"b.txt", "x\ny\nz\n"}}, .args = {"a.txt", "b.txt"}});
  FileRecord* a = state.window->file_info;
  set_marks(a, {BLOCK_LINE, 2, 0, 3, 0});
  ed.keys("a+f4");
  place(2, 0);
  // Moving into b.txt shows the block there at the same rows and hides a.txt's block.
  ed.keys("c+a+[");
  EXPECT_EQ(state.marked_file, state.window->file_info);
  EXPECT_EQ(marks_of(state.window->file_info), (BlockMarks{BLOCK_LINE, 2, 0, 3, 0}));
  EXPECT_EQ(a->block_type, -BLOCK_LINE);
}

// The block before an edit, the cursor and the keys of the edit, the block afterwards.
TEST(MarkBlock, MarksFollowTheEdits) {
  struct Case {
    const char* what;
    BlockMarks block;
    int32_t line;
    int col;
    const char* keys;
    BlockMarks result;
  };
  // Typing "ab" at column 1 shifts a one-line box at 3-6 to 5-8; inside the box only the end
  // moves. A box of several lines is not changed by typing. Deleting both characters of a
  // two-column box hides it. Joining "    theta" onto the end of "zeta eta" moves a box at 6,1-6,3
  // to 5,9-5,11, eight columns right, the length of "zeta eta".
  const Case cases[] = {
      {"typing left of a one-line box shifts it", {BLOCK_BOX, 5, 3, 5, 6}, 5, 1, "\"ab\"", {BLOCK_BOX, 5, 5, 5, 8}},
      {"typing inside widens it", {BLOCK_BOX, 5, 3, 5, 6}, 5, 4, "\"ab\"", {BLOCK_BOX, 5, 3, 5, 8}},
      {"typing right of it leaves it", {BLOCK_BOX, 5, 3, 5, 6}, 5, 7, "\"ab\"", {BLOCK_BOX, 5, 3, 5, 6}},
      {"typing on a box of several lines leaves it", {BLOCK_BOX, 5, 3, 6, 6}, 5, 1, "\"ab\"", {BLOCK_BOX, 5, 3, 6, 6}},
      {"typing on a stream's end line", {BLOCK_STREAM, 5, 3, 6, 6}, 6, 1, "\"ab\"", {BLOCK_STREAM, 5, 3, 6, 8}},
      {"typing on a stream's begin line", {BLOCK_STREAM, 5, 3, 6, 6}, 5, 1, "\"ab\"", {BLOCK_STREAM, 5, 5, 6, 6}},
      {"deleting inside a box shrinks it", {BLOCK_BOX, 5, 2, 5, 6}, 5, 3, "del", {BLOCK_BOX, 5, 2, 5, 5}},
      {"deleting before it moves it", {BLOCK_BOX, 5, 2, 5, 6}, 5, 0, "del", {BLOCK_BOX, 5, 1, 5, 5}},
      {"deleting its last column cuts it", {BLOCK_BOX, 5, 2, 5, 6}, 5, 6, "a+-", {BLOCK_BOX, 5, 2, 5, 5}},
      {"deleting all of it hides it", {BLOCK_BOX, 5, 2, 5, 3}, 5, 2, "del del", {-BLOCK_BOX, 5, 2, 5, 2}},
      {"Enter above moves it down", {BLOCK_LINE, 5, 0, 6, 0}, 3, 0, "enter", {BLOCK_LINE, 6, 0, 7, 0}},
      {"Enter inside a line block grows it", {BLOCK_LINE, 5, 0, 6, 0}, 5, 2, "enter", {BLOCK_LINE, 5, 0, 7, 0}},
      {"split left of a box's first line moves its begin", {BLOCK_BOX, 5, 3, 7, 6}, 5, 1, "enter", {BLOCK_BOX, 6, 3, 8, 6}},
      {"split left of a one-line box moves it down", {BLOCK_BOX, 5, 3, 5, 6}, 5, 1, "enter", {BLOCK_BOX, 6, 2, 6, 5}},
      {"split inside a one-line box cuts it", {BLOCK_BOX, 5, 3, 5, 6}, 5, 5, "enter", {BLOCK_BOX, 5, 3, 5, 5}},
      {"split in a stream's end line", {BLOCK_STREAM, 5, 3, 6, 6}, 6, 2, "c+-", {BLOCK_STREAM, 5, 3, 7, 4}},
      {"AddLine on a one-line block leaves it", {BLOCK_LINE, 5, 0, 5, 0}, 5, 2, "a+a", {BLOCK_LINE, 5, 0, 5, 0}},
      {"DeleteLine above moves it up", {BLOCK_LINE, 5, 0, 6, 0}, 2, 0, "a+d", {BLOCK_LINE, 4, 0, 5, 0}},
      {"DeleteLine inside shrinks it", {BLOCK_LINE, 5, 0, 7, 0}, 6, 0, "a+d", {BLOCK_LINE, 5, 0, 6, 0}},
      {"DeleteLine below leaves it", {BLOCK_LINE, 5, 0, 6, 0}, 8, 0, "a+d", {BLOCK_LINE, 5, 0, 6, 0}},
      {"DeleteLine of every line unmarks it", {BLOCK_LINE, 5, 0, 6, 0}, 5, 0, "a+d a+d", {-BLOCK_LINE, 5, 0, 5, 0}},
      {"DeleteLine of a stream's end line", {BLOCK_STREAM, 5, 3, 6, 6}, 6, 0, "a+d", {BLOCK_STREAM, 5, 3, 5, -1}},
      {"joining a one-line stream onto the line above", {BLOCK_STREAM, 5, 1, 5, 3}, 4, 0, "a+j", {BLOCK_STREAM, 4, 1, 4, 3}},
      {"joining a one-line box at column 3", {BLOCK_BOX, 6, 1, 6, 3}, 5, 3, "end a+j", {BLOCK_BOX, 5, 9, 5, 11}},
  };
  // The marked flag must follow the kind, so an edit that removes all of the block must also clear
  // state.marked.
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(kText)}}, .args = {"a.txt"}});
    set_marks(state.window->file_info, k.block);
    place(k.line, k.col);
    ed.keys(k.keys);
    EXPECT_EQ(marks_of(state.window->file_info), k.result) << k.what;
    EXPECT_EQ(state.marked, k.result.type > 0) << k.what;
  }
}

// InsertFile puts its lines below the cursor line; the block stays over the same text.
TEST(MarkBlock, MarksFollowAnInsertedFile) {
  struct Case {
    const char* moves;  // from line 1 to the line the file goes below
    int32_t begin;
    int32_t end;
  };
  const Case cases[] = {
      {"", 5, 6},                  // above the block
      {"down down", 3, 6},         // below its first line: inside
      {"down down down", 3, 4},    // below its last line
      {"down down down down", 3, 4},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", "one\ntwo\nthree\nfour\nfive\n"}, {"ins.txt", "new 1\nnew 2\n"}},
               .args = {"a.txt"}});
    ed.keys("down down a+l down a+l up up up");
    ed.keys(std::string(k.moves) + " s+a+ins \"ins.txt\" enter");
    const FileRecord* f = state.window->file_info;
    // Seven lines: the file's five plus the two inserted.
    ASSERT_EQ(f->length, 7) << k.moves << ed.screen();
    EXPECT_EQ(f->block_br, k.begin) << k.moves;
    EXPECT_EQ(f->block_er, k.end) << k.moves;
    // Over the same text: the block's lines as saved.
    ed.keys("f2");
    std::vector<std::string> saved;
    std::string text = ed.file("a.txt");
    // Splits the saved text at each newline; each line ends in one, so every line is collected.
    for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
      saved.push_back(text.substr(at, nl - at));
    ASSERT_EQ(saved.size(), 7u) << text;
    // The block's first and last lines must still hold "three" and "four" in the saved file, not
    // just in its marks.
    EXPECT_EQ(saved[static_cast<size_t>(k.begin - 1)], "three") << k.moves;
    EXPECT_EQ(saved[static_cast<size_t>(k.end - 1)], "four") << k.moves;
  }
}

}  // namespace
}  // namespace wyr
