// Files in UTF-8: shown, moved through, edited and saved by character, bytes kept as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;
using testing::EditorSetup;

EditorSetup utf8_file(const std::string& content, std::vector<std::string> args = {"a.txt"}) {
  return {.files = {{"a.txt", content}}, .args = std::move(args), .locale = "C.UTF-8"};
}

struct Fixture {
  const char* name;
  std::string content;  // the file; its first line is what the cases work on
  std::string shown;    // the first line's row as the screen shows it
  std::vector<int> stops;  // the cursor's columns on the first line after each Right from 0
  std::string deleted;  // the file after Del at the start of the first line
  std::string typed;    // the file after typing "é中" at the end of the first line
  bool eight_bit = false;  // not UTF-8: read as 8-bit text, where 中 is refused with a message
};

std::vector<Fixture> fixtures() {
  return {
      {"latin", "café\nx\n", "café", {1, 2, 3, 4, 5}, "afé\nx\n", "caféé中\nx\n"},
      {"greek", "Αλφα\n", "Αλφα", {1, 2, 3, 4}, "λφα\n", "Αλφαé中\n"},
      {"cyrillic", "кот\n", "кот", {1, 2, 3}, "от\n", "котé中\n"},
      {"wide", "中文a\n", "中文a", {2, 4, 5}, "文a\n", "中文aé中\n"},
      {"emoji", "😀b\n", "😀b", {2, 3}, "b\n", "😀bé中\n"},
      {"combining", "e\xCC\x81t\n", "e\xCC\x81t", {1, 2}, "t\n", "e\xCC\x81té中\n"},
      // Not UTF-8: an 8-bit file, one byte one character; é goes in as its code-page byte, 中 is
      // refused.
      {"invalid", "a\xFF\xC3z\n", "a ├z", {1, 2, 3, 4}, "\xFF\xC3z\n", "a\xFF\xC3z\x82\n", true},
      {"crlf", "çà\r\nœ\r\n", "çà", {1, 2}, "à\r\nœ\r\n", "çàé中\r\nœ\r\n"},
  };
}

TEST(Utf8Text, ShownMovedEditedAndSavedByCharacter) {
  for (const Fixture& x : fixtures()) {
    {
      // An unchanged save (a change and its undoing) writes the same bytes.
      Editor ed(utf8_file(x.content));
      EXPECT_EQ(ed.line(2), x.shown) << x.name;
      ed.keys("end \"q\" bkspace f2");
      EXPECT_EQ(ed.file("a.txt"), x.content) << x.name;
    }
    {
      Editor ed(utf8_file(x.content));
      std::vector<int> stops;
      for (size_t i = 0; i < x.stops.size(); ++i) {
        ed.keys("right");
        stops.push_back(state.window->rcol);
      }
      EXPECT_EQ(stops, x.stops) << x.name;
      ed.keys("home del f2");
      EXPECT_EQ(ed.file("a.txt"), x.deleted) << x.name;
    }
    {
      Editor ed(utf8_file(x.content));
      ed.keys(x.eight_bit ? "end \"é中\" esc f2" : "end \"é中\" f2");  // (Esc: the refusal read)
      EXPECT_EQ(ed.file("a.txt"), x.typed) << x.name;
    }
  }
}

TEST(Utf8Text, BackspaceOvertypeAndTransposeTakeWholeCharacters) {
  struct Case {
    const char* text;
    const char* keys;
    const char* result;
  };
  const Case cases[] = {
      {"ab中c", "end left bkspace", "abc"},
      {"ab中c", "right right right bkspace", "abc"},  // the second Right steps over 中
      {"ab中c", "right right ins \"x\"", "abxc"},       // overtyping 中 (two columns) with x
      {"ae\xCC\x81z", "right ins \"o\"", "aoz"},          // a base and its mark go together
      {"中é", "end s+c+t", "é中"},
      {"αβγ", "right s+c+t", "βαγ"},
  };
  for (const Case& c : cases) {
    Editor ed(utf8_file(std::string(c.text) + "\n"));
    ed.keys(std::string(c.keys) + " f2");
    EXPECT_EQ(ed.file("a.txt"), std::string(c.result) + "\n") << c.text << " / " << c.keys;
  }
}

