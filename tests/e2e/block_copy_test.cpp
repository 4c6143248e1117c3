// Copying, moving, deleting and overlaying the marked block, for each kind, within one file and
// between two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/block_support.h"
#include "e2e/edit_support.h"
#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"
#include "support/screen_watch.h"

namespace wyr {
namespace {

using testing::BlockMarks;
using testing::current_lines;
using testing::Editor;
using testing::file_text;
using testing::marks_of;
using testing::place;
using testing::set_line;
using testing::set_marks;
using Lines = std::vector<std::string>;

// One keyed block operation: the file's lines, the block set before, the cursor, the keys, and the
// expected lines and block afterwards. From their use, the BlockMarks fields read as kind, begin
// line, begin column, end line, end column. A negative kind is a hidden block.
struct Case {
  const char* what;
  Lines lines;
  BlockMarks block;
  int32_t line;  // the cursor
  // The cursor column; with line it is handed to place before the keys are pressed.
  int col;
  const char* keys;
  Lines result;
  BlockMarks after;  // the block afterwards
};

// Opens a.txt with the case's lines, sets the block, places the cursor and presses the keys. It
// then checks the text, the marks, and that state.marked is set exactly when the kind afterwards
// is positive. modified must be set exactly when the text changed, so the no-op cases (copy on the
// end-of-file line, move onto itself) must leave the file unmodified.
void run(const Case& k) {
  Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = {"a.txt"}});
  set_marks(state.window->file_info, k.block);
  place(k.line, k.col);
  ed.keys(k.keys);
  EXPECT_EQ(current_lines(), k.result) << k.what;
  EXPECT_EQ(marks_of(state.window->file_info), k.after) << k.what;
  EXPECT_EQ(state.marked, k.after.type > 0) << k.what;
  EXPECT_EQ(state.window->file_info->modified, k.result != k.lines) << k.what;
}

const Lines kNumbers = {"1", "2", "3", "4", "5", "6"};

TEST(BlockCopy, LineBlocks) {
  const BlockMarks two_three = {BLOCK_LINE, 2, 0, 3, 0};
  const Case cases[] = {
      {"copy", kNumbers, two_three, 5, 0, "a+c", {"1", "2", "3", "4", "5", "2", "3", "6"}, {-BLOCK_LINE, 2, 0, 3, 0}},
      {"kopy above keeps the block on its text", kNumbers, two_three, 1, 0, "a+k",
       {"1", "2", "3", "2", "3", "4", "5", "6"}, {BLOCK_LINE, 4, 0, 5, 0}},
      {"copy with the cursor inside goes after the block", kNumbers, two_three, 3, 0, "a+c",
       {"1", "2", "3", "2", "3", "4", "5", "6"}, {-BLOCK_LINE, 2, 0, 3, 0}},
      {"copy on the top-of-file line", kNumbers, two_three, 0, 0, "a+c",
       {"2", "3", "1", "2", "3", "4", "5", "6"}, {-BLOCK_LINE, 4, 0, 5, 0}},
      {"copy on the end-of-file line", kNumbers, two_three, 7, 0, "a+c", kNumbers, two_three},
      {"move down", kNumbers, two_three, 5, 0, "a+m", {"1", "4", "5", "2", "3", "6"}, {-BLOCK_LINE, 4, 0, 5, 0}},
      {"move to the top", kNumbers, {BLOCK_LINE, 4, 0, 5, 0}, 0, 0, "a+m", {"4", "5", "1", "2", "3", "6"},
       {-BLOCK_LINE, 1, 0, 2, 0}},
      {"move onto its own line", kNumbers, two_three, 3, 0, "a+m", kNumbers, two_three},
      {"delete", kNumbers, two_three, 5, 0, "a+g", {"1", "4", "5", "6"}, {-BLOCK_LINE, 2, 0, 3, 0}},
      {"delete to the end", kNumbers, {BLOCK_LINE, 5, 0, 6, 0}, 1, 0, "a+g", {"1", "2", "3", "4"},
       {-BLOCK_LINE, 5, 0, 6, 0}},
      {"overlay", kNumbers, {BLOCK_LINE, 1, 0, 2, 0}, 5, 0, "a+o", {"1", "2", "3", "4", "1", "2"},
       {BLOCK_LINE, 1, 0, 2, 0}},
      {"overlay past the end", kNumbers, {BLOCK_LINE, 1, 0, 2, 0}, 6, 0, "a+o",
       {"1", "2", "3", "4", "5", "1", "2"}, {BLOCK_LINE, 1, 0, 2, 0}},
      {"overlay inside the block", kNumbers, {BLOCK_LINE, 1, 0, 3, 0}, 2, 0, "a+o",
       {"1", "1", "2", "3", "5", "6"}, {BLOCK_LINE, 1, 0, 3, 0}},
      {"overlay onto itself", kNumbers, two_three, 2, 0, "a+o", kNumbers, two_three},
      {"a block past the end is cut to the file", kNumbers, {BLOCK_LINE, 5, 0, 9, 0}, 1, 0, "a+c",
       {"1", "5", "6", "2", "3", "4", "5", "6"}, {-BLOCK_LINE, 7, 0, 8, 0}},
  };
  // Every table row runs in a fresh editor, so no case sees another's edits.
  for (const Case& k : cases) run(k);
}

