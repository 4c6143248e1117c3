// Keystroke macros end to end, by keys: recording and its questions, playback through the key
// map, loops, nesting, prompts answered from a macro, pauses, modes and flags, the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/keymap.h"
#include "config/macro_record.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"
#include "screen/memory_console.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

Stroke K(const char* name) { return static_cast<Stroke>(parse_key_name(name)); }

// The strokes of the macro a key or sequence plays; empty when none.
std::vector<Stroke> strokes_of(Stroke key) {
  MacroRecord* saved = key_map.current_macro;
  std::vector<Stroke> out;
  if (lookup_key(key) == cmd::Macro && key_map.current_macro)
    for (int i = 0; i < key_map.current_macro->count; ++i) out.push_back(macro_stroke(*key_map.current_macro, i));
  key_map.current_macro = saved;
  return out;
}

std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

// Keys that put the cursor on line 1 (TopOfFile keeps the cursor's row).
constexpr const char* kLine1 = " s+a+j \"1\" enter ";

// The text of the file as it stands in the editor, saved first.
std::string saved(Editor& ed, const char* name = "a.txt") {
  ed.keys("f2");
  return ed.file(name);
}

TEST(RecordMacro, RecordsAndPlaysTypingAndMovement) {
  Editor ed({.files = {{"a.txt", "one\ntwo\nthree\n"}}, .args = {"a.txt"}});
  ed.keys("a+f3 c+a+f5");
  EXPECT_NE(ed.mode_line().find("Recording"), std::string::npos) << ed.mode_line();
  EXPECT_NE(ed.mode_line().find("Avail strokes = 1024"), std::string::npos) << ed.mode_line();
  ed.keys("\"abc\" bkspace \"d\" down home");
  EXPECT_NE(ed.mode_line().find("Avail strokes = 1019"), std::string::npos) << ed.mode_line();
  ed.keys("a+f3");
  EXPECT_EQ(ed.mode_line().find("Recording"), std::string::npos) << ed.mode_line();
  // BackSpace took the c back.
  EXPECT_EQ(strokes_of(K("c+a+f5")), (std::vector<Stroke>{'a', 'b', 'd', command_stroke(cmd::LineDown),
                                                          command_stroke(cmd::BegOfLine)}));
  ed.keys("c+a+f5");
  EXPECT_EQ(saved(ed), "abdone\nabdtwo\nthree\n");
  EXPECT_EQ(state.window->rline, 3) << ::testing::PrintToString(strokes_of(K("s+f5"))) << ed.screen();
}

TEST(RecordMacro, CharactersBeyondTheCodePageAreRecordedAndPlayedBack) {
  // In a UTF-8 file a character without a code-page-437 form comes as one key of its own; the
  // recording keeps which character it was, in the text and in a prompt's answer.
  Editor ed({.files = {{"a.txt", "one\ntwo\nмир\n"}}, .args = {"a.txt"}, .locale = "C.UTF-8"});
  ed.keys("a+f3 c+a+f5 \"ж中€é\" down home a+f3");
  const std::vector<Stroke> got = strokes_of(K("c+a+f5"));
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0], text_stroke(U'ж'));
  EXPECT_EQ(got[1], text_stroke(U'中'));
  EXPECT_EQ(got[2], text_stroke(U'€'));
  ed.keys("c+a+f5");
  EXPECT_EQ(saved(ed), "ж中€éone\nж中€étwo\nмир\n");
  // Recorded into a search's answer: the macro finds the word again.
  ed.keys(std::string(kLine1) + "a+f3 c+a+f6 s+f5 \"ми\" enter a+f3" + kLine1 + "s+f5 \"one\" enter" + kLine1 +
          "c+a+f6");
  EXPECT_EQ(state.window->rline, 3) << ed.screen();
}

TEST(RecordMacro, TheMacroKeepsTheModesItWasRecordedIn) {
  Editor ed({.files = {{"a.txt", "one\ntwo\nthree\n"}}, .args = {"a.txt"}});
  ed.keys("ins a+f3 c+a+f5 \"XY\" down home a+f3 ins");
  ASSERT_EQ(mode.insert, 1);
  ed.keys("c+a+f5");
  EXPECT_EQ(saved(ed), "XYe\nXYo\nthree\n");  // typed over, though the editor inserts
  EXPECT_EQ(mode.insert, 1);                  // and inserts again afterwards
}