TEST(Utf8Text, LettersOfEveryScriptMakeWords) {
  Editor ed(utf8_file("mot café мир 中文 «x»\n"));
  std::vector<int> stops;
  for (int i = 0; i < 4; ++i) {
    ed.keys("c+right");
    stops.push_back(state.window->rcol);
  }
  EXPECT_EQ(stops, (std::vector<int>{4, 9, 13, 19}));
  ed.keys("home c+right c+t c+t f2");  // WordDelete takes "café " and "мир "
  EXPECT_EQ(ed.file("a.txt"), "mot 中文 «x»\n");
  ed.keys("end left c+bkspace f2");
  EXPECT_EQ(ed.file("a.txt"), "mot 中文 «»\n");
}

TEST(Utf8Text, PositionsCountCharactersAndOffsetsCountBytes) {
  // "中" takes columns 5-6, "文" 7-8, "x" 9: they are characters 6, 7 and 8.
  struct Case {
    const char* answer;
    int col;          // the display column reached
    const char* shown;  // the position the header tells
  };
  const Case cases[] = {
      {"1:6", 5, "1:6"}, {"1:8", 9, "1:8"}, {"1:0", 10, "1:9"}, {"1:-1", 9, "1:8"}, {"1:12", 13, "1:12"},
      {"+7", 5, "1:6"},  // byte 7 is the first of 中
  };
  for (const Case& c : cases) {
    Editor ed(utf8_file("café 中文x\n"));
    ed.keys(std::string("s+a+j \"") + c.answer + "\" enter");
    EXPECT_EQ(state.window->rcol, c.col) << c.answer;
    EXPECT_NE(ed.line(0).find(std::string(" ") + c.shown), std::string::npos) << c.answer << "\n" << ed.line(0);
  }
  // The command line's position counts characters too.
  Editor ed(utf8_file("café 中文x\n", {"-1:7", "a.txt"}));
  EXPECT_EQ(state.window->rcol, 7);
}

TEST(Utf8Text, BoxEdgesThroughAWideCharacterTakeItWhole) {
  // A box over "b" and the left half of 中 (its columns 2-3), deleted and copied.
  Editor ed(utf8_file("ab中cd\nxyzuvw\n"));
  ed.keys("right a+b right a+b down end a+c f2");
  EXPECT_EQ(ed.file("a.txt"), "ab中cd\nxyzuvwb中\n");
  ed.keys("a+u up home right a+b right a+b a+g f2");
  EXPECT_EQ(ed.file("a.txt"), "acd\nxyzuvwb中\n");
}

TEST(Utf8Text, ModeLineShowsTheCharacterUnderTheCursor) {
  Editor ed(utf8_file("é中a\n"));
  const std::vector<std::pair<const char*, const char*>> steps = {
      {"home", " é=e9x  "}, {"right", " 中4e2d T"}, {"right", " a=61x  "}, {"right", "  =EOL  "}};
  for (const auto& [key, field] : steps) {
    ed.keys(key);
    EXPECT_NE(ed.mode_line().find(field), std::string::npos) << key << "\n" << ed.mode_line();
  }
}

TEST(Utf8Text, FramesKeepTheirGraphicCharacters) {
  // The box of a dialog is code-page-437 text: "═╝" must not be read as a UTF-8 character.
  Editor ed(utf8_file("x\n"));
  std::string shown;
  ed.console().before_key = [&] {
    if (ed.screen().find("Pattern") != std::string::npos) shown = ed.screen();
  };
  ed.keys("s+f8 esc");
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.find("═╝"), std::string::npos) << shown;
  EXPECT_NE(shown.find("═╗"), std::string::npos) << shown;
}

