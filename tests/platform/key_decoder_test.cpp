#include "platform/key_decoder.h"
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "config/key_modifiers.h"

namespace wyr {
namespace {

using namespace std::string_literals;

constexpr uint16_t S = KEY_SHIFT, C = KEY_CTRL, A = KEY_ALT;
constexpr KeyCode kC = key::Z + 2, kI = key::Q + 7, kJ = key::A + 6, kO = key::Q + 8, kS = key::A + 1,
                  kX = key::Z + 1;

std::vector<KeyEvent> events_of(KeyDecoder& d) {
  std::vector<KeyEvent> out;
  KeyEvent ev;
  while (d.next(&ev)) out.push_back(ev);
  return out;
}

// Feed the bytes whole or one at a time (as a slow line would deliver them), then let the
// decoder settle, as the terminal does when nothing more comes.
std::vector<KeyEvent> decode(const std::string& bytes, bool byte_by_byte = false, KeyDecoder* with = nullptr) {
  KeyDecoder own;
  KeyDecoder& d = with ? *with : own;
  if (byte_by_byte)
    for (char b : bytes) d.feed(std::string(1, b));
  else
    d.feed(bytes);
  d.settle();
  return events_of(d);
}

std::vector<KeyCode> codes_of(const std::vector<KeyEvent>& evs, bool keys_only = false, bool num_lock = true) {
  std::vector<KeyCode> out;
  for (const KeyEvent& ev : evs) out.push_back(encode_key(ev, keys_only, num_lock));
  return out;
}

std::string printable(const std::string& bytes) {
  std::string s;
  for (unsigned char b : bytes) {
    if (b == 0x1b) s += "ESC ";
    else if (b < 0x20 || b >= 0x7f) s += "\\x" + std::to_string(b) + " ";
    else s += static_cast<char>(b);
  }
  return s;
}

struct Row {
  std::string bytes;
  KeyCode key;
  uint8_t ch;
  uint16_t mods;
  bool grey;
  KeyCode code;  // what encode_key makes of it (Num Lock on, not keys only)
};

// Every keystroke a terminal can send for the keys of the PC keyboard, one event each.
const Row kKeys[] = {
    // Control bytes.
    {"\x13", kS, 0, C, false, 0x51E},  // Ctrl+S
    {"\x01", key::A, 0, C, false, 0x51D},
    {"\x03", kC, 0, C, false, 0x52D},
    {"\x1a", key::Z, 0, C, false, 0x52B},
    {"\x0a", kJ, 0, C, false, 0x523},
    {"\x00"s, key::Space, 0, C, false, 0x538},
    {"\x1c", key::Backslash, 0, C, false, 0x52A},
    {"\x1d", key::RBracket, 0, C, false, 0x51A},
    {"\x1e", key::Digit1 + 5, 0, C, false, 0x506},  // Ctrl+6
    {"\x1f", key::Slash, 0, C, false, 0x534},
    {"\t", key::Tab, 0, 0, false, 0x10E},
    {"\r", key::Enter, 0, 0, false, 0x11B},
    {"\x7f", key::Backspace, 0, 0, false, 0x10D},
    {"\x08", key::Backspace, 0, 0, false, 0x10D},
    // Text, with the key it comes from.
    {"a", key::A, 'a', 0, false, 'a'},
    {"A", key::A, 'A', S, false, 'A'},  // Shift+A types A
    {"!", key::Digit1, '!', S, false, '!'},
    {"0", key::Digit0, '0', 0, false, '0'},
    {" ", key::Space, ' ', 0, false, ' '},
    {"~", key::Backquote, '~', S, false, '~'},
    {"\xc3\xa9", 0, 0x82, 0, false, 0x82},      // é
    {"\xc2\xa0", 0, 0xFF, 0, false, 0xFF},      // no-break space
    {"\xe2\x94\x80", 0, 0xC4, 0, false, 0xC4},  // a line-drawing character
    // ESC and a key is Alt with it.
    {"\x1b", key::Esc, 0, 0, false, 0x100},  // alone
    {"\x1bx", kX, 0, A, false, 0x92C},
    {"\x1bX", kX, 0, A | S, false, 0xB2C},
    {"\x1b\x01", key::A, 0, C | A, false, 0xD1D},
    {"\x1b\r", key::Enter, 0, A, false, 0x91B},
    {"\x1b\x7f", key::Backspace, 0, A, false, 0x90D},
    {"\x1b[", key::LBracket, 0, A, false, 0x919},  // Alt+[ with nothing after it
    {"\x1bO", kO, 0, A | S, false, 0xB17},
    {"\x1b\xc3\xa9", 0, 0x82, A, false, 0x82},  // Alt with a national character types it
    // The cursor block: grey keys.
    {"\x1b[A", key::Up, 0, 0, true, 0x147},
    {"\x1bOA", key::Up, 0, 0, true, 0x147},
    {"\x1b[1;2A", key::Up, 0, S, true, 0x347},  // grey Up with Shift
    {"\x1b[1;5D", key::Left, 0, C, true, 0x54A},
    {"\x1b[1;3C", key::Right, 0, A, true, 0x94C},
    {"\x1b\x1b[B", key::Down, 0, A, true, 0x94F},
    {"\x1b[H", key::Home, 0, 0, true, 0x146},
    {"\x1b[F", key::End, 0, 0, true, 0x14E},
    {"\x1bOH", key::Home, 0, 0, true, 0x146},
    {"\x1b[1~", key::Home, 0, 0, true, 0x146},
    {"\x1b[4~", key::End, 0, 0, true, 0x14E},
    {"\x1b[7~", key::Home, 0, 0, true, 0x146},
    {"\x1b[8~", key::End, 0, 0, true, 0x14E},
    {"\x1b[2~", key::Ins, 0, 0, true, 0x151},
    {"\x1b[3~", key::Del, 0, 0, true, 0x152},
    {"\x1b[5~", key::PgUp, 0, 0, true, 0x148},
    {"\x1b[6~", key::PgDn, 0, 0, true, 0x150},
    {"\x1b[3;5~", key::Del, 0, C, true, 0x552},
    {"\x1b[6;2~", key::PgDn, 0, S, true, 0x350},
    {"\x1b[E", key::Center, 0, 0, false, 0x14B},
    {"\x1b[Z", key::Tab, 0, S, false, 0x30E},
    // Function keys.
    {"\x1bOP", key::F1, 0, 0, false, 0x13A},
    {"\x1bOS", key::F1 + 3, 0, 0, false, 0x13D},
    {"\x1b[11~", key::F1, 0, 0, false, 0x13A},
    {"\x1b[13~", key::F1 + 2, 0, 0, false, 0x13C},
    {"\x1b[15~", key::F1 + 4, 0, 0, false, 0x13E},
    {"\x1b[17~", key::F1 + 5, 0, 0, false, 0x13F},
    {"\x1b[21~", key::F10, 0, 0, false, 0x143},
    {"\x1b[23~", key::F11, 0, 0, false, 0x156},
    {"\x1b[24~", key::F12, 0, 0, false, 0x157},
    {"\x1b[1;2P", key::F1, 0, S, false, 0x33A},
    {"\x1b[1;5R", key::F1 + 2, 0, C, false, 0x53C},
    {"\x1b[20;3~", key::F1 + 8, 0, A, false, 0x942},
    {"\x1b[24;6~", key::F12, 0, C | S, false, 0x757},
    {"\x1b[[A", key::F1, 0, 0, false, 0x13A},  // the Linux console's form
    // xterm modifyOtherKeys.
    {"\x1b[27;6;65~", key::A, 0, C | S, false, 0x71D},  // Ctrl+Shift+A
    {"\x1b[27;5;49~", key::Digit1, 0, C, false, 0x501},
    {"\x1b[27;5;59~", key::Semicolon, 0, C, false, 0x526},
    {"\x1b[27;5;13~", key::Enter, 0, C, false, 0x51B},
    {"\x1b[27;2;13~", key::Enter, 0, S, false, 0x31B},
    {"\x1b[27;5;9~", key::Tab, 0, C, false, 0x50E},
    {"\x1b[27;6;33~", key::Digit1, 0, C | S, false, 0x701},
    {"\x1b[27;3;97~", key::A, 0, A, false, 0x91D},
    // The progressive keyboard protocol (CSI u).
    {"\x1b[97;6u", key::A, 0, C | S, false, 0x71D},  // Ctrl+Shift+A
    {"\x1b[65;6u", key::A, 0, C | S, false, 0x71D},  // the same with the shifted code
    {"\x1b[115;5u", kS, 0, C, false, 0x51E},
    {"\x1b[53;5u", key::Digit1 + 4, 0, C, false, 0x505},  // Ctrl+5
    {"\x1b[59;5u", key::Semicolon, 0, C, false, 0x526},
    {"\x1b[13;5u", key::Enter, 0, C, false, 0x51B},
    {"\x1b[13;2u", key::Enter, 0, S, false, 0x31B},
    {"\x1b[9;5u", key::Tab, 0, C, false, 0x50E},
    {"\x1b[127;5u", key::Backspace, 0, C, false, 0x50D},
    {"\x1b[105;5u", kI, 0, C, false, 0x516},  // Ctrl+I, told apart from Tab
    {"\x1b[27u", key::Esc, 0, 0, false, 0x100},
    {"\x1b[97;5:1u", key::A, 0, C, false, 0x51D},
    {"\x1b[97;2u", key::A, 'A', S, false, 'A'},
    {"\x1b[49;2u", key::Digit1, '!', S, false, '!'},
    {"\x1b[233;5u", 0, 0x82, C, false, 0x82},
    {"\x1b[57407u", key::Up, '8', 0, false, '8'},           // keypad 8, Num Lock on
    {"\x1b[57407;2u", key::Up, 0, S, false, 0x147},         // Shift+keypad 8: no shift bit
    {"\x1b[57419u", key::Up, 0, 0, false, 0x147},           // keypad Up
    {"\x1b[57413u", key::PadPlus, '+', 0, false, '+'},      // keypad +, Num Lock on
    {"\x1b[57413;2u", key::PadPlus, '+', S, false, 0x14D},  // Shift+keypad +
    {"\x1b[57414u", key::PadEnter, 0, 0, false, 0x144},
    {"\x1b[57410u", key::PadSlash, '/', 0, false, '/'},
    {"\x1b[57409u", key::Del, '.', 0, false, '.'},
    {"\x1b[57427u", key::Center, 0, 0, false, 0x14B},
    {"\x1b[57361u", key::PrintScreen, 0, 0, false, 0x153},
    {"\x1b[57362;5u", key::CtrlBreak, 0, 0, false, 0x135},
    // The keypad in application mode.
    {"\x1bOk", key::PadPlus, '+', 0, false, '+'},
    {"\x1bOM", key::PadEnter, 0, 0, false, 0x144},
    {"\x1bOx", key::Up, '8', 0, false, '8'},
    {"\x1bOj", key::PadStar, '*', 0, false, '*'},
    // rxvt's modified keys.
    {"\x1b[2^", key::Ins, 0, C, true, 0x551},
    {"\x1b[a", key::Up, 0, S, true, 0x347},
    {"\x1bOd", key::Left, 0, C, true, 0x54A},
    {"\x1b[2$", key::Ins, 0, S, true, 0x351},
};

TEST(KeyDecoder, EachSequenceGivesItsKeyWholeOrInPieces) {
  for (const Row& r : kKeys) {
    for (bool split : {false, true}) {
      auto evs = decode(r.bytes, split);
      ASSERT_EQ(evs.size(), 1u) << printable(r.bytes) << (split ? " (byte by byte)" : "");
      const KeyEvent& ev = evs[0];
      EXPECT_EQ(ev.key, r.key) << printable(r.bytes);
      EXPECT_EQ(ev.ch, r.ch) << printable(r.bytes);
      EXPECT_EQ(ev.mods, r.mods) << printable(r.bytes);
      EXPECT_EQ(ev.grey, r.grey) << printable(r.bytes);
      EXPECT_EQ(encode_key(ev, false, true), r.code) << std::hex << printable(r.bytes);
    }
  }
}

TEST(KeyDecoder, LettersAndPunctuationCarryTheirKeyForKeysOnlyMode) {
  EXPECT_EQ(codes_of(decode("qA;?5"), true),
            (std::vector<KeyCode>{key::Q, key::A | S, key::Semicolon, key::Slash | S, key::Digit1 + 4}));
}

TEST(KeyDecoder, SeveralKeysAndBrokenSequencesInOneRead) {
  struct Case {
    std::string bytes;
    std::vector<KeyCode> codes;
  };
  const Case cases[] = {
      {"ab\r", {'a', 'b', key::Enter}},
      {"\x1b[A\x1b[B\x1bOP", {key::Up, key::Down, key::F1}},
      {"\x1b\x1b", {key::Esc, key::Esc}},
      {"\x1b\x1bx", {key::Esc, kX | A}},
      {"\x1b[1;5\x1b[A", {key::Up}},        // cut short by the next sequence
      {"\x1b[12\x01", {key::A | C}},        // cut short by a control byte
      {"\x1b[\x01", {key::LBracket | A, key::A | C}},
      {"\x1bO\x01", {kO | A | S, key::A | C}},
      {"\x1b[2$\x1b[A", {key::Ins | S, key::Up}},
      {"\x1b[2$x", {key::Ins | S, 'x'}},   // rxvt's '$' ends the sequence: x is the next key
      {"\x1b[3$@", {key::Del | S, '@'}},
      {"\x1b\x80x", {key::Esc, 'x'}},       // ESC before a byte that means nothing
      {"x\xc3(", {'x', '('}},               // a UTF-8 character cut short
  };
  for (const Case& c : cases)
    for (bool split : {false, true})
      EXPECT_EQ(codes_of(decode(c.bytes, split)), c.codes) << printable(c.bytes) << (split ? " (byte by byte)" : "");
}

// A bracketed paste is one event; its text (line breaks as '\n', tabs kept, nothing else that
// is not text) is taken beside it.
TEST(KeyDecoder, APasteIsOneEventWithItsText) {
  struct Case {
    std::string bytes;
    std::vector<KeyCode> codes;
    std::vector<std::string> pastes;
  };
  const Case cases[] = {
      {"\x1b[200~a\r\nb\tc\x01\x1b[A\xe2\x82\xac\x1b[201~d", {KEY_PASTE, 'd'}, {"a\nb\tc\xe2\x82\xac"}},
      {"\x1b[200~x\ry\nz\r\x1b[201~", {KEY_PASTE}, {"x\ny\nz\n"}},
      {"\x1b[200~\r\n\n\r\r\x1b[201~", {KEY_PASTE}, {"\n\n\n\n"}},
      {"\x1b[200~\x1b[201~", {KEY_PASTE}, {""}},
      {"a\x1b[200~b\x1b[201~\x1b[200~c\x1b[201~\x1b[B", {'a', KEY_PASTE, KEY_PASTE, key::Down}, {"b", "c"}},
      {"\x1b[200~[201~ \x1b[20\x1b[201~", {KEY_PASTE}, {"[201~ "}},
  };
  for (const Case& c : cases) {
    for (bool split : {false, true}) {
      KeyDecoder d;
      EXPECT_EQ(codes_of(decode(c.bytes, split, &d)), c.codes) << printable(c.bytes) << (split ? " (byte by byte)" : "");
      std::vector<std::string> pastes;
      for (size_t i = 0; i < c.pastes.size(); ++i) pastes.push_back(d.take_paste());
      EXPECT_EQ(pastes, c.pastes) << printable(c.bytes) << (split ? " (byte by byte)" : "");
    }
  }
}

// What some terminals send of their own, as their type tells.
TEST(KeyDecoder, TerminalsOfTheirOwnKind) {
  struct Case {
    const char* term;
    std::string bytes;
    std::vector<KeyCode> codes;
  };
  const KeyCode F3 = key::F1 + 2, F10 = key::F1 + 9;
  const Case cases[] = {
      // F13..F20: Shift+F3..Shift+F10 on the Linux console, rxvt and PuTTY; with rxvt's ^ also Ctrl.
      {"linux", "\x1b[25~", {static_cast<KeyCode>(F3 | S)}},
      {"rxvt-unicode", "\x1b[34~", {static_cast<KeyCode>(F10 | S)}},
      {"xterm", "\x1b[28~\x1b[31~", {static_cast<KeyCode>((key::F1 + 4) | S), static_cast<KeyCode>((key::F1 + 6) | S)}},
      {"rxvt", "\x1b[25^", {static_cast<KeyCode>(F3 | S | C)}},
      // The codes F11 and F12 share with Shift+F1 and Shift+F2 there are F11 and F12.
      {"linux", "\x1b[23~\x1b[24~", {key::F11, key::F12}},
      // PuTTY's application keypad: Num Lock (nothing), /, *, -, +; elsewhere those are F1..F4.
      {"putty", "\x1bOP\x1bOQ\x1bOR\x1bOS\x1bOl", {'/', '*', '-', '+'}},
      {"putty-256color", "\x1bOQ", {'/'}},
      {"xterm", "\x1bOP\x1bOS", {key::F1, key::F1 + 3}},
      // The Linux console's ESC TAB is Shift+Tab; elsewhere Alt+Tab.
      {"linux", "\x1b\t", {key::Tab | S}},
      {"xterm", "\x1b\t", {key::Tab | A}},
      // Focus reports are nothing.
      {"xterm", "\x1b[I\x1b[Oz", {'z'}},
  };
  for (const Case& c : cases) {
    for (bool split : {false, true}) {
      KeyDecoder d;
      d.set_terminal(c.term);
      EXPECT_EQ(codes_of(decode(c.bytes, split, &d)), c.codes)
          << c.term << " " << printable(c.bytes) << (split ? " (byte by byte)" : "");
    }
  }
}

TEST(KeyDecoder, MouseReports) {
  struct Case {
    std::string bytes;
    uint8_t mouse;  // 0: no event
    uint8_t button;
    int col, row;
    uint16_t mods;
  };
  const Case cases[] = {
      {"\x1b[<0;10;5M", MOUSE_PRESS, 0, 9, 4, 0},
      {"\x1b[<0;10;5m", MOUSE_RELEASE, 0, 9, 4, 0},
      {"\x1b[<2;1;1M", MOUSE_PRESS, 2, 0, 0, 0},
      {"\x1b[<32;12;6M", MOUSE_DRAG, 0, 11, 5, 0},
      {"\x1b[<40;12;6M", MOUSE_DRAG, 0, 11, 5, A},  // Alt held
      {"\x1b[<20;3;4M", MOUSE_PRESS, 0, 2, 3, C | S},
      {"\x1b[<64;80;25M", MOUSE_WHEEL_UP, 0, 79, 24, 0},
      {"\x1b[<65;80;25M", MOUSE_WHEEL_DOWN, 0, 79, 24, 0},
      {"\x1b[<66;1;1M", 0, 0, 0, 0, 0},  // sideways
      {"\x1b[<35;5;5M", 0, 0, 0, 0, 0},  // a move with no button
      {"\x1b[<0;0;5M", 0, 0, 0, 0, 0},   // no such cell
      {"\x1b[<0;5M", 0, 0, 0, 0, 0},
      {"\x1b[<0;5;5;5M", 0, 0, 0, 0, 0},
      {"\x1b[<0;99999999;5M", MOUSE_PRESS, 0, 9999, 4, 0},
  };
  for (const Case& c : cases) {
    for (bool split : {false, true}) {
      const std::vector<KeyEvent> evs = decode(c.bytes, split);
      SCOPED_TRACE(printable(c.bytes) + (split ? " (byte by byte)" : ""));
      if (!c.mouse) {
        EXPECT_TRUE(evs.empty());
        continue;
      }
      ASSERT_EQ(evs.size(), 1u);
      EXPECT_EQ(evs[0].mouse, c.mouse);
      EXPECT_EQ(evs[0].button, c.button);
      EXPECT_EQ(evs[0].mouse_col, c.col);
      EXPECT_EQ(evs[0].mouse_row, c.row);
      EXPECT_EQ(evs[0].mods, c.mods);
      EXPECT_EQ(encode_key(evs[0], false, true), KEY_MOUSE);
    }
  }
}

TEST(KeyDecoder, PastedTextNeverRunsCommands) {
  // In keys-only mode a typed letter is its key; a paste is nothing.
  EXPECT_EQ(codes_of(decode("q\x1b[200~ab\x1b[201~"), true), (std::vector<KeyCode>{key::Q, 0}));
  // A paste whose end marker never comes ends when the input goes quiet.
  KeyDecoder d;
  d.feed("\x1b[200~a");
  EXPECT_TRUE(d.in_paste());
  d.settle();
  EXPECT_FALSE(d.in_paste());
  d.feed("\x13");
  EXPECT_EQ(codes_of(events_of(d)), (std::vector<KeyCode>{KEY_PASTE, kS | C}));
  EXPECT_EQ(d.take_paste(), "a");
}

TEST(KeyDecoder, EscapeWaitsOnlyForWhatMayFollow) {
  KeyDecoder d;
  d.feed("\x1b");
  EXPECT_FALSE(d.has_event());
  EXPECT_TRUE(d.holding());
  d.feed("[1;");  // a sequence arriving in pieces is still one key
  EXPECT_FALSE(d.has_event());
  d.feed("5C");
  EXPECT_EQ(codes_of(events_of(d)), (std::vector<KeyCode>{key::Right | C}));
  EXPECT_FALSE(d.holding());
  d.feed("\x1b");
  d.settle();
  EXPECT_EQ(codes_of(events_of(d)), (std::vector<KeyCode>{key::Esc}));
  EXPECT_FALSE(d.holding());
}

TEST(KeyDecoder, GarbageGivesNoKeyAndDoesNotStick) {
  const std::string cases[] = {
      "\x1b[?1u",                 // the answer to the keyboard protocol query
      "\x1b[1;2:3A",              // a key release
      "\x1b[9999999999999~",      // a number too big
      "\x1b[1;2;3;4;5;6A",        // too many fields
      "\x1b[57441u",              // a modifier key alone
      "\x1b[57376u",              // F13
      "\x1b[57362u",              // Pause without Ctrl
      "\x1b[1;5X",                // unknown final byte
      "\x1b[ q",                  // an intermediate byte
      "\x1b[1;5",                 // cut short
      "\x1b[[",                   // cut short
      "\x1b[[z",                  // unknown
      "\x1bO5",                   // cut short
      "\x1bOz",                   // unknown
      "\x1b[" + std::string(100, '1'),  // endless
      "\x80", "\xc3", "\xff", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",  // not UTF-8
  };
  for (const std::string& c : cases) {
    for (bool split : {false, true}) {
      KeyDecoder d;
      EXPECT_TRUE(decode(c, split, &d).empty()) << printable(c);
      EXPECT_FALSE(d.holding()) << printable(c);
      EXPECT_EQ(codes_of(decode("z", false, &d)), (std::vector<KeyCode>{'z'})) << printable(c);
    }
  }
}

// A terminal gone mad (a binary file shown in it, a line noise burst): a megabyte of garbage
// in reads of any size ends, and the next key after a pause is read as it should be.
TEST(KeyDecoder, AMegabyteOfGarbageEndsAndTheNextKeyIsRead) {
  constexpr size_t MB = 1 << 20;
  std::mt19937 rng(20261213);
  auto random_bytes = [&](std::string_view alphabet) {
    std::string s(MB, '\0');
    for (char& c : s) c = alphabet.empty() ? static_cast<char>(rng() & 0xFF) : alphabet[rng() % alphabet.size()];
    return s;
  };
  const struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"random bytes", random_bytes("")},
      {"escape-heavy", random_bytes("\x1b\x1b[O;0123456789~uABCDM<?$^\x80\xc3\xe2")},
      {"one endless sequence", "\x1b[" + std::string(MB, '1')},
      {"a paste never closed", "\x1b[200~" + random_bytes("ab\r\n\t")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyDecoder d;
    KeyEvent ev;
    for (size_t at = 0; at < c.bytes.size();) {
      const size_t n = std::min<size_t>(1 + rng() % 4096, c.bytes.size() - at);
      d.feed(std::string_view(c.bytes).substr(at, n));
      while (d.next(&ev)) {
      }
      at += n;
    }
    d.settle();
    while (d.next(&ev)) {
    }
    EXPECT_FALSE(d.holding());
    EXPECT_FALSE(d.in_paste());
    EXPECT_EQ(codes_of(decode("\x1b[B", false, &d)), (std::vector<KeyCode>{key::Down}));
  }
}

TEST(KeyDecoder, CharactersWithoutAGlyphCarryTheirCodePoint) {
  KeyDecoder d;
  for (const char* typed : {"\xe2\x82\xac", "\xe4\xb8\xad", "\xf0\x9f\x98\x80"}) {  // €, 中, 😀
    for (bool split : {false, true}) {
      const std::vector<KeyEvent> evs = decode(typed, split, &d);
      ASSERT_EQ(evs.size(), 1u) << printable(typed);
      EXPECT_EQ(evs[0].ch, 0);
      EXPECT_EQ(evs[0].key, 0);
      std::string back;
      append_utf8(back, evs[0].text);
      EXPECT_EQ(back, typed);
    }
  }
  d.take_untypeable();
  EXPECT_EQ(decode("\xe2\x82\xac", false, &d).size(), 1u);
  EXPECT_EQ(decode("\x1b\xe2\x82\xac", false, &d).size(), 1u);
  EXPECT_EQ(d.take_untypeable(), 2);
  EXPECT_EQ(d.take_untypeable(), 0);
  EXPECT_EQ(decode("\xc3\xa9", false, &d).size(), 1u);
  EXPECT_EQ(d.take_untypeable(), 0);
}

TEST(KeyDecoder, MenuKey) {
  auto evs = decode("\x1b[57363u");
  ASSERT_EQ(evs.size(), 1u);
  EXPECT_TRUE(evs[0].menu);
}

TEST(KeyDecoder, BreaksAreTakenOutOfTheQueue) {
  KeyDecoder d;
  d.feed("a\x03" "b\x1b[99;5u\x1b[99;6u\x1b[57362;5u");
  EXPECT_EQ(d.take_breaks(), 3);
  EXPECT_EQ(codes_of(events_of(d)), (std::vector<KeyCode>{'a', 'b', kC | C | S}));  // Ctrl+Shift+C stays
}

TEST(KeyDecoder, LockStatesComeFromTheProgressiveProtocol) {
  KeyDecoder d;
  // Before the terminal has answered the protocol query, lock bits are not trusted.
  d.feed("\x1b[97;69u");
  events_of(d);
  EXPECT_FALSE(d.caps_lock());
  EXPECT_TRUE(d.num_lock());
  d.feed("\x1b[?1u");
  EXPECT_TRUE(d.progressive());
  d.feed("\x1b[97;69u");  // Ctrl+a with Caps Lock on, Num Lock off
  events_of(d);
  EXPECT_TRUE(d.caps_lock());
  EXPECT_FALSE(d.num_lock());
  // Num Lock off: the keypad + is a key. Caps Lock on: a capital letter needs no Shift.
  auto evs = decode("\x1b[57413;65uA", false, &d);
  EXPECT_EQ(codes_of(evs, false, d.num_lock()), (std::vector<KeyCode>{key::PadPlus, 'A'}));
  EXPECT_EQ(codes_of(evs, true, d.num_lock()), (std::vector<KeyCode>{key::PadPlus, key::A}));
  d.feed("\x1b[97;133u");  // Ctrl+a with Num Lock on
  events_of(d);
  EXPECT_FALSE(d.caps_lock());
  EXPECT_TRUE(d.num_lock());
}

// Random bytes, mixed with pieces of real sequences, in random pieces: never a crash, never a
// key that is not a key, never stuck.
TEST(KeyDecoder, RandomBytes) {
  std::mt19937 rng(20240611);
  const std::string pieces[] = {"\x1b", "[", "O", ";", ":", "~", "u", "1", "27", "5", "200", "201",
                                "57363", "?", "\xc3", "\xa9", "\xe2", "\x82", "\x0d", "$", "^", "A"};
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int n = static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) {
      if (rng() % 2)
        bytes += static_cast<char>(rng() % 256);
      else
        bytes += pieces[rng() % std::size(pieces)];
    }
    KeyDecoder d;
    size_t events = 0;
    auto check = [&] {
      for (const KeyEvent& ev : events_of(d)) {
        ++events;
        EXPECT_TRUE(ev.key == 0 || (ev.key >= KEY_NAMED && ev.key <= key::F12)) << printable(bytes);
        EXPECT_LT(encode_key(ev, false, true), KEY_COMMAND) << printable(bytes);
      }
    };
    size_t pos = 0;
    while (pos < bytes.size()) {
      const size_t len = 1 + rng() % 8;
      d.feed(std::string_view(bytes).substr(pos, len));
      pos += len;
      if (rng() % 4 == 0) d.settle();
      d.take_breaks();
      check();
    }
    d.settle();
    check();
    EXPECT_LE(events, bytes.size()) << printable(bytes);
    EXPECT_FALSE(d.holding()) << printable(bytes);
    EXPECT_EQ(codes_of(decode("z", false, &d)), (std::vector<KeyCode>{'z'})) << printable(bytes);
  }
}

}  // namespace
}  // namespace wyr
