#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/edit_support.h"
#include "edit/undo.h"
#include "core/command_ids.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::Editor;
using testing::file_text;
using testing::line_number;
using testing::place;
using Lines = std::vector<std::string>;

const Lines five = {"one", "two", "three", "four", "five"};

FileRecord* file() { return state.window->file_info; }

TEST(RetrieveLine, DeletedLinesComeBackInTheirOrder) {
  Editor ed({.files = {{"a.txt", file_text(five)}}, .args = {"a.txt"}});
  place(2, 1);
  const int row = state.window->cline;
  ed.keys("c+y c+y c+y");
  ASSERT_EQ(current_lines(), (Lines{"one", "five"}));
  ed.keys("c+u a+y c+u");  // both keys: each retrieval brings back an older line
  EXPECT_EQ(current_lines(), five);
  EXPECT_EQ(file()->history_count, 0);
  EXPECT_EQ(file()->history_top, file()->history_bottom);
  // The cursor stays at its line number and row, on the line retrieved last.
  EXPECT_EQ(state.window->rline, 2);
  EXPECT_EQ(state.window->ll, line_number(2));
  EXPECT_EQ(state.window->cline, row);
  EXPECT_EQ(file()->length, 5);
  EXPECT_EQ(line_number(3)->flags & LINE_DIRTY, LINE_DIRTY);
  EXPECT_EQ(ed.line(row + 1).substr(0, 5), "three") << ed.screen();
  ed.keys("f2");
  EXPECT_EQ(ed.file("a.txt"), file_text(five));
}

TEST(RetrieveLine, KeepsOnlyAsManyLinesAsTheHistoryHolds) {
  Editor ed({.files = {{"a.txt", file_text(five)}}, .args = {"a.txt"}});
  mode.history_max = 2;
  place(2, 0);
  ed.keys("c+y c+y c+y c+u c+u c+u");
  EXPECT_EQ(current_lines(), (Lines{"one", "three", "four", "five"}));
}

TEST(RetrieveLine, AtTheEndOfFileAddsTheLastLine) {
  Editor ed({.files = {{"a.txt", file_text({"one", "two"})}}, .args = {"a.txt"}});
  place(1, 0);
  ed.keys("c+y");
  place(2, 0);  // the end-of-file line
  ed.keys("c+u");
  EXPECT_EQ(current_lines(), (Lines{"two", "one"}));
  EXPECT_EQ(state.window->rline, 2);
  EXPECT_EQ(state.window->ll, line_number(2));
}

TEST(RetrieveLine, DoesNothingWithoutHistoryOrOnTheTopOfFileLine) {
  struct Case {
    const char* name;
    bool deleted;  // a line was deleted first (from line 3)
    int32_t line;  // where c+u is pressed
  };
  const Case cases[] = {{"empty history", false, 2}, {"top-of-file line", true, 0}};
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(five)}}, .args = {"a.txt"}});
    if (k.deleted) {
      place(3, 0);
      ed.keys("c+y");
      file()->modified = 0;
    }
    const Lines before = current_lines();
    const int count = file()->history_count;
    place(k.line, 0);
    ed.keys("c+u");
    EXPECT_EQ(current_lines(), before) << k.name;
    EXPECT_EQ(file()->history_count, count) << k.name;
    EXPECT_EQ(file()->modified, 0) << k.name;
    EXPECT_EQ(state.window->rline, k.line) << k.name;
  }
}

TEST(RetrieveLine, MarkersBelowMoveDown) {
  Editor ed({.files = {{"a.txt", file_text(five)}}, .args = {"a.txt"}});
  place(4, 0);
  ed.keys("a+1");  // marker 1 on "four"
  place(2, 0);
  ed.keys("c+y");  // "two" goes; "four" is line 3 now
  ASSERT_EQ(file()->marker[1].rline, 3);
  ed.keys("c+u");
  EXPECT_EQ(file()->marker[1].rline, 4);
  ed.keys("s+a+1");
  EXPECT_EQ(state.window->ll, line_number(4));
  EXPECT_EQ(current_lines()[3], "four");
}

