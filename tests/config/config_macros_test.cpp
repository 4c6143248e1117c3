// Macro definitions in configuration and keystroke files: the elements of a body, where a
// definition ends, the binding it gets, and the keystroke files of the "e" option.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/keymap.h"
#include "config/macro_record.h"
#include "core/chars.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"
#include "platform/temp_dir.h"
#include "text/load.h"
#include "text/load_options.h"
#include "support/caught_warnings.h"

namespace wyr {
namespace {

// The same list that CatchWarnings fills for as long as catch_ is alive.
std::vector<std::string>& warnings = testing::caught_warnings;
// This is a global because the show_message hook is a plain function pointer, so the lambda that
// fills it can capture nothing.
std::vector<std::string> messages;

// K gives the stroke of a key name, and C gives the stroke that stands for a command inside a
// macro body.
Stroke K(const char* name) { return static_cast<Stroke>(parse_key_name(name)); }
Stroke C(int id) { return command_stroke(id); }

class ConfigMacros : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    disp.ncols = 80;
    disp.nlines = 25;
    reset_char_tables();
    reset_key_map();
    // Built-in sequences such as c+k i must exist, because the body tests expect a bound sequence
    // to turn into its command.
    add_default_two_key_bindings();
    config_hooks = {};
    catch_ = std::make_unique<testing::CatchWarnings>();
    messages.clear();
    // The hook is saved here and put back in TearDown, so that later tests get the original
    // message handler and not this test's collector.
    saved_message_ = load_hooks.show_message;
    load_hooks.show_message = [](const char* text) { messages.push_back(text); };
  }
  void TearDown() override {
    catch_.reset();
    load_hooks.show_message = saved_message_;
    reset_key_map();
    reset_state();
  }

  // Each call rewrites t.cfg in the scratch directory and fails the test unless reading returns 0.
  void read(const std::string& text) {
    test::TempDir::file("t.cfg", text);
    ASSERT_EQ(read_config_file("t.cfg", nullptr), 0);
  }
  // The strokes of the macro a key (or "first second" sequence) plays; empty when none.
  static std::vector<Stroke> strokes(Stroke key) {
    const MacroRecord* m = macro(key);
    std::vector<Stroke> out;
    if (m)
      for (int i = 0; i < m->count; ++i) out.push_back(macro_stroke(*m, i));
    return out;
  }
  static const MacroRecord* macro(Stroke key) {
    // Cleared first, so that a key that does not resolve to cmd::Macro cannot return a record left
    // over from an earlier lookup.
    key_map.current_macro = nullptr;
    return lookup_key(key) == cmd::Macro ? key_map.current_macro : nullptr;
  }
  static const MacroRecord* pair_macro(char a, char b) {
    // A pseudo-macro is stored under its two characters, with the first in the high byte and the
    // second in the low byte.
    const KeyNode* node = find_node(key_map.global.pseudo_macros(), (static_cast<uint8_t>(a) << 8) | static_cast<uint8_t>(b));
    return node && node->command == cmd::Macro ? node->macro : nullptr;
  }

  test::TempDir dir_;
  std::unique_ptr<testing::CatchWarnings> catch_;
  void (*saved_message_)(const char*) = nullptr;
};

TEST_F(ConfigMacros, StringsAndTheirEscapes) {
  // A newline escape gives Rturn, \t Tab, \b BackSpace, \l and \r CharLeft and CharRight, \p
  // PseudoMacro, \0 MacroMark, and \1 to \3 SetMark1 to SetMark3. An unknown escape such as \x
  // stays as a backslash and the letter. A doubled quote gives one quote. A backslash just before
  // the closing quote is a plain backslash, and the quote still ends the string.
  read(R"(f5 Macro "a\nb\\c\x\t\b\l\r\p\0\1\2\3 ""q"" \")" "\n");
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  const std::vector<Stroke> want = {'a', C(cmd::Rturn), 'b', '\\', 'c', '\\', 'x', C(cmd::Tab), C(cmd::BackSpace),
                                    C(cmd::CharLeft), C(cmd::CharRight), C(cmd::PseudoMacro), C(cmd::MacroMark),
                                    C(cmd::SetMark1), C(cmd::SetMark2), C(cmd::SetMark3), ' ', '"', 'q', '"', ' ',
                                    '\\'};
  EXPECT_EQ(strokes(K("f5")), want);
}

TEST_F(ConfigMacros, CommandsKeysAndSequences) {
  // c+k i is bound to BlockIndentN now: its command goes in. c+k z is not: the sequence does.
  read("f5 Macro WordRight a+f9 c+k i c+k z RecordMacro SaveMacro LoadMacro ClearAllMacros\n");
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_EQ(strokes(K("f5")), (std::vector<Stroke>{C(cmd::WordRight), K("a+f9"), C(cmd::BlockIndentN),
                                                   two_key(K("c+k"), K("z"))}));
}

