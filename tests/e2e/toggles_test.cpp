// The one-key toggles through their default keys: the setting, and what the screen shows of it.
#include <gtest/gtest.h>

#include <string>

#include "e2e/edit_support.h"
#include "edit/toggles.h"
#include "screen/display.h"
#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"
#include "text/load.h"
#include "windows/window_create.h"

namespace wyr {
namespace {

using testing::Editor;
using testing::file_text;

// Row of the mode line, where most toggles show their state; the header settings (line ends and
// read-only) show on row 0 instead.
constexpr int MODE_ROW = 24;

// n screen cells from (col, row) as code-page-437 bytes.
std::string cells(const Editor& ed, int col, int row, int n) {
  // Each cell's character code is narrowed to one byte, so the result compares directly with
  // literals such as "\xB3"; n of 0 gives an empty string.
  std::string s;
  for (int c = col; c < col + n; ++c) s += static_cast<char>(ed.ch(c, row));
  return s;
}

// Only valid while an Editor is alive, since it reads the global state's current window.
FileRecord* file() { return state.window->file_info; }

// The mode settings are global, so every case builds a fresh Editor, and the first expectation
// confirms the default before the key is pressed. For example "c+f5" must take search_case from 1
// to 2 and write "Match " at column 40 of the mode row.
TEST(Toggles, EachKeyFlipsItsSettingAndRedrawsWhatShowsIt) {
  // setting returns the flag as an int, so flags of different types and flags kept on the file
  // record fit in one table.
  struct Case {
    const char* key;
    int (*setting)();
    int before, after;
    int col, row;       // where the setting shows
    const char* shown;  // what shows there afterwards
  };
  // insert and smart_tab appear twice so both of their keys are checked. graphic_set goes from -2
  // to 2: the sign says on or off, and the size names the set, as
  // GraphicCharactersWorkInsidePromptsAndShowTheChosenSet shows.
  const Case cases[] = {
      {"ins", [] { return int{mode.insert}; }, 1, 0, 79, MODE_ROW, "o"},
      {"c+v", [] { return int{mode.insert}; }, 1, 0, 79, MODE_ROW, "o"},
      {"a+tabkey", [] { return int{mode.smart_tab}; }, 1, 0, 22, MODE_ROW, "Tabs=FD8  "},
      {"s+c+i", [] { return int{mode.smart_tab}; }, 1, 0, 22, MODE_ROW, "Tabs=FD8  "},
      {"a+i", [] { return int{mode.indent}; }, 1, 0, 32, MODE_ROW, "      "},
      {"c+f4", [] { return int{mode.trailing}; }, 1, 0, 65, MODE_ROW, " "},
      {"a+z", [] { return int{mode.control_z}; }, 0, 1, 77, MODE_ROW, "Z"},
      {"c+f5", [] { return int{mode.search_case}; }, 1, 2, 40, MODE_ROW, "Match "},
      {"c+f1", [] { return int{mode.sync}; }, 0, 1, 48, MODE_ROW, "Sync"},
      {"a+v", [] { return int{mode.word_wrap}; }, 0, 1, 54, MODE_ROW, "FW"},
      {"s+a+t", [] { return int{file()->inflate_tabs}; }, 0, 1, 22, MODE_ROW, "Tabs=SI8  "},
      {"s+a+g", [] { return int{mode.graphic_set}; }, -2, 2, 1, MODE_ROW, "Graphic \xB3"},
      {"a+ins", [] { return int{mode.draw_mode}; }, 0, 1, 58, MODE_ROW, "Draw "},
      {"s+a+u", [] { return int{mode.undo_group}; }, 1, 0, 67, MODE_ROW, "undo one  "},
      {"s+a+y", [] { return int{mode.undo_move}; }, 0, 1, 67, MODE_ROW, "undo move "},
      {"c+f3", [] { return int{file()->crlf}; }, EOL_LF, EOL_BINARY, 56, 0, "BIN "},
      {"a+\\", [] { return int{file()->read_only}; }, 0, 1, 4, 0, "!"},
      {"a+r", [] { return int{mode.ruler}; }, 1, 0, 0, 1, "\xCD\xCD\xCD"},  // the ruler row shows text
      {"c+f2", [] { return int{mode.show_eol}; }, 0, 1, 3, 2, "\x11"},  // after "one"
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", "one\ntwo\n"}}, .args = {"a.txt"}});
    EXPECT_EQ(k.setting(), k.before) << k.key;
    ed.keys(k.key);
    EXPECT_EQ(k.setting(), k.after) << k.key;
    // The cell count follows the expected text, so trailing blanks such as those in "Tabs=FD8  "
    // are compared too, proving the longer old text was erased.
    const int n = static_cast<int>(std::string(k.shown).size());
    EXPECT_EQ(cells(ed, k.col, k.row, n), k.shown) << k.key << "\n" << ed.screen();
  }
}

// Three presses bring each cycle back to its first state: a+v goes FW, DW, off; c+f3 goes from LF
// to binary, CR LF, then LF again.
TEST(Toggles, CyclesComeBackToTheStart) {
  struct Case {
    const char* key;
    int col, row;
    const char* shown[3];  // after each press
  };
  const Case cases[] = {
      {"a+v", 54, MODE_ROW, {"FW", "DW", "  "}},
      {"c+f3", 56, 0, {"BIN ", "crlf", "lf  "}},
      {"s+a+t", 22, MODE_ROW, {"Tabs=SI8  ", "Tabs=SR8  ", "Tabs=SD8  "}},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", "one\ntwo\n"}}, .args = {"a.txt"}});
    for (const char* shown : k.shown) {
      ed.keys(k.key);
      EXPECT_EQ(cells(ed, k.col, k.row, static_cast<int>(std::string(shown).size())), shown) << k.key;
    }
  }
  // show_eol has three states rather than two, so it is checked by value: 0, 1, 2, then 0 again.
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  for (int expected : {1, 2, 0}) {
    ed.keys("c+f2");
    EXPECT_EQ(mode.show_eol, expected);
  }
}

// A line-end change alone sets the modified flag, and F2 writes the new ends and clears it.
TEST(Toggles, ChangingTheLineEndsIsAChangeThatSaveWrites) {
  Editor ed({.files = {{"a.txt", "one\ntwo\n"}}, .args = {"a.txt"}});
  ed.keys("c+f3");
  EXPECT_TRUE(file()->modified);
  EXPECT_EQ(ed.ch(4, 0), '*') << "the header shows the file modified";
  // The test's first c+f3 already chose binary, so this press reaches CR LF before the save.
  ed.keys("c+f3 f2");  // LF -> binary -> CR LF
  EXPECT_EQ(ed.file("a.txt"), "one\r\ntwo\r\n");
  EXPECT_FALSE(file()->modified);
  // One more press wraps from CR LF back to LF.
  ed.keys("c+f3 f2");
  EXPECT_EQ(ed.file("a.txt"), "one\ntwo\n");
}

// The pattern and the expression defined before the toggle follow the new case mode.
TEST(Toggles, SearchCasePreparesTheSearchAgain) {
  // One case uses a plain search and one an expression ("o.e"), since both must be prepared again
  // under the new case mode.
  struct Case {
    const char* define;  // the search, typed with the case ignored
    const char* repeat;  // its repeat key after Ctrl+F5
  };
  const Case cases[] = {{"s+f5 \"one\" enter", "f5"}, {"s+f7 \"o.e\" enter", "f7"}};
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", "x\nONE\nOne\none\n"}}, .args = {"a.txt"}});
    ed.keys(k.define);  // ignoring case: "ONE" on line 2
    EXPECT_EQ(state.window->rline, 2) << k.define;
    ed.keys(std::string("c+f5 ") + k.repeat);  // matching case now: only "one" on line 4
    EXPECT_EQ(mode.search_case, 2);
    EXPECT_EQ(state.window->rline, 4) << k.define;
    EXPECT_EQ(cells(ed, 40, MODE_ROW, 6), "Match ") << k.define;
  }
}

// A second press flips each undo setting back, yet its word ("undo group", "undo place") stays
// until any other key blanks all ten cells.
TEST(Toggles, UndoSettingsShowTheirWordUntilTheNextKey) {
  Editor ed({.files = {{"a.txt", "one\ntwo\n"}}, .args = {"a.txt"}});
  ed.keys("s+a+u s+a+u");
  EXPECT_EQ(mode.undo_group, 1);
  EXPECT_EQ(cells(ed, 67, MODE_ROW, 10), "undo group");
  ed.keys("s+a+y s+a+y");
  EXPECT_EQ(cells(ed, 67, MODE_ROW, 10), "undo place");
  ed.keys("right");
  EXPECT_EQ(cells(ed, 67, MODE_ROW, 10), std::string(10, ' '));
}

// Cell (0, 3) is in the cursor's column but on a line the cursor is not on, so only the column
// highlight can change its attribute.
TEST(Toggles, CursorCrossHighlightsTheCursorColumn) {
  Editor ed({.files = {{"a.txt", "one\ntwo\nthree\n"}}, .args = {"a.txt"}});
  const uint8_t plain = ed.attr(0, 3);
  ed.keys("s+a+x");
  EXPECT_EQ(mode.cursor_cross, 1);
  EXPECT_NE(ed.attr(0, 3), plain) << "the cursor column on another line";
  ed.keys("s+a+x");
  EXPECT_EQ(ed.attr(0, 3), plain);
}

// While a direction other than right is set, overwrite is forced and the Ins key is ignored;
// choosing right again restores insert mode, and "m=" returns to column 12.
TEST(Toggles, OverwriteKeyWaitsWhileTypingGoesAnotherWay) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  ed.keys("s+c+d down");
  EXPECT_EQ(mode.cursor_update, 2);
  EXPECT_EQ(mode.insert, 0) << "typing downwards overwrites";
  EXPECT_EQ(cells(ed, 12, MODE_ROW, 10), "Down      ");
  ed.keys("ins");
  EXPECT_EQ(mode.insert, 0);
  ed.keys("s+c+d right");
  EXPECT_EQ(mode.cursor_update, 0);
  EXPECT_EQ(mode.insert, 1) << "insert mode comes back with the direction";
  EXPECT_EQ(cells(ed, 12, MODE_ROW, 2), "m=");
  EXPECT_EQ(cells(ed, 79, MODE_ROW, 1), "i");
}

