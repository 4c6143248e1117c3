#include "config/key_modifiers.h"

#include <gtest/gtest.h>

namespace wyr {
namespace {

struct Case {
  KeyCode key;
  uint8_t ch;
  uint16_t mods;
  bool grey, keys_only, num_lock;
  KeyCode expected;
};

KeyCode encode(const Case& c) {
  KeyEvent ev;
  ev.key = c.key;
  ev.ch = c.ch;
  ev.mods = c.mods;
  ev.grey = c.grey;
  return encode_key(ev, c.keys_only, c.num_lock);
}

void check(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c)
    EXPECT_EQ(encode(*c), c->expected) << std::hex << c->key << " ch " << int(c->ch) << " mods " << c->mods
                                       << " grey " << c->grey << " keys only " << c->keys_only << " num lock "
                                       << c->num_lock;
}

constexpr uint16_t S = KEY_SHIFT, C = KEY_CTRL, A = KEY_ALT;

TEST(KeyEncoding, ModifierAndNumLockRules) {
  const Case cases[] = {
      {key::A + 1, 's', C, false, false, true, (key::A + 1) | C},  // Ctrl+S
      {key::A, 'A', S, false, false, true, 'A'},                   // Shift+A types A
      {key::A, 'A', S | C, false, false, true, key::A | S | C},
      {key::A, 'a', 0, false, true, true, key::A},                 // keys only
      {key::A, 'A', S, false, true, true, key::A | S},
      {key::Up, '8', 0, false, false, true, '8'},                  // keypad 8, Num Lock on
      {key::Up, 0, S, false, false, true, key::Up},                // Shift+keypad 8
      {key::Up, 0, S, true, false, true, key::Up | S},             // grey Up with Shift
      {key::PadPlus, '+', 0, false, false, false, key::PadPlus},   // Num Lock off
      {key::PadPlus, '+', 0, false, false, true, '+'},
      {key::PadPlus, '+', S, false, false, true, key::PadPlus},
      {key::Enter, '\r', 0, false, false, true, key::Enter},       // never a character
      {key::Tab, '\t', S, false, false, true, key::Tab | S},
      {key::F1, 0, A, false, false, true, key::F1 | A},
      {0, 0x82, 0, false, false, true, 0x82},                      // a character alone
      {0, 0x82, 0, false, true, true, 0},                          // ... gives nothing for keys only
      {0x159, 0, 0, false, false, true, 0},                        // past the last scan code
      {0x15A, 0, 0, false, false, true, 0},
  };
  check(std::begin(cases), std::end(cases));
}

// Each kind of key under Shift, Num Lock, keys-only and the grey block, where the kinds part.
TEST(KeyEncoding, KindsOfKeysPartUnderShiftAndNumLock) {
  const Case cases[] = {
      // Keypad * and /: like + and -, except that Shift stays on the key.
      {key::PadStar, '*', 0, false, false, true, '*'},
      {key::PadStar, '*', 0, false, false, false, key::PadStar},
      {key::PadStar, '*', S, false, false, true, key::PadStar},
      {key::PadStar, '*', S, false, false, false, '*'},
      {key::PadStar, '*', S, false, true, true, key::PadStar | S},
      {key::PadSlash, 0, S, false, false, true, key::PadSlash | S},
      {key::PadSlash, '/', C, false, false, true, key::PadSlash | C},
      // Keypad - and +: Shift does not stay on the key, unless it is a grey key.
      {key::PadMinus, '-', S, false, false, false, '-'},
      {key::PadMinus, '-', S, false, true, true, key::PadMinus},
      {key::PadMinus, 0, S, true, false, true, key::PadMinus | S},
      {key::PadMinus, '-', S | A, false, false, true, key::PadMinus | S | A},
      // The keypad's cursor keys: Shift with a digit types it; without, Shift goes.
      {key::End, '1', S, false, false, true, '1'},
      {key::Del, 0, S, false, false, true, key::Del},
      {key::Del, 0, S, true, false, true, key::Del | S},
      {key::Ins, '0', S, false, true, true, key::Ins},
      {key::Home, 0, S | C, false, false, true, key::Home | S | C},
      {key::Center, '5', 0, false, true, false, key::Center},
      // Grey block keys with a character (as a terminal may report them) type it.
      {key::Home, '7', 0, true, false, true, '7'},
      {key::Home, '7', S, true, false, true, '7'},
      // Enter, Esc, Backspace and Tab: keys with every modifier, never their characters.
      {key::Esc, 0x1B, 0, false, false, false, key::Esc},
      {key::Esc, 0x1B, A, false, false, true, key::Esc | A},
      {key::Backspace, 0x08, S, false, false, true, key::Backspace | S},
      {key::Enter, '\r', S | C | A, false, false, true, key::Enter | S | C | A},
      // Keys that type nothing keep every modifier.
      {key::F10, 0, S, false, false, true, key::F10 | S},
      {key::F12, 0, S | C, false, false, true, key::F12 | S | C},
      {key::Space, ' ', S, false, false, true, ' '},
      {key::Space, ' ', C, false, false, true, key::Space | C},
      {key::Digit1, '!', S, false, false, false, '!'},
  };
  check(std::begin(cases), std::end(cases));
}

// An event that a script finished is taken as it is, whatever the rules would make of it.
TEST(KeyEncoding, FinishedCodesPassThrough) {
  KeyEvent ev;
  ev.encoded = true;
  ev.code = KEY_COMMAND | 5;
  ev.key = key::A;
  ev.mods = C;
  EXPECT_EQ(encode_key(ev, true, false), KEY_COMMAND | 5);
}

}  // namespace
}  // namespace wyr