TEST_F(ConfigMacros, ModesAndFlags) {
  // f6 sets Overwrite and then Insert, and the later word wins, so insert is 1. f6 names no tab
  // mode and keeps smart tabs at 1. The flag words combine into one mask.
  read("f5 Macro Overwrite FixedTabs NoIndent Wrap NoWarn NeedBox NeedStream UsesBlock \"x\"\n"
       "f6 Macro NoWrap NeedBlock UsesDialog Overwrite Insert \"y\"\n");
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  const MacroRecord* f5 = macro(K("f5"));
  ASSERT_NE(f5, nullptr);
  EXPECT_EQ(f5->insert, 0);
  EXPECT_EQ(f5->smart_tabs, 0);
  EXPECT_EQ(f5->indent, 0);
  EXPECT_EQ(f5->flags, MACRO_WRAP | MACRO_NO_WARN | MACRO_NEED_BOX | MACRO_NEED_STREAM | MACRO_USES_BLOCK);
  const MacroRecord* f6 = macro(K("f6"));
  ASSERT_NE(f6, nullptr);
  EXPECT_EQ(f6->insert, 1);
  EXPECT_EQ(f6->smart_tabs, 1);
  EXPECT_EQ(f6->flags, MACRO_NO_WRAP | MACRO_NEED_BLOCK | MACRO_USES_DIALOG);
}

TEST_F(ConfigMacros, MultiLineDefinitions) {
  // The first line holds no strokes, so the body goes on over the following lines. RecordMacro
  // closes it and the rest of its line is dropped. InsertMode Off after it is read again as a
  // setting.
  read("f5 Macro\n"
       "  \"ab\\n\"\n"
       "  WordRight \"c\"\n"
       "RecordMacro this is ignored\n"
       "InsertMode Off\n");
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_EQ(strokes(K("f5")), (std::vector<Stroke>{'a', 'b', C(cmd::Rturn), C(cmd::WordRight), 'c'}));
  EXPECT_EQ(mode.insert, 0);
}

TEST_F(ConfigMacros, MacroMakesTheMacroPlayItself) {
  // The word Macro inside a body adds the stroke of the key being defined. For c+k z, PlayBack
  // adds the sequence stroke and closes the open definition, since the next line is read as a
  // definition of its own. A pseudo-macro plays itself through three strokes after its "z": the
  // two characters and then PseudoMacro.
  read("f5 Macro \"x\" down Macro\n"
       "c+k z Macro\n\"y\"\nPlayBack\n"
       "PseudoMacro ab \"z\" Macro\n");
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_EQ(strokes(K("f5")), (std::vector<Stroke>{'x', K("down"), K("f5")}));
  const Stroke kz = two_key(K("c+k"), K("z"));
  EXPECT_EQ(strokes(kz), (std::vector<Stroke>{'y', kz}));
  const MacroRecord* ab = pair_macro('a', 'b');
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(ab->count, 4);
  EXPECT_EQ(macro_stroke(*ab, 1), 'a');
  EXPECT_EQ(macro_stroke(*ab, 2), 'b');
  EXPECT_EQ(macro_stroke(*ab, 3), C(cmd::PseudoMacro));
}

TEST_F(ConfigMacros, ErrorsAreReportedAndReadingGoesOn) {
  // A first line with nothing but errors goes on to the next lines.
  read("f5 Macro \"a\" NoSuchThing\n"
       "f6 Macro c+k\n"
       "RecordMacro\n"
       "f7 Macro c+k nokey \"b\"\n");
  EXPECT_EQ(warnings, (std::vector<std::string>{"t.cfg line 1: Unrecognized key or function",
                                                "t.cfg line 2: Second key of two-key missing",
                                                "t.cfg line 4: Unrecognized key"}));
  EXPECT_EQ(lookup_key(K("f6")), cmd::RepeatFindBackward);  // as it was
  EXPECT_EQ(strokes(K("f5")), std::vector<Stroke>{'a'});
  EXPECT_EQ(strokes(K("f7")), std::vector<Stroke>{'b'});
}

TEST_F(ConfigMacros, ABodyHoldsAtMost1024Strokes) {
  read("f5 Macro \"" + std::string(1030, 'x') + "\"\n");
  // 1030 characters give one warning, and the first 1024 are kept as strokes.
  EXPECT_EQ(warnings, std::vector<std::string>{"t.cfg line 1: No more room in macro buffer"});
  EXPECT_EQ(strokes(K("f5")).size(), 1024u);
}

TEST_F(ConfigMacros, ADefinitionWithoutStrokesLeavesTheKeyAsItWas) {
  // The second definition has only a mode word and RecordMacro, so it holds no strokes and the
  // first macro stays.
  read("f5 Macro \"a\"\nf5 Macro Overwrite RecordMacro\n");
  EXPECT_EQ(strokes(K("f5")), std::vector<Stroke>{'a'});
}

