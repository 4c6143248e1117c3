// The mode line: every field at its column, the status words and the marker digits.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/files.h"
#include "config/keymap.h"
#include "screen/display_fixture.h"
#include "core/state.h"

namespace wyr {
namespace {

using testing::DisplayFixture;

// Colour attributes the mode line is checked against: MODE for ordinary fields, SPECIAL for
// highlighted ones, WRAPPED for the status words and marker digits, HELP for the status field
// during an incremental search.
constexpr uint8_t MODE = 0x6F, SPECIAL = 0xE4, WRAPPED = 0x03, HELP = 0x30;

// The file's first line holds a tab between "A" and "b", which the character-field cases rely on;
// the window ends on row 23, so the mode line is row 24.
class ModeLineTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    f_ = make_file({"A\tb", "second"});
    w_ = window(f_, 1, {.top = 0, .bottom = 23});
    state.file_count = 1;
  }
  // Reads `count` cells of the mode line, row 24, from column `col`.
  std::string mode_text(int col, int count) { return text(24, col, count); }
  FileRecord* f_ = nullptr;
  WindowRecord* w_ = nullptr;
};

// Each case changes some settings, redraws the whole mode line, then checks one field's text and
// colour.
TEST_F(ModeLineTest, FieldsAtTheirColumns) {
  struct Case {
    const char* what;
    std::function<void()> set;
    int col;
    const char* shown;
    uint8_t colour;
  } cases[] = {
      {"counts", [] {}, 0, " F=1  W=1   ", MODE},
      {"more counts", [] { state.file_count = 12; state.window_count = 345; }, 1, "F=12 W=345", MODE},
      {"graphic set", [] { mode.graphic_set = 3; }, 1, "Graphic \xBA ", SPECIAL},  // the set's first character
      {"memory", [] {}, 12, "m=", MODE},
      {"cursor goes left", [] { mode.cursor_update = 1; }, 12, "Left      ", SPECIAL},
      {"cursor goes up", [] { mode.cursor_update = 3; }, 12, "Up", SPECIAL},
      {"smart tabs", [] {}, 22, "Tabs=SD8  ", MODE},
      {"fixed tabs, real", [this] { mode.smart_tab = 0; f_->inflate_tabs = 2; f_->ltab_size = 4; }, 22,
       "Tabs=FR4  ", MODE},
      {"inflated", [this] { f_->inflate_tabs = 1; f_->ptab_size = 12; }, 22, "Tabs=SI12 ", MODE},
      {"indent", [] {}, 32, "Indent", MODE},
      {"no indent", [] { mode.indent = 0; }, 32, "      ", MODE},
      {"ignore case", [] {}, 40, "Ignore", MODE},
      {"match case", [] { mode.search_case = 2; }, 40, "Match ", MODE},
      {"sync", [] { mode.sync = 1; }, 48, "Sync", MODE},
      {"no sync", [] {}, 48, "    ", MODE},
      {"fixed wrap", [] { mode.word_wrap = 1; }, 54, "FW", MODE},
      {"dynamic wrap", [] { mode.word_wrap = 2; }, 54, "DW", MODE},
      {"drawing", [] { mode.draw_mode = 1; }, 58, "Draw ", SPECIAL},
      {"trim", [] {}, 65, "T", MODE},
      {"no trim", [] { mode.trailing = 0; }, 65, " ", MODE},
      {"control z", [] { mode.control_z = 1; }, 77, "Z", MODE},
      {"insert", [] {}, 79, "i", MODE},
      {"overwrite", [] { mode.insert = 0; }, 79, "o", MODE},
      {"recording", [] { mode.recording = 1; }, 22, "Recording ", SPECIAL},
  };
  // The lambdas change the global `mode`, so every case starts again from this copy; otherwise a
  // setting from one case would leak into the next.
  const ModeSettings defaults = mode;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mode = defaults;
    // These values live outside `mode` but the lambdas change them, so they are reset by hand too.
    state.file_count = state.window_count = 1;
    f_->inflate_tabs = 0;
    f_->ptab_size = f_->ltab_size = 8;
    c.set();
    draw_mode_line();
    EXPECT_EQ(mode_text(c.col, static_cast<int>(std::strlen(c.shown))), c.shown);
    // The colour is read at the first non-blank cell of the expected text, or at `col` when it is
    // all blanks: for " F=1  W=1   " at column 0 that is column 1.
    const size_t first = std::string(c.shown).find_first_not_of(' ');
    EXPECT_EQ(attr(c.col + (first == std::string::npos ? 0 : static_cast<int>(first)), 24), c.colour);
  }
}

