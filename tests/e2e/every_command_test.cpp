// Every dispatchable command, run from a key of the real editor: the command is bound to a key in
// the home configuration file, the key is pressed on a small file with a block marked, and the
// command must show that it ran. It does its job observably (the screen or the cursor changes,
// a file on disk changes, a question, list or menu appears, or the editor ends). Silence fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <map>
#include <string>
#include <vector>

#include "config/keymap.h"
#include "config/keymap_names.h"
#include "core/command_ids.h"
#include "core/command_names.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "screen/display.h"
#include "screen/memory_console.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;
using namespace cmd;

// Commands that do nothing from their key today. Each is a fault to mend; the test expects them to
// stay silent so that it passes meanwhile, and fails once one of them works (take it out then).
struct KnownDead {
  CommandId id;
  const char* reason;
};
const std::vector<KnownDead> kKnownDead = {
};

// Commands that are accepted and, by design, change nothing. They must stay silent.
const std::vector<KnownDead> kNoEffectByDesign = {
    {ToggleQuickEdit, "the quick-edit state it changes has no effect"},
};

// The key every command under test is bound to; nothing uses it by default.
constexpr const char* kKey = "s+c+a+f1";

// What a command needs beyond the common fixture. Commands without an entry use the defaults.
struct Case {
  const char* before = "";        // keys after the fixture, before the command
  const char* key = nullptr;      // the key pressed instead of the bound one
  const char* bind_as = nullptr;  // the name the configuration binds, when not the first name
  std::vector<std::string> args = {"a.txt"};  // the command line
  // What shows the effect when nothing on the screen can: read from the editor after the keys.
  bool (*effect)() = nullptr;
  // A language file in the start directory, for the commands that need the file to have a language.
  const char* languages = nullptr;
};

// Two windows of unequal height: the split goes at the cursor row, near the top.
constexpr const char* kSplit = "c+pgup down down down f9";