// The last line is shorter than the others, so boxes can reach past a line's end.
const Lines kLetters = {"abcdef", "ghijkl", "mnopqr", "st"};

TEST(BlockCopy, Boxes) {
  const BlockMarks box = {BLOCK_BOX, 1, 1, 2, 2};
  const Case cases[] = {
      {"copy", kLetters, box, 3, 0, "a+c", {"abcdef", "ghijkl", "bcmnopqr", "hist"}, {-BLOCK_BOX, 1, 1, 2, 2}},
      {"copy past a short line and the end of the file", kLetters, box, 4, 4, "a+c",
       {"abcdef", "ghijkl", "mnopqr", "st  bc", "    hi"}, {-BLOCK_BOX, 1, 1, 2, 2}},
      {"copy of short lines fills with blanks", kLetters, {BLOCK_BOX, 3, 1, 4, 3}, 1, 0, "a+k",
       {"nopabcdef", "t  ghijkl", "mnopqr", "st"}, {BLOCK_BOX, 3, 1, 4, 3}},
      {"move", kLetters, box, 3, 6, "a+m", {"adef", "gjkl", "mnopqrbc", "st    hi"}, {-BLOCK_BOX, 3, 6, 4, 7}},
      {"move right on its own line", kLetters, {BLOCK_BOX, 1, 1, 1, 2}, 1, 5, "a+m", {"adebcf", "ghijkl", "mnopqr", "st"},
       {-BLOCK_BOX, 1, 3, 1, 4}},
      {"move just after itself", kLetters, box, 1, 3, "a+m", kLetters, box},
      {"delete", kLetters, box, 4, 0, "a+g", {"adef", "gjkl", "mnopqr", "st"}, {-BLOCK_BOX, 1, 1, 2, 2}},
      {"delete past a short line", kLetters, {BLOCK_BOX, 3, 1, 4, 4}, 1, 0, "a+g", {"abcdef", "ghijkl", "mr", "s"},
       {-BLOCK_BOX, 3, 1, 4, 4}},
      {"overlay", kLetters, box, 3, 3, "a+o", {"abcdef", "ghijkl", "mnobcr", "st hi"}, box},
  };
  for (const Case& k : cases) run(k);
}

// Each line repeats one letter, so the pieces of a stream show which line they came from.
const Lines kRows = {"aaaaaa", "bbbbbb", "cccccc", "dddddd", "eeeeee"};