// While recording, the tab, indent and case fields give way to the recorder's text, with the
// stroke count taken from `macro_room`.
TEST_F(ModeLineTest, RecordingReplacesTheTabAndModeFields) {
  display_sources.macro_room = [] { return 1024; };
  mode.recording = 1;
  mode.word_wrap = 1;
  draw_mode_line();
  EXPECT_EQ(mode_text(22, 34), "Recording   Avail strokes = 1024FW");
  EXPECT_EQ(attr(32, 24), MODE);
  // Redrawing single fields must not overwrite the recorder's text; the row is checked again after
  // both.
  draw_indent_field();  // a toggle while recording leaves the recorder's field alone
  draw_tabs_field();
  EXPECT_EQ(mode_text(22, 34), "Recording   Avail strokes = 1024FW");
}

// Set numbers start at 1, so set 2 shows the first character of `graphic_sets[1]`; a negative set
// shows the file and window counts instead.
TEST_F(ModeLineTest, GraphicCharacterComesFromItsSet) {
  mode.graphic_set = 2;
  draw_counts_field();
  EXPECT_EQ(mode_text(1, 10), std::string("Graphic ") + static_cast<char>(graphic_sets[1][0]) + " ");
  mode.graphic_set = -2;
  draw_counts_field();
  EXPECT_EQ(mode_text(1, 10), "F=1  W=1  ");
}

// Up to 1048576 bytes the count is shown as it is, up to 64M in whole k, above that in whole M:
// 1048577 bytes is 1024.0009k and shows "1024k".
TEST_F(ModeLineTest, MemoryUnits) {
  struct Case {
    uint64_t bytes;
    const char* shown;
  } cases[] = {
      {0, "0"},
      {1048576, "1048576"},
      {1048577, "1024k"},
      {64ull * 1048576, "65536k"},
      {64ull * 1048576 + 1, "64M"},
      {16ull * 1024 * 1048576, "16384M"},
  };
  for (const Case& c : cases) EXPECT_EQ(memory_text(c.bytes), c.shown);
}

// Column 58 shows the character, "=", its hex code and "x"; at the end of the line "EOL" stands in
// the code's place, and past it only blanks.
TEST_F(ModeLineTest, CharacterUnderTheCursor) {
  struct Case {
    int32_t line;
    int rcol, inflate;
    const char* shown;
  } cases[] = {
      {1, 0, 0, "A=41x"},
      {1, 1, 0, "\t=09x"},
      {1, 3, 0, " =EOL"},
      {1, 9, 0, " =   "},
      {1, 5, 1, "\t=09x"},  // inside a tab's span when tabs are shown expanded
      {1, 8, 1, "b=62x"},
      {1, 9, 1, " =EOL"},
      {0, 0, 0, " =   "},  // the top-of-file line has no characters
  };
  // With tabs expanded, "A\tb" puts the tab over columns 1 to 7 and "b" at column 8, so column 5
  // still shows the tab.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    f_->inflate_tabs = static_cast<int32_t>(c.inflate);
    WindowRecord v = at_line(w_, c.line, 1);
    v.rcol = static_cast<int32_t>(c.rcol);
    draw_char_field(&v);
    EXPECT_EQ(mode_text(58, 5), c.shown);
  }
  // The same call that showed a character above leaves the field blank once an incremental search
  // is on.
  display.isearch = true;  // an incremental search owns the field
  WindowRecord v = at_line(w_, 2, 2);
  draw_char_field(&v);
  EXPECT_EQ(mode_text(58, 5), " =   ");
}

