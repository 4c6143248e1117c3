#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/warning.h"
#include "e2e/edit_support.h"
#include "search/screens.h"
#include "search/search.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::current_name;
using testing::Editor;
using testing::Screens;

// A small tree: the word "needle" in b.txt (line 2), c.txt (line 3) and sub/d.txt, a binary file
// holding it too, and a file whose name has a blank.
std::vector<std::pair<std::string, std::string>> tree() {
  return {
      {"a.txt", "nothing here\n"},
      {"b.txt", "one\ntwo needle\n"},
      {"c.txt", "x\ny\n\tz Needle\n"},
      {"my file.txt", "a needle too\n"},
      {"bin.dat", std::string("\x01\x02\x00\x03needle\x00\xff", 12)},
      {"sub/d.txt", "deep needle\n"},
      {"sub/e.log", "needle in a log\n"},
  };
}

testing::EditorSetup setup(std::vector<std::string> args = {"a.txt"}) {
  testing::EditorSetup s;
  for (const auto& [name, text] : tree()) s.files.push_back({name, text});
  s.args = std::move(args);
  return s;
}

// DefineGrep with a pattern, the files and the check boxes given as F keys.
std::string define(const std::string& pattern, const std::string& files, const std::string& boxes = "") {
  return "s+f12 \"" + pattern + "\" tabkey \"" + files + "\" " + boxes + " enter";
}

TEST(Grep, OpensTheFirstMatchingFileThenTheNextOnes) {
  Editor ed(setup());
  last_warning.clear();
  ed.keys(define("needle", "b.txt c.txt a.txt"));
  EXPECT_EQ(current_name(), "b.txt") << ed.screen();
  EXPECT_EQ(state.window->rline, 2);
  EXPECT_EQ(state.window->rcol, 4);
  EXPECT_NE(ed.screen().find("\none\n"), std::string::npos) << ed.screen();  // the lines above in view
  ed.keys("f12");
  EXPECT_EQ(current_name(), "c.txt");
  EXPECT_EQ(state.window->rline, 3);
  EXPECT_EQ(state.window->rcol, 3);
  ed.keys("f12");
  EXPECT_EQ(last_warning, "No more files to load");
  EXPECT_EQ(current_name(), "c.txt");
  last_warning.clear();
  ed.keys("f12");
  EXPECT_EQ(last_warning, "No more files to load");
}

TEST(Grep, PatternsAreExpandedInListOrderAndSkipWhatCannotMatch) {
  struct Case {
    const char* files;
    const char* boxes;
    std::vector<std::string> opened;  // in order, by RepeatGrep
  };
  const Case cases[] = {
      {"*.txt", "", {"b.txt", "c.txt", "my file.txt"}},
      {"*.txt", "f1", {"b.txt", "c.txt", "my file.txt"}},  // as an expression
      {"...", "", {"b.txt", "c.txt", "my file.txt", "d.txt", "e.log"}},
      {"sub/... a.txt b.txt", "", {"d.txt", "e.log", "b.txt"}},
      {"*", "", {"b.txt", "c.txt", "my file.txt"}},           // the binary file is skipped
      {"*", "f4", {"b.txt", "bin.dat", "c.txt", "my file.txt"}},  // unless Binary is ticked
      {"missing.txt b.txt", "", {"b.txt"}},                    // a missing name passes
      {"sub b.txt", "", {"d.txt", "e.log", "b.txt"}},          // a directory stands for its files
  };
  for (const Case& c : cases) {
    Editor ed(setup());
    ed.keys(define("needle", c.files, c.boxes));
    std::vector<std::string> opened;
    for (size_t i = 0; i < c.opened.size() + 1; ++i) {
      if (i) ed.keys("f12");
      if (current_name() != "a.txt" && (opened.empty() || opened.back() != current_name()))
        opened.push_back(current_name());
    }
    EXPECT_EQ(opened, c.opened) << c.files << " " << c.boxes;
  }
}

