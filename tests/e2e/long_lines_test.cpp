// Lines of any length: a long line is read whole, the cursor reaches its end, edits at its start,
// middle and end, searches and replacements work on it, and the save writes exactly the bytes
// of the file plus the edit. "LineLimit 1024" in the configuration brings back the split at
// 1024 bytes, its warnings and the save's question, and the 1040-character limit of typing.
#include <gtest/gtest.h>

#include <string>

#include "core/warning.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

// What a long line is made of, repeated.
struct Kind {
  const char* what;
  std::string unit;    // repeated to make the line
  std::string config;  // how the file's tabs are kept
  std::string locale;
};

const Kind kKinds[] = {
    {"ASCII", "abcdefghij", "", "C"},
    {"UTF-8 with a wide character", "\xC3\xA9\xE6\xBC\xA2x", "", "C.UTF-8"},
    {"real tabs", "ab\tcd", "InflateTabs Real\n", "C"},
};

// A line of about `bytes` bytes with "MID" in its middle.
std::string long_line(const Kind& k, size_t bytes) {
  std::string half;
  while (half.size() < bytes / 2) half += k.unit;
  return half + "MID" + half;
}

// The header's column just after the line: characters counted, tabs reaching the next stop of 8.
long column_after(const std::string& line) {
  long col = 0;
  for (const char c : line)
    if (c == '\t')
      col = (col / 8 + 1) * 8;
    else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
      ++col;
  return col + 1;
}

struct Edit {
  const char* what;
  const char* keys;  // from the top of the file: the long line is line 2
  std::string (*after)(const std::string& line, const Kind& k);
};

const Edit kEdits[] = {
    {"typed at the end", "down end \"Z\" f2", [](const std::string& l, const Kind&) { return l + "Z"; }},
    {"typed at the start", "down \"S\" f2", [](const std::string& l, const Kind&) { return "S" + l; }},
    {"typed in the middle, found by a search", "down s+f5 \"MID\" enter \"Q\" f2",
     [](const std::string& l, const Kind&) {
       std::string s = l;
       return s.insert(s.find("MID"), "Q");
     }},
    {"typed in the middle, found by a regular expression", "down s+f7 \"[L-N]I+D\" enter \"Q\" f2",
     [](const std::string& l, const Kind&) {
       std::string s = l;
       return s.insert(s.find("MID"), "Q");
     }},
    {"the last character deleted", "down end bkspace f2",
     [](const std::string& l, const Kind&) { return l.substr(0, l.size() - 1); }},
    {"replaced without asking", "s+f8 \"MID\" tabkey \"mid-point\" f6 enter f2",
     [](const std::string& l, const Kind&) {
       std::string s = l;
       return s.replace(s.find("MID"), 3, "mid-point");
     }},
};

TEST(LongLines, AreReadWholeEditedAndSavedByteForByte) {
  for (const size_t bytes : {size_t{2048}, size_t{1} << 20}) {
    for (const Kind& k : kKinds) {
      const std::string line = long_line(k, bytes);
      for (const Edit& e : kEdits) {
        SCOPED_TRACE(std::string(k.what) + ", " + std::to_string(bytes) + " bytes: " + e.what);
        last_warning.clear();
        Editor ed({.files = {{"a.txt", "first\n" + line + "\nlast\n"}},
                   .args = {"a.txt"},
                   .config = k.config,
                   .locale = k.locale});
        EXPECT_EQ(last_warning, "");
        ed.keys(e.keys);
        EXPECT_EQ(ed.file("a.txt"), "first\n" + e.after(line, k) + "\nlast\n") << last_warning;
      }
    }
  }
}

TEST(LongLines, EndGoesToTheColumnAfterTheLastCharacter) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.what);
    Editor ed({.files = {{"a.txt", "first\n" + long_line(k, 5000) + "\n"}},
               .args = {"a.txt"},
               .config = k.config,
               .locale = k.locale});
    ed.keys("down end");
    EXPECT_NE(ed.row(0).find(" 2:" + std::to_string(column_after(long_line(k, 5000))) + "+"), std::string::npos)
        << ed.row(0);
    // The window shows the line's last characters, scrolled as the cursor went.
    EXPECT_NE(ed.screen().find(k.unit.substr(k.unit.size() - 1)), std::string::npos);
  }
}

