// Tab stops and margins through the default keys: the inflate modes, the "Tab Size" and "Margins"
// dialogs, and DynamicTabSize.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/display.h"
#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

constexpr int MODE_ROW = 24;

// Reads the global state rather than an Editor, so each test calls it only after building its
// Editor, and it then refers to that Editor's file.
FileRecord* file() { return state.window->file_info; }

TEST(TabStops, EveryInflateModeSavesAFileWithTabsByteForByte) {
  const std::string text = "a\tb\n\tindented\n  \t mixed  \t\nno tabs\n\t\t\nx       y\n";
  for (int inflate : {0, 1, 2}) {
    Editor ed({.files = {{"a.txt", text}}, .args = {"a.txt"}});
    // Set on the record after the file is loaded, so each pass of the loop tries modes 0, 1 and 2
    // on the same text.
    file()->inflate_tabs = static_cast<int32_t>(inflate);
    // Through the tabs of every line, then a change that leaves the text as it was.
    ed.keys("right right end down right end down right right right right end down \"X\" bkspace");
    ed.keys("down end left down end f2");
    // The saved bytes must equal the original for every mode, and after f2 the file must also
    // report itself unmodified.
    EXPECT_EQ(ed.file("a.txt"), text) << "inflate " << inflate;
    EXPECT_FALSE(file()->modified) << "inflate " << inflate;
  }
}

TEST(TabStops, TabSizeDialog) {
  struct Case {
    const char* keys;
    const char* warning;  // "" for none
    int logical, physical;
    const char* shown;  // the line "a\tb" with tabs inflated
  };
  const Case cases[] = {
      {"c+tabkey \"4\" tabkey \"6\" enter", "", 4, 6, "a     b"},
      {"c+tabkey \"81\" enter esc bkspace bkspace \"3\" enter", "logical tab size too long", 3, 8, "a       b"},
      {"c+tabkey \"0\" tabkey esc bkspace \"2\" tabkey \"2\" enter", "logical tab size too long", 2, 2, "a b"},
      {"c+tabkey tabkey \"0\" enter esc bkspace \"5\" enter", "physical tab size too long", 8, 5, "a    b"},
      {"c+tabkey \"x\" enter esc esc", "not a number", 8, 8, "a       b"},
      {"c+tabkey \"4x\" enter esc bkspace enter", "not a number", 4, 8, "a       b"},
      {"c+tabkey \"4\" tabkey \"6\" esc", "", 8, 8, "a       b"},  // cancelled
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", "a\tb\n"}}, .args = {"a.txt"}});
    ed.keys("s+a+t");  // tabs inflated
    // Cleared so that only a warning raised by this case's keys is compared.
    last_warning.clear();
    ed.keys(k.keys);
    EXPECT_EQ(last_warning, k.warning) << k.keys;
    EXPECT_EQ(file()->ltab_size, k.logical) << k.keys;
    EXPECT_EQ(file()->ptab_size, k.physical) << k.keys;
    EXPECT_EQ(ed.line(2), k.shown) << k.keys << "\n" << ed.screen();
    // Ten columns from 22: for physical 8 that is "Tabs=SI8" plus two spaces, and for 12 it is
    // "Tabs=SI12" plus one.
    EXPECT_EQ(ed.mode_line().substr(22, 10), "Tabs=SI" + std::to_string(k.physical) + std::string(k.physical < 10 ? 2 : 1, ' '))
        << k.keys;
  }
}

TEST(TabStops, TabSizeDialogShowsTheFileSizes) {
  Editor ed({.files = {{"a.txt", "a\n"}}, .args = {"a.txt"}});
  file()->ltab_size = 4;
  file()->ptab_size = 12;
  std::string box;
  // Runs before each key is handled, so the first screen showing "Tab Size" is the open dialog,
  // caught before Esc closes it.
  ed.console().before_key = [&] {
    if (box.empty() && ed.screen().find("Tab Size") != std::string::npos) box = ed.screen();
  };
  ed.keys("c+tabkey esc");
  // Cleared before box and ed go out of scope, because the hook holds references to them.
  ed.console().before_key = nullptr;
  // Each field is padded with underscores to three columns, so it shows the file's sizes and not
  // the defaults.
  EXPECT_NE(box.find("Logical:  4__"), std::string::npos) << box;
  EXPECT_NE(box.find("Physical: 12_"), std::string::npos) << box;
}