TEST(BlockCopy, Streams) {
  const BlockMarks stream = {BLOCK_STREAM, 2, 2, 4, 3};
  const Case cases[] = {
      {"delete joins the head and the tail", kRows, stream, 1, 0, "a+g", {"aaaaaa", "bbdd", "eeeeee"},
       {-BLOCK_STREAM, 2, 2, 4, 3}},
      {"delete with whole lines", kRows, {BLOCK_STREAM, 2, 2, 3, -1}, 1, 0, "a+g", {"aaaaaa", "bb", "dddddd", "eeeeee"},
       {-BLOCK_STREAM, 2, 2, 3, -1}},
      {"copy", kRows, stream, 1, 3, "a+c",
       {"aaabbbb", "cccccc", "ddddaaa", "bbbbbb", "cccccc", "dddddd", "eeeeee"}, {-BLOCK_STREAM, 4, 2, 6, 3}},
      {"copy with whole lines", kRows, {BLOCK_STREAM, 2, 2, 3, -1}, 5, 2, "a+c",
       {"aaaaaa", "bbbbbb", "cccccc", "dddddd", "eebbbb", "cccccc", "eeee"}, {-BLOCK_STREAM, 2, 2, 3, -1}},
      {"copy with the cursor inside goes after it", kRows, {BLOCK_STREAM, 2, 2, 3, 3}, 2, 4, "a+c",
       {"aaaaaa", "bbbbbb", "ccccbbbb", "cccccc", "dddddd", "eeeeee"}, {-BLOCK_STREAM, 2, 2, 3, 3}},
      {"copy past the line end fills with blanks", kRows, {BLOCK_STREAM, 2, 2, 3, 1}, 1, 8, "a+c",
       {"aaaaaa  bbbb", "cc", "bbbbbb", "cccccc", "dddddd", "eeeeee"}, {-BLOCK_STREAM, 3, 2, 4, 1}},
      {"move down", kRows, stream, 5, 1, "a+m", {"aaaaaa", "bbdd", "ebbbb", "cccccc", "ddddeeeee"},
       {-BLOCK_STREAM, 3, 1, 5, 3}},
      {"move onto its end line", kRows, stream, 4, 5, "a+m", {"aaaaaa", "bbdbbbb", "cccccc", "ddddd", "eeeeee"},
       {-BLOCK_STREAM, 2, 3, 4, 3}},
      {"move inside itself", kRows, stream, 3, 0, "a+m", kRows, stream},
      {"one line as a box", kRows, {BLOCK_STREAM, 1, 1, 1, 2}, 3, 0, "a+m", {"aaaa", "bbbbbb", "aacccccc", "dddddd", "eeeeee"},
       {-BLOCK_STREAM, 3, 0, 3, 1}},
      {"overlay", kRows, stream, 1, 0, "a+o esc", kRows, stream},
  };
  for (const Case& k : cases) run(k);
}

// Overlay is refused for stream blocks with this warning. The overlay case in Streams checks that
// the text and block stay as they were.
TEST(BlockCopy, KindsThatCannotOverlay) {
  Editor ed({.files = {{"a.txt", file_text(kRows)}}, .args = {"a.txt"}});
  set_marks(state.window->file_info, {BLOCK_STREAM, 2, 2, 4, 3});
  last_warning.clear();
  ed.keys("a+o esc");
  EXPECT_EQ(last_warning, "cannot overlay stream blocks");
}