TEST(RestoreLine, SwitchesBetweenTheArrivalTextAndTheEdits) {
  Editor ed({.files = {{"a.txt", file_text({"abc", "next"})}}, .args = {"a.txt"}});
  place(1, 1);
  const int row = state.window->cline;
  ed.keys("\"xy\"");
  ASSERT_EQ(current_lines()[0], "axybc");
  ed.keys("esc");
  EXPECT_EQ(current_lines()[0], "abc");
  EXPECT_EQ(ed.line(row), "abc") << ed.screen();
  EXPECT_EQ(state.window->rcol, 1);
  EXPECT_EQ(file()->modified, 0);
  EXPECT_EQ(line_number(1)->flags & LINE_DIRTY, 0);
  ed.keys("esc");
  EXPECT_EQ(current_lines()[0], "axybc");
  EXPECT_EQ(ed.line(row), "axybc") << ed.screen();
  EXPECT_EQ(state.window->rcol, 3);
  EXPECT_EQ(file()->modified, 1);
  EXPECT_EQ(line_number(1)->flags & LINE_DIRTY, LINE_DIRTY);
}

TEST(RestoreLine, OnADirtyLineOfAModifiedFileOnlyTheTextChanges) {
  Editor ed({.files = {{"a.txt", file_text({"abc", "next"})}}, .args = {"a.txt"}});
  place(1, 0);
  ed.keys("\"1\" down up \"2\" esc");
  EXPECT_EQ(current_lines()[0], "1abc");
  EXPECT_EQ(file()->modified, 1);
  EXPECT_EQ(line_number(1)->flags & LINE_DIRTY, LINE_DIRTY);
}

TEST(RestoreLine, AfterTheEditsAreSetAside) {
  struct Case {
    const char* keys;  // after "xy" typed at column 0 of "abc" and esc
    Lines lines;
    int modified;
  };
  const Case cases[] = {
      {"down", {"abc", "next"}, 0},      // leaving the line drops the edits
      {"down up esc", {"abc", "next"}, 0},  // and they cannot be brought back
      {"\"z\"", {"zabc", "next"}, 1},    // a new edit starts from the stored text
      {"\"z\" esc esc", {"zabc", "next"}, 1},
      {"a+bkspace", {"xyabc", "next"}, 1},       // but Undo brings them back
      {"down a+bkspace", {"xyabc", "next"}, 1},  // wherever the cursor is
      {"a+bkspace a+bkspace", {"abc", "next"}, 0},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text({"abc", "next"})}}, .args = {"a.txt"}});
    place(1, 0);
    ed.keys("\"xy\" esc");
    ed.keys(k.keys);
    EXPECT_EQ(current_lines(), k.lines) << k.keys;
    EXPECT_EQ(file()->modified, k.modified) << k.keys;
  }
}

TEST(RestoreLine, AfterLeavingTheLineDoesNothing) {
  Editor ed({.files = {{"a.txt", file_text({"abc", "next"})}}, .args = {"a.txt"}});
  place(1, 0);
  ed.keys("\"xy\" down up esc");
  EXPECT_EQ(current_lines()[0], "xyabc");
  EXPECT_EQ(file()->modified, 1);
  EXPECT_EQ(state.window->rcol, 2);
}

// With moves recorded, a move newer than the newest change is taken back first, then the change.
TEST(Undo, MovesAreTakenBackBeforeOlderChanges) {
  Editor ed({.files = {{"a.txt", file_text({"abc", "next", "last"})}}, .args = {"a.txt"}});
  mode.undo_move = 1;
  ed.keys("down end \"!\" c+pgup");  // a change on line 2, then a jump to line 1
  EXPECT_EQ(state.window->rline, 1);
  ed.keys("a+bkspace");
  EXPECT_EQ(state.window->rline, 2);  // the jump taken back
  EXPECT_EQ(current_lines(), (Lines{"abc", "next!", "last"}));
  EXPECT_NE(ed.mode_line().find("undo move"), std::string::npos) << ed.mode_line();
  ed.keys("a+bkspace");
  EXPECT_EQ(current_lines(), (Lines{"abc", "next", "last"}));
  EXPECT_NE(ed.mode_line().find("undo one"), std::string::npos) << ed.mode_line();
}

// The journal from the newest record to the oldest, as "kind line:column xcount".
std::vector<std::string> journal() {
  std::vector<std::string> out;
  for (const UndoRecord* r = file()->undo_top; r; r = r->older)
    out.push_back(std::to_string(r->kind) + " " + std::to_string(r->line) + ":" + std::to_string(r->column) +
                  " x" + std::to_string(r->count) + (r->repeated ? " r" : ""));
  return out;
}