// Direction codes are 0 right, 1 left, 2 down and 3 up. A key that names no direction, such as
// "a", leaves the direction as it was. Insert mode comes back only if the user had not chosen
// overwrite with Ins first.
TEST(Toggles, CursorDirectionKeys) {
  struct Case {
    const char* keys;
    int direction;
    int insert;
    const char* shown;  // the memory field's first cells
  };
  const Case cases[] = {
      {"s+c+d left", 1, 0, "Left"},
      {"s+c+d up", 3, 0, "Up  "},
      {"s+c+d s+left", 1, 0, "Left"},
      {"s+c+d enter", 0, 1, "m="},
      {"s+c+d a", 0, 1, "m="},                // no direction: nothing changes
      {"s+c+d down s+c+d x", 2, 0, "Down"},   // and the direction stays
      {"ins s+c+d down s+c+d right", 0, 0, "m="},  // overwrite chosen by the user stays
      {"s+c+d down s+c+d up s+c+d right", 0, 1, "m="},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    ed.keys(k.keys);
    EXPECT_EQ(mode.cursor_update, k.direction) << k.keys;
    EXPECT_EQ(mode.insert, k.insert) << k.keys;
    EXPECT_EQ(cells(ed, 12, MODE_ROW, static_cast<int>(std::string(k.shown).size())), k.shown) << k.keys;
  }
}

