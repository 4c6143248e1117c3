// The clipboard commands from their keys: each kind of block copied, cut and pasted back as
// that kind; the terminal's clipboard (OSC 52) and configured clipboard programs.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

constexpr const char* kText = "abcdef\nghijkl\nmnopqr\n";

TEST(Clipboard, EachKindOfBlockGoesBackAsItself) {
  struct Case {
    const char* what;
    std::string keys;  // mark, copy, move, paste
    std::string saved;
    std::string terminal;  // the text the terminal's clipboard got
  } cases[] = {
      {"lines", "a+l down a+l c+ins down s+ins", "abcdef\nghijkl\nmnopqr\nabcdef\nghijkl\n", "abcdef\nghijkl\n"},
      // A box goes in at the cursor column, on the cursor line and the lines below.
      {"box", "right a+b down right a+b c+ins down home s+ins", "abcdef\nghijkl\nbcmnopqr\nhi\n", "bc\nhi\n"},
      {"stream", "right right a+x down a+x c+ins down end s+ins", "abcdef\nghijkl\nmnopqrcdef\nghi\n",
       "cdef\nghi"},
      // Lines go in below the cursor line, as copied lines do.
      {"cut lines", "a+l s+del s+ins", "ghijkl\nabcdef\nmnopqr\n", "abcdef\n"},
      {"cut stream", "right a+x right a+x s+del end s+ins", "adefbc\nghijkl\nmnopqr\n", "bc"},
      {"kept marked (Kopy) and pasted twice", "a+l s+c+ins s+ins s+ins", "abcdef\nabcdef\nabcdef\nghijkl\nmnopqr\n",
       "abcdef\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", kText}}, .args = {"a.txt"}});
    ed.keys(c.keys + " a+u f2");
    EXPECT_EQ(ed.file("a.txt"), c.saved) << ed.screen();
    EXPECT_EQ(ed.console().clipboard, c.terminal);
  }
}

TEST(Clipboard, CopyUnmarksKopyKeepsTheBlock) {
  Editor ed({.files = {{"a.txt", kText}}, .args = {"a.txt"}});
  ed.keys("a+l c+ins");
  EXPECT_EQ(state.marked, 0);
  ed.keys("a+l s+c+ins");
  EXPECT_NE(state.marked, 0);
}

TEST(Clipboard, EmptyAndReadOnly) {
  Editor ed({.files = {{"a.txt", kText}}, .args = {"a.txt"}});
  last_warning.clear();
  ed.keys("s+ins esc");
  EXPECT_EQ(last_warning, "The clipboard is empty");
  EXPECT_EQ(state.window->file_info->modified, 0);
}

TEST(Clipboard, TerminalClipboardCanBeTurnedOff) {
  Editor ed({.files = {{"a.txt", kText}}, .args = {"a.txt"}, .config = "TerminalClipboard Off\n"});
  ed.keys("a+l c+ins");
  EXPECT_EQ(ed.console().clipboard, "");
}

// UTF-8 in the clipboard whatever the file: an 8-bit file's characters become UTF-8 for other
// programs and come back as themselves.
TEST(Clipboard, EightBitTextReachesTheTerminalAsUtf8) {
  Editor ed({.files = {{"a.txt", "\x82t\x82\n"}}, .args = {"a.txt"}});
  ed.keys("a+l c+ins s+ins f2");
  EXPECT_EQ(ed.console().clipboard, "\xc3\xa9t\xc3\xa9\n");
  EXPECT_EQ(ed.file("a.txt"), "\x82t\x82\n\x82t\x82\n");
}

TEST(Clipboard, ConfiguredProgramsAreRunWithoutAShell) {
  struct Case {
    const char* what;
    std::string config;
    std::string keys;
    std::string saved;
    std::string message;  // a fragment of the warning, or ""
  } cases[] = {
      // The copy program gets the text on its standard input; "$HOME" stays a word.
      {"copy", "ClipboardCopy \"tee 'c$HOME; x.txt'\"\n", "a+l c+ins", kText, ""},
      // Text another program put there is inserted as text.
      {"paste from another program", "ClipboardPaste \"cat other.txt\"\n", "a+l c+ins s+ins",
       "FROM\nOTHERabcdef\nghijkl\nmnopqr\n", ""},
      // The editor's own text goes back as the block it was.
      {"paste of the editor's own text", "ClipboardPaste \"cat same.txt\"\n", "a+l c+ins s+ins",
       "abcdef\nabcdef\nghijkl\nmnopqr\n", ""},
      {"a missing program", "ClipboardCopy no-such-program-here\n", "a+l c+ins esc", kText,
       "ClipboardCopy 'no-such-program-here': No such file or directory"},
      {"a program that never ends", "ClipboardPaste \"sleep 30\"\n", "a+l c+ins s+ins esc",
       "abcdef\nabcdef\nghijkl\nmnopqr\n", "did not end within 3 seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", kText}, {"other.txt", "FROM\nOTHER"}, {"same.txt", "abcdef\n"}},
               .args = {"a.txt"},
               .config = c.config});
    last_warning.clear();
    ed.keys(c.keys + " f2");
    EXPECT_EQ(ed.file("a.txt"), c.saved) << ed.screen();
    if (c.message.empty()) {
      EXPECT_EQ(last_warning, "");
    } else {
      EXPECT_NE(last_warning.find(c.message), std::string::npos) << last_warning;
    }
    if (std::string(c.what) == "copy") {
      EXPECT_EQ(ed.file("c$HOME; x.txt"), "abcdef\n");
    }
  }
}

}  // namespace
}  // namespace wyr