TEST(Grep, LoadAllOpensEveryMatchingFileWithTheFirstCurrent) {
  Editor ed(setup());
  ed.keys(define("needle", "a.txt c.txt b.txt", "f3"));
  EXPECT_EQ(current_name(), "c.txt");
  EXPECT_EQ(state.window->rline, 3);
  int files = 0;
  for (const FileRecord* f = state.file_list; f; f = f->next) ++files;
  EXPECT_EQ(files, 3);
}

TEST(Grep, ResultsCollectTheMatchingLinesInOneWindow) {
  Editor ed(setup());
  ed.keys(define("needle", "*.txt sub/...", "f2"));
  EXPECT_EQ(current_name(), "=needle");
  EXPECT_EQ(current_lines(), (std::vector<std::string>{
                                 "b.txt:2: 5: two needle",
                                 "c.txt:3: 4: \tz Needle",
                                 "my file.txt:1: 3: a needle too",
                                 "sub/d.txt:1: 6: deep needle",
                                 "sub/e.log:1: 1: needle in a log",
                             }));
  // No window on the files themselves.
  int named = 0;
  for (const FileRecord* f = state.file_list; f; f = f->next) named += f->file_name[0] != 0;
  EXPECT_EQ(named, 1);  // a.txt
}

TEST(Grep, ResultsWithLoadAllOpenTheFilesToo) {
  // The results window is current.
  Editor again(setup());
  again.keys(define("needle", "b.txt c.txt", "f2 f3"));
  EXPECT_EQ(current_name(), "=needle");
  int opened = 0;
  for (const FileRecord* f = state.file_list; f; f = f->next) opened += f->file_name[0] != 0;
  EXPECT_EQ(opened, 3);
}

TEST(Grep, ResultsAreTheSameWhetherTheFilesAreOpenedOrNot) {
  // Without Load all the lines come from the files' bytes; with it, from the loaded files.
  const std::string long_line(1500, 'k');
  const std::vector<std::pair<std::string, std::string>> files = {
      {"crlf.txt", "a needle\r\nnone\r\nneedle needle\r\n"},
      {"last.txt", "x\nneedle at the end\r"},                  // no line feed: the CR stays
      {"long.txt", long_line + "\nneedle after a long line\n"},  // the long line is cut in two
      {"empty.txt", ""},
      {"lines.txt", "\n\nNEEDLE\n\n\tneedle\n"},
  };
  for (const char* pattern : {"needle", "NEEDLE", "ne+dle$"}) {
    std::vector<std::string> seen[2];
    for (int load_all = 0; load_all < 2; ++load_all) {
      testing::EditorSetup s;
      s.files = files;
      s.files.push_back({"a.txt", "start\n"});
      s.args = {"a.txt"};
      Editor ed(s);
      const std::string regx = pattern[2] == '+' ? " f1" : "";
      ed.keys(define(pattern, "*.txt", "f2" + regx + (load_all ? " f3" : "")));
      ASSERT_EQ(current_name().substr(0, 1), "=") << pattern << "\n" << ed.screen();
      seen[load_all] = current_lines();
    }
    EXPECT_EQ(seen[0], seen[1]) << pattern;
    EXPECT_GE(seen[0].size(), 4u) << pattern;
  }
}

TEST(Grep, WhatTheDialogRefuses) {
  struct Case {
    const char* keys;
    const char* warning;
  };
  const Case cases[] = {
      {"s+f12 \"needle\" enter", ""},                         // no files
      {"s+f12 tabkey \"b.txt\" enter", ""},                   // no pattern
      {"s+f12 \"needle\" tabkey \"b.txt\" esc", ""},          // abandoned
      {"s+f12 \"zzz\" tabkey \"b.txt\" enter", "Pattern not found"},
      {"s+f12 \"needle\" tabkey \"nothing*.c\" enter", "Pattern not found"},  // after "Invalid path or file name"
      {"f12", ""},  // no grep yet: the dialog comes, and Esc leaves it
  };
  for (const Case& c : cases) {
    Editor ed(setup());
    last_warning.clear();
    ed.keys(c.keys);
    ed.keys("esc");
    EXPECT_EQ(current_name(), "a.txt") << c.keys;
    EXPECT_EQ(last_warning, c.warning) << c.keys;
  }
}