TEST(Margins, MarginsDialog) {
  struct Case {
    const char* keys;
    const char* warning;  // "" for none
    int left, right, paragraph, justify;  // as stored, 0-based
  };
  // Margins are typed 1-based and stored 0-based: "5", "60" and "8" become 4, 59 and 7. f1 sets
  // right_justify to 1 unless the dialog is cancelled. The defaults shown are 0, 71 and 2. With
  // LineLimit 1024, a right margin of 1040 is kept and 1041 is refused.
  const Case cases[] = {
      {"c+f6 \"5\" tabkey \"60\" tabkey \"8\" f1 enter", "", 4, 59, 7, 1},
      {"c+f6 tabkey \"1040\" enter", "", 0, 1039, 2, 0},
      {"c+f6 \"10\" tabkey \"5\" enter esc \"2\" enter", "Left margin out of range", 1, 4, 2, 0},  // back at Left
      {"c+f6 tabkey \"0\" enter esc esc", "Right margin out of range", 0, 71, 2, 0},
      {"c+f6 tabkey \"1041\" enter esc esc", "Right margin out of range", 0, 71, 2, 0},
      {"c+f6 \"50\" tabkey \"40\" tabkey \"45\" enter esc esc", "Right margin out of range", 0, 71, 2, 0},
      {"c+f6 \"50\" tabkey \"40\" enter esc esc", "Left margin out of range", 0, 71, 2, 0},
      {"c+f6 \"0\" enter esc esc", "Left margin out of range", 0, 71, 2, 0},
      {"c+f6 tabkey tabkey \"0\" enter esc esc", "Paragraph margin out of range", 0, 71, 2, 0},
      {"c+f6 tabkey tabkey \"72\" enter esc esc", "Paragraph margin out of range", 0, 71, 2, 0},
      {"c+f6 tabkey \"60x\" enter esc bkspace enter", "not a number", 0, 59, 2, 0},  // back at Right
      {"c+f6 tabkey tabkey \"a\" enter esc esc", "not a number", 0, 71, 2, 0},
      {"c+f6 \"5\" f1 esc", "", 0, 71, 2, 0},  // cancelled
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", "a\n"}}, .args = {"a.txt"}, .config = "LineLimit 1024\n"});
    last_warning.clear();
    ed.keys(k.keys);
    EXPECT_EQ(last_warning, k.warning) << k.keys;
    EXPECT_EQ(mode.left_margin, k.left) << k.keys;
    EXPECT_EQ(mode.right_margin, k.right) << k.keys;
    EXPECT_EQ(mode.parg_margin, k.paragraph) << k.keys;
    EXPECT_EQ(mode.right_justify, k.justify) << k.keys;
  }
}

TEST(Margins, RulerShowsTheNewMargins) {
  Editor ed({.files = {{"a.txt", "a\n"}}, .args = {"a.txt"}});
  ed.keys("c+f6 \"5\" tabkey \"60\" tabkey \"8\" f1 enter");
  // Row 1 is the ruler, and each new 0-based margin column gets a mark. Columns 71 and 2, the old
  // right and paragraph margins, now hold the same character as the rest of the ruler.
  EXPECT_EQ(ed.ch(4, 1), 0xB4);
  EXPECT_EQ(ed.ch(7, 1), 0x14);
  EXPECT_EQ(ed.ch(59, 1), 0xC3) << "justified";
  EXPECT_EQ(ed.ch(71, 1), 0xF9) << "the old right margin is gone";
  EXPECT_EQ(ed.ch(2, 1), 0xF9);
}

TEST(DynamicTabSize, ArrowsChangeThePhysicalSizeWithinItsRange) {
  struct Case {
    int start;
    const char* keys;  // after DynamicTabSize
    int result;
  };
  // Right and Left step by 1, Down and Up step by 4, and the size stays within 1..80. For example,
  // 8 with right, right, up gives 8+1+1-4 = 6, and 78 with down gives 80. Enter keeps the size;
  // Esc, c+[ or running out of keys restores the starting size. Typed text such as "a" is ignored.
  const Case cases[] = {
      {78, "down enter", 80},  {8, "right right up enter", 6}, {3, "up enter", 1},
      {80, "right enter", 80}, {8, "s+right left left enter", 7}, {8, "down \"a\" enter", 12},
      {8, "right right esc", 8}, {8, "left c+[", 8}, {78, "down", 78},  // no key: as Esc
  };
  for (const Case& k : cases) {
    Editor ed({.files = {{"a.txt", "a\tb\n"}}, .args = {"a.txt"}});
    file()->ptab_size = static_cast<int32_t>(k.start);
    ed.keys(std::string("s+c+tabkey ") + k.keys);
    EXPECT_EQ(file()->ptab_size, k.result) << k.start << ": " << k.keys;
  }
}

TEST(DynamicTabSize, WindowsFollowEachStepAndTheModeLineComesBack) {
  Editor ed({.files = {{"a.txt", "a\tb\n"}}, .args = {"a.txt"}});
  ed.keys("s+a+t");  // tabs inflated
  const std::string mode_line = ed.mode_line();
  std::vector<std::string> lines, modes;
  // Records the screen before each of the three keys: modes[1] shows the prompt at size 8, and
  // modes[2] and lines[2] show the state after the right step to 9.
  ed.console().before_key = [&] {
    lines.push_back(ed.line(2));
    modes.push_back(ed.mode_line());
  };
  ed.keys("s+c+tabkey right esc");
  ed.console().before_key = nullptr;
  ASSERT_EQ(lines.size(), 3u);
  const std::string prompt = "Tab size: 9         (Right/Down increase, Left/Up decrease)";
  EXPECT_EQ(modes[1].substr(0, 20), "Tab size: 8         ");
  EXPECT_EQ(modes[2], prompt + std::string(80 - prompt.size(), ' '));
  // At size 9, b sits after "a" and eight spaces.
  EXPECT_EQ(lines[2], "a        b") << "redrawn at once";
  EXPECT_EQ(ed.line(2), "a       b") << "and back after Esc";
  EXPECT_EQ(ed.mode_line(), mode_line);
}

}  // namespace
}  // namespace wyr