TEST(UndoJournal, RecordsMovesWhileUndoMoveIsOn) {
  using V = std::vector<std::string>;
  const std::string down = std::to_string(cmd::LineDown), up = std::to_string(cmd::LineUp);
  const std::string left = std::to_string(cmd::CharLeft);
  const std::string word_left = std::to_string(cmd::WordLeft);
  struct Case {
    const char* keys;  // from line 1, column 0 of a 30-line file
    V records;
  };
  const Case cases[] = {
      {"s+a+y down down down", {up + " 3:0 x3"}},  // the position before the newest move
      {"s+a+y down right right up", {down + " 2:2 x1", left + " 2:1 x2", up + " 1:0 x1"}},
      // Jumps never merge; c+end keeps the cursor row, which puts it on line 10 of 30 here.
      {"s+a+y c+end c+home", {"0 10:0 x1", "0 1:0 x1"}},
      {"s+a+y c+right c+right", {word_left + " 1:5 x1 r", "0 1:0 x1"}},  // a repeated word move
      {"down down", {}},  // off by default
      {"s+a+y down s+a+y down", {up + " 1:0 x1"}},
  };
  Lines lines;
  for (int i = 1; i <= 30; ++i) lines.push_back("word " + std::to_string(i) + " end");
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", file_text(lines)}}, .args = {"a.txt"}});
    place(1, 0);
    ed.keys(k.keys);
    EXPECT_EQ(journal(), k.records) << k.keys;
    EXPECT_EQ(file()->undo_count, static_cast<int>(k.records.size())) << k.keys;
    if (!k.records.empty()) {
      EXPECT_EQ(file()->undo_bottom->older, nullptr);
    }
  }
}

TEST(UndoJournal, TenLineDownsMakeOneRecord) {
  Editor ed({.files = {{"a.txt", file_text(Lines(20, "x"))}}, .args = {"a.txt"}});
  place(1, 0);
  ed.keys("s+a+y down down down down down down down down down down");
  ASSERT_EQ(file()->undo_count, 1);
  EXPECT_EQ(file()->undo_top->count, 10);
  EXPECT_EQ(file()->undo_top->kind, cmd::LineUp);
}

TEST(UndoJournal, KeepsAtMostOneRecordMoreThanUndoMax) {
  struct Case {
    int undo_max;
    size_t kept;
  };
  for (const Case k : {Case{2, 3}, Case{1, 2}, Case{0, 8}}) {
    Editor ed({.files = {{"a.txt", file_text(Lines(20, "abcdefgh"))}}, .args = {"a.txt"}});
    mode.undo_max = static_cast<int32_t>(k.undo_max);
    place(1, 0);
    ed.keys("s+a+y down right down right down right down right");  // eight records
    const std::vector<std::string> all = journal();
    ASSERT_EQ(all.size(), k.kept) << k.undo_max;
    EXPECT_EQ(file()->undo_count, static_cast<int>(k.kept));
    // The newest ones stay: the newest was made before the last right, at line 5 column 3.
    EXPECT_EQ(all.front(), std::to_string(cmd::CharLeft) + " 5:3 x1");
    EXPECT_EQ(file()->undo_bottom->older, nullptr);
    EXPECT_EQ(file()->undo_bottom->line, (9 - static_cast<int>(k.kept)) / 2 + 1);  // record i at i / 2 + 1
  }
}

TEST(UndoJournal, RevertEmptiesTheJournal) {
  Editor ed({.files = {{"a.txt", file_text(five)}}, .args = {"a.txt"}});
  place(1, 0);
  ed.keys("s+a+y down right down");
  ASSERT_EQ(file()->undo_count, 3);
  ed.keys("s+a+f4 y");
  EXPECT_EQ(file()->undo_count, 0);
  EXPECT_EQ(file()->undo_top, nullptr);
  EXPECT_EQ(file()->undo_bottom, nullptr);
  ed.keys("down");
  EXPECT_EQ(journal().size(), 1u);
}

// A file closed, or left open at the end, with records in its journal: the sanitizer build
// reports any record that is not freed with its file.
TEST(UndoJournal, FilesTakeTheirJournalsWithThem) {
  Editor ed({.files = {{"a.txt", file_text(five)}, {"b.txt", "b\n"}}, .args = {"a.txt", "b.txt"}});
  FileRecord* a = state.window->file_info;
  place(1, 0);
  ed.keys("s+a+y down right down");
  ASSERT_EQ(a->undo_count, 3);
  ed.keys("f3");
  // (By name: the next file's record may well take the freed one's address.)
  for (FileRecord* f = state.file_list; f; f = f->next) ASSERT_STRNE(f->base_name, "a.txt") << ed.screen();
  place(1, 0);
  ed.keys("right down");
  EXPECT_EQ(state.window->file_info->undo_count, 2);
}

}  // namespace
}  // namespace wyr