// Turning drawing off sets graphic characters off again only when turning drawing on switched them
// on. If they were already on before drawing, they stay on; if the user switched them off while
// drawing, they stay off.
TEST(Toggles, DrawingSwitchesGraphicCharactersOnlyWhenItTurnedThemOn) {
  struct Case {
    const char* keys;
    int draw;
    int graphic_set;
  };
  const Case cases[] = {
      {"a+ins", 1, 2},
      {"a+ins a+ins", 0, -2},
      {"s+a+g a+ins a+ins", 0, 2},  // they were on before drawing
      {"a+ins s+a+g a+ins", 0, -2},
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    ed.keys(k.keys);
    EXPECT_EQ(mode.draw_mode, k.draw) << k.keys;
    EXPECT_EQ(mode.graphic_set, k.graphic_set) << k.keys;
  }
  // After drawing ends, the mode row goes back to its usual fields.
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  ed.keys("a+ins a+ins");
  EXPECT_EQ(cells(ed, 1, MODE_ROW, 4), "F=1 ");
  EXPECT_EQ(cells(ed, 58, MODE_ROW, 5), "o=6fx") << "the character under the cursor again";
}

// The toggle works while the tab size prompt is open, and F6 picks set 1 while graphics are on;
// the label shows the chosen set's character.
TEST(Toggles, GraphicCharactersWorkInsidePromptsAndShowTheChosenSet) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  ed.keys("c+tabkey s+a+g esc");  // inside the tab size dialog
  EXPECT_EQ(mode.graphic_set, 2);
  EXPECT_EQ(cells(ed, 1, MODE_ROW, 9), "Graphic \xB3");
  ed.keys("f6");  // set 1 while they are on
  EXPECT_EQ(mode.graphic_set, 1);
  EXPECT_EQ(cells(ed, 1, MODE_ROW, 9), "Graphic |");
  ed.keys("s+a+g");
  EXPECT_EQ(mode.graphic_set, -1);
  EXPECT_EQ(cells(ed, 1, MODE_ROW, 4), "F=1 ");
}

