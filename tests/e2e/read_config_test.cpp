#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "config/colours.h"
#include "core/state.h"
#include "screen/console.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

// Rows of a window at the top of the screen: header, ruler, then the text.
constexpr int TEXT_ROW = 2;

TEST(ConfigStartup, HomeThenCurrentDirectoryThenNamedFile) {
  const std::string home = "InsertMode Off\nLTabSize 4\nco80_Text White On Blue\n";
  const std::string here = "LTabSize 5\nIndentMode Off\n";
  {
    // y: the current directory's file is trusted.
    Editor ed({.files = {{"a.txt", "one\ntwo\n"}, {"wyr.cfg", here}, {"other.cfg", "LTabSize 6\n"}},
               .args = {"-i", "other.cfg", "a.txt"},
               .config = home,
               .keys = "y"});
    EXPECT_EQ(mode.insert, 0);
    EXPECT_EQ(mode.indent, 0);
    EXPECT_EQ(mode.ltab_size, 6);
    // The colour set was chosen again after reading.
    EXPECT_EQ(ed.attr(0, TEXT_ROW + 1), 0x1F) << ed.screen();
  }
  {
    Editor ed({.files = {{"a.txt", "one\n"}, {"wyr.cfg", here}}, .args = {"a.txt"}, .config = home, .keys = "y"});
    EXPECT_EQ(mode.ltab_size, 5);
  }
}

TEST(ConfigStartup, ErrorsAreShownAndStartUpGoesOn) {
  Editor ed({.files = {{"a.txt", "one\n"}},
             .args = {"a.txt"},
             .config = "InsertMode maybe\nRightMargin 40\n",
             .keys = "esc"});
  EXPECT_EQ(mode.right_margin, 39);
  EXPECT_EQ(mode.insert, 1);
  EXPECT_EQ(ed.line(TEXT_ROW), "one");
}

// The message line as text.
std::string message_line() {
  std::string s;
  for (int c = 0; c < disp.ncols; ++c) s += static_cast<char>(cell_at(c, disp.message_line).ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(ConfigStartup, ErrorsNameTheFileAndEscPassesOverTheRestOfIt) {
  std::string home;
  for (int i = 0; i < 1000; ++i) home += "Bogus " + std::to_string(i) + "\n";
  home += "RightMargin 40\nInsertMode maybe\n";
  // Each warning is read just before the key that answers it.
  std::vector<std::string> shown;
  Editor ed({.files = {{"a.txt", "one\n"}, {"wyr.cfg", "LTabSize 5\nNonsense\n"}},
             .args = {"a.txt"},
             .config = home,
             .keys = "esc enter y enter",
             .before_key = [&] { shown.push_back(message_line()); }});
  ed.console().before_key = nullptr;
  // Esc on the first of the home file's errors: the other 1,000 are counted, not shown, and the
  // reading went on to the file's last lines, then to the current directory's file. (The home
  // directory lies in the current one here.) Where there is room, the warning says what Esc does.
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Warning: .wyrhome/wyr.cfg line 1: Unrecognized editor setting : press a key",
                       "Warning: .wyrhome/wyr.cfg: 1000 more errors not shown : press a key",
                       "Use the settings in " + ed.dir().path() + "/wyr.cfg? (y/n):",
                       "wyr.cfg line 2: Unrecognized editor setting : press a key (Esc: skip rest)",
                   }));
  EXPECT_EQ(mode.right_margin, 39);
  EXPECT_EQ(mode.insert, 1);
  EXPECT_EQ(mode.ltab_size, 5);
  EXPECT_EQ(ed.line(TEXT_ROW), "one") << ed.screen();
}