TEST(Utf8Text, SearchIgnoringCaseFoldsEveryScript) {
  Editor ed(utf8_file("x\nzzz ÉTÉ ΑΛΦΑ ΟΔΟΣ\nend\n"));
  ed.keys("s+f5 \"été\" enter");
  EXPECT_EQ(state.window->rline, 2);
  EXPECT_EQ(state.window->rcol, 4);
  ed.keys("s+f5 \"αλφα\" enter");
  EXPECT_EQ(state.window->rcol, 8);
  ed.keys("s+f5 \"οδος\" enter");  // a final sigma folds as Σ does
  EXPECT_EQ(state.window->rcol, 13);
}

TEST(Utf8Text, EightBitFilesKeepOneByteOneCell) {
  // The same bytes under the 8-bit encoding (by the locale, or the u- option): each byte is a
  // character of code page 437, and é types its byte 0x82.
  const std::string bytes = "caf\xC3\xA9 \x82\xFE\n";
  for (EditorSetup setup : {EditorSetup{.files = {{"a.txt", bytes}}, .args = {"a.txt"}},
                            utf8_file(bytes, {"-u-", "a.txt"})}) {
    Editor ed(setup);
    EXPECT_EQ(ed.line(2), "caf├⌐ é■");
    // Only the file that differs from the locale's encoding is marked.
    EXPECT_EQ(ed.line(0).find("a.txt [8-bit]") != std::string::npos, setup.locale != "C") << ed.line(0);
    ed.keys("right right right right");
    EXPECT_EQ(state.window->rcol, 4);
    // 中 has no byte here: it is refused with a message, which the next key takes away.
    std::string screens;
    ed.console().before_key = [&] { screens += ed.screen(); };
    ed.keys("del \"é中\" esc f2");
    EXPECT_NE(screens.find("character not available in an 8-bit file"), std::string::npos);
    EXPECT_EQ(ed.file("a.txt"), "caf\xC3\x82 \x82\xFE\n");
  }
}

// What the terminal is sent and what the header tells: a combining mark goes with its letter, a
// file that is not UTF-8 shows its code page (and says so), and an expanded tab's columns count
// in the position as they do in 8-bit text.
TEST(Utf8Text, ShownOnTheDeviceAndTheHeader) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> args;
    const char* locale;
    const char* keys;
    std::string shown;     // the first text row as the device was given it
    std::string position;  // the header's position field
    bool eight_bit;        // the header says [8-bit]
  };
  const Case cases[] = {
      {"a combining mark", "cafe\xCC\x81\n", {"a.txt"}, "C.UTF-8", "end", "cafe\xCC\x81", "1:5", false},
      {"a mark on a wide character", "中\xCC\x81x\n", {"a.txt"}, "C.UTF-8", "end", "中\xCC\x81x", "1:3", false},
      {"box drawing of the code page", "\xC9\xCD\xBB\n", {"a.txt"}, "C.UTF-8", "end", "╔═╗", "1:4", true},
      {"an expanded tab", "a\tb\n", {"-t", "a.txt"}, "C.UTF-8", "end", "a       b", "1:10", false},
      {"an expanded tab, 8-bit locale", "a\tb\n", {"-t", "a.txt"}, "C", "end", "a       b", "1:10", false},
      {"an expanded tab and a wide character", "中\tb\n", {"-t", "a.txt"}, "C.UTF-8", "end", "中      b", "1:9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", c.content}}, .args = c.args, .locale = c.locale});
    ed.keys(c.keys);
    std::string row = ed.console().shown_row(2);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    EXPECT_EQ(row, c.shown);
    const std::string header = ed.line(0);
    EXPECT_NE(header.find(" " + c.position), std::string::npos) << header;
    EXPECT_EQ(header.find("[8-bit]") != std::string::npos, c.eight_bit) << header;
  }
}

}  // namespace
}  // namespace wyr
