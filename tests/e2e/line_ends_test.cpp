// Line ends as they were read: a file with both CR LF and LF ends says so when it opens, and its
// first save asks whether every line takes the file's style; "n" writes each line with its own
// end (new lines with the file's), through edits, deletions and undo. A lone CR is text.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "core/warning.h"
#include "support/editor.h"
#include "support/run_program.h"
#include "support/tmux.h"

namespace wyr {
namespace {

using testing::Editor;
using testing::TempDir;
using testing::Tmux;

// CR LF on lines 1 and 3, LF on 2 and 4: the file's style is CR LF.
constexpr char kMixed[] = "a\r\nb\nc\r\nd\n";

struct Case {
  const char* what;
  const char* text;   // a.txt as it is on disk
  const char* keys;   // after the load's warning; a question left without a key is given up
  const char* file;   // the file the keys write
  const char* after;  // its bytes afterwards
};

const Case kCases[] = {
    {"n: saved under another name, byte for byte", kMixed, "s+f2 c+y \"b.txt\" enter n", "b.txt", kMixed},
    {"n: an edited line and the others keep their ends", kMixed, "down \"Z\" f2 n", "a.txt", "a\r\nZb\nc\r\nd\n"},
    {"y: every line ends CR LF", kMixed, "\"Z\" f2 y", "a.txt", "Za\r\nb\r\nc\r\nd\r\n"},
    {"Esc: nothing is written", kMixed, "\"Z\" f2 esc", "a.txt", kMixed},
    {"asked once: the next save writes without asking", kMixed, "\"Z\" f2 n \"Y\" f2", "a.txt",
     "ZYa\r\nb\nc\r\nd\n"},
    {"asked once: after y the file is one style", kMixed, "\"Z\" f2 y down \"Y\" f2", "a.txt",
     "Za\r\nbY\r\nc\r\nd\r\n"},
    {"a new line takes the file's style", kMixed, "down end enter \"N\" f2 n", "a.txt", "a\r\nb\nN\r\nc\r\nd\n"},
    {"lines joined: the line keeps its end", kMixed, "down end c+del f2 n", "a.txt", "a\r\nbc\nd\n"},
    {"a deleted line's end comes back with undo", kMixed, "down c+y a+bkspace s+f2 c+y \"b.txt\" enter n",
     "b.txt", kMixed},
    {"a deleted line goes with its end", kMixed, "down c+y f2 n", "a.txt", "a\r\nc\r\nd\n"},
    {"a lone CR in an LF file is text", "a\rb\nc\n", "\"Z\" f2", "a.txt", "Za\rb\nc\n"},
    {"a lone CR in a CR LF file is text", "a\rb\r\nc\r\n", "\"Z\" f2", "a.txt", "Za\rb\r\nc\r\n"},
    {"CR CR LF: the line holds a CR", "a\r\r\nb\r\n", "end \"Z\" f2", "a.txt", "a\rZ\r\nb\r\n"},
};

TEST(LineEnds, EachLineKeepsItsEndUnlessTheUserSaysOtherwise) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    last_warning.clear();
    Editor ed({.files = {{"a.txt", c.text}}, .args = {"a.txt"}, .keys = "esc"});
    const bool mixed = std::string(c.text) == kMixed;
    EXPECT_EQ(last_warning, mixed ? "'a.txt' has mixed line ends: saving writes CR LF on every line" : "") << ed.screen();
    ed.keys(c.keys);
    EXPECT_EQ(ed.file(c.file), c.after) << ed.screen();
  }
}

TEST(LineEnds, TheQuestionNamesTheStyle) {
  Editor ed({.files = {{"a.txt", kMixed}}, .args = {"a.txt"}, .keys = "esc"});
  std::string asked;
  ed.console().out_of_keys = [&] { asked = ed.screen(); };
  ed.keys("\"Z\" f2");
  ed.console().out_of_keys = nullptr;
  EXPECT_NE(asked.find("Make every line end CR LF? (y/n)"), std::string::npos) << asked;
}

// Statistics counts each line's own end in the size of the file.
TEST(LineEnds, StatisticsCountsEachLinesEnd) {
  Editor ed({.files = {{"a.txt", kMixed}}, .args = {"a.txt"}, .keys = "esc"});
  std::string shown;
  ed.console().out_of_keys = [&] { shown = ed.screen(); };
  ed.keys("s+greyenter");
  ed.console().out_of_keys = nullptr;
  EXPECT_NE(shown.find(" 10 (CR+LF)"), std::string::npos) << shown;
}

// The copies kept when the editor is ended from outside keep each line's end too.
TEST(LineEnds, AnEmergencyCopyKeepsEachLinesEnd) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("a.txt", kMixed);
  dir.write("run.sh", "cd '" + dir.path() + "'\nsh -c 'echo $$ > pid; exec \"$0\" a.txt' '" WYR_BINARY
                          "'\necho \"ended=$?\"\nexec sleep 600\n");
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'",
            {"TERM=screen", "WYRHOME=" + dir.path(), "HOME=" + dir.path(), "XDG_STATE_HOME=" + dir / ".local/state"});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("mixed line ends")) << tmux.capture();
  // A key takes the warning away; the cursor keys wait until it is gone, so that the terminal
  // cannot run the lone Esc and the next key's sequence together.
  tmux.send_keys({"Escape"});
  ASSERT_TRUE(tmux.wait_until([&] { return tmux.capture().find("mixed line ends") == std::string::npos; }))
      << tmux.capture();
  tmux.send_keys({"Down", "Down"});
  tmux.send_text("new ");
  ASSERT_TRUE(tmux.wait_for("new c")) << tmux.capture();
  kill(std::stoi(dir.read("pid")), SIGTERM);
  ASSERT_TRUE(tmux.wait_for("ended=")) << tmux.capture();
  EXPECT_EQ(dir.read("a.txt.wyr-save"), "a\r\nb\nnew c\r\nd\n");
  EXPECT_EQ(dir.read("a.txt"), kMixed);
}

}  // namespace
}  // namespace wyr