TEST(RecordMacro, TwoKeyAndPseudoMacroTargets) {
  Editor ed({.files = {{"a.txt", "\n\n\n\n"}}, .args = {"a.txt"}});
  ed.keys("a+f3 c+k x \"hi\" a+f3 down home");
  ASSERT_EQ(strokes_of(two_key(K("c+k"), K("x"))), (std::vector<Stroke>{'h', 'i'}));
  ed.keys("c+k x");
  // The pair "zz" in front of the cursor takes the recording made with the PseudoMacro key; playing
  // it leaves the pair in place.
  ed.keys("down home \"zz\" a+f3 c+space \"hello\" a+f3 down home \"zz\" c+space");
  EXPECT_EQ(saved(ed), "hi\nhi\nzzhello\nzzhello\n");
}

TEST(RecordMacro, Refusals) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  last_warning.clear();
  ed.keys("a+f3 s+f5 esc");  // bound to FindForward
  EXPECT_EQ(last_warning, "Cannot assign a recording to this key");
  last_warning.clear();
  ed.keys("a+f3 \"x\" esc");  // a character
  EXPECT_EQ(last_warning, "Cannot assign a recording to this key");
  last_warning.clear();
  ed.keys("a+f3 c+space esc");  // no pair in front of the cursor
  EXPECT_EQ(last_warning, "Cannot assign a recording to this combination");
  last_warning.clear();
  ed.keys("a+f3 esc");  // Esc gives up silently
  EXPECT_EQ(last_warning, "");
  EXPECT_EQ(mode.recording, 0);
  EXPECT_EQ(saved(ed), "one\n");
}

TEST(RecordMacro, AsksBeforeOverwritingARecording) {
  Editor ed({.files = {{"a.txt", "\n"}}, .args = {"a.txt"}});
  ed.keys("a+f3 c+a+f5 \"a\" a+f3");
  std::string question;
  ed.console().before_key = [&] {
    if (question.empty() && ed.line(23).find("Overwrite recording?") != std::string::npos) question = ed.line(23);
  };
  ed.keys("a+f3 c+a+f5 \"n\"");
  EXPECT_EQ(question, "Overwrite recording? (y/n):");
  EXPECT_EQ(mode.recording, 0);
  EXPECT_EQ(strokes_of(K("c+a+f5")), std::vector<Stroke>{'a'});
  ed.keys("a+f3 c+a+f5 \"y\" \"b\" a+f3");
  EXPECT_EQ(strokes_of(K("c+a+f5")), std::vector<Stroke>{'b'});
  // An empty recording takes the macro away.
  ed.keys("a+f3 c+a+f5 \"y\" a+f3");
  EXPECT_EQ(lookup_key(K("c+a+f5")), 0);
}

TEST(RecordMacro, EndingWithItsOwnKeyMakesALoopThatStopsWhenASearchFails) {
  Editor ed({.files = {{"a.txt", "start\nfoo 1\nno\nfoo 2 foo 3\nend foo\n"}}, .args = {"a.txt"}});
  ed.keys(std::string("s+f5 \"foo\" enter") + kLine1);  // the search is defined
  // The loop: find, replace the word, and play again (the key that ends the recording).
  ed.keys("a+f3 c+a+f5 f5 del del del \"bar\" c+a+f5");
  EXPECT_EQ(mode.recording, 0);
  EXPECT_EQ(strokes_of(K("c+a+f5")).back(), K("c+a+f5"));
  ed.keys("c+a+f5 esc");  // the warning of the search that failed takes the Esc
  EXPECT_EQ(last_warning, "string \"foo\" not found");
  EXPECT_EQ(saved(ed), "start\nbar 1\nno\nbar 2 bar 3\nend bar\n");
}