TEST_F(ModeLineTest, StatusWords) {
  struct Case {
    int index;
    const char* shown;
    uint8_t colour;
  } cases[] = {
      {STATUS_WRAPPED, "wrapped...", WRAPPED},   {STATUS_NEXT_KEY, "Next Key..", WRAPPED},
      {STATUS_UNDO_GROUP, "undo group", WRAPPED}, {STATUS_SORTING, "sorting...", WRAPPED},
      {STATUS_NONE, "          ", MODE},
  };
  // The status word fills columns 67 to 76, and its colour must cover all ten cells, checked at
  // both ends.
  for (const Case& c : cases) {
    show_status_word(c.index);
    EXPECT_EQ(mode_text(67, 10), c.shown);
    EXPECT_EQ(attr(67, 24), c.colour);
    EXPECT_EQ(attr(76, 24), c.colour);
  }
  display.isearch = true;
  show_status_word(STATUS_NONE);
  EXPECT_EQ(attr(67, 24), HELP);
}

// A status word stays while the cursor keeps its line, and while `status_flag` is set even after a
// move; only a move with the flag clear blanks it.
TEST_F(ModeLineTest, StatusWordClearsWhenTheCursorLeavesItsLine) {
  draw_position(w_);
  show_status_word(STATUS_CHANGED);
  draw_position(w_);  // same line: stays
  EXPECT_EQ(mode_text(67, 10), "changed...");

  // `rline` and `ll` are moved together so the window's line number and line pointer agree.
  w_->rline = 2;
  w_->ll = w_->ll->next;
  state.status_flag = 1;  // the main loop clears these at the next key
  draw_position(w_);
  EXPECT_EQ(mode_text(67, 10), "changed...");

  state.status_flag = 0;
  w_->rline = 1;
  w_->ll = w_->ll->prev;
  draw_position(w_);
  EXPECT_EQ(mode_text(67, 10), "          ");
}

TEST_F(ModeLineTest, MarkerDigitsOfTheCursorLine) {
  f_->marker[0] = Marker{1, 1, 0, 0, 0, 1};
  f_->marker[2] = Marker{1, 1, 0, 0, 0, 1};
  f_->marker[3] = Marker{2, 1, 0, 0, 0, 1};
  draw_marker_digits(w_);
  EXPECT_EQ(mode_text(71, 4), "  02");
  EXPECT_EQ(attr(73, 24), WRAPPED);
  EXPECT_EQ(attr(72, 24), MODE);

  f_->marker[1] = Marker{1, 1, 0, 0, 0, 1};
  f_->marker[3].rline = 1;
  draw_marker_digits(w_);
  EXPECT_EQ(mode_text(71, 4), "0123");

  f_->marker[1].set = f_->marker[2].set = f_->marker[3].set = 0;
  draw_marker_digits(w_);
  EXPECT_EQ(mode_text(71, 4), "   0");

  // The status word takes the whole field from 67, digits included.
  show_status_word(STATUS_SEARCHING);  // a status word covers them
  draw_marker_digits(w_);
  EXPECT_EQ(mode_text(67, 10), "searching ");
}

// A current directory that fits fills row 0 padded with blanks; a longer one keeps its first ten
// characters and contains "...".
TEST_F(ModeLineTest, CurrentDirectoryLine) {
  mode.display_cwd = 1;
  draw_mode_line();
  std::string dir = current_dir();
  std::string shown = text(0, 0, 80);
  if (dir.size() <= 80) {
    EXPECT_EQ(shown, dir + std::string(80 - dir.size(), ' '));
  } else {
    EXPECT_EQ(shown.substr(0, 10), dir.substr(0, 10));
    EXPECT_NE(shown.find("..."), std::string::npos);
  }
  EXPECT_EQ(attr(79, 0), 0x6F);
}

}  // namespace
}  // namespace wyr
