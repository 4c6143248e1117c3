// Syntax colours in the running editor: languages chosen by name and by option, colours kept
// right after edits, undo and block deletions in every window on the file, and the shipped
// definitions.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"
#include "syntax/syntax.h"
#include "text/lines.h"

namespace wyr {
namespace {

using testing::Editor;

constexpr const char* kLanguages =
    "language c\n"
    "pattern *.c\n"
    "comment //\n"
    "comment /* */\n"
    "string \"\"\"\"\n"
    "keyword int return\n"
    "language words\n"
    "pattern *.w\n"
    "keyword alpha\n";

// The class of each cell of a row, by the default colours: N normal, K keyword (and symbol, the
// same colour), C comment, S string, B bad, F function, P preprocessor, ? anything else.
std::string classes(const Editor& ed, int row, int from, int count) {
  std::string out;
  for (int c = from; c < from + count; ++c) {
    switch (ed.attr(c, row)) {
      case 0x1E: out += 'N'; break;
      case 0x1F: out += 'K'; break;
      case 0x17: out += 'C'; break;
      case 0x1B: out += 'S'; break;
      case 0x1C: out += 'B'; break;
      case 0x1A: out += 'F'; break;
      case 0x13: out += 'P'; break;
      default: out += '?'; break;
    }
  }
  return out;
}

std::string lines(int n, const std::string& text) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text + "\n";
  return out;
}

TEST(Syntax, TypingAnOpenerRecoloursTheScreenAndDeletingItRestoresIt) {
  Editor ed({.files = {{"wyr.shl", kLanguages}, {"a.c", lines(40, "int x;")}}, .args = {"a.c"}});
  ASSERT_EQ(ed.line(2), "int x;");
  EXPECT_EQ(classes(ed, 2, 0, 6), "KKKNNK");
  EXPECT_EQ(classes(ed, 20, 0, 6), "KKKNNK");
  ed.keys("\"/*\"");
  EXPECT_EQ(classes(ed, 2, 0, 8), "CCCCCCCC");
  EXPECT_EQ(classes(ed, 20, 0, 6), "CCCCCC");
  EXPECT_EQ(classes(ed, 22, 0, 6), "CCCCCC");
  ed.keys("bkspace");
  EXPECT_EQ(classes(ed, 2, 0, 7), "KKKKNNK");
  EXPECT_EQ(classes(ed, 20, 0, 6), "KKKNNK");
}

TEST(Syntax, StatesAreWorkedOutAsFarAsTheLinesShown) {
  Editor ed({.files = {{"wyr.shl", kLanguages}, {"a.c", lines(300, "int x;")}}, .args = {"a.c"}});
  auto known = [] {
    int n = 0;
    const FileRecord* f = state.window->file_info;
    for (const TextLine* p = f->line_list->next; !is_sentinel(p) && (p->flags2 & STATE_KNOWN); p = p->next) ++n;
    return n;
  };
  EXPECT_EQ(known(), 22);  // the first screen (below the header, the ruler and the top-of-file row)
  ed.keys("s+a+j \"150\" enter");
  EXPECT_GE(known(), 150);
  EXPECT_LT(known(), 200);
  // An edit at the top goes no further than the known states.
  ed.keys("s+a+j \"1\" enter \"/*\"");
  EXPECT_LT(known(), 200);
  ed.keys("s+a+j \"280\" enter");
  EXPECT_EQ(classes(ed, ed.cursor_row(), 0, 6), "CCCCCC");
}

TEST(Syntax, EditsFarAboveTheScreenReachAnotherWindow) {
  // The lower window shows lines far below the upper one's; the comment opened and closed at the
  // top decides their colours.
  struct Case {
    const char* name;
    const char* undo;  // keys that take the opener away again
  } cases[] = {
      {"typing back", "home del del"},
      {"undo", "a+bkspace a+bkspace a+bkspace"},  // the first shows where the change is
      {"deleting the line as a block", "a+l a+g"},
  };
  for (const Case& c : cases) {
    Editor ed({.files = {{"wyr.shl", kLanguages}, {"a.c", lines(300, "int x;")}}, .args = {"a.c"}});
    // Split, and move the lower window to line 250.
    ed.keys("c+pgup down down down down down f9 s+a+j \"250\" enter");
    const int low = ed.cursor_row();
    ASSERT_GT(low, 8) << ed.screen();
    EXPECT_EQ(classes(ed, low, 0, 6), "KKKNNK") << ed.screen();
    // Back to the upper window, to its first line.
    ed.keys("f10 c+pgup \"/*\" enter");
    EXPECT_EQ(classes(ed, low, 0, 6), "CCCCCC") << c.name << "\n" << ed.screen();
    ed.keys(std::string("up ") + c.undo);
    EXPECT_EQ(classes(ed, low, 0, 6), "KKKNNK") << c.name << "\n" << ed.screen();
  }
}

TEST(Syntax, UndoAndRedoOfADeletedLineFarAbove) {
  // Deleting the line that closes a comment turns everything below into the comment; undo and
  // redo put the line back and take it out again.
  Editor ed({.files = {{"wyr.shl", kLanguages}, {"a.c", "/*\n*/\n" + lines(300, "int x;")}}, .args = {"a.c"}});
  ed.keys("c+pgup down down down down down f9 s+a+j \"250\" enter");
  const int low = ed.cursor_row();
  ed.keys("f10 c+pgup down");
  const char* steps[][2] = {{"c+y", "CCCCCC"}, {"a+bkspace a+bkspace", "KKKNNK"}, {"s+a+bkspace", "CCCCCC"}};
  for (const auto& [keys, expected] : steps) {
    ed.keys(keys);
    EXPECT_EQ(classes(ed, low, 0, 6), expected) << keys << "\n" << ed.screen();
  }
}

TEST(Syntax, ReplaceAndSwapFarAbove) {
  struct Case {
    const char* name;
    std::string top;    // the file's first lines, above 300 lines of "int x;"
    const char* keys;   // in the upper window, at its first line
    const char* after;  // a line far below
    const char* undone;  // after undo
  } cases[] = {
      {"replace", "int y;\n", "s+f8 \"y;\" tabkey \"/*\" f6 enter", "CCCCCC", "KKKNNK"},
      {"swap of lines", "/*\n*/\n", "a+l down s+a+s enter", "CCCCCC", "KKKNNK"},
  };
  for (const Case& c : cases) {
    Editor ed({.files = {{"wyr.shl", kLanguages}, {"a.c", c.top + lines(300, "int x;")}}, .args = {"a.c"}});
    ed.keys("c+pgup down down down down down f9 s+a+j \"250\" enter");
    const int low = ed.cursor_row();
    EXPECT_EQ(classes(ed, low, 0, 6), "KKKNNK") << c.name;
    ed.keys("f10 c+pgup");
    ed.keys(c.keys);
    EXPECT_EQ(classes(ed, low, 0, 6), c.after) << c.name << "\n" << ed.screen();
    ed.keys("a+bkspace a+bkspace");
    EXPECT_EQ(classes(ed, low, 0, 6), c.undone) << c.name << "\n" << ed.screen();
  }
}

TEST(Syntax, ClosingACommentFarAboveUncoloursTheRest) {
  Editor ed({.files = {{"wyr.shl", kLanguages}, {"a.c", "/*\n" + lines(200, "int x;") + "*/\nint y;\n"}},
             .args = {"a.c"}});
  ed.keys("s+a+j \"150\" enter");
  const int row = ed.cursor_row();
  EXPECT_EQ(classes(ed, row, 0, 6), "CCCCCC");
  ed.keys("s+a+j \"1\" enter end \"*/\" s+a+j \"150\" enter");
  EXPECT_EQ(classes(ed, ed.cursor_row(), 0, 6), "KKKNNK") << ed.screen();
}

TEST(Syntax, LanguageByNameAndByOption) {
  struct Case {
    std::vector<std::string> args;
    const char* first_cells;  // of "alpha int" on row 2
    const char* warning;      // expected in last_warning, or ""
  } cases[] = {
      {{"a.w"}, "KKKKKNNNN", ""},
      {{"-lc", "a.w"}, "NNNNNNKKK", ""},
      {{"-l", "a.w"}, "KKKKKKKKK", ""},  // an empty language: the text colour throughout
      {{"-lnope", "a.w"}, "KKKKKKKKK", "Language 'nope' not found"},
      {{"b.txt"}, "KKKKKKKKK", ""},      // no pattern matches
  };
  for (const Case& c : cases) {
    last_warning.clear();
    Editor ed({.files = {{"wyr.shl", kLanguages}, {"a.w", "alpha int\n"}, {"b.txt", "alpha int\n"}},
               .args = c.args,
               .keys = "esc"});
    EXPECT_EQ(classes(ed, 2, 0, 9), c.first_cells) << c.args[0] << "\n" << ed.screen();
    EXPECT_EQ(last_warning, c.warning) << c.args[0];
  }
}

TEST(Syntax, TheCurrentDirectorysFileBeforeTheHomeFile) {
  const std::pair<std::string, std::string> here{"wyr.shl", "language here\npattern *.c\nkeyword int\n"};
  const std::pair<std::string, std::string> home{".wyrhome/wyr.shl", "language home\npattern *.c\nkeyword x\n"};
  const std::pair<std::string, std::string> file{"a.c", "int x\n"};
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;
    const char* cells;
  } cases[] = {
      {{here, home, file}, "KKKNN"},
      {{home, file}, "NNNNK"},
  };
  for (const Case& c : cases) {
    // A configuration file makes its directory the home directory.
    Editor ed({.files = c.files, .args = {"a.c"}, .config = "; home\n"});
    EXPECT_EQ(classes(ed, 2, 0, 5), c.cells) << ed.screen();
  }
}