TEST(RecordMacro, ALoopStopsAtTheBreakpointLine) {
  Editor ed({.files = {{"a.txt", numbered(10)}}, .args = {"a.txt"}});
  ed.keys(std::string("down down down down s+esc") + kLine1);  // the breakpoint on line 5
  EXPECT_EQ(state.window->file_info->breakpoint, 5);
  ed.keys("a+f3 c+a+f5 \"X\" home down c+a+f5");  // line 1 done while recording
  ed.keys("c+a+f5");
  EXPECT_EQ(state.window->rline, 5);
  EXPECT_EQ(saved(ed), "Xline 1\nXline 2\nXline 3\nXline 4\nline 5\nline 6\nline 7\nline 8\nline 9\nline 10\n");
  // SetBreakPoint again on its line clears it.
  ed.keys("s+esc");
  EXPECT_EQ(state.window->file_info->breakpoint, 0);
}

TEST(RecordMacro, RepeatPlaysALoopOncePerRepetition) {
  Editor ed({.files = {{"a.txt", numbered(10)}}, .args = {"a.txt"}});
  ed.keys("a+f3 c+a+f5 \"X\" home down c+a+f5");
  ed.keys("s+a+r \"3\" enter c+a+f5");
  EXPECT_EQ(state.window->rline, 5);
  EXPECT_EQ(saved(ed).substr(0, 40), "Xline 1\nXline 2\nXline 3\nXline 4\nline 5\nl");
  // The macro keeps its last stroke.
  EXPECT_EQ(strokes_of(K("c+a+f5")).size(), 4u);
}

TEST(RecordMacro, RepeatOverAHundredLines) {
  Editor ed({.files = {{"a.txt", numbered(100)}}, .args = {"a.txt"}});
  ed.keys(std::string("a+f3 c+a+f5 end \";\" down a+f3") + kLine1);
  ed.keys("s+a+r \"100\" enter c+a+f5");
  std::string want;
  for (int i = 1; i <= 100; ++i) want += "line " + std::to_string(i) + (i == 1 ? ";;" : ";") + "\n";
  EXPECT_EQ(saved(ed), want);
}

TEST(RecordMacro, NestedMacros) {
  Editor ed({.files = {{"a.txt", "\n\n"}}, .args = {"a.txt"}});
  ed.keys("a+f3 c+a+f6 \"B1\" a+f3");
  ed.keys("a+f3 c+a+f5 \"A\" c+a+f6 \"C\" a+f3 down home");
  EXPECT_EQ(strokes_of(K("c+a+f5")), (std::vector<Stroke>{'A', K("c+a+f6"), 'C'}));
  ed.keys("c+a+f5");
  EXPECT_EQ(saved(ed), "B1AB1C\nAB1C\n");  // B1 was there when A was recorded
}

TEST(RecordMacro, PromptsAreAnsweredFromTheMacro) {
  Editor ed({.files = {{"a.txt", numbered(10)}}, .args = {"a.txt"}});
  ed.keys(std::string("a+f3 c+a+f5 s+a+j \"3\" enter a+f3") + kLine1);
  ASSERT_EQ(state.window->rline, 1);
  std::vector<std::string> asked;
  ed.console().before_key = [&] { asked.push_back(ed.line(23)); };
  ed.keys("c+a+f5");
  ed.console().before_key = nullptr;
  EXPECT_EQ(state.window->rline, 3);
  for (const std::string& row : asked) EXPECT_EQ(row.find("Position"), std::string::npos) << row;
}

TEST(RecordMacro, PauseInAPromptLeavesTheAnswerToTheUser) {
  Editor ed({.files = {{"a.txt", numbered(10)}}, .args = {"a.txt"}});
  std::vector<std::string> mode_lines;
  ed.console().before_key = [&] { mode_lines.push_back(ed.mode_line()); };
  ed.keys("a+f3 c+a+f5 s+a+j c+p \"3\" enter a+f3 up up");
  ASSERT_GE(mode_lines.size(), 7u);
  // When the 3 is read: the word stands where "Recording" stood.
  EXPECT_NE(mode_lines[4].find("Paused:     Avail strokes"), std::string::npos) << mode_lines[4];
  EXPECT_EQ(mode_lines[6].find("Paused:"), std::string::npos) << mode_lines[6];  // gone with the command
  EXPECT_EQ(state.window->rline, 1);
  ed.console().before_key = nullptr;
  EXPECT_EQ(strokes_of(K("c+a+f5")), (std::vector<Stroke>{command_stroke(cmd::JumpToPosition), K("c+p")}));
  mode_lines.clear();
  ed.console().before_key = [&] { mode_lines.push_back(ed.mode_line()); };
  ed.keys("c+a+f5 \"7\" enter");
  ed.console().before_key = nullptr;
  ASSERT_EQ(mode_lines.size(), 3u);
  EXPECT_NE(mode_lines[1].find("Paused:  Press ESC to halt macro"), std::string::npos) << mode_lines[1];
  EXPECT_EQ(state.window->rline, 7);
}

