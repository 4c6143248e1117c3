// Status and Statistics: the rows of their boxes for small files, and the boxes from their keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "support/editor.h"
#include "tools/status.h"

namespace wyr {
namespace {

using testing::Editor;

std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

TEST(Status, AFileWithNothingSetSaysSoInEveryRow) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  // The rows are only the box's inner lines, without frame, title or file name.
  const std::vector<std::string> rows = status_rows(state.window->file_info);
  ASSERT_EQ(rows.size(), 16u);  // 22 rows with the frame, title and name
  const std::vector<std::string> expected = {
      "The previous position is not set.", "", "Marker 1 is not set.", "Marker 2 is not set.",
      "Marker 3 is not set.", "", "No block is marked.", "", "No breakpoint is set.", "",
      "No syntax highlighting information.", "", "1 window references this file.", ""};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << i;
  // rfind with position 0 works as a prefix test, and only "20" of the year is fixed.
  EXPECT_EQ(rows[14].rfind("File time:    20", 0), 0u) << rows[14];
  EXPECT_EQ(rows[15].rfind("Current time: 20", 0), 0u) << rows[15];
  // The sample time serves only for its length: the current time has to fill the fixed YYYY-MM-DD
  // HH:MM:SS width.
  EXPECT_EQ(rows[15].size(), std::string("Current time: 2026-12-13 14:00:00").size());
}

TEST(Status, TheFileTimeHasEvenSeconds) {
  struct Case {
    int64_t second_of_minute;
    int64_t nanoseconds;
    const char* shown;
  } cases[] = {{57, 0, ":56"}, {56, 0, ":56"}, {59, 999999999, ":58"}, {1, 0, ":00"}};
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  FileRecord* f = state.window->file_info;
  const int64_t minute = 1797000000 / 60 * 60;  // a whole minute in 2026, whatever the zone
  for (const Case& c : cases) {
    // ftime is in nanoseconds. The shown second drops to the even one below it: 57 shows :56,
    // 59.999999999 shows :58, and 1 shows :00.
    f->ftime = (minute + c.second_of_minute) * 1000000000 + c.nanoseconds;
    const std::string row = status_rows(f)[14];
    // The last three characters are the ":ss" of the file time.
    EXPECT_EQ(row.substr(row.size() - 3), c.shown) << row;
  }
}

TEST(Status, TheBlockSentenceAndItsSizeNote) {
  struct Case {
    int32_t type;
    int32_t br;
    int32_t bc;
    int32_t er;
    int32_t ec;
    const char* sentence;
    const char* note;  // "" when none
  } cases[] = {
      {BLOCK_LINE, 5, 0, 5, 0, "Lines 5 through 5 are marked.", ""},
      {BLOCK_LINE, 5, 0, 9, 0, "Lines 5 through 9 are marked", "(5 lines)."},
      {BLOCK_BOX, 3, 2, 3, 2, "Box block is marked at 3:3 - 3:3.", ""},
      {BLOCK_BOX, 3, 0, 3, 4, "Box block is marked at 3:1 - 3:5", "(1 line, 5 columns)."},
      {BLOCK_BOX, 3, 0, 6, 0, "Box block is marked at 3:1 - 6:1", "(4 lines, 1 column)."},
      {BLOCK_STREAM, 10, 1, 11, 2, "Stream block is marked from 10:2 to 11:3.", ""},
      {BLOCK_STREAM, 10, 1, 13, 2, "Stream block is marked from 10:2 to 13:3", "(3 lines)."},
      {BLOCK_STREAM, 10, 1, 13, -1, "Stream block is marked from 10:2 to 13", "(3 lines)."},
  };
  Editor ed({.files = {{"a.txt", numbered(20)}, {"b.txt", "x\n"}}, .args = {"a.txt", "b.txt"}});
  FileRecord* f = state.window->file_info;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    // The mark is global state, so it is set for this file on every case and cleared after the
    // last check.
    state.marked = 1;
    state.marked_file = f;
    f->block_type = c.type;
    f->block_br = c.br;
    f->block_bc = c.bc;
    f->block_er = c.er;
    f->block_ec = c.ec;
    const std::vector<std::string> rows = status_rows(f);
    EXPECT_EQ(rows[6], c.sentence);
    // A note adds a row after the sentence. Line and box spans show 1-based columns: box 3:0-3:4
    // is 1 line and 5 columns. Line blocks count inclusively, so 5 through 9 is 5 lines, while
    // stream 10 to 13 gives 3 lines, and an end column of -1 leaves only the line number.
    EXPECT_EQ(rows.size(), *c.note ? 17u : 16u);
    if (*c.note) {
      EXPECT_EQ(rows[7], c.note);
    }
  }
  // Seen from another file: the kind of block and where it is not.
  ed.keys("a+f4");
  // The window now shows b.txt but the mark still belongs to a.txt, so only its kind is reported.
  f->block_type = BLOCK_LINE;
  ASSERT_NE(state.window->file_info, f);
  EXPECT_EQ(status_rows(state.window->file_info)[6], "Line block is marked in another file.");
  // Clears the global mark so later tests start with no block.
  state.marked = 0;
  state.marked_file = nullptr;
}