TEST(BlockCopy, LinesStayWithinTheLimit) {
  struct Limit {
    const char* what;
    BlockMarks block;
    int32_t line;
    int col;
    const char* keys;
    bool refused;
  };
  // Every case starts from two 700-character lines and a short third line, so that boxes and
  // streams several hundred columns wide can make a padded or joined line too long.
  const std::string long_line(700, 'x');
  const Limit cases[] = {
      {"box at column 1000, 50 wide", {BLOCK_BOX, 1, 0, 1, 49}, 2, 1000, "a+c", true},
      {"box at column 989, 50 wide", {BLOCK_BOX, 1, 0, 1, 49}, 2, 989, "a+c", false},
      {"box into a long line", {BLOCK_BOX, 1, 0, 2, 399}, 1, 0, "a+k", true},
      {"box overlaid on a long line", {BLOCK_BOX, 1, 0, 2, 399}, 1, 650, "a+o", true},
      {"box overlaid within a long line", {BLOCK_BOX, 1, 0, 2, 399}, 1, 300, "a+o", false},
      {"stream deleted leaving a long line", {BLOCK_STREAM, 1, 600, 2, 100}, 3, 0, "a+g", true},
      {"stream deleted leaving a line in the limit", {BLOCK_STREAM, 1, 400, 2, 100}, 3, 0, "a+g", false},
      {"stream copied behind a long head", {BLOCK_STREAM, 1, 300, 2, 100}, 2, 640, "a+c", true},
      {"stream copied before a long tail", {BLOCK_STREAM, 1, 600, 2, 500}, 1, 100, "a+c", true},
  };
  // With "LineLimit 1024" the cases marked refused are; without a limit none is.
  for (const bool limited : {true, false})
  for (const Limit& k : cases) {
    SCOPED_TRACE(limited ? "LineLimit 1024" : "no limit");
    // Each case runs twice: a refusal is expected only when the limit is configured and the case
    // is marked refused.
    const bool refused = limited && k.refused;
    Editor ed({.files = {{"a.txt", file_text({long_line, long_line, "short"})}},
               .args = {"a.txt"},
               .config = limited ? "LineLimit 1024\n" : ""});
    set_marks(state.window->file_info, k.block);
    place(k.line, k.col);
    last_warning.clear();
    ed.keys(k.keys);
    ed.keys("esc");
    EXPECT_EQ(last_warning, refused ? "Error: line would be too long" : "") << k.what;
    // A refused operation must leave the file unmodified; an allowed one must modify it.
    EXPECT_EQ(state.window->file_info->modified != 0, !refused) << k.what;
    if (limited) {
      // Under the limit, every line left in the file must be shorter than MAX_LINE.
      for (const std::string& l : current_lines()) EXPECT_LT(static_cast<int>(l.size()), MAX_LINE) << k.what;
    }
  }
}

// The block is marked in a.txt, a+f4 goes to b.txt and the operation runs there; f2 saves b.txt.
// c+f10 then returns to a.txt, which is saved and checked on disk as well as on screen.
TEST(BlockCopy, BetweenTwoFiles) {
  struct Between {
    const char* what;
    BlockMarks block;
    const char* keys;
    Lines source;       // a.txt afterwards
    Lines destination;  // b.txt afterwards
    // After a copy b.txt has no block at all (all zeros); after a move b.txt holds the moved
    // block, hidden.
    BlockMarks moved;   // the block of b.txt
  };
  const Between cases[] = {
      {"line copy", {BLOCK_LINE, 2, 0, 3, 0}, "a+c", kNumbers, {"x", "2", "3", "y"}, {0, 0, 0, 0, 0}},
      {"line move", {BLOCK_LINE, 2, 0, 3, 0}, "a+m", {"1", "4", "5", "6"}, {"x", "2", "3", "y"},
       {-BLOCK_LINE, 2, 0, 3, 0}},
      {"box move", {BLOCK_BOX, 1, 0, 2, 0}, "a+m", {"", "", "3", "4", "5", "6"}, {"x1", "y2"}, {-BLOCK_BOX, 1, 1, 2, 1}},
      {"stream move", {BLOCK_STREAM, 2, 0, 3, -1}, "a+m", {"1", "", "4", "5", "6"}, {"x2", "3", "", "y"},
       {-BLOCK_STREAM, 1, 1, 2, -1}},
  };
  for (const Between& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(kNumbers)}, {"b.txt", "x\ny\n"}}, .args = {"a.txt", "b.txt"}});
    FileRecord* a = state.window->file_info;
    set_marks(a, k.block);
    ed.keys("a+f4");
    place(1, 1);
    ed.keys(k.keys);
    ed.keys("f2");
    EXPECT_EQ(current_lines(), k.destination) << k.what;
    EXPECT_EQ(marks_of(state.window->file_info), k.moved) << k.what;
    // In every case the block ends up hidden, whichever file holds it.
    EXPECT_FALSE(state.marked) << k.what;
    ed.keys("c+f10 f2");
    // The test stops here if c+f10 did not bring back a.txt, because the remaining checks read
    // a.txt.
    ASSERT_EQ(state.window->file_info, a);
    EXPECT_EQ(current_lines(), k.source) << k.what;
    EXPECT_EQ(ed.file("a.txt"), file_text(k.source)) << k.what;
  }
}

