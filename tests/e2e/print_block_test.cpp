// PrintBlock hands the file or the marked block, a line at a time with CR LF, to the print
// command of the configuration, and says clearly when that command cannot take it.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

// The tab on line two comes out as eight spaces in every printed expectation, while the file keeps
// it.
constexpr const char* kText = "one\n\ttwo\nthree\n";
// print.sh copies what it receives into printed.txt, where each test reads the printed bytes.
constexpr const char* kPrinter = "PrintCommand \"sh print.sh\"\n";

TEST(PrintBlock, WhatIsPrinted) {
  struct Case {
    const char* what;
    const char* keys;
    const char* printed;
  } cases[] = {
      {"the file", "a+p f", "one\r\n        two\r\nthree\r\n"},
      {"Enter: the file", "a+p enter", "one\r\n        two\r\nthree\r\n"},
      {"a line block", "down a+l down a+l a+p b", "        two\r\nthree\r\n"},
      {"a box, padded to its width", "right a+b down down right right right a+b a+p b", "ne  \r\n    \r\nhree\r\n"},
      {"a stream", "right a+x down down right a+x a+p b", "ne\r\n        two\r\nthr\r\n"},
      {"a stream on one line", "right a+x right a+x a+p b", "ne\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", kText}, {"print.sh", "cat > printed.txt\n"}}, .args = {"a.txt"},
               .config = std::string(kPrinter) + "InflateTabs Real\n"});
    // Cleared so that a warning from start-up or an earlier case is not taken for one from this
    // case.
    last_warning.clear();
    ed.keys(c.keys);
    EXPECT_EQ(ed.file("printed.txt"), c.printed) << ed.screen();
    EXPECT_EQ(last_warning, "");
    // Printing leaves the file unmodified.
    EXPECT_FALSE(state.window->file_info->modified);
  }
}

TEST(PrintBlock, NothingIsPrinted) {
  struct Case {
    const char* what;
    const char* config;
    const char* keys;
    const char* warning;  // a fragment, or "" for none
  } cases[] = {
      {"cancelled", kPrinter, "a+p esc", ""},
      {"no block", kPrinter, "a+p b", ""},
      {"a command that cannot be run", "PrintCommand no-such-printer-here\n", "a+p f",
       "cannot print with 'no-such-printer-here': No such file or directory"},
      {"a command that fails tells why", "PrintCommand \"sh fail.sh\"\n", "a+p f", "cannot print with 'sh': out of paper"},
      {"a command that fails silently", "PrintCommand \"sh -c 'exit 3'\"\n", "a+p f", "failed with status 3"},
      {"no command", "PrintCommand \"\"\n", "a+p f", "no print command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // fail.sh writes its reason to standard error and exits 1; that text is expected in the
    // warning.
    Editor ed({.files = {{"a.txt", kText}, {"print.sh", "cat > printed.txt\n"}, {"fail.sh", "echo out of paper >&2\nexit 1\n"}},
               .args = {"a.txt"},
               .config = c.config});
    last_warning.clear();
    ed.keys(c.keys);
    // No case runs print.sh, so printed.txt never appears.
    EXPECT_FALSE(ed.exists("printed.txt"));
    if (*c.warning)
      EXPECT_NE(last_warning.find(c.warning), std::string::npos) << last_warning;
    else
      EXPECT_EQ(last_warning, "");
    // The file itself stays as it was.
    EXPECT_EQ(ed.file("a.txt"), kText);
  }
}

TEST(PrintBlock, TheDefaultCommandIsLpr) {
  Editor ed({.files = {{"a.txt", kText}}, .args = {"a.txt"}});
  // With no PrintCommand in the configuration, the command is lpr.
  EXPECT_STREQ(mode.print_command, "lpr");
}

}  // namespace
}  // namespace wyr
