// Shell, Execute and UserScreen from their keys: output captured into a window and captured again
// into the same one, hostile file names, files the command changed read again, the dialog's
// boxes, and the interpreter named by $SHELL.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "core/state.h"
#include "core/warning.h"
#include "core/window_walk.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

// The text of a file's lines, each followed by a line feed.
std::string text_of(const FileRecord* f) {
  std::string s;
  for (const TextLine* l = f->line_list->next; !is_sentinel(l); l = l->next)
    s.append(l->text ? l->text : "", static_cast<size_t>(l->len)) += '\n';
  return s;
}

// An environment variable for the life of the object.
class EnvIs {
 public:
  EnvIs(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~EnvIs() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

struct ShellIs : EnvIs {
  explicit ShellIs(const std::string& path) : EnvIs("SHELL", path) {}
};

TEST(Execute, CapturesOutputIntoAWindowAndReusesItForTheSameCommand) {
  ShellIs sh("/bin/sh");
  Editor ed({.files = {{"a.txt", "alpha\n"}}, .args = {"a.txt"}});
  // F1: Capture output. The command counts its runs in a file.
  const char* run = "s+a+e \"echo x >> n; printf 'run %%s\\\\n' $(wc -l < n)\" f1 enter";
  ed.keys(run);
  ASSERT_NE(state.file, nullptr);
  EXPECT_EQ(std::string(shown_name(state.file)), "|echo x >> n; printf 'run %s\\n' $(wc -l < n)") << ed.screen();
  EXPECT_EQ(text_of(state.file), "run 1\n") << ed.screen();
  EXPECT_EQ(state.window_count, 2);
  // The same command again: its window takes the new output without a question and is current.
  ed.keys("f10 s+a+e enter");
  EXPECT_EQ(text_of(state.file), "run 2\n") << ed.screen();
  EXPECT_EQ(state.window_count, 2);
  EXPECT_EQ(std::string(shown_name(state.file)).substr(0, 1), "|");
}

TEST(Execute, AHostileFileNameIsOneWordAndRunsNothing) {
  ShellIs sh("/bin/sh");
  const std::string hostile = "a b;touch x";
  Editor ed({.files = {{hostile, "text\n"}}, .args = {hostile}});
  ed.keys("s+a+e \"printf '[%%s]' %f %=f '%F'\" f1 enter");
  EXPECT_EQ(text_of(state.file), "[" + hostile + "][" + hostile + "][" + ed.dir().path() + "/" + hostile + "]\n")
      << ed.screen();
  EXPECT_FALSE(ed.exists("x"));
}

TEST(Execute, PlainNamesAndWordsStayAsTyped) {
  ShellIs sh("/bin/sh");
  struct Case {
    const char* command;  // typed into the dialog, output captured
    const char* title;    // the capture window's name: the command line as it ran
    const char* output;
  } cases[] = {
      {"cat %f", "|cat src/a.txt", "foo-bar x\n"},
      {"echo %w %W", "|echo foo foo-bar", "foo foo-bar\n"},
      {"echo %F", nullptr, nullptr},  // the full path: checked below against the directory
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Editor ed({.files = {{"src/a.txt", "foo-bar x\n"}}, .args = {"src/a.txt"}});
    ed.keys(std::string("s+a+e \"") + c.command + "\" f1 enter");
    const std::string full = ed.dir().path() + "/src/a.txt";
    EXPECT_EQ(std::string(shown_name(state.file)), c.title ? c.title : "|echo " + full) << ed.screen();
    EXPECT_EQ(text_of(state.file), c.output ? c.output : full + "\n") << ed.screen();
  }
}

TEST(Execute, FilesTheCommandChangedAreReadAgain) {
  ShellIs sh("/bin/sh");
  struct Case {
    bool typed;          // "X" typed into a.txt first: a modified file
    const char* boxes;   // F3 No pause, F4 Original files (nothing saved first), F5 Reload files
    const char* answer;  // to "'NAME' changed on disk. Reload and lose your changes?"
    const char* expect;
  };
  const Case cases[] = {
      {false, "f3", "", "changed\n"},  // unmodified: read again without a question
      {false, "f3 f5", "", "changed\n"},
      {true, "f3 f4", "y", "changed\n"},
      {true, "f3 f4", "n", "Xoriginal\n"},
      {true, "f3 f4 f5", "", "changed\n"},  // reloaded without a question
  };
  for (const Case& c : cases) {
    Editor ed({.files = {{"a.txt", "original\n"}}, .args = {"a.txt"}});
    // The old time stamp makes the change visible whatever the clock's resolution.
    ed.keys(std::string(c.typed ? "\"X\" " : "") + "s+a+e \"printf 'changed\\\\n' > a.txt; touch -d 2001-01-01 a.txt\" " +
            c.boxes + " enter " + c.answer);
    EXPECT_EQ(text_of(state.file), c.expect) << c.boxes << " " << c.answer << "\n" << ed.screen();
  }
}

TEST(Execute, SavesFirstUnlessOriginalFilesIsChecked) {
  ShellIs sh("/bin/sh");
  for (const bool original : {false, true}) {
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    ed.keys(std::string("\"new \" s+a+e \"cp a.txt b.txt\" f3 ") + (original ? "f4 " : "") + "enter");
    EXPECT_EQ(ed.file("b.txt"), original ? "one\n" : "new one\n") << original;
  }
}

TEST(Execute, EscapesThatFailRunNothing) {
  ShellIs sh("/bin/sh");
  // A window without a file name; a parameter question abandoned.
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  ed.keys("s+c+f4 s+a+e \"touch %f\" f3 enter");
  EXPECT_EQ(last_warning, "Command requires a file") << ed.screen();
  ed.keys("esc s+a+e c+y \"touch made %p\" enter esc");
  EXPECT_FALSE(ed.exists("made"));
  // No place for the captured output.
  EnvIs tmp("TMPDIR", ed.dir().path() + "/missing");
  ed.keys("s+a+e c+y \"touch made\" f1 enter");
  EXPECT_EQ(last_warning, "Cannot make a temporary file for the output");
  EXPECT_FALSE(ed.exists("made"));
}

// Clearing the command checks and greys No echo and No pause; a command again gives back the
// user's own choices.
TEST(Execute, AnEmptyCommandNeverEchoesOrPauses) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  std::string empty_field, typed_again;
  ed.console().out_of_keys = [&] {
    if (empty_field.empty()) {
      empty_field = ed.screen();
      ed.queue("\"ls\"");
    } else if (typed_again.empty()) {
      typed_again = ed.screen();
      ed.queue("esc");
    }
  };
  ed.keys("s+a+e");
  ed.console().out_of_keys = nullptr;
  EXPECT_NE(empty_field.find("F2 [x] No echo"), std::string::npos) << empty_field;
  EXPECT_NE(empty_field.find("F3 [x] No pause"), std::string::npos) << empty_field;
  EXPECT_NE(typed_again.find("F2 [ ] No echo"), std::string::npos) << typed_again;
  EXPECT_NE(typed_again.find("F3 [ ] No pause"), std::string::npos) << typed_again;
}

TEST(Shell, RunsTheInterpreterAloneWithoutSavingAndOffersChangedFiles) {
  Editor ed({.files = {{"fake-shell", "#!/bin/sh\necho \"args:$#\" > ran.txt\nprintf 'from shell\\n' > b.txt\n"
                                      "touch -d 2001-01-01 b.txt\n"},
                       {"a.txt", "one\n"},
                       {"b.txt", "bee\n"}},
             .args = {"-a", "a.txt", "b.txt"}});
  chmod((ed.dir().path() + "/fake-shell").c_str(), 0755);
  ShellIs sh(ed.dir().path() + "/fake-shell");
  // A change to a.txt stays unsaved; b.txt, changed by the shell, is offered again.
  ed.keys("\"x\" s+c+p y");
  EXPECT_EQ(ed.file("ran.txt"), "args:0\n");
  EXPECT_EQ(ed.file("a.txt"), "one\n");
  for (FileRecord* f = state.file_list; f; f = f->next)
    if (std::string(f->base_name) == "b.txt") {
      EXPECT_EQ(text_of(f), "from shell\n") << ed.screen();
    }
}

TEST(UserScreen, ShowsTheUsersScreenUntilAKey) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  int shown_during = -1;
  ed.console().before_key = [&] {
    if (shown_during < 0) shown_during = ed.console().shown_screen;
  };
  ed.keys("s+c+u");
  ed.console().before_key = nullptr;
  ed.keys("x");
  EXPECT_EQ(shown_during, 1);  // the editor's screen when the key was asked for
  EXPECT_EQ(ed.console().shown_screen, 1);
  EXPECT_GT(ed.console().user_screen_shows, 0);
}

}  // namespace
}  // namespace wyr
