// Macro files end to end: SaveMacro writes the configuration syntax, LoadMacro reads it back to
// the same macros (a second save writes the same bytes), and keystroke files drive the editor
// from the command line without a key typed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "config/keymap.h"
#include "config/macro_record.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"
#include "macro/macro.h"
#include "support/editor.h"
#include "support/run_program.h"
#include "support/tmux.h"

namespace wyr {
namespace {

using testing::Editor;

Stroke K(const char* name) { return static_cast<Stroke>(parse_key_name(name)); }

// The file without its first line (the header, which holds the time of writing).
std::string body(const std::string& text) {
  const size_t nl = text.find('\n');
  return nl == std::string::npos ? "" : text.substr(nl + 1);
}

const char* const kConfig =
    "c+a+f6 Macro Overwrite NoWarn NeedBox UsesDialog\n"
    "  \"q\\\\\"\"x\" WordRight \"y\\n\"\n"
    "PlayBack\n"
    "PseudoMacro i; \"if\\l\"\n"
    "PseudoMacro \"\"\"a\" \"quote\" c+k x\n"
    "c+k x Macro \"z\" down\n"
    "s+f5 Macro \"x\"\n"
    "c+k y Macro FixedTabs NoIndent NeedBlock Wrap NoWrap UsesBlock \"\\\\\" Macro\n";

const char* const kSaved =
    "\n"
    "s+f5 Macro \"x\"\n"
    "\n"
    "c+a+f5 Macro\n"
    "  \"ab\\n\"\n"
    "  \"c\"\n"
    "  WordRight\n"
    "RecordMacro\n"
    "\n"
    "c+a+f6 Macro Overwrite NoWarn NeedBox UsesDialog\n"
    "  \"q\\\\\"\"x\"\n"
    "  WordRight \"y\\n\"\n"
    "PlayBack\n"
    "\n"
    "PseudoMacro \"\"\"a\"\n"
    "  \"quote\"\n"
    "  c+k x\n"
    "RecordMacro\n"
    "\n"
    "PseudoMacro \"i;\"\n"
    "  \"if\\l\"\n"
    "RecordMacro\n"
    "\n"
    "s+semicolon s+x Macro\n"  // the built-in one
    "  GotoWindow \"1\"\n"
    "RecordMacro\n"
    "\n"
    "c+k y Macro FixedTabs NoIndent Wrap NoWrap NeedBlock UsesBlock\n"
    "  \"\\\\\"\n"
    "PlayBack\n"
    "\n"
    "c+k x Macro\n"
    "  \"z\"\n"
    "  down\n"
    "RecordMacro\n"
    "\n";

TEST(SaveMacro, WritesTheConfigurationSyntax) {
  Editor ed({.files = {{"a.txt", "\n\n"}}, .args = {"a.txt"}, .config = kConfig});
  ed.keys("a+f3 c+a+f5 \"ab\" enter \"c\" c+right a+f3");
  ed.keys("s+f1 \"m.wym\" enter");
  const std::string text = ed.file("m.wym");
  EXPECT_EQ(text.rfind("; WYR global macros, written ", 0), 0u) << text;
  EXPECT_EQ(body(text), kSaved);
}

TEST(SaveMacro, ReadsBackToTheSameMacrosAndTheSameBytes) {
  Editor ed({.files = {{"a.txt", "\n\n"}}, .args = {"a.txt"}, .config = kConfig});
  ed.keys("a+f3 c+a+f5 \"ab\" enter \"c\" c+right a+f3");
  ed.keys("s+f1 \"m.wym\" enter");
  ed.keys("c+esc");
  ASSERT_EQ(lookup_key(K("c+a+f6")), 0);
  ASSERT_EQ(key_map.global.pseudo_macros(), nullptr);
  last_warning.clear();
  ed.keys("s+f3 \"m.wym\" enter");
  EXPECT_EQ(last_warning, "") << ed.screen();
  ASSERT_EQ(lookup_key(K("c+a+f6")), cmd::Macro);
  const MacroRecord* m = key_map.current_macro;
  EXPECT_EQ(m->insert, 0);
  EXPECT_EQ(m->flags, MACRO_NO_WARN | MACRO_NEED_BOX | MACRO_USES_DIALOG);
  ed.keys("s+f1 \"m2.wym\" enter");
  EXPECT_EQ(body(ed.file("m2.wym")), body(ed.file("m.wym")));
  EXPECT_EQ(body(ed.file("m2.wym")), kSaved);
}

TEST(SaveMacro, CharactersBeyondTheCodePageGoInAsUnicodeEscapes) {
  const char* const escapes =
      "c+a+f6 Macro \"\\u{436}\\u{110000}\\u{}\\u{41}\"\n"
      "c+a+f7 Macro \"\\u{4e2d}\"\n"
      "c+a+f8 Macro \"x\\u{e9}\"\n";
  Editor ed({.files = {{"a.txt", "\n\n"}, {"n.wym", escapes}},
             .args = {"a.txt"},
             .locale = "C.UTF-8"});
  ed.keys("a+f3 c+a+f5 \"aж中\\\\\" enter a+f3 s+f1 \"m.wym\" enter");
  EXPECT_EQ(body(ed.file("m.wym")),
            "\nc+a+f5 Macro\n  \"a\\u{436}\\u{4E2D}\\\\\\n\"\nRecordMacro\n\n"
            "s+semicolon s+x Macro\n  GotoWindow \"1\"\nRecordMacro\n\n");
  // Read back, they type the same characters; an escape naming no character stays as it is.
  ed.keys("c+esc");
  last_warning.clear();
  ed.keys("s+f3 \"m.wym\" enter s+f3 \"n.wym\" enter");
  EXPECT_EQ(last_warning, "") << ed.screen();
  ed.keys("c+a+f6 c+a+f5 c+a+f7 c+a+f8 f2");  // (c+a+f7: a key with a macro of one stroke types it)
  EXPECT_EQ(ed.file("a.txt"), "aж中\\\nж\\u{110000}\\u{}Aaж中\\\n中xé\n\n");
  // A character code page 437 has is the character's own key, as from the keyboard.
  ASSERT_EQ(lookup_key(K("c+a+f8")), cmd::Macro);
  EXPECT_EQ(macro_stroke(*key_map.current_macro, 1), 0x82);
}

// A control character in a macro's text (a zero byte, a line feed) is written as an escape: raw,
// it would end the quoted string or make the file binary, and the macro would not read back
// (found by fuzzing).
TEST(SaveMacro, ControlCharactersGoOutAsEscapesAndReadBack) {
  Editor ed({.files = {{"a.txt", "\n"}, {"n.wym", "c+a+f6 Macro \"a\\u{0}b\\u{A}c\"\n"}}, .args = {"a.txt"}});
  ed.keys("s+f3 \"n.wym\" enter s+f1 \"m.wym\" enter");
  EXPECT_NE(body(ed.file("m.wym")).find("\"a\\u{0}b\\u{A}c\""), std::string::npos) << ed.file("m.wym");
  ed.keys("c+esc");
  last_warning.clear();
  ed.keys("s+f3 \"m.wym\" enter");
  EXPECT_EQ(last_warning, "") << ed.screen();
  ASSERT_EQ(lookup_key(K("c+a+f6")), cmd::Macro);
  EXPECT_EQ(key_map.current_macro->count, 5);
}

// Once its first key is bound to something else, a sequence's macro can no longer be typed, and
// a file holding it would not read back (found by fuzzing): it is not written.
TEST(SaveMacro, LeavesOutSequencesWhoseFirstKeyIsNoLongerALeader) {
  Editor ed({.files = {{"a.txt", "\n"}}, .args = {"a.txt"}, .config = "c+k x Macro \"z\" down\nc+k Macro \"q\" down\n"});
  ed.keys("s+f1 \"m.wym\" enter");
  const std::string saved = body(ed.file("m.wym"));
  EXPECT_EQ(saved.find("c+k x"), std::string::npos) << saved;
  EXPECT_NE(saved.find("c+k Macro"), std::string::npos) << saved;
}

TEST(SaveMacro, AsksBeforeOverwritingAndSaysWhyItCannotWrite) {
  Editor ed({.files = {{"a.txt", "\n"}, {"m.wym", "old\n"}}, .args = {"a.txt"}, .config = "s+f5 Macro \"x\"\n"});
  ed.keys("s+f1 \"m.wym\" enter n");
  EXPECT_EQ(ed.file("m.wym"), "old\n");
  ed.keys("s+f1 \"m.wym\" enter y");
  EXPECT_EQ(body(ed.file("m.wym")), "\ns+f5 Macro \"x\"\n\ns+semicolon s+x Macro\n  GotoWindow \"1\"\nRecordMacro\n\n");
  ed.keys("s+f1 \"nodir/m.wym\" enter esc");
  EXPECT_EQ(last_warning, "cannot write to 'nodir/m.wym': No such file or directory");
  // A directory that cannot be written: the message says why, and the old file stays.
  mkdir((ed.dir().path() + "/ro").c_str(), 0755);
  ed.dir().write("ro/m.wym", "kept\n");
  chmod((ed.dir().path() + "/ro").c_str(), 0555);
  if (access((ed.dir().path() + "/ro").c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights to write anywhere";
  ed.keys("s+f1 \"ro/m.wym\" enter y esc");
  EXPECT_EQ(last_warning, "cannot write to 'ro/m.wym': Permission denied");
  EXPECT_EQ(ed.file("ro/m.wym"), "kept\n");
  chmod((ed.dir().path() + "/ro").c_str(), 0755);
}

TEST(SaveMacro, AContextWithoutMacrosSaysSoAndWritesOnlyWhenAskedTo) {
  // A recorded key macro is global; the window's language has no macros of its own.
  constexpr const char* kLanguages =
      "language c++\npattern *.cpp\n"
      "language keyed\npattern *.k\nPseudoMacro ab \"x\"\n";
  Editor ed({.files = {{".wyrhome/wyr.shl", kLanguages}, {"a.cpp", "\n"}, {"b.k", "\n"}},
             .args = {"a.cpp"},
             .config = "; home\n"});
  ed.keys("a+f3 c+a+f5 \"z\" a+f3");
  last_warning.clear();
  ed.keys("s+f1 space n");
  EXPECT_EQ(last_warning, "No c++ macros to save; the global ones are saved from a window without colours");
  EXPECT_FALSE(ed.exists("m.wym"));
  ed.keys("s+f1 esc");  // Esc at the warning ends the command too
  ed.keys("s+f1 space y \"m.wym\" enter");
  const std::string text = ed.file("m.wym");
  EXPECT_EQ(text.rfind("; WYR \"c++\" macros, written ", 0), 0u) << text;
  EXPECT_EQ(body(text), "\n");
  // A language with macros, and the global context from a window without colours, save at once.
  last_warning.clear();
  ed.keys("s+f4 \"b.k\" enter s+f1 \"k.wym\" enter");
  EXPECT_EQ(body(ed.file("k.wym")), "\nPseudoMacro ab \"x\"\n\n");
  ed.keys("c+l s+f1 \"g.wym\" enter");
  EXPECT_NE(body(ed.file("g.wym")).find("c+a+f5 Macro \"z\""), std::string::npos);
  EXPECT_EQ(last_warning, "");
  // With every macro forgotten, the global context has none either.
  ed.keys("c+esc s+f1 space n");
  EXPECT_EQ(last_warning, "No global macros to save");
}

TEST(LoadMacro, APatternOpensTheDirectoryList) {
  // The default is every macro file of the configuration home.
  Editor ed({.files = {{"a.txt", "\n"},
                       {".wyrhome/.config/wyr/keys.wym", "s+f5 Macro \"q\"\n"},
                       {".wyrhome/.config/wyr/other.wym", ""}},
             .args = {"a.txt"}});
  ed.keys("s+f3 enter \"k\" enter");  // keys.wym picked from the list
  EXPECT_EQ(lookup_key(K("s+f5")), cmd::Macro) << ed.screen();
}

TEST(KeystrokeFile, RunsAfterTheFileIsLoaded) {
  Editor ed({.files = {{"a.txt", "one\ntwo\n"}, {"k.wym", "\"a\\\\b\" end \"!\"\r\n  down home \"2\"\n"}},
             .args = {"-e", "k.wym", "a.txt"}});
  ed.keys("f2");
  EXPECT_EQ(ed.file("a.txt"), "a\\bone!\n2two\n");
}

TEST(KeystrokeFile, AnErrorIsShownWithItsLineAndNothingRuns) {
  Editor ed({.files = {{"a.txt", "one\n"}, {"k.wym", "\"x\"\nNoSuchWord\n\"y\"\n"}}, .args = {"-e", "k.wym", "a.txt"}});
  EXPECT_EQ(last_warning, "Unrecognized key or function.  line:  2");
  ed.keys("f2");
  EXPECT_EQ(ed.file("a.txt"), "one\n");
}

TEST(KeystrokeFile, ABatchReplaceWithoutAKeyTyped) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "foo " + std::to_string(i) + " foo\n";
  Editor ed({.files = {{"big.txt", text}, {"replace.wym", "ReplaceString \"foo\\tbar\" f3 f6 enter\nFile\n"}},
             .args = {"-e", "replace.wym", "big.txt"}});
  EXPECT_TRUE(ed.ended());
  std::string want;
  for (int i = 0; i < 200; ++i) want += "bar " + std::to_string(i) + " bar\n";
  EXPECT_EQ(ed.file("big.txt"), want);
}

// The real program as a batch editor: nothing typed, input from the null device, with a
// terminal to show it on and without one; it edits, saves and ends by itself. (Standard output
// is a pipe here, where File would write the text: Save and Quit write the file.)
TEST(KeystrokeFile, TheProgramWorksAsABatchEditor) {
  for (bool terminal : {true, false}) {
    testing::TempDir dir;
    dir.write("big.txt", "alpha foo\nfoo beta\n");
    dir.write("replace.wym", "ReplaceString \"foo\" Tab \"bar\" f3 f6 enter\nSave\nQuit\n");
    auto r = testing::run_program({.args = {"-c", std::string("exec '") + WYR_BINARY + "' -e replace.wym big.txt < /dev/null"},
                                   .program = "/bin/sh",
                                   .dir = dir.path(),
                                   .env = {"WYRHOME=" + dir.path()},
                                   .with_terminal = terminal});
    EXPECT_EQ(r.status, 0) << terminal << " " << r.err;
    EXPECT_EQ(r.err, "") << terminal;
    EXPECT_EQ(r.out, "") << terminal;
    EXPECT_EQ(dir.read("big.txt"), "alpha bar\nbar beta\n") << terminal;
  }
}

// Without a terminal, a keystroke file that leaves the editor waiting for a key ends it with a
// message and a failure status; the file is not saved.
TEST(KeystrokeFile, WithoutATerminalAKeyThatIsWantedEndsTheRun) {
  testing::TempDir dir;
  dir.write("a.txt", "alpha\n");
  dir.write("k.wym", "\"x\"\n");
  auto r = testing::run_program({.args = {"-c", std::string("exec '") + WYR_BINARY + "' -e k.wym a.txt < /dev/null"},
                                 .program = "/bin/sh",
                                 .dir = dir.path(),
                                 .env = {"WYRHOME=" + dir.path()}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "A key was wanted, and there is no terminal to read it from.\n");
  EXPECT_EQ(dir.read("a.txt"), "alpha\n");
}

// A command that fails ends the file's script at once: nothing after it plays and no key is
// waited for; the file stays open as the script left it.
TEST(KeystrokeFile, AFailingCommandEndsTheScriptWithoutWaitingForAKey) {
  Editor ed({.files = {{"a.txt", "alpha\n"}, {"k.wym", "ReplaceString \"zzz\" Tab \"y\" f3 f6 enter\n\"typed\"\n"}},
             .args = {"-e", "k.wym", "a.txt"}});
  ed.keys("x f2");
  EXPECT_EQ(ed.file("a.txt"), "xalpha\n");
}

// In a terminal, the message row says which file's script stopped and why until a key comes,
// and standard error says it again when the editor ends.
TEST(KeystrokeFile, InATerminalTheStoppedScriptIsToldOnTheMessageRow) {
  if (!testing::Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  dir.write("a.txt", "alpha\n");
  dir.write("b.txt", "foo\n");
  dir.write("k.wym", "ReplaceString \"foo\" Tab \"bar\" f3 f6 enter\nSave\nQuit\n");
  const std::string line = "a.txt: the keystroke file stopped at ReplaceString (string not found)";
  testing::Tmux tmux(100, 30,
                     "cd '" + dir.path() + "' && WYRHOME='" + dir.path() + "' '" + WYR_BINARY +
                         "' -e k.wym a.txt b.txt 2>err.txt; echo \"status $?\" >>err.txt; sleep 30",
                     {"TERM=screen"});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for(line)) << tmux.capture();
  // F3 closes a.txt, untouched; b.txt comes and its script runs to its end, which ends the editor.
  tmux.send_keys({"F3"});
  ASSERT_TRUE(tmux.wait_until([&] { return dir.read("err.txt").find("status") != std::string::npos; })) << tmux.capture();
  EXPECT_EQ(dir.read("err.txt"), line + "\nstatus 0\n");
  EXPECT_EQ(dir.read("a.txt"), "alpha\n");
  EXPECT_EQ(dir.read("b.txt"), "bar\n");
}

// Without a terminal, over many files: a file whose script stops is closed unchanged (what the
// script typed before is not saved), the run goes on with the next file, standard error names
// the file and the command, and the status is 1 only when a file could not be saved.
TEST(KeystrokeFile, WithoutATerminalAStoppedScriptClosesItsFileAndTheRunGoesOn) {
  const std::string script = "home \"#\" ReplaceString \"foo\" Tab \"bar\" f3 f6 enter\nSave\nQuit\n";
  const std::string stopped = ": the keystroke file stopped at ReplaceString (string not found)\n";
  std::vector<std::string> many;
  for (int i = 0; i < 20; ++i) many.push_back("m" + std::to_string(i) + ".txt");
  struct Case {
    const char* what;
    std::vector<std::string> names;  // each file holds "foo" unless it starts with 'n'
    std::string args;                // after "-e k.wym"
    int status;
    std::string err;
  } cases[] = {
      {"names", {"a.txt", "no.txt", "c.txt"}, "a.txt no.txt c.txt", 0, "no.txt" + stopped},
      {"a pattern the editor expands", {"a.txt", "no.txt", "c.txt"}, "'*.txt'", 0, "no.txt" + stopped},
      {"the first file stops", {"na.txt", "b.txt"}, "na.txt b.txt", 0, "na.txt" + stopped},
      {"more files than macros may nest", many, "'m*.txt'", 0, ""},
      {"a file that cannot be saved", {"a.txt", "ro/c.txt", "d.txt"}, "a.txt ro/c.txt d.txt", 1,
       "ro/c.txt: the keystroke file stopped at Save (cannot write to '"},  // the path, then the reason
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    dir.write("k.wym", script);
    mkdir((dir.path() + "/ro").c_str(), 0755);
    for (const std::string& n : c.names) dir.write(n, n[0] == 'n' ? "alpha\n" : "foo\n");
    chmod((dir.path() + "/ro").c_str(), 0555);
    if (c.status == 1 && access((dir.path() + "/ro").c_str(), W_OK) == 0) {
      chmod((dir.path() + "/ro").c_str(), 0755);
      continue;  // running with rights to write anywhere
    }
    auto r = testing::run_program({.args = {"-c", std::string("exec '") + WYR_BINARY + "' -e k.wym " + c.args + " < /dev/null"},
                                   .program = "/bin/sh",
                                   .dir = dir.path(),
                                   .env = {"WYRHOME=" + dir.path()}});
    chmod((dir.path() + "/ro").c_str(), 0755);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0) {
      EXPECT_EQ(r.err, c.err);
    } else {
      EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
      EXPECT_NE(r.err.find("/ro/c.txt': Permission denied)\n"), std::string::npos) << r.err;
    }
    for (const std::string& n : c.names) {
      const bool edited = n[0] != 'n' && n.rfind("ro/", 0) != 0;
      EXPECT_EQ(dir.read(n), edited ? "#bar\n" : n[0] == 'n' ? "alpha\n" : "foo\n") << n;
    }
  }
}

// A filter through a keystroke file: standard input is the pipe window, "-E" plays the macro on
// it, and File writes it to standard output.
TEST(KeystrokeFile, AFilterThroughAMacro) {
  testing::TempDir dir;
  dir.write("replace.wym", "ReplaceString \"foo\\tbar\" f3 f6 enter\nFile\n");
  auto r = testing::run_program({.args = {"-E", "replace.wym"},
                                 .input = "alpha foo\nfoo beta\n",
                                 .dir = dir.path(),
                                 .env = {"WYRHOME=" + dir.path()},
                                 .with_terminal = true});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "alpha bar\nbar beta\n");
}

}  // namespace
}  // namespace wyr