TEST(ReadConfig, ReadsTheNamedFileAndRedraws) {
  Editor ed({.files = {{"a.txt", "one\ntwo\n"}, {"more.cfg", "co80_Text Black On Green\nRightMargin 30\nLineNumbers On\n"}},
             .args = {"a.txt"},
             .config = "c+f12 ReadConfig\n"});
  const uint8_t before = ed.attr(0, TEXT_ROW + 1);
  ed.keys("c+f12 c+y \"more.cfg\" enter");
  EXPECT_NE(before, 0x20);
  EXPECT_EQ(mode.right_margin, 29);
  EXPECT_EQ(mode.line_numbers, 1);
  EXPECT_EQ(co80_colours[Colour::Text], 0x20);
  // Line numbers take the left of the text rows now; the text is drawn in the new colour.
  EXPECT_NE(ed.line(TEXT_ROW + 1), "two") << ed.screen();
  bool found = false;
  for (int c = 0; c < 10; ++c) found = found || (ed.ch(c, TEXT_ROW + 1) == 't' && ed.attr(c, TEXT_ROW + 1) == 0x20);
  EXPECT_TRUE(found) << ed.screen();
}

TEST(ReadConfig, AnEmptyOrCancelledAnswerReadsNothing) {
  // n: the directory's own file is not used at start-up (it is what ReadConfig offers).
  Editor ed({.files = {{"a.txt", "one\n"}, {"wyr.cfg", ""}},
             .args = {"a.txt"},
             .config = "c+f12 ReadConfig\n",
             .keys = "n"});
  ed.keys("c+f12 esc");
  ed.keys("c+f12 c+y enter");
  EXPECT_EQ(mode.insert, 1);
  EXPECT_EQ(ed.line(TEXT_ROW), "one") << ed.screen();
}

}  // namespace
}  // namespace wyr

namespace wyr {
namespace {

// Configuration files nobody meant to write: each is read to its end (or skipped with Esc), says
// what was wrong where anything was, and leaves an editor that starts and takes keys.
TEST(ConfigStartup, HostileFilesEndInAMessageAndTheEditorWorks) {
  std::mt19937 rng(14);
  std::string binary(256 * 1024, '\0');
  for (char& c : binary) c = static_cast<char>(rng() & 0xFF);
  // 10,000 bindings: the function keys with their modifiers and the two-key sequences of Ctrl+K
  // bound over and over; the last one binds Ctrl+K Z to go to the end of the line.
  const char* commands[] = {"CharLeft", "CharRight", "BlockBegin", "BlockEnd", "Null"};
  const char* modifiers[] = {"", "s+", "c+", "a+"};
  std::string bindings;
  for (int i = 0; i < 10000; ++i) {
    const std::string key = i % 2 ? std::string("c+k ") + static_cast<char>('a' + i % 25)
                                  : modifiers[i / 2 % 4] + ("f" + std::to_string(1 + i / 8 % 12));
    bindings += key + " " + commands[i % 5] + "\n";
  }
  bindings += "c+k z EndOfLine\n";
  const struct Case {
    const char* what;
    std::string config;
    const char* message;  // a fragment of the first message shown, or "" for none
    const char* then;     // keys that show the configuration took effect
    const char* line;     // the first text row afterwards
  } cases[] = {
      {"a line of a megabyte", "InsertMode Off\n" + std::string(1 << 20, 'x') + "\nRightMargin 40\n",
       "wyr.cfg line 2: Line too long", "\"ab\"", "abe"},
      {"binary bytes", binary, "wyr.cfg line ", "\"ab\"", "abone"},
      {"ten thousand bindings", bindings, "", "c+k z \"!\"", "one!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> shown;
    // Esc answers the first warning and skips the rest of the file; the next answers the count
    // of the errors not shown; one more Esc, in the editor, does nothing.
    Editor ed({.files = {{"a.txt", "one\n"}},
               .args = {"a.txt"},
               .config = c.config,
               .keys = "esc esc esc",
               .before_key = [&] { shown.push_back(message_line()); }});
    ed.console().before_key = nullptr;
    std::string first;  // the first message shown
    for (const std::string& m : shown) {
      if (first.empty()) first = m;
    }
    if (*c.message) {
      EXPECT_NE(first.find(c.message), std::string::npos) << first;
    } else {
      EXPECT_EQ(first, "");
    }
    ed.keys(c.then);
    EXPECT_EQ(ed.line(TEXT_ROW), c.line) << ed.screen() << ed.exit_message();
    EXPECT_FALSE(ed.ended());
  }
}

}  // namespace
}  // namespace wyr