const std::map<CommandId, Case>& cases() {
  static const std::map<CommandId, Case> table = {
      {Null, {.key = "\"x\""}},
      // Movements that need room to move.
      {PanLeft, {.before = "a+right"}},
      {ScreenLeft, {.before = "a+pgdn"}},
      {HalfScreenLeft, {.before = "a+pgdn"}},
      {BotOfScreen, {.before = "c+pgup"}},
      {BottomLine, {.before = "c+pgup"}},
      // Something to restore, retrieve, undo, redo or save.
      {RestoreLine, {.before = "\"zz\""}},
      {RetrieveLine, {.before = "c+y"}},
      {Undo, {.before = "c+y"}},
      {Redo, {.before = "c+y a+bkspace"}},
      {Save, {.before = "\"zz\""}},
      {SaveUntouched, {.before = "\"zz\""}},
      {SaveAll, {.before = "\"zz\""}},
      // Window commands that need a second window, unequal windows or a hidden one.
      {NextWindow, {.before = kSplit}},
      {PreviousWindow, {.before = kSplit}},
      {ZoomWindow, {.before = kSplit}},
      {BalanceHorizontal, {.before = kSplit}},
      {BalanceVertical, {.before = "end f8"}},
      {NextHiddenWindow, {.before = "s+f4 \"b.txt\" enter"}},
      {PrevHiddenWindow, {.before = "s+f4 \"b.txt\" enter"}},
      // The directory row shows the change to the directory of a file loaded from elsewhere.
      {SetDirectory, {.before = "c+/ s+f4 \"sub/c.txt\" enter"}},
      {PreviousPosition, {.before = "c+home"}},
      {GotoMark1, {.before = "a+1 c+home"}},
      {GotoMark2, {.before = "a+2 c+home"}},
      {GotoMark3, {.before = "a+3 c+home"}},
      {NextDirtyLine, {.before = "\"zz\" c+home"}},
      {PrevDirtyLine, {.before = "\"zz\" c+end"}},
      // Repeats of a search defined first.
      {RepeatFindForward, {.before = "s+f5 \"delta 4\" enter"}},
      {RepeatFindBackward, {.before = "s+f5 \"delta 4\" enter"}},
      {RepeatRegXForward, {.before = "s+f7 \"delta 4\" enter"}},
      {RepeatRegXBackward, {.before = "s+f7 \"delta 4\" enter"}},
      {RepeatSearch, {.before = "s+c+f5 \"delta 4\" enter"}},
      // On the bracket of "Beta(gamma)".
      {ParenBalance, {.before = "right right right right right right"}},
      // Splits need the cursor away from the window's bottom row and left column.
      {SplitHorizontal, {.before = "c+pgup down down down"}},
      {MakeHorizontal, {.before = "c+pgup down down down"}},
      {SplitVertical, {.before = "end"}},
      {MakeVertical, {.before = "end"}},
      {SizeWindow, {.before = kSplit}},
      {EditNextFile, {.args = {"a.txt", "b.txt"}}},
      // The macro mark is for macro playback to return to; nothing shows it.
      {MacroMark, {.effect = [] { return state.macro_mark.set && state.macro_mark.rline == 30; }}},
      // The screen it draws again is the one shown; the terminal is told to send every cell.
      // The user's screen shows while the interpreter runs, or until a key.
      {Shell, {.effect = [] { return static_cast<MemoryConsole*>(console_device())->user_screen_shows > 0; }}},
      {UserScreen, {.effect = [] { return static_cast<MemoryConsole*>(console_device())->user_screen_shows > 0; }}},
      {RedrawScreen, {.effect = [] { return static_cast<MemoryConsole*>(console_device())->full_repaints > 0; }}},
      // The block stays marked: what changed is the terminal's clipboard.
      {KopyToClipboard, {.effect = [] { return !static_cast<MemoryConsole*>(console_device())->clipboard.empty(); }}},
      // Its other name: "Macro" after a key starts a macro definition in the configuration. The
      // key gets a recording first, which it plays.
      {Macro, {.before = "a+f3 s+c+a+f1 \"xy\" a+f3", .bind_as = "PlayBack"}},
      // Macros to clear, to pause in, to expand.
      {ClearAllMacros, {.before = "a+f3 c+a+f5 \"x\" a+f3",
                        .effect = [] { return lookup_key(static_cast<Stroke>(parse_key_name("c+a+f5"))) == 0; }}},
      {Pause, {.before = "a+f3 c+a+f5"}},
      {PseudoMacro, {.before = "\"ab\" a+f3 c+space \"x\" a+f3 \"ab\""}},
      {ToggleSyntax, {.languages = "language words\npattern *.txt\nkeyword alpha\n"}},
      // An indented line to bring to the left margin.
      {LeftJustify, {.before = "up"}},
      // A byte to repair, typed into the block's last line.
      {BlockFixUUE, {.before = "up up up up up up up up \"]\""}},
      // Something to take away: the block's lines indented (right-justified) or commented first.
      {BlockUndent, {.before = "s+a+f9"}},
      {BlockUndentN, {.before = "s+a+f9"}},
      {BlockUnComment, {.before = "s+c+l"}},
  };
  return table;
}

// 60 lines: words, brackets, numbers, leading blanks on odd lines, a tab and trailing blanks, a
// byte with the high bit set, so that the block and line commands all find something to change.
std::string fixture_text() {
  std::string s;
  for (int i = 1; i <= 60; ++i) {
    s += i % 2 ? "        " : "";
    s += "alpha Beta(gamma)\tdelta " + std::to_string(i) + " \x82t\xE9  \n";
  }
  return s;
}

// Keys that mark lines 20..22 with the given mark command (columns 3..6 for a box) and leave the
// cursor at line 30, column 5, the bottom row of the window.
std::string fixture_keys(const std::string& mark) {
  auto downs = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += " down";
    return s;
  };
  return downs(19) + " right right " + mark + downs(2) + " right right right " + mark + downs(8) +
         " home right right right right";
}

// What the editor showed while it waited for a key: the text and colours of each row, without the
// mode line's free-memory field (it changes on its own), and the cursor.
struct Frame {
  std::string text, colours;
  int row, col;
  bool operator==(const Frame&) const = default;
};

Frame frame(const Editor& ed) {
  Frame f{"", "", ed.cursor_row(), ed.cursor_col()};
  for (int r = 0; r < disp.nlines; ++r) {
    std::string row = ed.row(r);
    if (r == disp.nlines - 1) row.replace(mode_col::memory, 10, 10, ' ');
    f.text += row + "\n";
    for (int c = 0; c < disp.ncols; ++c) f.colours += static_cast<char>(ed.attr(c, r));
  }
  return f;
}