// The whole length of the line is there for the screen too: the text at the far end shows when
// the cursor gets there, and the window scrolls back at Home.
TEST(LongLines, TheScreenShowsThePartAroundTheCursor) {
  const std::string line = std::string(3000, 'a') + "TAIL" + std::string(3000, 'b') + "END";
  Editor ed({.files = {{"a.txt", line + "\n"}}, .args = {"a.txt"}});
  ed.keys("end");
  EXPECT_NE(ed.row(2).find("bbbEND"), std::string::npos) << ed.screen();
  ed.keys("s+f5 \"TAIL\" enter");
  EXPECT_NE(ed.screen().find("TAILbbb"), std::string::npos) << ed.screen();
  ed.keys("home");
  EXPECT_EQ(ed.line(2), std::string(80, 'a').substr(0, ed.line(2).size())) << ed.screen();
}

// A 100 MB line: read whole, its end reached, a character typed there and written back.
TEST(LongLines, AHundredMegabyteLine) {
  std::string line(100u << 20, 'x');
  for (size_t i = 0; i < line.size(); i += 4099) line[i] = 'y';
  Editor ed({.files = {{"big.txt", line + "\n"}}, .args = {"big.txt"}});
  ed.keys("end \"Z\" f2");
  EXPECT_NE(ed.row(0).find(" 1:" + std::to_string(line.size() + 2)), std::string::npos) << ed.row(0);
  const std::string saved = ed.file("big.txt");
  ASSERT_EQ(saved.size(), line.size() + 2);
  EXPECT_TRUE(saved == line + "Z\n");
}

// "LineLimit 1024": the reader splits, says so, and the save asks; typing stops at the limit.
TEST(LongLines, TheLineLimitSettingKeepsTheOldRules) {
  const std::string line(2000, 'x');
  {
    last_warning.clear();
    Editor ed({.files = {{"a.txt", line + "\n"}}, .args = {"a.txt"}, .config = "LineLimit 1024\n", .keys = "esc"});
    EXPECT_EQ(last_warning, "File 'a.txt' has lines longer than 1024 characters: they were split");
    std::string asked;
    ed.console().out_of_keys = [&] { asked = ed.screen(); };
    ed.keys("\"Z\" f2");
    ed.console().out_of_keys = nullptr;
    EXPECT_NE(asked.find("had long lines split. Save anyway? (y/n)"), std::string::npos) << asked;
  }
  {
    Editor ed({.files = {{"a.txt", line + "\n"}}, .args = {"a.txt"}, .config = "LineLimit 1024\n", .keys = "esc"});
    ed.keys("\"Z\" f2 y");
    EXPECT_EQ(ed.file("a.txt"), "Z" + line.substr(0, 1024) + "\n" + line.substr(1024) + "\n");
  }
  {
    last_warning.clear();
    Editor ed({.files = {{"a.txt", std::string(1024, 'x') + "\n"}}, .args = {"a.txt"}, .config = "LineLimit 1024\n"});
    ed.keys("end \"" + std::string(15, 'y') + "\"");
    EXPECT_EQ(last_warning, "");
    ed.keys("\"Z\"");
    EXPECT_EQ(last_warning, "no more room to add");
    ed.keys("f2");
    EXPECT_EQ(ed.file("a.txt"), std::string(1024, 'x') + std::string(15, 'y') + "\n");
  }
  for (const char* bad : {"LineLimit 10\n", "LineLimit many\n"}) {
    SCOPED_TRACE(bad);
    last_warning.clear();
    Editor ed({.files = {{"a.txt", line + "\n"}}, .args = {"a.txt"}, .config = bad, .keys = "esc"});
    EXPECT_NE(last_warning.find("line 1: Line limit error"), std::string::npos) << last_warning;
    EXPECT_EQ(ed.line(2), std::string(80, 'x'));  // and the line is whole
    ed.keys("end");
    EXPECT_NE(ed.row(0).find(" 1:2001+"), std::string::npos) << ed.row(0);
  }
}

}  // namespace
}  // namespace wyr