TEST(Syntax, SelectAndToggleFromTheirKeys) {
  Editor ed({.files = {{"wyr.shl", kLanguages}, {"b.txt", "alpha int\n"}}, .args = {"b.txt"}});
  EXPECT_EQ(classes(ed, 2, 0, 9), "KKKKKKKKK");  // the text colour
  ed.keys("s+a+l \"words\" enter");
  EXPECT_EQ(classes(ed, 2, 0, 9), "KKKKKNNNN");
  ed.keys("c+l");
  EXPECT_EQ(classes(ed, 2, 0, 9), "KKKKKKKKK");
  ed.keys("c+l");
  EXPECT_EQ(classes(ed, 2, 0, 9), "KKKKKNNNN");
  // An empty answer lists the languages; Enter takes the one under the cursor.
  bool listed = false;
  ed.console().before_key = [&] {
    const std::string shown = ed.screen();
    listed |= shown.find("words") != std::string::npos && shown.find(" c ") != std::string::npos &&
              shown.find("Syntax highlighting language") == std::string::npos;
  };
  ed.keys("s+a+l end bkspace bkspace bkspace bkspace bkspace enter c+home enter");
  ed.console().before_key = nullptr;
  EXPECT_TRUE(listed) << ed.screen();
  EXPECT_EQ(classes(ed, 2, 0, 9), "NNNNNNKKK") << ed.screen();  // c was picked
}

