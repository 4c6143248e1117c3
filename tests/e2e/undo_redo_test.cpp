// Undo and Redo of text changes, pressed as keys: each change taken back to the bytes before it
// and applied again to the bytes after it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/state.h"
#include "e2e/edit_support.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

constexpr const char* kText = "one two\nthree four\nfive\nsix seven\neight\n";

// The file's bytes as the editor holds them (saved with F2 after the keys; an unchanged file is
// written too, by a change and its undoing first).
std::string saved(Editor& ed) {
  ed.keys("f2");
  return ed.file("a.txt");
}

TEST(UndoRedo, EachChangeGoesBackAndComesAgain) {
  struct Case {
    const char* name;
    const char* keys;
  };
  const Case cases[] = {
      {"typing", "down end \"  more words\""},
      {"delete line", "down a+d"},
      {"split and join", "down right right enter up a+j"},
      {"block move", "a+l down a+l down down down a+m"},
      {"block delete", "down a+l down a+l a+g"},
      {"replace all", "s+f8 \"e\" tabkey \"E\" f6 enter"},
      {"backspace over a line end", "down down bkspace bkspace"},
      {"add line", "a+a \"new\""},
      {"duplicate line", "down a+="},
  };
  for (const Case& c : cases) {
    Editor ed({.files = {{"a.txt", kText}}, .args = {"a.txt"}});
    ed.keys(c.keys);
    const std::string after = saved(ed);
    ASSERT_NE(after, kText) << c.name;
    // Everything the keys did is one step or a few: undo until the text is back.
    for (int i = 0; i < 10 && saved(ed) != kText; ++i) ed.keys("a+bkspace");
    EXPECT_EQ(saved(ed), kText) << c.name << "\n" << ed.screen();
    for (int i = 0; i < 10 && saved(ed) != after; ++i) ed.keys("s+a+bkspace");
    EXPECT_EQ(saved(ed), after) << c.name << "\n" << ed.screen();
  }
}

// Each command is one step, whatever it did, and the cursor goes back to where it was before
// it, however far away it is now. texts: the file after the keys, then after each Undo; Redo
// walks the same texts back.
TEST(UndoRedo, EachCommandIsExactlyOneStep) {
  struct Case {
    const char* name;
    const char* keys;
    std::vector<std::string> texts;
    int32_t line;  // the cursor after the first Undo
    int col;
  };
  const std::string zz = "one two\nthree fourzz\nfive\nsix seven\neight\n";
  const Case cases[] = {
      {"typing then esc", "down end \"zz\" esc", {kText, zz, kText}, 2, 12},
      {"esc twice", "down end \"zz\" esc esc", {zz, kText, zz, kText}, 2, 10},
      {"retrieve line", "down c+y down c+u",
       {"one two\nfive\nthree four\nsix seven\neight\n", "one two\nfive\nsix seven\neight\n", kText}, 3, 0},
      {"revert with the typing still on its line", "down end \"zz\" s+a+f4 y", {kText, zz, kText}, 2, 12},
      {"replace all after a block move", "a+l down a+l down down down a+m s+f8 \"e\" tabkey \"E\" f6 enter",
       {"fivE\nsix sEvEn\nEight\nonE two\nthrEE four\n", "five\nsix seven\neight\none two\nthree four\n", kText}, 5,
       0},
      {"a macro played twice", "down f5 f5",
       {"one two\nab\nfiab\nsix seven\neight\n", "one two\nab\nfive\nsix seven\neight\n", kText}, 3, 2},
      {"undo far from the change", "down down end \"!\" c+pgdn",
       {"one two\nthree four\nfive!\nsix seven\neight\n", kText}, 3, 4},
  };
  for (const Case& c : cases) {
    Editor ed({.files = {{"a.txt", kText}}, .args = {"a.txt"}, .config = "f5 Macro \"ab\" Rturn \"cd\" DeleteLine\n"});
    ed.keys(c.keys);
    ASSERT_EQ(saved(ed), c.texts[0]) << c.name << "\n" << ed.screen();
    for (size_t i = 1; i < c.texts.size(); ++i) {
      ed.keys("a+bkspace");
      if (i == 1) {
        EXPECT_EQ(state.window->rline, c.line) << c.name;
        EXPECT_EQ(state.window->rcol, c.col) << c.name;
      }
      EXPECT_EQ(saved(ed), c.texts[i]) << c.name << ", undo " << i << "\n" << ed.screen();
    }
    for (size_t i = c.texts.size() - 1; i-- > 0;) {
      ed.keys("s+a+bkspace");
      EXPECT_EQ(saved(ed), c.texts[i]) << c.name << ", redo to " << i << "\n" << ed.screen();
    }
  }
}

// Lines that come back above the cursor line push it down the window rather than scroll the
// view: the cursor goes back to its line and row, the lines above it where they were.
TEST(UndoRedo, TheViewStaysWhereItWas) {
  Editor ed({.files = {{"a.txt", kText}}, .args = {"a.txt"}});
  ed.keys("down");
  const int row = state.window->cline;
  const std::string screen = ed.window_area();
  ed.keys("c+y down c+u a+bkspace a+bkspace");
  EXPECT_EQ(state.window->rline, 2);
  EXPECT_EQ(state.window->cline, row);
  EXPECT_EQ(ed.window_area(), screen);
}

