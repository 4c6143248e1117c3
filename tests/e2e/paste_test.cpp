// Text pasted in the terminal (bracketed paste) goes in as text: byte for byte, whatever the
// typing modes, in one undo step; a prompt takes its first line.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

// Four-space and tab indentation are mixed here, so any re-indenting or wrapping by the typing
// modes would show in the saved bytes; the first case expects the block unchanged, followed by the
// file's own empty line.
constexpr const char* kIndented =
    "int main() {\n"
    "    if (x) {\n"
    "\treturn 1;\n"
    "    }\n"
    "}\n";

TEST(Paste, GoesInAsTextWhateverTheTypingModes) {
  // Each case opens a.txt holding file under config, types keys, pastes paste, saves and compares
  // a.txt with saved. In "into the middle of a line", five rights put the cursor at column 5,
  // before the second word's r, so the paste splits the line into "left A", "B" and "Cright".
  struct Case {
    const char* what;
    std::string config;
    std::string file;
    std::string keys;  // before the paste
    std::string paste;
    // In the blank-filling case, End puts the cursor at column 2 of "ab" and two rights move it to
    // column 4, so two blanks come before the x.
    std::string saved;
  } cases[] = {
      {"indented block, indent and word wrap on", "IndentMode On\nWordWrapMode FixedWrap\nRightMargin 20\n", "\n", "",
       kIndented, std::string(kIndented) + "\n"},
      {"into the middle of a line", "", "left right\n", "right right right right right", "A\nB\nC", "left A\nB\nCright\n"},
      {"one line", "", "ab\n", "right", "xyz", "axyzb\n"},
      {"past the end of the line: blanks fill up to the cursor", "", "ab\n",
       "end right right", "x", "ab  x\n"},
      {"line breaks of any kind", "", "\n", "", "a\r\nb\rc\n", "a\nb\nc\n\n"},
      {"a long sentence, word wrap on", "WordWrapMode FixedWrap\nRightMargin 20\n", "\n", "",
       "one two three four five six seven eight nine ten", "one two three four five six seven eight nine ten\n"},
      {"a key binding's character", "x Help\n", "\n", "", "xx", "xx\n"},
      {"CR+LF file keeps its line ends", "", "a\r\nb\r\n", "", "1\n2\n", "1\r\n2\r\na\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", c.file}}, .args = {"a.txt"}, .config = c.config});
    std::string script = c.keys;
    // The paste is written as a quoted string in the key script, so each quote and backslash in it
    // gets a backslash to stay part of the pasted text.
    script += " paste\"";
    for (char ch : c.paste) {
      if (ch == '"' || ch == '\\') script += '\\';
      script += ch;
    }
    ed.keys(script + "\" f2");
    EXPECT_EQ(ed.file("a.txt"), c.saved) << ed.screen();
  }
}

TEST(Paste, IsOneUndoStepAndLeavesTheCursorAfterIt) {
  Editor ed({.files = {{"a.txt", "start end\n"}}, .args = {"a.txt"}});
  // Ctrl+Right lands on "end" at column 6; the typing and the paste go in before it, and "!"
  // follows the paste's last line.
  ed.keys("c+right \"typed \" paste\"one\ntwo\nthree \" \"!\"");
  EXPECT_EQ(ed.line(2), "start typed one") << ed.screen();
  EXPECT_EQ(ed.line(4), "three !end");
  EXPECT_EQ(state.window->rline, 3);
  // Undo takes back the "!", then the whole paste, then the typing.
  ed.keys("a+bkspace");
  EXPECT_NE(ed.screen().find("three end"), std::string::npos) << ed.screen();
  ed.keys("a+bkspace");
  EXPECT_NE(ed.screen().find("start typed end"), std::string::npos) << ed.screen();
  ed.keys("a+bkspace f2");
  EXPECT_EQ(ed.file("a.txt"), "start end\n");
}

