// Stroke: the 32-bit value of a keystroke, of a key binding and of one step of a macro.
//
//   character            0x00..0xFF, high word 0
//   named key            0x100 + key index (0..87), with KEY_SHIFT, KEY_CTRL, KEY_ALT or-ed in
//   command stroke       0x1000 | CommandId: names a command directly, whatever the keys say
//   two-key sequence     first key in the high word, second key in the low word
//   pseudo-macro pair    (first character << 8) | second character, both above 0x20
//   text character       TEXT_STROKE | code point: a typed character with no code-page-437
//                        form, as macros keep it (read as KEY_TEXT with that character)
//
// A stroke whose high word is negative stands for no key at all.
#pragma once

#include <cstdint>

#include "platform/keys.h"

namespace wyr {

using Stroke = int32_t;

constexpr Stroke NO_KEY = -1;
constexpr int KEY_POSITIONS = 88;   // key indexes 0..87
constexpr int MODIFIER_GROUPS = 8;  // modifier index: bit 0 Shift, bit 1 Ctrl, bit 2 Alt

constexpr int high_word(Stroke s) { return static_cast<int32_t>(static_cast<uint32_t>(s) >> 16); }
constexpr int low_word(Stroke s) { return static_cast<int>(static_cast<uint32_t>(s) & 0xFFFF); }

constexpr Stroke TEXT_STROKE = 0x70000000;  // above every two-key sequence
constexpr bool is_text_stroke(Stroke s) { return (static_cast<uint32_t>(s) & 0xFFE00000u) == 0x70000000u; }
constexpr Stroke text_stroke(char32_t cp) { return TEXT_STROKE | static_cast<Stroke>(cp & 0x1FFFFF); }
constexpr char32_t text_of(Stroke s) { return static_cast<char32_t>(s & 0x1FFFFF); }

constexpr bool is_no_key(Stroke s) { return high_word(s) < 0; }
constexpr bool is_character(Stroke s) { return s >= 0 && s < KEY_NAMED; }
constexpr bool is_two_key(Stroke s) { return high_word(s) > 0 && !is_text_stroke(s); }
constexpr bool is_command_stroke(Stroke s) { return high_word(s) == 0 && (s & KEY_COMMAND); }
// A key of the key map: a named key with any modifiers, below the command strokes.
constexpr bool is_named_key(Stroke s) {
  return s >= KEY_NAMED && s < KEY_COMMAND && (s & KEY_NAMED) && (s & 0xFF) < KEY_POSITIONS;
}

constexpr Stroke two_key(Stroke first, Stroke second) {
  return static_cast<Stroke>((static_cast<uint32_t>(first) << 16) | (static_cast<uint32_t>(second) & 0xFFFF));
}
constexpr Stroke first_key(Stroke s) { return high_word(s); }
constexpr Stroke second_key(Stroke s) { return low_word(s); }

constexpr int modifier_index(Stroke key) { return (key >> 9) & 7; }
constexpr int key_index(Stroke key) { return key & 0xFF; }
constexpr Stroke make_key(int modifier, int index) { return KEY_NAMED | (modifier << 9) | index; }

constexpr Stroke command_stroke(int id) { return KEY_COMMAND | id; }

static_assert(!is_two_key(text_stroke(0x10FFFF)) && !is_two_key(text_stroke(0)) &&
                  is_two_key(two_key(make_key(MODIFIER_GROUPS - 1, KEY_POSITIONS - 1), make_key(7, 87))),
              "text strokes lie above every two-key sequence");

}  // namespace wyr