TEST(Syntax, SelectingTheCurrentLanguageReadsItAgain) {
  Editor ed({.files = {{"wyr.shl", kLanguages}, {"a.w", "alpha beta\n"}}, .args = {"a.w"}});
  EXPECT_EQ(classes(ed, 2, 0, 10), "KKKKKNNNNN");
  {
    std::ofstream out("wyr.shl");
    out << "comment 23\nlanguage words\npattern *.w\nkeyword beta\nBright_Red On Blue alpha\n";
  }
  ed.keys("s+a+l enter");  // the default answer is the current language
  EXPECT_EQ(classes(ed, 2, 0, 10), "BBBBBNKKKK") << ed.screen();
}

// A line of each shipped language, and a cell of it that must take a class colour.
struct Sample {
  const char* file;
  const char* text;
  int col;
  char cls;
};

TEST(Syntax, ShippedDefinitionsLoadAndColourEachLanguage) {
  std::ifstream in(WYR_SOURCE_DIR "/../share/wyr.shl");
  std::stringstream shipped;
  shipped << in.rdbuf();
  ASSERT_FALSE(shipped.str().empty());
  const Sample samples[] = {
      {"a.c", "int main(void) { return 0; }", 0, 'K'},
      {"a.h", "#include <stdio.h>", 3, 'P'},
      {"a.cpp", "class X { int y; };", 0, 'K'},
      {"a.py", "def f(): return 'x'", 0, 'K'},
      {"a.sh", "if true; then echo \"$x\"; fi", 0, 'K'},
      {"Makefile", "ifeq ($(A),b)", 0, 'K'},
      {"CMakeLists.txt", "project(wyr)", 0, 'K'},
      {"a.js", "const x = 1; // c", 13, 'C'},
      {"a.ts", "interface X {}", 0, 'K'},
      {"a.json", "{\"a\": true}", 1, 'S'},
      {"a.html", "<!-- c -->", 0, 'C'},
      {"a.css", "@media screen", 0, 'K'},
      {"a.md", "# Title", 2, 'P'},
      {"a.rs", "fn main() {}", 0, 'K'},
      {"a.go", "package main", 0, 'K'},
      {"A.java", "public class A {}", 0, 'K'},
      {"a.sql", "SELECT 1;", 0, 'K'},
      {"a.yaml", "a: true # c", 9, 'C'},
      {"a.toml", "x = true", 4, 'K'},
      {"a.lua", "local x = 1", 0, 'K'},
      {"a.pl", "my $x = 1;", 0, 'K'},
      {"a.diff", "@@ -1 +1 @@", 0, 'P'},
      {"m.wym", "; c", 0, 'C'},
      {"a.shl", "language x", 0, 'K'},
  };
  for (const Sample& s : samples) {
    last_warning.clear();
    Editor ed({.files = {{"wyr.shl", shipped.str()}, {s.file, std::string(s.text) + "\n"}},
               .args = {s.file},
               .keys = "esc"});
    EXPECT_EQ(last_warning, "") << s.file;
    EXPECT_EQ(classes(ed, 2, s.col, 1), std::string(1, s.cls)) << s.file << "\n" << ed.screen();
  }
}