TEST(BlockCopy, ReadOnlyFilesAreLeftAlone) {
  Editor ed({.files = {{"a.txt", file_text(kNumbers)}}, .args = {"a.txt"}});
  FileRecord* f = state.window->file_info;
  f->read_only = 1;
  // Each block command is tried with the file read-only, and the block is reset before each one.
  // Neither the text nor the block may change.
  for (const char* key : {"a+c", "a+k", "a+m", "a+g", "a+o"}) {
    set_marks(f, {BLOCK_LINE, 2, 0, 3, 0});
    place(5, 0);
    ed.keys(key);
    EXPECT_EQ(current_lines(), kNumbers) << key;
    EXPECT_EQ(marks_of(f), (BlockMarks{BLOCK_LINE, 2, 0, 3, 0})) << key;
  }
  // A block may still be marked there.
  ed.keys("a+u down a+b");
  EXPECT_TRUE(state.marked);
}

// The lines a box operation changed are kept on the line history, newest first.
TEST(BlockCopy, ChangedLinesGoOnTheLineHistory) {
  // Box delete saves the source lines, and copy and overlay save the destination lines. The newest
  // entry is the line lowest in the file: for a delete from 1,1-2,2, "ghijkl" comes before
  // "abcdef".
  struct History {
    const char* key;
    int32_t line;
    Lines saved;
  };
  const History cases[] = {
      {"a+g", 4, {"ghijkl", "abcdef"}},  // the source lines
      {"a+c", 3, {"st", "mnopqr"}},      // the destination lines
      {"a+o", 3, {"st", "mnopqr"}},
  };
  for (const History& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(kLetters)}}, .args = {"a.txt"}});
    FileRecord* f = state.window->file_info;
    set_marks(f, {BLOCK_BOX, 1, 1, 2, 2});
    place(k.line, 0);
    ed.keys(k.key);
    Lines saved;
    // Reads at most the two newest entries, stopping at history_bottom; a null text or negative
    // length is read as an empty line.
    for (const TextLine* l = f->history_top; l && l != f->history_bottom && saved.size() < 2; l = l->next)
      saved.emplace_back(l->text ? l->text : "", static_cast<size_t>(l->len < 0 ? 0 : l->len));
    EXPECT_EQ(saved, k.saved) << k.key;
  }
}