TEST_F(ConfigMacros, ARedefinitionReplacesTheMacro) {
  // A new macro replaces the old one for both a single key and a sequence, and binding f6 to a
  // command replaces its macro.
  read("f5 Macro \"a\"\nf5 Macro \"b\"\nc+k z Macro \"c\"\nc+k z Macro \"d\"\nf6 Macro \"e\"\nf6 WordRight\n");
  EXPECT_EQ(strokes(K("f5")), std::vector<Stroke>{'b'});
  EXPECT_EQ(strokes(two_key(K("c+k"), K("z"))), std::vector<Stroke>{'d'});
  EXPECT_EQ(lookup_key(K("f6")), cmd::WordRight);
}

TEST_F(ConfigMacros, AMacroFileCanBindIntoAnotherContext) {
  KeyContext language;
  test::TempDir::file("m.wym", "c+k z Macro \"x\"\nPseudoMacro ab \"y\"\nf5 Macro \"z\"\n");
  // The third argument is the context that receives the sequence and pseudo-macro bindings, so the
  // global two-key tree gets nothing. The context's nodes are released at the end.
  ASSERT_EQ(read_macro_file("m.wym", nullptr, &language), 0);
  EXPECT_NE(find_node(language.two_keys(), two_key(K("c+k"), K("z"))), nullptr);
  EXPECT_NE(find_node(language.pseudo_macros(), ('a' << 8) | 'b'), nullptr);
  EXPECT_EQ(find_node(key_map.global.two_keys(), two_key(K("c+k"), K("z"))), nullptr);
  EXPECT_EQ(strokes(K("f5")), std::vector<Stroke>{'z'});  // single keys are always global
  free_key_context(language);
}

TEST_F(ConfigMacros, KeystrokeFiles) {
  // CRLF endings and lines starting with ';' are accepted. A command name, a bound sequence and a
  // bare key give a command stroke, that sequence's command and the key's stroke, all joined into
  // one body.
  test::TempDir::file("k.wym", "\"one\\ttwo\"\r\n; a comment\n  WordRight c+k i\nf3\n");
  ASSERT_EQ(load_keystroke_file("k.wym", MACRO_KEY_ALL), 0);
  EXPECT_EQ(strokes(MACRO_KEY_ALL), (std::vector<Stroke>{'o', 'n', 'e', C(cmd::Tab), 't', 'w', 'o', C(cmd::WordRight),
                                                        C(cmd::BlockIndentN), K("f3")}));
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(warnings.empty());

  // RecordMacro ends it; what follows is not read.
  test::TempDir::file("end.wym", "\"a\"\nRecordMacro\nNoSuchThing\n");
  ASSERT_EQ(load_keystroke_file("end.wym", MACRO_KEY_ONE), 0);
  EXPECT_EQ(strokes(MACRO_KEY_ONE), std::vector<Stroke>{'a'});
  EXPECT_TRUE(messages.empty());

  // Once it is freed, the keystroke slot looks up as 0, that is, unbound.
  free_keystroke_macro(MACRO_KEY_ONE);
  EXPECT_EQ(lookup_key(MACRO_KEY_ONE), 0);
}

TEST_F(ConfigMacros, KeystrokeFileErrorsStopAtTheFirst) {
  test::TempDir::file("bad.wym", "\"ok\"\nWordRight Bogus\n\"unterminated\nMore\n");
  ASSERT_EQ(load_keystroke_file("k.wym", MACRO_KEY_ALL), -1);
  EXPECT_EQ(messages, std::vector<std::string>{"File 'k.wym' not found or error loading file"});
  messages.clear();
  ASSERT_EQ(load_keystroke_file("bad.wym", MACRO_KEY_ALL), -1);
  EXPECT_EQ(messages, std::vector<std::string>{"Unrecognized key or function.  line:  2"});
  EXPECT_TRUE(warnings.empty());  // on the message line, not as warnings
  EXPECT_EQ(lookup_key(MACRO_KEY_ALL), 0);

  messages.clear();
  test::TempDir::file("quote.wym", "\"ok\"\n\"unterminated\n");
  ASSERT_EQ(load_keystroke_file("quote.wym", MACRO_KEY_ALL), -1);
  EXPECT_EQ(messages, std::vector<std::string>{"Unterminated quote.  line:  2"});
}

TEST_F(ConfigMacros, AHeldMacroOutlivesItsBinding) {
  read("f5 Macro \"a\"\n");
  // The record currently bound to the unmodified f5, read straight from the table.
  MacroRecord* m = key_map.macros[0][static_cast<size_t>(key_index(K("f5")))];
  hold_macro(m);
  read("f5 Macro \"b\"\n");  // the old record is let go but stays while it is held
  EXPECT_EQ(m->count, 1);
  // The released record still holds its one stroke, because the hold keeps it alive after the
  // rebinding.
  EXPECT_TRUE(m->released);
  unhold_macro(m);  // and goes now (the address checker sees it freed once)
  EXPECT_EQ(strokes(K("f5")), std::vector<Stroke>{'b'});
}

}  // namespace
}  // namespace wyr