// What a language decides besides colours, in the windows that show it.
constexpr const char* kHooks =
    "language dash\n"
    "pattern *.d\n"
    "inword -\n"
    "InflateTabs Real\n"
    "PTabSize 4\n"
    "c+k z Macro \"zz\"\n";

TEST(Syntax, LanguageWordsTabsKeysAndMacroFile) {
  struct Case {
    const char* file;  // a.d has the language, a.txt none
    const char* trust;  // the answer to whether the directory's wyr.shl may bind keys
    const char* keys;
    int col;              // the cursor column after the keys
    const char* line;     // the first line then
  } cases[] = {
      {"a.d", "y", "c+right", 8, "foo-bar baz"},   // '-' is part of a word
      {"a.txt", "", "c+right", 4, "foo-bar baz"},
      {"a.d", "y", "c+k z", 2, "zzfoo-bar baz"},  // the language's own two-key macro
      {"a.d", "n", "c+k z", 0, "foo-bar baz"},    // not from a file the user does not trust
      {"a.txt", "", "c+k z", 0, "foo-bar baz"},
  };
  for (const Case& c : cases) {
    Editor ed({.files = {{"wyr.shl", kHooks}, {c.file, "foo-bar baz\n"}}, .args = {c.file}, .keys = c.trust});
    ed.keys(c.keys);
    EXPECT_EQ(ed.cursor_col(), c.col) << c.file << " " << c.keys;
    EXPECT_EQ(ed.line(2), c.line) << c.file << " " << c.keys;
  }
  for (const char* name : {"t.d", "t.e"}) {
    // Tabs shown as the language sets them (or its parent), kept in the file.
    Editor ed({.files = {{"wyr.shl", std::string(kHooks) + "language child dash\npattern *.e\n"}, {name, "\tx\n"}},
               .args = {name},
               .keys = "y"});
    EXPECT_EQ(ed.line(2), "    x") << name;
    ed.keys("down up \"y\" f2");
    EXPECT_EQ(ed.file(name), "y\tx\n") << name;
  }
  {
    // SaveMacro offers a file named after the language, in the configuration home.
    Editor ed({.files = {{"wyr.shl", kHooks}, {"a.d", "x\n"}}, .args = {"a.d"}, .keys = "y"});
    ed.keys("s+f1 enter");
    const std::string saved = ".wyrhome/.config/wyr/dash.wym";
    EXPECT_TRUE(ed.exists(saved)) << ed.screen();
    EXPECT_NE(ed.file(saved).find("; WYR \"dash\""), std::string::npos);
    EXPECT_NE(ed.file(saved).find("zz"), std::string::npos);
  }
}