// Every file of the working directory and its content.
std::map<std::string, std::string> disk(const Editor& ed) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ed.dir().path()))
    if (e.is_regular_file()) {
      const std::string name = std::filesystem::relative(e.path(), ed.dir().path()).string();
      files[name] = ed.file(name);
    }
  return files;
}

enum class Outcome { Acted, Silent };

const char* outcome_name(Outcome o) {
  return o == Outcome::Acted ? "acted" : "did nothing";
}

void PrintTo(Outcome o, std::ostream* os) { *os << outcome_name(o); }

struct Result {
  Outcome outcome;
  std::string before;  // the screen before the command
};

Result run_command(CommandId id) {
  // A command interpreter that ends at once: nothing here may wait for a shell's input.
  setenv("SHELL", "/bin/true", 1);
  const std::string name(command_name(id));
  const Case c = cases().count(id) ? cases().at(id) : Case{};
  std::vector<std::pair<std::string, std::string>> files = {
      {"a.txt", fixture_text()}, {"b.txt", "bravo one\nbravo two\n"}, {"sub/c.txt", "charlie\n"}};
  if (c.languages) files.emplace_back("wyr.shl", c.languages);
  Editor ed({.files = files,
             .args = c.args,
             .config = std::string(kKey) + " " + (c.bind_as ? c.bind_as : name) + "\n"});
  EXPECT_EQ(lookup_key(static_cast<Stroke>(parse_key_name(kKey))), id) << "the configuration did not bind " << name;
  // A box for the commands that work on boxes only, else a line block.
  const bool box_only = (command_row(id)->flags & CF_BLOCK) == CF_BOX;
  ed.keys(fixture_keys(box_only ? "a+b" : "a+l"));
  ed.keys(c.before);

  std::vector<Frame> frames;
  ed.console().before_key = [&] { frames.push_back(frame(ed)); };
  const auto files_before = disk(ed);
  const Frame start = frame(ed);
  // Esc answers whatever the command asks; after a command that asks nothing it is RestoreLine,
  // whose effect only later frames would show.
  ed.keys(std::string(c.key ? c.key : kKey) + " esc");
  ed.console().before_key = nullptr;
  if (!ed.ended()) frames.push_back(frame(ed));

  // The first screen after the command: what it asks, or what it did. The frame before it is
  // the one the command key was read on; later ones show what the answers did.
  const Frame* after = frames.size() > 1 ? &frames[1] : nullptr;
  if (ed.ended() || disk(ed) != files_before || (after && !(*after == start)) || (c.effect && c.effect()))
    return {Outcome::Acted, start.text};
  return {Outcome::Silent, start.text};
}

const KnownDead* listed(const std::vector<KnownDead>& list, CommandId id) {
  for (const KnownDead& k : list)
    if (k.id == id) return &k;
  return nullptr;
}

class FromItsKey : public ::testing::TestWithParam<int> {};

TEST_P(FromItsKey, ShowsThatItRan) {
  const auto id = static_cast<CommandId>(GetParam());
  const KnownDead* dead = listed(kKnownDead, id);
  const KnownDead* inert = listed(kNoEffectByDesign, id);
  const Result r = run_command(id);
  if (inert) {
    EXPECT_EQ(r.outcome, Outcome::Silent) << command_name(id) << " " << outcome_name(r.outcome)
                                          << ", but it should do nothing (" << inert->reason << ")";
    return;
  }
  if (dead) {
    EXPECT_EQ(r.outcome, Outcome::Silent) << command_name(id) << " " << outcome_name(r.outcome)
                                          << ": it is listed as known dead (" << dead->reason
                                          << "); take it out of that list";
    return;
  }
  EXPECT_NE(r.outcome, Outcome::Silent) << command_name(id) << " did nothing from its key; screen:\n" << r.before;
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, FromItsKey, ::testing::Range(0, static_cast<int>(DISPATCH_COUNT)),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(command_name(info.param));
                         });

}  // namespace
}  // namespace wyr