TEST(Statistics, CountsWordsStringsAndCharacters) {
  struct Case {
    const char* text;
    bool utf8;
    long strings, words, alnum, symbols, chars, spaces;
  } cases[] = {
      // The underscore is a word character, the comma a symbol.
      {"ab_c, d\n", false, 2, 2, 5, 1, 6, 1},
      // A character of several bytes counts once; letters of every script are word characters.
      {"h\xc3\xa9llo w\xc3\xb6rld\n", true, 2, 2, 10, 0, 10, 1},
      {"\n\n", false, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Editor ed({.files = {{"a.txt", c.text}}, .args = {c.utf8 ? "-u" : "-u-", "a.txt"}});
    // For "ab_c, d": the strings are "ab_c," and "d", the word characters are a, b, _, c and d
    // (5), the comma is the one symbol, and chars is 5 + 1 = 6, which leaves out the single space.
    const StatisticsTally t = tally(state.window->file_info);
    EXPECT_EQ(t.strings, c.strings);
    EXPECT_EQ(t.words, c.words);
    EXPECT_EQ(t.alnum, c.alnum);
    EXPECT_EQ(t.symbols, c.symbols);
    EXPECT_EQ(t.chars, c.chars);
    EXPECT_EQ(t.spaces, c.spaces);
  }
}

TEST(Statistics, FileSizeAndMemoryEstimate) {
  struct Case {
    const char* text;
    bool control_z;
    long size, memory;
  } cases[] = {
      {"", false, 0, 476},
      {"", true, 1, 476},
      {"a\r\nb\r\n", false, 6, 20 * 4 + 436 + 12},
      // A last line that is the Control-Z end mark: no line end after it.
      {"a\r\nb\r\n\x1a", false, 7, 20 * 5 + 436 + 18},
      {"a\nbb\n", true, 6, 20 * 4 + 436 + 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Editor ed({.files = {{"a.txt", c.text}}, .args = {"a.txt"}});
    // The Control-Z setting is global: it is on only for this tally and turned off before the
    // checks. With it on, an empty file counts 1 byte and "a\nbb\n" counts 6.
    mode.control_z = c.control_z;
    const StatisticsTally t = tally(state.window->file_info);
    mode.control_z = 0;
    EXPECT_EQ(t.file_size, c.size);
    EXPECT_EQ(t.memory, c.memory);
    if (!*c.text) {
      // With no lines, every minimum stays 0.
      EXPECT_EQ(t.line_min + t.word_min + t.string_min, 0);
    }
  }
}

TEST(Statistics, TheBoxRowsLineUp) {
  Editor ed({.files = {{"a.txt", "one two three\n\nfour, five\n"}}, .args = {"a.txt"}});
  const FileRecord* f = state.window->file_info;
  const std::vector<std::string> rows = statistics_rows(f, tally(f));
  // Blank lines are not counted in Lines. "four, five" gives min 10. Al-num 19 is "onetwothree"
  // (11) plus "fourfive" (8), and the comma brings Chars to 20.
  EXPECT_EQ(rows[0], "Lines:  2    Words:  5   Strings:  5");
  EXPECT_EQ(rows[1], "  min: 10      min:  3       min:  3");
  EXPECT_EQ(rows[5], "Blank:  1   Al-num: 19     Chars: 20");
  EXPECT_EQ(rows[7], "  avg:  8     %age:  5      %age: 15");
  // 14 + 1 + 11 bytes, one LF per line.
  EXPECT_EQ(rows[9], "File size:    26 (LF)");
  EXPECT_EQ(rows[10], "Memory size: 563");
  EXPECT_EQ(rows.size(), 11u);  // 17 rows with the frame, title and name
}

TEST(StatusCommands, ShowTheirBoxesFromTheirKeys) {
  Editor ed({.files = {{"a.txt", "one two\n"}}, .args = {"a.txt"}});
  std::vector<std::string> seen;
  // A snapshot is taken each time a key is awaited: before the Status key, with its box up, before
  // the Statistics key, and with that box up.
  ed.console().before_key = [&] { seen.push_back(ed.screen()); };
  ed.keys("c+greyenter esc s+greyenter esc");
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NE(seen[1].find("No block is marked."), std::string::npos) << seen[1];
  EXPECT_NE(seen[1].find("Status"), std::string::npos) << seen[1];
  EXPECT_NE(seen[3].find("Statistics"), std::string::npos) << seen[3];
  EXPECT_NE(seen[3].find("Words: 2"), std::string::npos) << seen[3];
  // Closing the Status box brings back exactly the screen from before it opened.
  EXPECT_EQ(seen[2], seen[0]);
}

TEST(StatusCommands, ControlBreakStopsTheTally) {
  Editor ed({.files = {{"a.txt", numbered(20000)}}, .args = {"a.txt"}});
  std::vector<std::string> seen;
  ed.console().before_key = [&] { seen.push_back(ed.screen()); };
  // The main loop takes a break from before the command: the second one comes during it.
  ed.console().break_after_polls = 2;
  ed.keys("s+greyenter esc");
  // No snapshot shows the Statistics box, because the break ended the tally before the box was
  // drawn.
  for (const std::string& s : seen) EXPECT_EQ(s.find("Statistics"), std::string::npos) << s;
  // Once stopped, the mode line no longer reports the tally.
  EXPECT_EQ(ed.mode_line().find("tallying"), std::string::npos) << ed.mode_line();
}

}  // namespace
}  // namespace wyr
