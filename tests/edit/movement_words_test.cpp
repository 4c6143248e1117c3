// Word and string moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/movement_fixture.h"
#include "core/command_ids.h"
#include "core/state.h"

namespace wyr {
namespace {

using namespace cmd;
using WordMoves = testing::MovementFixture;

struct WordCase {
  std::vector<std::string> lines;
  int command;
  int32_t line;
  int col;
  int result;
  int32_t to_line;
  int to_col;
};

TEST_F(WordMoves, StartsAndEndsOfWordsAndStrings) {
  const std::vector<std::string> abc = {"abc def"};
  const std::vector<std::string> three = {"abc", "", "   ", "  def"};
  const WordCase cases[] = {
      {abc, WordRight, 1, 1, 0, 1, 4},
      {abc, WordRight, 1, 5, -1, 1, 5},  // no word after the last one
      {abc, WordEndRight, 1, 1, 0, 1, 3},
      {abc, WordEndRight, 1, 3, 0, 1, 7},  // from the blank: the next word's end
      {abc, WordEndLeft, 1, 5, 0, 1, 3},
      {abc, WordEndLeft, 1, 3, -1, 1, 3},   // at the first word's end already
      {abc, WordEndLeft, 1, 7, 0, 1, 3},    // just after the last word: the one before
      {abc, WordEndLeft, 1, 10, 0, 1, 7},   // beyond the line: the last word's end
      {abc, WordLeft, 1, 5, 0, 1, 4},       // inside a word: its start
      {abc, WordLeft, 1, 4, 0, 1, 0},       // at a start: the word before
      {abc, WordLeft, 1, 10, 0, 1, 4},      // beyond the line: the last word
      {abc, WordLeft, 1, 0, -1, 1, 0},
      {{"x a_b"}, WordLeft, 1, 9, 0, 1, 2},  // "_" is a word character
      {{"x a-b"}, WordLeft, 1, 9, 0, 1, 4},  // "-" is not
      {{"x a-b"}, StringLeft, 1, 9, 0, 1, 2},
      {{"x a-b"}, WordRight, 1, 2, 0, 1, 4},
      {{"x a-b"}, StringRight, 1, 2, -1, 1, 2},
      {{"x a-b y"}, StringEndRight, 1, 2, 0, 1, 5},
      {{"x a-b y"}, StringEndLeft, 1, 6, 0, 1, 5},
      {{"x a-b y"}, WordEndLeft, 1, 6, 0, 1, 5},
      {{"x a-b y"}, WordEndLeft, 1, 5, 0, 1, 3},
      // Across lines, over empty and blank ones.
      {three, WordRight, 1, 1, 0, 4, 2},
      {three, WordEndRight, 1, 3, 0, 4, 5},
      {three, WordLeft, 4, 2, 0, 1, 0},
      {three, WordEndLeft, 4, 2, 0, 1, 3},
      {three, WordRight, 0, 0, 0, 1, 0},   // from the top-of-file line
      {three, WordLeft, 5, 0, 0, 4, 2},    // from the end-of-file line
      {three, WordRight, 5, 0, -1, 5, 0},
      {three, WordLeft, 0, 0, -1, 0, 0},
  };
  for (const WordCase& k : cases) {
    FileRecord* f = make_file(k.lines);
    WindowRecord* w = window(f, 1);
    put_cursor(w, k.line, k.line + 1, k.col);
    EXPECT_EQ(run(k.command), k.result) << k.command << " on '" << k.lines[0] << "' from " << k.line << ":" << k.col;
    EXPECT_EQ(w->rline, k.to_line) << k.command << " on '" << k.lines[0] << "' from " << k.line << ":" << k.col;
    EXPECT_EQ(w->rcol, k.to_col) << k.command << " on '" << k.lines[0] << "' from " << k.line << ":" << k.col;
  }
}

TEST_F(WordMoves, ColumnsCountTabsWhenTheFileExpandsThem) {
  FileRecord* f = make_file({"\tab cd", "\tx"});
  f->inflate_tabs = 1;
  WindowRecord* w = window(f, 1);
  struct Case {
    int command;
    int32_t line;
    int col;
    int32_t to_line;
    int to_col;
  };
  const Case cases[] = {
      {WordRight, 1, 0, 1, 8},   // over the tab
      {WordRight, 1, 9, 1, 11},
      {WordEndRight, 1, 8, 1, 10},
      {WordRight, 1, 12, 2, 8},
      {WordLeft, 2, 8, 1, 11},
  };
  for (const Case& k : cases) {
    put_cursor(w, k.line, k.line + 1, k.col);
    EXPECT_EQ(run(k.command), 0) << k.command << " from " << k.line << ":" << k.col;
    EXPECT_EQ(w->rline, k.to_line) << k.command << " from " << k.line << ":" << k.col;
    EXPECT_EQ(w->rcol, k.to_col) << k.command << " from " << k.line << ":" << k.col;
  }
}

TEST_F(WordMoves, SeparatorsFollowTheCharacterClasses) {
  // A letter above 127 is part of a word; a box-drawing character is not.
  FileRecord* f = make_file({"x \x82t\xB3y"});
  WindowRecord* w = window(f, 1);
  put_cursor(w, 1, 1, 9);
  ASSERT_EQ(run(WordLeft), 0);
  EXPECT_EQ(w->rcol, 5);
  ASSERT_EQ(run(WordLeft), 0);
  EXPECT_EQ(w->rcol, 2);
}

}  // namespace
}  // namespace wyr