// The modified mark after each key of a script, without saving in between: an Undo or Redo back
// to the text as loaded clears it, and Esc's return to the text on arrival is that text.
TEST(UndoRedo, TheModifiedMarkFollowsTheText) {
  struct Step {
    const char* keys;
    const char* line;  // line 1 afterwards
    int modified;
  };
  const Step steps[] = {
      {"end \"xy\"", "abcxy", 1}, {"esc", "abc", 0},         {"a+bkspace", "abcxy", 1},
      {"a+bkspace", "abc", 0},    {"s+a+bkspace", "abcxy", 1}, {"s+a+bkspace", "abc", 0},
      {"esc", "abc", 0},          {"a+bkspace", "abcxy", 1},   {"esc", "abcxy", 1},  // nothing typed since
  };
  Editor ed({.files = {{"a.txt", "abc\nnext\n"}}, .args = {"a.txt"}});
  for (const Step& k : steps) {
    ed.keys(k.keys);
    EXPECT_EQ(testing::current_lines()[0], k.line) << k.keys;
    EXPECT_EQ(state.file->modified, k.modified) << k.keys;
  }
}

TEST(UndoRedo, TypingIsOneStepWhileGroupedAndOneStepPerKeyWhenNot) {
  for (bool grouped : {true, false}) {
    Editor ed({.files = {{"a.txt", "x\n"}}, .args = {"a.txt"}});
    state.command_count = 0;
    mode.undo_group = grouped;
    ed.keys("end \"abc\" a+bkspace");
    EXPECT_EQ(saved(ed), grouped ? "x\n" : "xab\n") << grouped;
    ed.keys("s+a+bkspace");
    EXPECT_EQ(saved(ed), "xabc\n") << grouped;
  }
}

TEST(UndoRedo, UndoingToTheSavedTextClearsTheModifiedMark) {
  Editor ed({.files = {{"a.txt", "x\ny\n"}}, .args = {"a.txt"}});
  ed.keys("\"a\" f2 down \"b\"");
  EXPECT_EQ(state.file->modified, 1);
  ed.keys("a+bkspace");
  EXPECT_EQ(state.file->modified, 0);  // back to what was saved
  ed.keys("a+bkspace");                // the change before, on line 1, goes at once
  EXPECT_EQ(state.window->rline, 1);
  EXPECT_EQ(state.file->modified, 1);  // older than the save
  ed.keys("s+a+bkspace");
  EXPECT_EQ(state.file->modified, 0);
  EXPECT_EQ(saved(ed), "ax\ny\n");
}

TEST(UndoRedo, ARevertCanBeTakenBack) {
  Editor ed({.files = {{"a.txt", kText}}, .args = {"a.txt"}});
  ed.keys("down end \"zz\" up s+a+f4 y");
  EXPECT_EQ(state.file->modified, 0) << ed.screen();
  EXPECT_EQ(ed.line(3), "three four");
  ed.keys("a+bkspace");
  EXPECT_EQ(ed.line(3), "three fourzz") << ed.screen();
  EXPECT_EQ(state.file->modified, 1);
  ed.keys("s+a+bkspace");
  EXPECT_EQ(ed.line(3), "three four");
  EXPECT_EQ(state.file->modified, 0);
}

TEST(UndoRedo, TheBlockFollowsItsLinesBackAndForth) {
  Editor ed({.files = {{"a.txt", kText}}, .args = {"a.txt"}});
  ed.keys("down down down a+l up up up a+d");  // "six seven" marked, line 1 deleted
  ed.keys("a+bkspace");
  EXPECT_EQ(saved(ed), kText);
  ed.keys("a+g");  // the block is still "six seven"
  EXPECT_EQ(saved(ed), "one two\nthree four\nfive\neight\n");
}

TEST(UndoRedo, APlayedMacroIsOneStep) {
  Editor ed({.files = {{"a.txt", kText}}, .args = {"a.txt"}, .config = "f5 Macro \"ab\" Rturn \"cd\" DeleteLine\n"});
  mode.undo_group = 0;
  ed.keys("down f5");
  EXPECT_NE(saved(ed), kText);
  ed.keys("a+bkspace");
  EXPECT_EQ(saved(ed), kText);
}

TEST(UndoRedo, ANewChangeDropsWhatWasUndone) {
  Editor ed({.files = {{"a.txt", "x\n"}}, .args = {"a.txt"}});
  ed.keys("end \"1\" a+bkspace \"2\" down s+a+bkspace");
  EXPECT_EQ(saved(ed), "x2\n");
}

TEST(UndoRedo, RandomEditsUndoToTheStartAndRedoToTheEnd) {
  std::mt19937 rng(7);
  const std::vector<std::string> moves = {"down", "up", "right", "left", "end", "home", "c+right"};
  const std::vector<std::string> edits = {"\"ab\"", "enter", "bkspace", "del", "a+d", "a+=", "a+j", "\"é\"", "c+t"};
  Editor ed({.files = {{"a.txt", kText}}, .args = {"a.txt"}});
  mode.undo_group = 0;
  for (int i = 0; i < 100; ++i) {
    ed.keys(moves[rng() % moves.size()]);
    ed.keys(edits[rng() % edits.size()]);
  }
  const std::string after = saved(ed);
  for (int i = 0; i < 400 && saved(ed) != kText; ++i) ed.keys("a+bkspace");
  EXPECT_EQ(saved(ed), kText);
  for (int i = 0; i < 400 && saved(ed) != after; ++i) ed.keys("s+a+bkspace");
  EXPECT_EQ(saved(ed), after);
}

}  // namespace
}  // namespace wyr