// Long strings and heredocs run over lines: typing or deleting what opens or ends them recolours
// the lines below, and undo puts the colours back.
constexpr const char* kLongLanguages =
    "language py\npattern *.py\ncomment #\nlongstring \"\"\"\"\"\"\"\" \"\"\"\"\"\"\"\"\n"
    "string \"\"\"\" spanline \\\ncharacter ' 0 spanline \\\nescape \\\nkeyword def\n"
    "language sh\npattern *.sh\ncomment #\nstring \"\"\"\" newline\ncharacter ' 0 newline\n"
    "heredoc <<\nkeyword echo\n"
    "language c\npattern *.c\nstring \"\"\"\"\nkeyword int\n";

TEST(Syntax, EditsOpeningAndClosingLongStringsAndHeredocs) {
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    const char* edit;      // keys from the top of the file
    int row;               // a row below the edit
    const char* before;    // its classes before the edit
    const char* after;     // and after it
    const char* line_one;  // the first row's classes after the edit
    const char* undo;      // keys that take the edit back
  } cases[] = {
      {"typing triple quotes", "a.py", lines(30, "def x"), "\"\\\"\\\"\\\"\"", 20, "KKKNN", "SSSSS", "SSSSSSSS",
       "bkspace bkspace bkspace"},
      {"typing a quote in C", "a.c", lines(30, "int x;"), "\"\\\"\"", 3, "KKKNNK", "KKKNNK", "BBBBBBB", "bkspace"},
      {"deleting a heredoc's terminator", "a.sh", "cat <<EOF\nit's\nEOF\n" + lines(30, "echo x"),
       "down down a+l a+g", 5, "KKKKNN", "SSSSSS", "NNNNSSSSS", "a+bkspace a+bkspace"},
      {"opening a heredoc", "a.sh", lines(30, "echo x"), "\"cat <<END \"", 10, "KKKKNN", "SSSSSS", "NNNNSSSSSN",
       "bkspace bkspace bkspace bkspace bkspace bkspace bkspace bkspace bkspace bkspace"},
  };
  for (const Case& c : cases) {
    Editor ed({.files = {{"wyr.shl", kLongLanguages}, {c.file, c.text}}, .args = {c.file}});
    EXPECT_EQ(classes(ed, c.row, 0, 6).substr(0, std::strlen(c.before)), c.before) << c.name << "\n" << ed.screen();
    ed.keys(c.edit);
    EXPECT_EQ(classes(ed, c.row, 0, 6).substr(0, std::strlen(c.after)), c.after) << c.name << "\n" << ed.screen();
    EXPECT_EQ(classes(ed, 2, 0, static_cast<int>(std::strlen(c.line_one))), c.line_one) << c.name << "\n" << ed.screen();
    ed.keys(c.undo);
    EXPECT_EQ(classes(ed, c.row, 0, 6).substr(0, std::strlen(c.before)), c.before) << c.name << " undone\n" << ed.screen();
  }
}

TEST(Syntax, Utf8LinesColourEachCharacter) {
  Editor ed({.files = {{"wyr.shl", kLanguages}, {"a.c", "int é = \"ü中\"; // ö\n"}},
             .args = {"a.c"},
             .locale = "C.UTF-8"});
  // i n t _ é _ = _ " ü 中 中 " ; _ / / _ ö
  EXPECT_EQ(classes(ed, 2, 0, 19), "KKKNNNKNSSSSSKNCCCC") << ed.screen();
}

}  // namespace
}  // namespace wyr