TEST(RecordMacro, MenuPicksAndWindowSizingAreRecordedToo) {
  Editor ed({.files = {{"a.txt", numbered(60)}}, .args = {"a.txt"}});
  ed.keys("down down down down down down down down");
  // MakeHorizontal, and the scratch window picked from its menu.
  ed.keys("a+f3 c+a+f5 s+c+f9 g a+f3");
  ASSERT_EQ(state.window_count, 2);
  EXPECT_EQ(strokes_of(K("c+a+f5")),
            (std::vector<Stroke>{command_stroke(cmd::MakeHorizontal), command_stroke(cmd::ScratchWindow)}));
  ed.keys("enter enter enter enter c+a+f5");
  EXPECT_EQ(state.window_count, 3);
  // SizeWindow and the keys that move the border.
  const int top = state.window->top;
  ed.keys("a+f3 c+a+f6 s+f9 up enter a+f3");
  ASSERT_EQ(state.window->top, top - 1);
  EXPECT_EQ(strokes_of(K("c+a+f6")), (std::vector<Stroke>{command_stroke(cmd::SizeWindow), K("up"), K("enter")}));
  ed.keys("c+a+f6");
  EXPECT_EQ(state.window->top, top - 2);
}

TEST(RecordMacro, ThePauseCommandWaitsForAKeyAndEscStops) {
  Editor ed({.files = {{"a.txt", "\n"}}, .args = {"a.txt"}});
  std::string paused;
  ed.console().before_key = [&] {
    if (paused.empty() && ed.mode_line().find("Paused:") != std::string::npos) paused = ed.mode_line();
  };
  ed.keys("a+f3 c+a+f5 \"a\" c+p x \"b\" a+f3");  // x answers the pause and is not recorded
  ed.console().before_key = nullptr;
  EXPECT_NE(paused.find("Paused:"), std::string::npos);
  EXPECT_EQ(paused.find("halt"), std::string::npos) << paused;  // recording, not playing
  EXPECT_EQ(strokes_of(K("c+a+f5")), (std::vector<Stroke>{'a', command_stroke(cmd::Pause), 'b'}));
  ed.keys("c+a+f5 space");  // goes on after the pause
  ed.keys("c+a+f5 esc");    // Esc halts it
  EXPECT_EQ(saved(ed), "abab" "a\n");
}

TEST(Macros, ConfigurationMacrosPlay) {
  Editor ed({.files = {{"a.txt", "one\n"}},
             .args = {"a.txt"},
             .config = "c+a+f5 Macro\n  \"x\" end \"y\"\nRecordMacro\nPseudoMacro if \"if ()\\l\"\n"});
  ed.keys("c+a+f5 home");
  ed.keys("\"if\" c+space \"a\"");
  EXPECT_EQ(saved(ed), "ifif (a)xoney\n");
}

TEST(Macros, APseudoMacroPlaysAfterItsPairAndKeepsIt) {
  // Recorded with Alt+Enter after "qq", played by typing "qq" and Alt+Enter on the next line; the
  // pair's macro from the configuration file plays the same way.
  Editor ed({.files = {{"a.txt", "\n"}}, .args = {"a.txt"}, .config = "PseudoMacro ab \"+\"\n"});
  ed.keys("\"qq\" a+f3 a+enter \"!\" a+f3 enter \"qq\" a+enter enter \"ab\" a+enter");
  EXPECT_EQ(saved(ed), "qq!\nqq!\nab+\n");
}