// The header keeps the read-only mark in column 3, next to the modified mark in column 4, so each
// can change without hiding the other.
TEST(Toggles, ReadOnlyFlagSharesTheHeaderWithTheModifiedMark) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  ed.keys("\"x\" a+\\");
  EXPECT_EQ(cells(ed, 3, 0, 2), "!*");
  ed.keys("a+\\");
  EXPECT_EQ(cells(ed, 3, 0, 2), " *");
}

// "line 1" .. "line n".
std::string numbered_lines(int n) {
  // Each line ends in "\n"; n of 0 gives an empty file.
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

TEST(Toggles, LineNumbersMoveTheTextRightByTheGutter) {
  Editor ed({.files = {{"a.txt", numbered_lines(12)}}, .args = {"a.txt"}});
  ed.keys("down right");
  ASSERT_EQ(ed.cursor_col(), 1);
  ed.keys("s+a+n");
  EXPECT_EQ(file()->lnum_width, 3) << "two digits and the bar";
  EXPECT_EQ(cells(ed, 3, 3, 6), "line 2") << ed.screen();
  EXPECT_EQ(ed.cursor_col(), 4);
  EXPECT_EQ(ed.ch(2, 3), 0xDD);
  ed.keys("s+a+n");
  EXPECT_EQ(file()->lnum_width, -3) << "kept, negated, while off";
  EXPECT_EQ(ed.line(3), "line 2");
  EXPECT_EQ(ed.cursor_col(), 1);
}

// The cursor sits after "Z" at rcol 101. Adding the gutter keeps rcol but must scroll the view
// again, so the cursor stays at column 79 or less with "Z" just before it.
TEST(Toggles, LineNumbersKeepTheCursorInsideTheWindow) {
  const std::string text(100, 'a');
  Editor ed({.files = {{"a.txt", file_text({text + "Z"})}}, .args = {"a.txt"}});
  ed.keys("end");  // the window scrolled to show the end of the line
  const int col = state.window->rcol;
  ASSERT_EQ(col, 101);
  ed.keys("s+a+n");
  EXPECT_EQ(state.window->rcol, col);
  EXPECT_LE(ed.cursor_col(), 79);
  EXPECT_EQ(ed.ch(ed.cursor_col() - 1, ed.cursor_row()), 'Z') << "the cursor is still after the last character";
}

// Two windows, one above the other, each on its own file.
class ToggleWindows : public ::testing::Test {
 protected:
  // Set by split; they point into the editor's window list.
  WindowRecord* upper = nullptr;
  WindowRecord* lower = nullptr;
  // The second file gets a window of its own; the first window's bottom row is upper_bottom.
  void split(const char* second, int upper_bottom) {
    // load_into_window returns 0 on success, giving the second file its own window.
    ASSERT_EQ(load_into_window(second, LOAD_REDRAW, cmd::Null), 0);
    // split takes the head of the window list as the upper window and the one after it as the
    // lower.
    upper = state.window_list;
    lower = upper->next;
    ASSERT_NE(lower, nullptr);
    // The lower window starts on the row just below the upper one.
    upper->bottom = static_cast<int32_t>(upper_bottom);
    lower->top = static_cast<int32_t>(upper_bottom + 1);
    for (WindowRecord* w : {upper, lower}) {
      w->visible = 1;
      // A ruler needs more than two rows: with upper_bottom 2, rows 0..2 give 2 > 1 and a ruler;
      // with upper_bottom 1 there is none.
      w->ruler = mode.ruler && w->bottom - w->top > 1;
      // window_geometry works out first_row from top and ruler, so it must come after both are
      // set; cline then puts the cursor on the first text row.
      window_geometry(w);
      w->cline = w->first_row;
    }
    // The upper window is made current and the count updated before redraw_all paints both.
    state.window = upper;
    state.file = upper->file_info;
    state.window_count = 2;
    redraw_all();
  }
};

// The header is on row 0, the ruler on row 1 and the text from row 2, so two downs put the cursor
// on row 4. The directory line takes row 0, pushing the upper window down one row, while the lower
// window (header 12, ruler 13) is left in place.
TEST_F(ToggleWindows, CurrentDirectoryLinePushesTheTopWindowsDown) {
  Editor ed({.files = {{"a.txt", numbered_lines(30)}, {"b.txt", numbered_lines(30)}}, .args = {"a.txt"}});
  split("b.txt", 11);
  ed.keys("down down");
  ASSERT_EQ(ed.cursor_row(), 4);
  ed.keys("c+/");
  EXPECT_EQ(mode.display_cwd, 1);
  // Only the last component of the temporary directory is searched for, so a long path cut short
  // on screen still matches.
  EXPECT_NE(ed.line(0).find(ed.dir().path().substr(ed.dir().path().rfind('/'))), std::string::npos) << ed.screen();
  EXPECT_EQ(upper->top, 1);
  EXPECT_EQ(upper->first_row, 3);
  EXPECT_EQ(ed.cursor_row(), 5) << "the cursor row moves with the text";
  EXPECT_EQ(ed.line(5), "line 3") << ed.screen();
  EXPECT_EQ(lower->top, 12) << "a window lower down stays";
  EXPECT_EQ(ed.line(14), "line 1");
  ed.keys("c+/");
  EXPECT_EQ(mode.display_cwd, 0);
  EXPECT_EQ(upper->top, 0);
  EXPECT_EQ(ed.cursor_row(), 4);
  EXPECT_EQ(ed.line(2), "line 1") << ed.screen();
}

TEST_F(ToggleWindows, CurrentDirectoryLineTakesTheRulerOfAOneRowWindow) {
  Editor ed({.files = {{"a.txt", numbered_lines(30)}, {"b.txt", numbered_lines(30)}}, .args = {"a.txt"}});
  split("b.txt", 2);  // header, ruler and one text row
  ASSERT_EQ(upper->ruler, 1);
  ed.keys("c+/");
  EXPECT_EQ(mode.display_cwd, 1);
  EXPECT_EQ(upper->top, 1);
  EXPECT_EQ(upper->ruler, 0);
  EXPECT_EQ(ed.line(2), "line 1") << ed.screen();
  ed.keys("c+/");
  EXPECT_EQ(upper->top, 0);
  EXPECT_EQ(upper->ruler, 1) << "the ruler comes back";
  EXPECT_EQ(ed.line(2), "line 1") << ed.screen();
}

// With only a header and one text row there is nothing to give up, so the toggle is refused with a
// warning. Esc dismisses it, and nothing moves.
TEST_F(ToggleWindows, CurrentDirectoryLineIsRefusedOverAOneRowWindowWithoutRuler) {
  Editor ed({.files = {{"a.txt", numbered_lines(30)}, {"b.txt", numbered_lines(30)}}, .args = {"a.txt"}});
  split("b.txt", 1);
  ASSERT_EQ(upper->ruler, 0);
  last_warning.clear();
  ed.keys("c+/ esc");
  EXPECT_EQ(last_warning, "Cannot resize a top window to display CWD.");
  EXPECT_EQ(mode.display_cwd, 0);
  EXPECT_EQ(upper->top, 0);
  EXPECT_EQ(ed.line(1), "line 1");
}

// mode.ruler is cleared before split, so neither window starts with a ruler. The upper window has
// one text row and gets none; the lower, from row 2, gets its ruler on row 3 and text from row 4.
TEST_F(ToggleWindows, RulerIsShownInWindowsWithMoreThanOneTextRow) {
  Editor ed({.files = {{"a.txt", numbered_lines(30)}, {"b.txt", numbered_lines(30)}}, .args = {"a.txt"}});
  mode.ruler = 0;
  split("b.txt", 1);
  ed.keys("a+r");
  EXPECT_EQ(mode.ruler, 1);
  EXPECT_EQ(upper->ruler, 0) << "its only text row stays";
  EXPECT_EQ(lower->ruler, 1);
  EXPECT_EQ(lower->first_row, 4);
  EXPECT_EQ(ed.line(4), "line 1") << ed.screen();
  EXPECT_EQ(ed.ch(9, 3), '1') << "the ruler's tens digit";
}

}  // namespace
}  // namespace wyr