TEST(BlockSwap, ExchangesTheBlockWithTheChosenTarget) {
  const Lines numbers8 = {"1", "2", "3", "4", "5", "6", "7", "8"};
  const Case cases[] = {
      {"line ranges of different sizes", numbers8, {BLOCK_LINE, 2, 0, 3, 0}, 5, 0, "s+a+s down down enter",
       {"1", "5", "6", "7", "4", "2", "3", "8"}, {-BLOCK_LINE, 6, 0, 7, 0}},
      {"a target above the block", numbers8, {BLOCK_LINE, 6, 0, 6, 0}, 2, 0, "s+a+s down up enter",
       {"1", "6", "3", "4", "5", "2", "7", "8"}, {-BLOCK_LINE, 2, 0, 2, 0}},
      {"adjacent ranges", numbers8, {BLOCK_LINE, 2, 0, 3, 0}, 4, 0, "s+a+s enter",
       {"1", "4", "2", "3", "5", "6", "7", "8"}, {-BLOCK_LINE, 3, 0, 4, 0}},
      {"grown to the block's height", numbers8, {BLOCK_LINE, 1, 0, 3, 0}, 6, 0, "s+a+s c+down enter",
       {"6", "7", "8", "4", "5", "1", "2", "3"}, {-BLOCK_LINE, 6, 0, 8, 0}},
      {"the target stays outside the block", numbers8, {BLOCK_LINE, 3, 0, 4, 0}, 5, 0, "s+a+s up up enter",
       {"1", "2", "5", "3", "4", "6", "7", "8"}, {-BLOCK_LINE, 4, 0, 5, 0}},
      {"cancelled", numbers8, {BLOCK_LINE, 2, 0, 3, 0}, 5, 0, "s+a+s down esc", numbers8, {BLOCK_LINE, 2, 0, 3, 0}},
      {"inside the block", numbers8, {BLOCK_LINE, 2, 0, 3, 0}, 3, 0, "s+a+s", numbers8, {BLOCK_LINE, 2, 0, 3, 0}},
      {"boxes of the same width", kLetters, {BLOCK_BOX, 1, 0, 2, 1}, 1, 3, "s+a+s c+right enter",
       {"decabf", "jkighl", "mnopqr", "st"}, {-BLOCK_BOX, 1, 3, 2, 4}},
      {"a narrower target", kLetters, {BLOCK_BOX, 1, 0, 2, 1}, 2, 4, "s+a+s enter",
       {"kcdef", "qijabl", "mnopghr", "st"}, {-BLOCK_BOX, 2, 4, 3, 5}},
      {"a box target past the end of the file gets its lines", kLetters, {BLOCK_BOX, 1, 0, 2, 1}, 4, 0,
       "s+a+s enter", {"scdef", " ijkl", "mnopqr", "abt", "gh"}, {-BLOCK_BOX, 4, 0, 5, 1}},
      {"cancelled past the end of the file", kLetters, {BLOCK_BOX, 1, 0, 2, 1}, 4, 0, "s+a+s esc", kLetters,
       {BLOCK_BOX, 1, 0, 2, 1}},
      {"a box with the cursor inside", kLetters, {BLOCK_BOX, 1, 0, 2, 1}, 2, 1, "s+a+s", kLetters,
       {BLOCK_BOX, 1, 0, 2, 1}},
  };
  // Uses the same run as the copy tests, so the modified and marked checks apply to swaps too.
  for (const Case& k : cases) run(k);
}

// Boxes marked and swapped with the keys alone: the instruction shown while the target is chosen,
// the text afterwards and where the hidden block lies. Beside the box the target's columns are
// chosen; directly above it, in its columns, its rows.
TEST(BlockSwap, BoxTargetsChosenWithTheKeys) {
  // The instruction shown while choosing a target beside the box, on its own rows; the second
  // string is the one shown above it.
  const std::string beside = "Select swap box with Ctrl+Left/Right, Left/Right, Home/End, Enter/Esc.";
  const std::string above = "Select swap box with Ctrl+Up, Up/Down, Enter/Esc.";
  const Lines three = {"abcdef", "ghijkl", "mnopqr"};
  const Lines four = {"abcdef", "ghijkl", "mnopqr", "stuvwx"};
  // The box "bc"/"hi" (lines 1-2, columns 1-2), the cursor then on line 3, column 4.
  const std::string box_then_below = "right a+b down right a+b down right right s+a+s";
  // The box "no"/"tu" (lines 3-4, columns 1-2), the cursor then on line 2, column 2.
  const std::string box_low = "down down right a+b down right a+b up up";
  struct Item {
    const char* what;
    Lines lines;
    std::string keys;
    std::string message;
    Lines result;
    BlockMarks after;
  } cases[] = {
      {"a target running past the end appends the lines", three, box_then_below + " enter", beside,
       {"aqdef", "g jkl", "mnopbcr", "    hi"}, {-BLOCK_BOX, 3, 4, 4, 5}},
      {"grown to the box's width past the end", three, box_then_below + " c+right enter", beside,
       {"aqrdef", "g  jkl", "mnopbc", "    hi"}, {-BLOCK_BOX, 3, 4, 4, 5}},
      {"cancelled past the end: no line added", three, box_then_below + " esc", beside, three,
       {BLOCK_BOX, 1, 1, 2, 2}},
      {"one row right above", four, "down right a+b down right a+b up up left s+a+s enter", above,
       {"ahidef", "gnojkl", "mbcpqr", "stuvwx"}, {-BLOCK_BOX, 1, 1, 2, 2}},
      {"Ctrl+Up grows the rows to the box's height", four, box_low + " s+a+s c+up enter", above,
       {"anodef", "gtujkl", "mbcpqr", "shivwx"}, {-BLOCK_BOX, 1, 1, 2, 2}},
      {"Up grows the rows upward", four, box_low + " s+a+s up enter", above,
       {"anodef", "gtujkl", "mbcpqr", "shivwx"}, {-BLOCK_BOX, 1, 1, 2, 2}},
      {"Down stops at the box", four, box_low + " s+a+s down enter", above,
       {"abcdef", "gnojkl", "mtupqr", "shivwx"}, {-BLOCK_BOX, 2, 1, 3, 2}},
      {"cancelled above", four, box_low + " s+a+s c+up esc", above, four, {BLOCK_BOX, 3, 1, 4, 2}},
  };
  // Each case marks its box with keys alone. A ScreenWatch records the screen, so the instruction
  // that was on show while the target was chosen can be checked afterwards.
  for (const Item& k : cases) {
    SCOPED_TRACE(k.what);
    Editor ed({.files = {{"a.txt", file_text(k.lines)}}, .args = {"a.txt"}});
    testing::ScreenWatch watch(ed);
    ed.keys(k.keys);
    EXPECT_TRUE(watch.saw(k.message));
    // A target running past the end of the three-line file adds the line it needs ("    hi"); a
    // cancelled one adds nothing.
    EXPECT_EQ(current_lines(), k.result);
    EXPECT_EQ(marks_of(state.window->file_info), k.after);
    EXPECT_EQ(state.window->file_info->modified, k.result != k.lines);
  }
}