TEST(Macros, APseudoMacroThatTypesItsOwnPairStopsOnItsOwn) {
  Editor ed({.files = {{"a.txt", "\n"}}, .args = {"a.txt"}, .config = "LineLimit 1024\nPseudoMacro xy \"xy\" a+enter\n"});
  // It plays itself again after each pass, until typing fails at the end of the line's room
  // (without a limit, until Ctrl+Break).
  ed.keys("\"xy\" a+enter esc");
  const std::string text = saved(ed);
  EXPECT_GT(text.size(), 100u);
  EXPECT_EQ(text.substr(0, 6), "xyxyxy");
}

TEST(Macros, PseudoMacroWithoutAPairCompletesAnHtmlTag) {
  constexpr const char* kLanguages =
      "language html\npattern *.html\n"
      "language page html\npattern *.pg\n"
      "language c\npattern *.c\n";
  struct Case {
    const char* file;   // its extension gives the language
    const char* typed;  // then Alt+Enter, then "|" to show where the cursor is
    const char* line;
  } cases[] = {
      {"a.html", "<b", "<b|></b>"},
      {"a.html", "<td", "<td|></td>"},
      {"a.html", "x <div_2", "x <div_2|></div_2>"},
      {"a.pg", "<b", "<b|></b>"},            // a language whose parent is html
      {"a.html", "<b> left", "<b> left|"},   // no less-than sign before the word
      {"a.html", "<", "<|"},                 // no word
      {"a.html", "b", "b|"},                 // the word may not reach the line's start
      {"a.html", "<a-b", "<a-b|"},           // the word ends at the minus sign
      {"a.c", "<b", "<b|"},                  // not html
      {"a.txt", "<b", "<b|"},                // no language
  };
  for (const Case& c : cases) {
    Editor ed({.files = {{"wyr.shl", kLanguages}, {c.file, "\n"}}, .args = {c.file}});
    ed.keys(std::string("\"") + c.typed + "\" a+enter \"|\"");
    EXPECT_EQ(saved(ed, c.file), std::string(c.line) + "\n") << c.file << " " << c.typed;
  }
  // In the middle of a line, the rest of the line follows the closing tag.
  Editor ed({.files = {{"wyr.shl", kLanguages}, {"a.html", "<ix\n"}}, .args = {"a.html"}});
  ed.keys("end left a+enter \"|\"");
  EXPECT_EQ(saved(ed, "a.html"), "<i|></i>x\n");
}

TEST(Macros, NestingDeeperThanTheLimitStops) {
  Editor ed({.files = {{"a.txt", "\n"}},
             .args = {"a.txt"},
             .config = "c+a+f5 Macro \"a\" c+a+f6\nc+a+f6 Macro \"b\" c+a+f5\n"});
  ed.keys("c+a+f5 esc");
  EXPECT_EQ(last_warning, "Macro execution halted:  Internal stack overflow");
  const std::string text = saved(ed);
  EXPECT_EQ(text.size(), 102u) << text;  // the first and 100 suspended ones, each one letter
}

TEST(Macros, AMacroThatOnlyPlaysItselfStops) {
  Editor ed({.files = {{"a.txt", "\n"}}, .args = {"a.txt"}, .config = "c+a+f5 Macro Macro\n"});
  ed.keys("c+a+f5 esc");
  EXPECT_EQ(last_warning, "Macro execution halted:  the macro plays itself and changes nothing");
}

TEST(Macros, ALoopThatChangesNothingStops) {
  // Each pass types x and takes it back: the cursor, its line and the file stay as they were.
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}, .config = "c+a+f5 Macro \"x\" bkspace Macro\n"});
  ed.keys("c+a+f5 esc \"y\"");
  EXPECT_EQ(last_warning, "Macro execution halted:  the macro plays itself and changes nothing");
  EXPECT_EQ(saved(ed), "yone\n");
}

TEST(Macros, ControlBreakStopsALoop) {
  // A loop that goes on: each pass goes right one column (up to the line limit).
  Editor ed({.files = {{"a.txt", "\n"}}, .args = {"a.txt"}, .config = "c+a+f5 Macro right Macro\n"});
  ed.console().break_after_polls = 500;
  ed.keys("c+a+f5 \"y\"");
  EXPECT_LT(state.window->rcol, 400);
  EXPECT_GT(state.window->rcol, 10);
}