TEST(Paste, EncodingsAndLongLines) {
  // The line-limit case splits 1500 characters at 1024: the first line holds 1024 and the next
  // line the remaining 476.
  struct Case {
    const char* what;
    std::string locale;
    std::string paste;
    std::string saved;
    // Empty by default, so only the cut-line case sets a LineLimit.
    std::string config = "";
  } cases[] = {
      {"UTF-8 file: as sent", "C.UTF-8", "\xc3\xa9t\xc3\xa9 \xe4\xb8\xad", "\xc3\xa9t\xc3\xa9 \xe4\xb8\xad\n"},
      {"8-bit file: code page 437, '?' for what it lacks", "C", "\xc3\xa9t\xc3\xa9 \xe4\xb8\xad", "\x82t\x82 ?\n"},
      {"a line over the limit is cut", "C", std::string(1500, 'x'), std::string(1024, 'x') + "\n" + std::string(476, 'x') + "\n",
       "LineLimit 1024\n"},
      {"without a limit a long line goes in whole", "C", std::string(100000, 'x'), std::string(100000, 'x') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", "\n"}}, .args = {"a.txt"}, .config = c.config, .locale = c.locale});
    ed.keys("paste\"" + c.paste + "\" esc f2");
    EXPECT_EQ(ed.file("a.txt"), c.saved);
  }
}

TEST(Paste, APromptTakesTheFirstLineAtTheCursor) {
  // Where the search ends tells what was searched for: line 4 for "find me", line 3 for "fi",
  // line 2 for "d" (only the paste's last character).
  struct Case {
    // In "a key before it keeps the default", the first search leaves "nd me" as the default; Home
    // moves to its start, so pasting "fi" gives "find me". Without a key first, as in the case
    // before it, the paste replaces the default "fi x".
    const char* what;
    const char* keys;
    int32_t line;
  } cases[] = {
      {"an empty prompt", "s+f5 paste\"find me\nrest\" enter", 4},
      {"after typing", "s+f5 \"fi\" paste\"nd me\nrest\" enter", 4},
      {"into the middle", "s+f5 \"fme\" left left paste\"ind \nrest\" enter", 4},
      {"in place of the default, as typing", "s+f5 \"fi x\" enter c+home s+f5 paste\"find me\" enter", 4},
      {"a key before it keeps the default", "s+f5 \"nd me\" enter c+home s+f5 home paste\"fi\" enter", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", "one\nd\nfi x\nfind me\n"}}, .args = {"a.txt"}});
    ed.keys(c.keys);
    EXPECT_EQ(state.window->rline, c.line) << ed.screen();
  }
}

TEST(Paste, IntoAFileWithoutLinesGoesInAsTyping) {
  // The keys start in src.txt ("abcdef", "ghijkl"); Alt+F4 goes to the empty file.
  struct Case {
    const char* what;
    const char* keys;
    const char* saved;  // the empty file after the keys
  } cases[] = {
      {"typed, for comparison", "a+f4 \"one\"", "one\n"},
      {"a bracketed paste", "a+f4 paste\"one\ntwo\"", "one\ntwo\n"},
      {"a bracketed paste, then typing after it", "a+f4 paste\"one\ntwo\" \"!\"", "one\ntwo!\n"},
      {"Shift+Ins of a stream", "right a+x down right a+x c+ins a+f4 s+ins", "bcdef\nghi\n"},
      {"Shift+Ins of lines", "a+l down a+l c+ins a+f4 s+ins", "abcdef\nghijkl\n"},
      {"Shift+Ins of a box", "right a+b down right a+b c+ins a+f4 s+ins", "bc\nhi\n"},
      {"Alt+C of lines", "a+l down a+l a+f4 a+c", "abcdef\nghijkl\n"},
      {"Alt+C of a box", "right a+b down right a+b a+f4 a+c", "bc\nhi\n"},
      {"Alt+C of a stream", "right a+x down right a+x a+f4 a+c", "bcdef\nghi\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"src.txt", "abcdef\nghijkl\n"}, {"e.txt", ""}}, .args = {"src.txt", "e.txt"}});
    ed.keys(c.keys);
    ed.keys("f2");
    EXPECT_EQ(ed.file("e.txt"), c.saved) << ed.screen();
    // No copying command may change the source file.
    EXPECT_EQ(ed.file("src.txt"), "abcdef\nghijkl\n");
  }
}

TEST(Paste, ARecordedMacroDoesNotHoldIt) {
  Editor ed({.files = {{"a.txt", "\n\n"}}, .args = {"a.txt"}});
  ed.keys("a+f3 c+a+f5 \"a\" paste\"PASTED\" \"b\" a+f3 down home c+a+f5 f2");
  EXPECT_EQ(ed.file("a.txt"), "aPASTEDb\nab\n");
}

TEST(Paste, AReadOnlyFileTakesNothing) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}, .program = "wyv"});
  ed.keys("paste\"xyz\"");
  EXPECT_EQ(ed.line(2), "one");
  EXPECT_EQ(state.window->file_info->modified, 0);
}

}  // namespace
}  // namespace wyr