// A swap is refused for stream blocks with this warning, and the text is left as it was.
TEST(BlockSwap, NotForStreams) {
  Editor ed({.files = {{"a.txt", file_text(kRows)}}, .args = {"a.txt"}});
  set_marks(state.window->file_info, {BLOCK_STREAM, 2, 2, 4, 3});
  place(5, 0);
  last_warning.clear();
  ed.keys("s+a+s esc");
  EXPECT_EQ(last_warning, "cannot swap stream blocks");
  EXPECT_EQ(current_lines(), kRows);
}

}  // namespace
}  // namespace wyr

namespace wyr {
namespace {

// A stream that begins and ends on one line and takes that line's break with it: a copy holds
// the line's text from the begin column once (not the line again after it).
TEST(BlockCopyStream, OneLineStreamWithItsLineBreak) {
  testing::Editor ed({.files = {{"a.txt", "one\ntwo\nthree\nfour\n"}}, .args = {"a.txt"}});
  // The block is set through the file's raw fields rather than set_marks, so state.marked and
  // state.marked_file are set by hand as well.
  FileRecord* f = state.file;
  state.marked = 1;
  state.marked_file = f;
  f->block_type = BLOCK_STREAM;
  f->block_br = f->block_er = 2;
  f->block_bc = 1;
  f->block_ec = -1;
  // The copy lands at the start of "four", so "wo" becomes a line of its own ahead of it. f2
  // saves, and ed.file reads the saved text.
  ed.keys("down down down a+c f2");
  EXPECT_EQ(ed.file("a.txt"), "one\ntwo\nthree\nwo\nfour\n");
  // Deleting it leaves the text before the begin column, and the next line stays a line of its
  // own (as for every stream that ends with its line break).
  f->block_type = BLOCK_STREAM;
  // The copy left the block hidden, so it is marked again on the same text before deleting.
  state.marked = 1;
  state.marked_file = f;
  f->block_br = f->block_er = 2;
  f->block_bc = 1;
  f->block_ec = -1;
  ed.keys("a+g f2");
  EXPECT_EQ(ed.file("a.txt"), "one\nt\nthree\nwo\nfour\n");
}

}  // namespace
}  // namespace wyr