TEST(Macros, BlockRequirements) {
  Editor ed({.files = {{"a.txt", "one\ntwo\n"}},
             .args = {"a.txt"},
             .config = "c+a+f5 Macro NeedLine \"xx\"\nc+a+f6 Macro NeedBlock \"yy\"\n"});
  ed.keys("c+a+f5 esc");
  EXPECT_EQ(last_warning, "Macro requires a block to be marked");
  ed.keys("a+b c+a+f5 esc");
  EXPECT_EQ(last_warning, "Macro requires a different type of block");
  ed.keys("c+a+f6 a+u a+l c+a+f5");
  EXPECT_EQ(saved(ed), "yyxxone\ntwo\n");
}

TEST(Macros, UsesBlockPutsTheBlockBack) {
  Editor ed({.files = {{"a.txt", "one\ntwo\nthree\n"}},
             .args = {"a.txt"},
             .config = "c+a+f5 Macro UsesBlock\n  down down a+l\nRecordMacro\n"});
  ed.keys("a+l c+a+f5");
  const FileRecord* f = state.window->file_info;
  EXPECT_EQ(state.marked, 1);
  EXPECT_EQ(f->block_type, 2);
  EXPECT_EQ(f->block_br, 1);
  EXPECT_EQ(f->block_er, 1);
  EXPECT_EQ(state.window->rline, 3);
}

TEST(Macros, NoWarnKeepsWarningsBack) {
  Editor ed({.files = {{"a.txt", "\n"}},
             .args = {"a.txt"},
             .config = "c+a+f5 Macro NoWarn GotoMark1 \"x\"\nc+a+f6 Macro GotoMark1 \"x\"\n"});
  ed.keys("c+a+f5 \"y\"");  // the failed jump stops the macro, and shows nothing to wait on
  EXPECT_EQ(last_warning, "Marker 1 not set in this file");
  ed.keys("c+a+f6 \"z\"");  // here the warning takes the z
  EXPECT_EQ(saved(ed), "y\n");
}

TEST(Macros, WrapAndNoWrap) {
  Editor ed({.files = {{"a.txt", "x\nfoo\nbar\n"}},
             .args = {"a.txt"},
             .config = "c+a+f5 Macro Wrap RepeatFindForward \"1\"\nc+a+f6 Macro NoWrap RepeatFindForward \"2\"\n"});
  ed.keys("s+f5 \"foo\" enter down");
  ed.keys("c+a+f6");  // no wrap: not found, and the macro stops
  EXPECT_EQ(state.window->rline, 3);
  ed.keys("c+a+f5");  // wraps without a question
  EXPECT_EQ(saved(ed), "x\n1foo\nbar\n");
}

TEST(Macros, ClearAllMacros) {
  Editor ed({.files = {{"a.txt", "ab\n"}}, .args = {"a.txt"}, .config = "c+a+f6 Macro \"q\"\nPseudoMacro ab \"r\"\n"});
  ed.keys("a+f3 c+a+f5 \"x\" a+f3 a+f3 c+k x \"y\" a+f3");
  ed.keys("c+esc");
  EXPECT_EQ(lookup_key(K("c+a+f5")), 0);
  EXPECT_EQ(lookup_key(K("c+a+f6")), 0);
  EXPECT_EQ(lookup_key(two_key(K("c+k"), K("x"))), 0);
  EXPECT_EQ(lookup_key(two_key(K("c+k"), K("i"))), cmd::BlockIndentN);  // commands stay
  EXPECT_EQ(key_map.global.pseudo_macros(), nullptr);
}

TEST(Macros, MacroMarkBringsTheCursorBack) {
  Editor ed({.files = {{"a.txt", numbered(5)}}, .args = {"a.txt"}});
  ed.keys("a+f3 c+a+f5 s+a+m \"X\" down down home \"Y\" a+f3");
  EXPECT_EQ(state.window->rline, 1);  // back at the mark when the recording stopped
  ed.keys("down c+a+f5");
  EXPECT_EQ(state.window->rline, 2);
  EXPECT_EQ(saved(ed), "Xline 1\nXline 2\nYline 3\nYline 4\nline 5\n");
}

}  // namespace
}  // namespace wyr
