#include "config/keymap.h"

#include "config/key_modifiers.h"
#include "platform/console_device.h"
#include "config/macro_record.h"
#include "core/chars.h"
#include "core/command_ids.h"
#include "core/state.h"

namespace wyr {

const uint8_t graphic_sets[GRAPHIC_SETS][GRAPHIC_CHARS] = {
    {0x7C, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2D},  // ASCII
    {0xB3, 0xC0, 0xC1, 0xD9, 0xC3, 0xC5, 0xB4, 0xDA, 0xC2, 0xBF, 0xC4},  // single
    {0xBA, 0xC8, 0xCA, 0xBC, 0xCC, 0xCE, 0xB9, 0xC9, 0xCB, 0xBB, 0xCD},  // double
    {0xBA, 0xD3, 0xD0, 0xBD, 0xC7, 0xD7, 0xB6, 0xD6, 0xD2, 0xB7, 0xC4},  // double vertical
    {0xB3, 0xD4, 0xCF, 0xBE, 0xC6, 0xD8, 0xB5, 0xD5, 0xD1, 0xB8, 0xCD},  // double horizontal
    {0xB0, 0xB1, 0xDC, 0xB2, 0xDE, 0xDB, 0xDD, 0xAE, 0xDF, 0xAF, 0xFE},  // shades and blocks
};

int current_graphic_set() {
  const int set = mode.graphic_set < 0 ? -mode.graphic_set : mode.graphic_set;
  return set >= 1 && set <= GRAPHIC_SETS ? set : 2;
}

namespace {

constexpr int STATUS_CLEAR = 0;
constexpr int STATUS_NEXT_KEY = 5;  // "Next Key.."

void status_word(int index) {
  if (keymap_hooks.show_status_word) keymap_hooks.show_status_word(index);
}

// Caps Lock turns the character of a one-stroke macro the other way round: a lower-case letter
// to upper case, anything else to lower case.
Stroke invert_case(Stroke ch) {
  uint8_t c = static_cast<uint8_t>(ch);
  return (char_class[c] & CC_LOWER) ? to_upper(c) : to_lower(c);
}

// With a graphic set chosen, F1..F5 choose sets 2..6 and F6 set 1 (true: the key is used up),
// and the digits and '-' type the set's line-drawing characters.
bool graphic_keys(Stroke& stroke) {
  int set = mode.graphic_set;
  if (stroke >= key::F1 && stroke <= key::F1 + 5) {
    int chosen = stroke - key::F1 + 2;
    mode.graphic_set = static_cast<int32_t>(chosen > GRAPHIC_SETS ? 1 : chosen);
    if (keymap_hooks.show_graphic_set) keymap_hooks.show_graphic_set();
    return true;
  }
  if (set > GRAPHIC_SETS) return false;
  if (stroke >= '0' && stroke <= '9')
    stroke = graphic_sets[set - 1][stroke - '0'];
  else if (stroke == '-')
    stroke = graphic_sets[set - 1][10];
  return false;
}

}  // namespace

Stroke translate_key(const KeyEvent& event, bool command_read) {
  // While a sequence waits for its second key, and for a command key in a read-only file, no
  // key types a character.
  const bool keys_only = key_map.pending != 0 || (command_read && state.file && state.file->read_only);

  if (event.mouse) {
    // The mouse ends a sequence that waits for its second key.
    if (key_map.pending) {
      status_word(STATUS_CLEAR);
      key_map.pending = 0;
    }
    return KEY_MOUSE;
  }
  KeyEvent ev = event;
  if (!ev.encoded && ev.key) {
    int scan = ev.key - KEY_NAMED;
    if (scan < 0 || scan >= SCAN_CODES) return 0;
    ev.key = key_map.scan_map[static_cast<size_t>(scan)];
  }
  Stroke stroke = encode_key(ev, keys_only, num_lock_on() != 0);
  if (stroke == 0) return 0;

  int command;
  if (key_map.pending) {
    status_word(STATUS_CLEAR);
    stroke = two_key(key_map.pending, stroke);
    key_map.pending = 0;
    command = lookup_key(stroke);
  } else {
    command = lookup_key(stroke);
    if (command == cmd::TwoCharKey) {
      status_word(STATUS_NEXT_KEY);
      key_map.pending = stroke;
      return 0;
    }
  }

  // A key bound to a macro of one stroke is that stroke (unless the recorder is recording into
  // this very key, which must reach the recorder to end the recording).
  if (command == cmd::Macro && is_one_stroke_macro(key_map.current_macro) && !key_map.whole_keys &&
      !(keymap_hooks.recording_key && keymap_hooks.recording_key() == stroke)) {
    stroke = key_map.current_macro->single;
    if (is_character(stroke) && caps_lock_on()) stroke = invert_case(stroke);
  }

  // Here rather than in the main loop, so that it works inside prompts too.
  if (command == cmd::ToggleGraphicChars) {
    if (keymap_hooks.toggle_graphic_chars)
      keymap_hooks.toggle_graphic_chars();
    else
      mode.graphic_set = static_cast<int32_t>(-mode.graphic_set);
    return 0;
  }

  if (mode.graphic_set > 0 && graphic_keys(stroke)) return 0;
  return stroke;
}

}  // namespace wyr