TEST(Grep, AnExpressionThatDoesNotCompileKeepsTheDialogOpen) {
  Editor ed(setup());
  // The compiler's message takes a key, then the pattern is mended in the dialog.
  ed.keys(define("ne(e", "b.txt", "f1") + " space bkspace bkspace bkspace \"e+dle\" enter");
  EXPECT_EQ(current_name(), "b.txt") << ed.screen();
  EXPECT_EQ(state.window->rcol, 4);
  EXPECT_EQ(ed.file("a.txt"), "nothing here\n");
}

TEST(Grep, FromTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::string shown;  // the current window's name
    int32_t line;
  };
  const Case cases[] = {
      {{"-f", "needle", "a.txt", "b.txt", "c.txt"}, "b.txt", 2},
      {{"-F", "Needle", "b.txt", "c.txt"}, "c.txt", 3},       // case matched
      {{"-g", "n[e]+dle", "c.txt", "b.txt"}, "c.txt", 3},
      {{"-F=", "needle", "sub/..."}, "=needle", 1},
      {{"-a", "-f", "needle", "b.txt", "c.txt"}, "b.txt", 2},
  };
  for (const Case& c : cases) {
    Editor ed(setup(c.args));
    EXPECT_EQ(current_name(), c.shown) << c.args[1] << "\n" << ed.screen();
    EXPECT_EQ(state.window->rline, c.line) << c.args[1];
  }
}

TEST(Grep, TheCommandLineFindsTheLinesTheDialogFinds) {
  // Both compile the expression the same way and look for the same text before loading a file.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"n.txt", "abc\nline 12\nno digits\nx9\n\xC3\xA9 5\nFF ee\nUPPER case\n"},
      {"start.txt", "start\n"},
  };
  struct Case {
    const char* pattern;
    std::vector<std::string> lines;  // the command line's results
  };
  const Case cases[] = {
      {"\\:d", {"n.txt:2: 6: line 12", "n.txt:4: 2: x9", "n.txt:5: 4: \xC3\xA9 5"}},
      {"\\:d+$", {"n.txt:2: 6: line 12", "n.txt:4: 2: x9", "n.txt:5: 4: \xC3\xA9 5"}},
      {"\\:u+", {"n.txt:6: 1: FF ee", "n.txt:7: 1: UPPER case"}},
      {"\\:h\\:h", {"n.txt:1: 1: abc", "n.txt:2: 6: line 12", "n.txt:6: 1: FF ee", "n.txt:7: 7: UPPER case"}},
      {"^\\:l+$", {"n.txt:1: 1: abc"}},
      {"\\:D\\:d", {"n.txt:2: 5: line 12", "n.txt:4: 1: x9", "n.txt:5: 3: \xC3\xA9 5"}},
  };
  for (const Case& c : cases) {
    testing::EditorSetup s;
    s.files = files;
    s.args = {"-G=", c.pattern, "n.txt"};
    std::vector<std::string> from_cli;
    {
      Editor cli(s);
      ASSERT_EQ(current_name(), std::string("=") + c.pattern) << cli.screen();
      from_cli = current_lines();
    }
    EXPECT_EQ(from_cli, c.lines) << c.pattern;

    s.args = {"start.txt"};
    Editor ed(s);
    ed.keys("c+f5");  // match case, as -G does
    std::string typed;  // a backslash is typed as \\ in the keys' quotes
    for (const char* p = c.pattern; *p; ++p) typed += *p == '\\' ? "\\\\" : std::string(1, *p);
    ed.keys(define(typed, "n.txt", "f1 f2"));
    EXPECT_EQ(current_lines(), from_cli) << c.pattern << "\n" << ed.screen();
  }
}

