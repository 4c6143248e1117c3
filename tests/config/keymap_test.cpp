/*
 * Exercises the key layer end to end: parsing and writing key names, the labels shown for key
 * positions, the default command tables per modifier group, two-key sequences and pseudo-macro
 * pairs in the binding tree, the search for the key shown for a command, and the translation of
 * terminal key events into strokes. Each fixture test starts from reset state, character tables,
 * key map, labels and hooks, with a 25 by 80 in-memory console installed as the device, and
 * TearDown undoes all of it so no global leaks into the next test. The tests call the module's
 * free functions and then inspect the globals key_map, mode, state and keymap_hooks directly.
 * Hooks are captureless lambdas, so they report through file-level globals or static locals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/keymap.h"
#include "config/macro_record.h"
#include "screen/memory_console.h"
#include "core/chars.h"
#include "core/command_ids.h"
#include "core/state.h"

namespace wyr {
namespace {

// Keys the console constants leave implicit.
constexpr KeyCode kE = key::Q + 2, kI = key::Q + 7, kU = key::Q + 6;
// Each row of letter keys is numbered along the row from its first key, so K sits seven positions
// after A and M six after Z.
constexpr KeyCode kS = key::A + 1, kF = key::A + 3, kG = key::A + 4, kK = key::A + 7;
constexpr KeyCode kX = key::Z + 1, kB = key::Z + 4, kM = key::Z + 6;
constexpr KeyCode kDigit7 = key::Digit1 + 6, kDigit6 = key::Digit1 + 5, kDigit4 = key::Digit1 + 3;
constexpr KeyCode kF2 = key::F1 + 1, kF3 = key::F1 + 2, kF5 = key::F1 + 4, kF6 = key::F1 + 5, kF7 = key::F1 + 6;
// Short aliases for the modifier bits that are or-ed onto a key code to form a stroke.
constexpr uint16_t SHIFT = KEY_SHIFT, CTRL = KEY_CTRL, ALT = KEY_ALT;

// key_text writes into the caller's buffer; the result is made a std::string here, so it outlives
// buf.
std::string text_of(Stroke s) {
  char buf[KEY_TEXT_SIZE];
  return key_text(s, buf);
}

// The returned macro belongs to the caller until bind_key_macro or a node's macro field takes it;
// bindings free what they replace.
MacroRecord* macro_of(std::initializer_list<Stroke> strokes) {
  MacroRecord* m = new_macro();
  std::vector<Stroke> v(strokes);
  EXPECT_EQ(set_macro_strokes(m, v.data(), static_cast<int>(v.size())), 0);
  return m;
}

// File-level so the captureless hook lambdas can record into them; SetUp clears both.
std::vector<int> status_words;
int graphic_toggles = 0;

class KeyMapTest : public ::testing::Test {
 protected:
  // The console device is installed last; its ownership moves into set_console_device, so console_
  // is only a borrowed pointer for pushing events.
  void SetUp() override {
    reset_state();
    reset_char_tables();
    reset_key_map();
    reset_key_labels();
    keymap_hooks = {};
    status_words.clear();
    graphic_toggles = 0;
    auto dev = std::make_unique<MemoryConsole>(25, 80);
    console_ = dev.get();
    set_console_device(std::move(dev));
  }
  // console_exit runs while the device still exists. state.file is cleared because tests point it
  // at FileRecords on their own stack.
  void TearDown() override {
    console_exit();
    set_console_device(nullptr);
    reset_key_map();
    reset_key_labels();
    keymap_hooks = {};
    state.file = nullptr;
  }

  // A key event as the terminal reports it: the key, the character it types, the modifiers.
  static KeyEvent press(KeyCode k, uint8_t ch = 0, uint16_t mods = 0) {
    KeyEvent ev;
    ev.key = k;
    ev.ch = ch;
    ev.mods = mods;
    return ev;
  }
  // command_read marks a read for a command rather than for a prompt, which decides whether a
  // letter in a read-only file comes back as a key or as its character.
  static Stroke translate(KeyCode k, uint8_t ch = 0, uint16_t mods = 0, bool command_read = false) {
    return translate_key(press(k, ch, mods), command_read);
  }

  MemoryConsole* console_ = nullptr;
};

using KeyNameTest = KeyMapTest;
using TranslateKeyTest = KeyMapTest;

// ---- Key names -----------------------------------------------------------------------------

TEST(KeyName, ParsesNamesAndPrefixes) {
  struct Case {
    const char* text;
    int key;
  };
  // A value of -1 means rejected: an unknown prefix, an unknown name, nothing after a prefix, an
  // empty string, a trailing space, or "++". Prefixes ignore case, a character names the key that
  // types it ("!" and "1" agree), and "c++" is the prefix followed by the '+' key.
  const Case cases[] = {
      {"c+a+del", 0x152 | 0x400 | 0x800},
      {"C+F1", 0x13A | 0x400},
      {"c+f1", 0x13A | 0x400},
      {"S+a+Left\\", 0x155 | 0x200 | 0x800},
      {"left|", 0x155},
      {"x+f1", -1},
      {"s+nosuch", -1},
      {"s+", -1},
      {"!", 0x101},
      {"1", 0x101},
      {"s+!", 0x301},
      {"c++", 0x10C | 0x400},
      {"+", 0x10C},
      {" ", 0x138},
      {"space", 0x138},
      {"c+ ", 0x538},
      {"quote", 0x127},
      {"'", 0x127},
      {"\"", 0x127},
      {"greyenter", 0x144},
      {"GreyEnter", 0x144},
      {"s+semicolon", 0x326},
      {":", 0x126},
      {"esc", 0x100},
      {"f10", 0x143},
      {"f11", 0x156},
      {"f12", 0x157},
      {"grey-", 0x149},
      {"greydel", 0x152},
      {"prtsc", 0x153},
      {"~", 0x128},
      {"{", 0x119},
      {"|", 0x12A},
      {"z", 0x12B},
      {"M", 0x131},
      {"", -1},
      {"f13", -1},
      {"del ", -1},
      {"++", -1},
  };
  // The text is quoted in the message so that a space, or a name ending in one, stays visible.
  for (const Case& c : cases) EXPECT_EQ(parse_key_name(c.text), c.key) << '"' << c.text << '"';
}

// Round trip: for every named position and every modifier group, the written text must parse back
// to the same stroke.
TEST(KeyName, WrittenTextReadsBackForEveryKeyAndModifier) {
  int named = 0;
  for (int index = 0; index < KEY_POSITIONS; ++index) {
    // A position without a written name also writes no text at all.
    if (written_key_name(index).empty()) {
      EXPECT_EQ(text_of(make_key(0, index)), "") << index;
      continue;
    }
    ++named;
    for (int m = 0; m < MODIFIER_GROUPS; ++m) {
      Stroke k = make_key(m, index);
      std::string t = text_of(k);
      EXPECT_EQ(parse_key_name(t), k) << t;
    }
  }
  // The number of key positions that have a written name.
  EXPECT_EQ(named, 82);

  // Prefixes are written in the fixed order s, c, a, in lower case, whatever order the bits were
  // set in.
  EXPECT_EQ(text_of(key::Del | SHIFT | CTRL | ALT), "s+c+a+del");
  EXPECT_EQ(text_of(key::Semicolon | SHIFT), "s+semicolon");
  EXPECT_EQ(text_of(key::Quote), "'");
  EXPECT_EQ(text_of(key::Key102 | ALT), "a+left\\");
  // A two-key sequence is written as both keys' texts with one space between them.
  EXPECT_EQ(text_of(two_key(kK | CTRL, kI)), "c+k i");
  EXPECT_EQ(text_of(two_key(key::Semicolon | SHIFT, kX | SHIFT)), "s+semicolon s+x");
  // Plain characters and command strokes are not keys and have no key text.
  EXPECT_EQ(text_of('a'), "");
  EXPECT_EQ(text_of(command_stroke(cmd::Help)), "");
}

TEST_F(KeyNameTest, LabelsAndTheirReplacement) {
  struct Case {
    int index;
    const char* label;
  };
  const Case cases[] = {{0, "Esc"},       {10, "0"},      {13, "Backspace"}, {28, "Ctrl+"},
                        {40, "`"},        {41, "Shift+"}, {42, "\\"},        {53, ""},
                        {55, "Alt+"},     {56, "Space"},  {68, "GreyEnter"}, {81, "Insert"},
                        {82, "Delete"},   {84, ""},       {85, "Left\\"},    {87, "F12"}};
  // Labels are display text, not names: "Esc" rather than "esc", modifier keys end in "+", and
  // some positions have an empty label.
  for (const Case& c : cases) EXPECT_EQ(key_label(c.index), c.label) << c.index;
  // Indexes outside 0 to KEY_POSITIONS - 1 give an empty label instead of failing.
  EXPECT_EQ(key_label(-1), "");
  EXPECT_EQ(key_label(KEY_POSITIONS), "");

  set_key_label(82, "Entf");
  // A long label is cut to its first 15 characters, as key_label(0) shows below; only the index
  // that was set changes.
  set_key_label(0, "AVeryLongLabelForEscape");
  EXPECT_EQ(key_label(82), "Entf");
  EXPECT_EQ(key_label(0), "AVeryLongLabelF");
  EXPECT_EQ(key_label(81), "Insert");
  reset_key_labels();
  EXPECT_EQ(key_label(82), "Delete");
}

// ---- Default bindings and lookup -------------------------------------------------------------

TEST_F(KeyMapTest, DefaultCountsPerModifierGroup) {
  // Expected bound counts per group, in the order none, shift, ctrl, shift+ctrl, alt, shift+alt,
  // ctrl+alt, shift+ctrl+alt; the last group starts empty.
  const int expected[MODIFIER_GROUPS] = {56, 45, 65, 31, 65, 44, 7, 0};
  for (int m = 0; m < MODIFIER_GROUPS; ++m) {
    int bound = 0;
    // A group's commands array holds one command id per key position, and zero means unbound.
    for (uint8_t c : key_map.commands[static_cast<size_t>(m)]) bound += c != 0;
    EXPECT_EQ(bound, expected[m]) << "modifier group " << m;
  }
}

TEST_F(KeyMapTest, DefaultBindingsOfEveryGroup) {
  struct Case {
    Stroke key;
    int command;
  };
  // A zero command means unbound, and TwoCharKey marks a key that begins a two-key sequence.
  const Case cases[] = {
      // No modifier.
      {key::Esc, cmd::RestoreLine}, {key::Quote, cmd::TwoCharKey}, {kM, cmd::TwoCharKey},
      {key::Space, cmd::ScreenDown}, {key::Center, cmd::CenterWindow}, {key::F12, cmd::RepeatGrep},
      {key::PadEnter, cmd::Rturn}, {key::Z, 0}, {key::Digit1, 0}, {key::Key102, 0},
      // Shift.
      {key::Esc | SHIFT, cmd::SetBreakPoint}, {key::Semicolon | SHIFT, cmd::TwoCharKey},
      {key::Left | SHIFT, cmd::StreamCharLeft}, {key::F12 | SHIFT, cmd::DefineGrep},
      {kS | SHIFT, 0}, {key::Tab | SHIFT, cmd::BackTab},
      // Ctrl.
      {kK | CTRL, cmd::TwoCharKey}, {key::LBracket | CTRL, cmd::AbortCommand},
      {key::Backslash | CTRL, cmd::PullDown}, {key::Space | CTRL, cmd::PseudoMacro},
      {key::Del | CTRL, cmd::StreamDeleteChar}, {key::Digit1 | CTRL, 0},
      // Shift+Ctrl.
      {key::Minus | SHIFT | CTRL, cmd::EraseBegOfLine}, {key::Ins | SHIFT | CTRL, cmd::KopyToClipboard},
      {kF7 | SHIFT | CTRL, 0}, {key::F12 | SHIFT | CTRL, cmd::MakeHalfHorizontal},
      // Alt.
      {key::Digit1 | ALT, cmd::SetMark1}, {key::Semicolon | ALT, cmd::WordEndLeft},
      {key::PadPlus | ALT, cmd::SumBlock}, {key::Ins | ALT, cmd::ToggleDraw}, {key::Center | ALT, 0},
      // Shift+Alt.
      {kG | SHIFT | ALT, cmd::ToggleGraphicChars}, {key::Quote | SHIFT | ALT, cmd::StringEndRight},
      {key::PgDn | SHIFT | ALT, cmd::HalfScreenRight}, {key::F1 | SHIFT | ALT, 0},
      // Ctrl+Alt.
      {key::Q | CTRL | ALT, cmd::ToggleQuickEdit}, {key::Backquote | CTRL | ALT, cmd::BlockInvertCase},
      {kF2 | CTRL | ALT, cmd::SaveAll}, {key::Del | CTRL | ALT, 0},
      // Shift+Ctrl+Alt.
      {key::Q | SHIFT | CTRL | ALT, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(lookup_key(c.key), c.command) << std::hex << c.key;
}

TEST_F(KeyMapTest, LookupOfCharactersKeysAndCommandStrokes) {
  EXPECT_EQ(lookup_key('q'), 0);  // a character types itself whatever q is bound to
  EXPECT_EQ(lookup_key(0), 0);
  EXPECT_EQ(lookup_key(0xFF), 0);
  EXPECT_EQ(lookup_key(key::Q), cmd::Quit);
  // A command stroke looks up to its own command, Null included, without touching the tables.
  EXPECT_EQ(lookup_key(command_stroke(cmd::Help)), cmd::Help);
  EXPECT_EQ(lookup_key(command_stroke(cmd::Null)), cmd::Null);
  EXPECT_EQ(lookup_key(NO_KEY), 0);
  EXPECT_EQ(lookup_key(static_cast<Stroke>(0xFFFF013A)), 0);  // negative high word: no key
  EXPECT_EQ(lookup_key(KEY_NAMED + KEY_POSITIONS), 0);        // past the last key position
  EXPECT_EQ(lookup_key(two_key(kK | CTRL, kI)), 0);            // sequences start empty
}

// add_default_two_key_bindings reports success with 0.
TEST_F(KeyMapTest, DefaultSequences) {
  ASSERT_EQ(add_default_two_key_bindings(), 0);
  struct Case {
    Stroke first, second;
    int command;
  };
  const Case cases[] = {
      {kK | CTRL, kI, cmd::BlockIndentN},      {kK | CTRL, kU, cmd::BlockUndentN},
      {kK | CTRL, key::Period | SHIFT, cmd::BlockIndent}, {kK | CTRL, key::Comma | SHIFT, cmd::BlockUndent},
      {kK | CTRL, kI | CTRL, 0},                {kK | CTRL, kU | CTRL, 0},
      {kM, key::Digit1 + 2, cmd::SetMark3},    {key::Quote, key::Quote, cmd::PreviousPosition},
      {key::Quote, key::Digit1, cmd::GotoMark1}, {key::Quote, kDigit6 | SHIFT, cmd::TopOfFile},
      {key::Quote, kDigit4 | SHIFT, cmd::EndOfFile}, {key::Semicolon | SHIFT, kF, cmd::Status},
      {key::Semicolon | SHIFT, key::Q | SHIFT, cmd::QuitAll}, {key::Semicolon | SHIFT, kX, cmd::GotoWindow},
      {kK | CTRL, kX, 0},                       {kM, key::Digit1 + 3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lookup_key(two_key(c.first, c.second)), c.command) << text_of(two_key(c.first, c.second));

  // ":X" plays a built-in macro: GotoWindow, then the answer 1.
  key_map.current_macro = nullptr;
  // A lookup that yields Macro also sets key_map.current_macro; it was cleared just before so that
  // this lookup is what set it.
  ASSERT_EQ(lookup_key(two_key(key::Semicolon | SHIFT, kX | SHIFT)), cmd::Macro);
  const MacroRecord* m = key_map.current_macro;
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->count, 2);
  EXPECT_EQ(macro_stroke(*m, 0), command_stroke(cmd::GotoWindow));
  EXPECT_EQ(macro_stroke(*m, 1), '1');

  // Binding them again (a second start) replaces rather than adds.
  ASSERT_EQ(add_default_two_key_bindings(), 0);
  // The sequence still resolves to the same command after the second call.
  EXPECT_EQ(lookup_key(two_key(kK | CTRL, kI)), cmd::BlockIndentN);
}

TEST_F(KeyMapTest, BindingAKeyFreesItsMacro) {
  const Stroke k = key::F1 | CTRL | ALT;  // unbound at start
  // bind_key_macro takes the macro, and lookups of the key then report Macro with current_macro
  // pointing at it.
  EXPECT_EQ(bind_key_macro(k, macro_of({'a', 'b'})), 0);
  ASSERT_EQ(lookup_key(k), cmd::Macro);
  ASSERT_NE(key_map.current_macro, nullptr);
  EXPECT_EQ(key_map.current_macro->count, 2);

  // The replaced macro is freed (the sanitizers report it otherwise) and forgotten.
  EXPECT_EQ(bind_key(k, cmd::Help), 0);
  // Rebinding clears current_macro as well, so nothing is left pointing at the freed record.
  EXPECT_EQ(key_map.current_macro, nullptr);
  EXPECT_EQ(lookup_key(k), cmd::Help);
  // macros is indexed by modifier group, then by position from KEY_NAMED; group 6 holds ctrl+alt.
  EXPECT_EQ(key_map.macros[6][key::F1 - KEY_NAMED], nullptr);

  EXPECT_EQ(bind_key(k, 0), 0);
  EXPECT_EQ(lookup_key(k), 0);
  // bind_key refuses plain characters, command strokes and positions past the last, returning -1
  // and binding nothing.
  EXPECT_EQ(bind_key('a', cmd::Help), -1);
  EXPECT_EQ(bind_key(command_stroke(cmd::Help), cmd::Help), -1);
  EXPECT_EQ(bind_key(KEY_NAMED + KEY_POSITIONS, cmd::Help), -1);
}

// Found by the configuration fuzzer: a reset left a stray pointer among the macros, which the
// next reset freed.
TEST_F(KeyMapTest, AResetLeavesNoMacroAndTheStartTables) {
  // Gives the first reset a macro to release.
  ASSERT_EQ(bind_key_macro(key::F1 | CTRL | ALT, macro_of({'a', 'b'})), 0);
  // Two rounds: the second reset must find nothing left over from the first that it would free
  // again.
  for (int round = 0; round < 2; ++round) {
    reset_key_map();
    for (const auto& group : key_map.macros)
      for (const MacroRecord* m : group) EXPECT_EQ(m, nullptr);
    // After a reset every scan code maps to KEY_NAMED plus itself, so no key is remapped.
    for (int i = 0; i < SCAN_CODES; ++i) EXPECT_EQ(key_map.scan_map[static_cast<size_t>(i)], KEY_NAMED + i);
    // The default single-key bindings are back after each reset.
    EXPECT_EQ(lookup_key(key::F1 + 1), cmd::Save);  // F2
    EXPECT_EQ(key_map.current_macro, nullptr);
  }
}

TEST_F(KeyMapTest, SequencesAndPairsKeepToTheirSubtrees) {
  // Pseudo-macro pairs below the root, sequences above it; signed order on the high word.
  const Stroke pairs[] = {('i' << 8) | 'f', ('d' << 8) | 'o', ('~' << 8) | '!', ('!' << 8) | '~'};
  const Stroke sequences[] = {two_key(kK | CTRL, kI), two_key(kM, key::Digit1), two_key(key::F12 | 0xE00, key::Esc),
                              two_key(key::Esc, key::F12 | 0xE00)};
  // bind_sequence returns the node it filled in, or null on failure.
  for (Stroke p : pairs) ASSERT_NE(bind_sequence(key_map.global, p, cmd::Macro), nullptr);
  for (Stroke s : sequences) ASSERT_NE(bind_sequence(key_map.global, s, cmd::Help), nullptr);

  for (Stroke p : pairs) {
    EXPECT_NE(find_node(key_map.global.pseudo_macros(), p), nullptr) << std::hex << p;
    EXPECT_EQ(find_node(key_map.global.two_keys(), p), nullptr) << std::hex << p;
  }
  for (Stroke s : sequences) {
    EXPECT_NE(find_node(key_map.global.two_keys(), s), nullptr) << std::hex << s;
    EXPECT_EQ(find_node(key_map.global.pseudo_macros(), s), nullptr) << std::hex << s;
  }
  // The root is stored under KEY_TREE_ROOT and finds itself; a null tree finds nothing.
  EXPECT_EQ(find_node(&key_map.global.root, KEY_TREE_ROOT), &key_map.global.root);
  EXPECT_EQ(find_node(nullptr, pairs[0]), nullptr);

  // Rebinding keeps the node, frees its macro and takes the new command.
  KeyNode* node = find_node(&key_map.global.root, pairs[0]);
  // The node gets a macro of its own so that rebinding has something it must free.
  node->macro = macro_of({'x'});
  // Rebinding returns the same node rather than a new one.
  EXPECT_EQ(bind_sequence(key_map.global, pairs[0], cmd::Status), node);
  EXPECT_EQ(node->macro, nullptr);
  EXPECT_EQ(node->command, cmd::Status);
}

TEST_F(KeyMapTest, KeyForCommandSkipsTypingKeys) {
  ASSERT_EQ(add_default_two_key_bindings(), 0);
  struct Case {
    int command;
    Stroke key;
  };
  const Case cases[] = {
      {cmd::Quit, kF3},                             // q types in a writable file
      {cmd::ScreenDown, key::PgDn},                 // so do f and space
      {cmd::PreviousPosition, key::Backquote | ALT},
      {cmd::TopOfFile, key::Home | CTRL},           // s+b types B
      {cmd::SetMark1, key::Digit1 | ALT},
      {cmd::Help, key::F1},
      {cmd::BlockIndentN, two_key(kK | CTRL, kI)},  // only a sequence
      {cmd::GotoMark1, key::Digit1 | SHIFT | ALT},
      {cmd::About, 0},                              // bound nowhere
      {cmd::Null, 0},
  };
  // A key that would type a character in a writable file is never shown, so Quit comes out as F3
  // and not q; zero means no usable key.
  for (const Case& c : cases) EXPECT_EQ(find_key_for_command(c.command), c.key) << command_name(c.command);
}

TEST_F(KeyMapTest, KeyForCommandWalksSequencesNodeFirst) {
  // A sequence whose first key types is never shown; of the others, the tree is walked node,
  // left, right, so the first bound wins over a smaller key bound later.
  ASSERT_NE(bind_sequence(key_map.global, two_key(key::Quote, kB), cmd::About), nullptr);
  // Quote starts the only sequence bound to About and Quote types itself, so there is still no key
  // to show.
  EXPECT_EQ(find_key_for_command(cmd::About), 0);
  ASSERT_NE(bind_sequence(key_map.global, two_key(kK | CTRL, key::F12), cmd::About), nullptr);
  ASSERT_NE(bind_sequence(key_map.global, two_key(kK | CTRL, key::Esc), cmd::About), nullptr);
  EXPECT_EQ(find_key_for_command(cmd::About), two_key(kK | CTRL, key::F12));
  // A single key comes before any sequence.
  ASSERT_EQ(bind_key(key::F12 | SHIFT | CTRL | ALT, cmd::About), 0);
  EXPECT_EQ(find_key_for_command(cmd::About), key::F12 | SHIFT | CTRL | ALT);
}

// ---- Translation -----------------------------------------------------------------------------

TEST_F(TranslateKeyTest, TwoKeySequenceWaitsForAnyNextKey) {
  ASSERT_EQ(add_default_two_key_bindings(), 0);
  // Collects the index of each status word the translation shows.
  keymap_hooks.show_status_word = [](int index) { status_words.push_back(index); };

  EXPECT_EQ(translate(kK, 0x0B, CTRL), 0);  // Ctrl+K: wait
  // The first key of a sequence is held in pending until the next key arrives.
  EXPECT_EQ(key_map.pending, kK | CTRL);
  // Starting the wait shows status word 5; ending it shows 0, as checked below.
  EXPECT_EQ(status_words, std::vector<int>{5});
  Stroke s = translate(kI, 'i');  // the second key counts as a key, not as 'i'
  EXPECT_EQ(s, two_key(kK | CTRL, kI));
  EXPECT_EQ(lookup_key(s), cmd::BlockIndentN);
  EXPECT_EQ(key_map.pending, 0);
  EXPECT_EQ(status_words, (std::vector<int>{5, 0}));

  EXPECT_EQ(translate(kK, 0x0B, CTRL), 0);
  s = translate(kX, 'x');  // unbound: the wait ends all the same
  EXPECT_EQ(s, two_key(kK | CTRL, kX));
  EXPECT_EQ(lookup_key(s), 0);
  EXPECT_EQ(key_map.pending, 0);
  // With the wait over, x is a plain character again.
  EXPECT_EQ(translate(kX, 'x'), 'x');
}

TEST_F(TranslateKeyTest, LettersAreKeysOnlyForCommandReadsInReadOnlyFiles) {
  // Lives on the stack; TearDown clears state.file before it goes away.
  FileRecord file{};
  state.file = &file;
  file.read_only = 1;
  // In a read-only file a command read turns a letter into its key, so q runs Quit.
  EXPECT_EQ(translate(key::Q, 'q', 0, true), key::Q);
  EXPECT_EQ(lookup_key(key::Q), cmd::Quit);
  EXPECT_EQ(translate(key::Q, 'q', 0, false), 'q');  // a prompt's read
  // Shift is kept on the key even though the character was already upper case.
  EXPECT_EQ(translate(key::Q, 'Q', SHIFT, true), key::Q | SHIFT);
  file.read_only = 0;
  // In a writable file the same read gives the character, for typing.
  EXPECT_EQ(translate(key::Q, 'q', 0, true), 'q');

  // The built-in sequences start with plain keys, so they work in a read-only file: m 1.
  ASSERT_EQ(add_default_two_key_bindings(), 0);
  file.read_only = 1;
  // m waits as a first key, and the following read completes the sequence even though it is a
  // prompt read.
  EXPECT_EQ(translate(kM, 'm', 0, true), 0);
  EXPECT_EQ(lookup_key(translate(key::Digit1, '1', 0, false)), cmd::SetMark1);
}

TEST_F(TranslateKeyTest, ReadKeyTakesTheCommandMarkForOneRead) {
  // read_key needs the console initialised before events can be read.
  ASSERT_EQ(console_init(), 0);
  FileRecord file{};
  file.read_only = 1;
  state.file = &file;
  console_->push_event(press(key::Q, 'q'));
  console_->push_event(press(key::Q, 'q'));
  // keys_only acts as a command read for exactly one read_key; that read clears it, so the second
  // q comes back as a character.
  state.keys_only = 1;
  EXPECT_EQ(read_key(), static_cast<uint32_t>(key::Q));
  EXPECT_EQ(state.keys_only, 0);
  EXPECT_EQ(read_key(), static_cast<uint32_t>('q'));

  // A first key gives nothing to the caller: read_key goes on to the second.
  ASSERT_EQ(add_default_two_key_bindings(), 0);
  // read_key loops past the zero a first key yields and returns the finished sequence.
  console_->push_event(press(kK, 0x0B, CTRL));
  console_->push_event(press(kU, 'u'));
  EXPECT_EQ(read_key(), static_cast<uint32_t>(two_key(kK | CTRL, kU)));
}

TEST_F(TranslateKeyTest, LanguageContextsComeBeforeTheGlobalOne) {
  // Static so that the captureless hook can reach them.
  static KeyContext own, parent;
  static bool highlighting;
  init_key_context(own);
  init_key_context(parent);
  // The hook hands out contexts by depth, the language's own first and then its parent; null ends
  // the search and falls back to the global context.
  keymap_hooks.language_context = [](int depth) -> KeyContext* {
    if (!highlighting) return nullptr;
    return depth == 0 ? &own : depth == 1 ? &parent : nullptr;
  };
  const Stroke seq = two_key(kK | CTRL, kX), other = two_key(kK | CTRL, kE);
  ASSERT_NE(bind_sequence(key_map.global, seq, cmd::Help), nullptr);
  ASSERT_NE(bind_sequence(key_map.global, other, cmd::Status), nullptr);
  ASSERT_NE(bind_sequence(own, seq, 0), nullptr);  // a removed binding does not hide the others
  ASSERT_NE(bind_sequence(parent, seq, cmd::About), nullptr);

  highlighting = true;
  // The parent's About is found before the global Help, because own's zero binding is passed over.
  EXPECT_EQ(lookup_key(seq), cmd::About);
  // A sequence bound only globally is still found while contexts are active.
  EXPECT_EQ(lookup_key(other), cmd::Status);
  ASSERT_NE(bind_sequence(own, seq, cmd::Redo), nullptr);
  EXPECT_EQ(lookup_key(seq), cmd::Redo);
  highlighting = false;
  // Without highlighting the hook returns null at once, so only the global binding counts.
  EXPECT_EQ(lookup_key(seq), cmd::Help);

  // The contexts are static, so their trees are freed here explicitly.
  free_key_context(own);
  free_key_context(parent);
}

TEST_F(TranslateKeyTest, GraphicSets) {
  struct Case {
    int set;
    KeyCode key;
    uint8_t ch;
    Stroke expected;
    int set_after;
  };
  // Each row gives the starting set, the key, its character, the stroke expected and the set
  // afterwards. Sets 2, 3 and 6 replace digits and minus with other byte values, set 1 gives '+',
  // letters and movement keys pass through, and some function keys return 0 while switching sets
  // (F6 from 2 to 1, F5 from 1 to 6, F2 from 1 to 3) or leaving them as they are (F1, F3). At -2
  // nothing is replaced, F6 included.
  const Case cases[] = {
      {2, kDigit7, '7', 0xDA, 2},       {2, key::Minus, '-', 0xC4, 2},  {2, key::Digit0, '0', 0xB3, 2},
      {3, key::Digit1 + 8, '9', 0xBB, 3}, {1, kDigit7, '7', '+', 1},     {6, key::Minus, '-', 0xFE, 6},
      {2, key::A, 'a', 'a', 2},         {2, key::Left, 0, key::Left, 2},
      {2, kF6, 0, 0, 1},                {2, key::F1, 0, 0, 2},          {1, kF5, 0, 0, 6},
      {4, kF3, 0, 0, 4},                {1, kF2, 0, 0, 3},
      {-2, kDigit7, '7', '7', -2},      {-2, kF6, 0, kF6, -2},
  };
  int refreshed = 0;
  // A static pointer lets the captureless hook count into the local variable.
  static int* refreshed_ptr;
  refreshed_ptr = &refreshed;
  keymap_hooks.show_graphic_set = [] { ++*refreshed_ptr; };
  int f_keys = 0;
  for (const Case& c : cases) {
    mode.graphic_set = static_cast<int32_t>(c.set);
    EXPECT_EQ(translate(c.key, c.ch), c.expected) << "set " << c.set << " key " << std::hex << c.key;
    EXPECT_EQ(mode.graphic_set, c.set_after) << "set " << c.set << " key " << std::hex << c.key;
    // Each key that returns 0 refreshes the set display once, so refreshes must equal the zero
    // results.
    f_keys += c.expected == 0;
  }
  EXPECT_EQ(refreshed, f_keys);
}

TEST_F(TranslateKeyTest, ToggleGraphicCharsRunsAtOnce) {
  // reset_state leaves the graphic set at -2.
  EXPECT_EQ(mode.graphic_set, -2);
  // Without a hook the translation toggles the set itself and reports 0.
  EXPECT_EQ(translate(kG, 0, SHIFT | ALT), 0);
  EXPECT_EQ(mode.graphic_set, 2);
  EXPECT_EQ(translate(kDigit7, '7'), 0xDA);
  keymap_hooks.toggle_graphic_chars = [] { ++graphic_toggles; };
  // Once a hook is installed it is called instead, and the set is not touched here.
  EXPECT_EQ(translate(kG, 0, SHIFT | ALT), 0);
  EXPECT_EQ(graphic_toggles, 1);
  EXPECT_EQ(mode.graphic_set, 2);  // left to the command
}

TEST_F(TranslateKeyTest, OneStrokeMacrosActAsTheirStroke) {
  // Static for the captureless recording hook, which returns the key currently being recorded
  // into.
  static Stroke recording;
  recording = 0;
  keymap_hooks.recording_key = [] { return recording; };
  const KeyCode k = key::F1 | CTRL | ALT;  // unbound at start
  struct Case {
    Stroke element;
    bool caps;
    Stroke expected;
  };
  // Caps lock swaps the case of one-character letter macros, including the 0x84 and 0x8E pair;
  // digits, keys, command strokes and sequences come out unchanged.
  const Case cases[] = {
      {'a', false, 'a'},        {'a', true, 'A'},         {'A', true, 'a'},
      {'1', true, '1'},         {0x84, true, 0x8E},       {0x8E, true, 0x84},  // a-umlaut and A-umlaut
      {key::F1, true, key::F1}, {command_stroke(cmd::Help), true, command_stroke(cmd::Help)},
      {two_key(kK | CTRL, kI), false, two_key(kK | CTRL, kI)},
  };
  for (const Case& c : cases) {
    // Each round rebinds the same key, so the previous round's macro is freed.
    ASSERT_EQ(bind_key_macro(k, macro_of({c.element})), 0);
    console_->caps = c.caps;
    EXPECT_EQ(translate(key::F1, 0, CTRL | ALT), c.expected) << std::hex << c.element << " caps " << c.caps;
  }

  // The key being recorded into reaches the recorder as itself, to end the recording.
  recording = k;
  // When k is the key being recorded into, it comes back as itself, so the recorder sees it.
  EXPECT_EQ(translate(key::F1, 0, CTRL | ALT), k);
  recording = 0;
  // A longer macro is played by the main loop: the key stays the key.
  ASSERT_EQ(bind_key_macro(k, macro_of({'a', 'b'})), 0);
  // A macro of two or more strokes is not expanded by the translation.
  EXPECT_EQ(translate(key::F1, 0, CTRL | ALT), k);
}

TEST_F(TranslateKeyTest, ScanCodeMapAppliesBeforeEncoding) {
  // scan_map is indexed by position from KEY_NAMED and holds the key the position acts as.
  key_map.scan_map[key::F1 - KEY_NAMED] = key::F1 + 1;   // F1 acts as F2
  key_map.scan_map[key::Z - KEY_NAMED] = key::Enter;     // Z acts as Enter: no character
  // The modifiers survive the remapping.
  EXPECT_EQ(translate(key::F1, 0, SHIFT), (key::F1 + 1) | SHIFT);
  // A key remapped to Enter drops the character z it would otherwise have typed.
  EXPECT_EQ(translate(key::Z, 'z'), key::Enter);
  // A scan code past the table yields 0, which ignores the event.
  EXPECT_EQ(translate(KEY_NAMED + SCAN_CODES, 0), 0);  // out of range: nothing
}

}  // namespace
}  // namespace wyr