TEST(Grep, ExpressionResultsFromBytesAreTheLinesTheLoadedFileGives) {
  // Results from the bytes are screened over large blocks of lines at once; the loaded file is
  // searched line by line. Lines around the first block's end (1 MiB), lines holding "ing" with
  // no match, carriage returns, and a last line without a line feed.
  const size_t block = size_t{1} << 20;
  std::string big;
  auto add = [&](const std::string& line) { big += line + "\n"; };
  // Every filler line holds "ing", none a match of the expressions below.
  auto fill_to = [&](size_t size) {
    while (big.size() < size) add("the kingdom of a ringmaster " + std::to_string(big.size()));
  };
  add("Singing at the top");
  fill_to(block - 100);
  const size_t second = big.size();  // the second block begins with this line, which runs over
  add(std::string(150, 'k') + " Ringing");
  fill_to(second + block - 100);
  add(std::string(second + block - 1 - big.size() - 8, 'k') + " Waiting");  // ends the block
  add("Going on in the next block");
  fill_to(big.size() + 500);
  big += "the end Boring";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"big.txt", big},
      {"crlf.txt", "Going\r\nnothing\r\nx Doing\r\r\n\r\nDing\rDong\r\nRing\r"},
      {"small.txt", "none\nSing\n\nsing Sing\nlast Bring"},
      {"start.txt", "start\n"},
  };
  const char* const patterns[] = {"[A-Z][a-z]+ing>", "ing$", "^[A-Z]", "g>", "D[a-z]+ng", "ing ", "^$", "\\:u\\:l+ing"};
  for (const char* pattern : patterns) {
    testing::EditorSetup s;
    s.files = files;
    s.args = {"-G=", pattern, "big.txt", "crlf.txt", "small.txt"};
    std::vector<std::string> from_bytes;
    {
      Editor cli(s);
      ASSERT_TRUE(state.window) << pattern << " " << cli.exit_message() << "\n" << cli.screen();
      ASSERT_EQ(current_name(), std::string("=") + pattern) << cli.screen();
      from_bytes = current_lines();
    }
    s.args = {"start.txt"};
    Editor ed(s);
    ed.keys("c+f5");  // match case, as -G does
    std::string typed;
    for (const char* p = pattern; *p; ++p) typed += *p == '\\' ? "\\\\" : std::string(1, *p);
    ed.keys(define(typed, "big.txt crlf.txt small.txt", "f1 f2 f3"));
    EXPECT_EQ(from_bytes, current_lines()) << pattern << "\n" << ed.screen();
    EXPECT_FALSE(from_bytes.empty()) << pattern;
  }
}

TEST(Grep, ControlBreakEndsTheWalkOverTheFiles) {
  testing::EditorSetup s;
  for (int i = 0; i < 300; ++i) s.files.push_back({"f" + std::to_string(1000 + i) + ".txt", "a needle\n"});
  s.files.push_back({"start.txt", "start\n"});
  s.args = {"start.txt"};
  Editor ed(s);
  last_warning.clear();
  // Ctrl+C comes while the files are searched (after the dialog's and the name gathering's looks
  // for one).
  ed.console().break_after_polls = 1200;
  ed.keys(define("needle", "f*.txt", "f2"));
  EXPECT_EQ(last_warning, "Control-Break pressed");
  EXPECT_EQ(state.control_break, 0);
  // The lines found before the break are in the results window.
  ASSERT_EQ(current_name(), "=needle") << ed.screen();
  const size_t found = current_lines().size();
  EXPECT_GT(found, 0u);
  EXPECT_LT(found, 300u);
}

TEST(Grep, FromTheCommandLineRepeatAndErrors) {
  {
    // RepeatGrep goes on with the command line's names.
    Editor ed(setup({"-f", "needle", "b.txt", "c.txt"}));
    ed.keys("f12");
    EXPECT_EQ(current_name(), "c.txt");
  }
  for (const char* option : {"-f", "-g"}) {
    // A pattern no file holds: the search's message before anything else is asked.
    last_warning.clear();
    Editor ed(setup({option, "absent", "a.txt", "b.txt"}));
    EXPECT_EQ(last_warning, "string not found") << option;
  }
  Editor missing(setup({"-f", "needle"}));
  EXPECT_TRUE(missing.ended());
  EXPECT_EQ(missing.exit_message(), "Missing pattern or file for grep");
}

}  // namespace
}  // namespace wyr
