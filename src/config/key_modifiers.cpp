#include "config/key_modifiers.h"

#include <array>

#include "config/keymap.h"

namespace wyr {

namespace {

// What sets a key apart in how it combines with modifiers.
enum class Kind : uint8_t {
  Plain,        // typing keys, function keys, the grey cursor block
  Control,      // Enter, Esc, Backspace, Tab: keys, never characters
  PadOperator,  // keypad * and /: characters only with Num Lock on
  PadSign,      // keypad - and +: as an operator, and Shift does not stay on the key
  PadCursor,    // the keypad's cursor and editing keys: Shift does not stay on the key
};
constexpr size_t KINDS = 5;

// The kind of each base key (the scan-code position, 0x100 + index).
constexpr std::array<Kind, SCAN_CODES> kinds = [] {
  std::array<Kind, SCAN_CODES> k{};
  auto set = [&k](KeyCode code, Kind kind) { k[code - KEY_NAMED] = kind; };
  for (KeyCode c : {key::Enter, key::Esc, key::Backspace, key::Tab}) set(c, Kind::Control);
  for (KeyCode c : {key::PadStar, key::PadSlash}) set(c, Kind::PadOperator);
  for (KeyCode c : {key::PadMinus, key::PadPlus}) set(c, Kind::PadSign);
  for (KeyCode c : {key::Home, key::Up, key::PgUp, key::Left, key::Center, key::Right, key::End,
                    key::Down, key::PgDn, key::Ins, key::Del})
    set(c, Kind::PadCursor);
  return k;
}();

// The same keys in the grey cursor block keep Shift like any other key.
constexpr Kind grey(Kind k) {
  return k == Kind::PadCursor ? Kind::Plain : k == Kind::PadSign ? Kind::PadOperator : k;
}

// What an event gives.
enum class Gives : uint8_t {
  Char,           // the character it types
  Key,            // the key with the modifiers held
  BareKey,        // the key without the Shift held
  CharIfNumLock,  // the character with Num Lock on, else the bare key
  KeyIfNumLock,   // the bare key with Num Lock on, else the character
};

struct Rule {
  Gives typing;  // the event has a character and characters are wanted
  Gives keys;    // no character, or keys only
};

constexpr Rule K{Gives::Key, Gives::Key};

// [kind][modifier index: bit 0 Shift, bit 1 Ctrl, bit 2 Alt]. With Ctrl or Alt every key is the
// key with its modifiers.
constexpr std::array<std::array<Rule, MODIFIER_GROUPS>, KINDS> rules = {{
    //  none                                   Shift                                    Ctrl and Alt
    {{{Gives::Char, Gives::Key},            {Gives::Char, Gives::Key},              K, K, K, K, K, K}},  // Plain
    {{{Gives::Key, Gives::Key},             {Gives::Key, Gives::Key},               K, K, K, K, K, K}},  // Control
    {{{Gives::CharIfNumLock, Gives::Key},   {Gives::KeyIfNumLock, Gives::Key},      K, K, K, K, K, K}},  // PadOperator
    {{{Gives::CharIfNumLock, Gives::Key},   {Gives::KeyIfNumLock, Gives::BareKey},  K, K, K, K, K, K}},  // PadSign
    {{{Gives::Char, Gives::Key},            {Gives::Char, Gives::BareKey},          K, K, K, K, K, K}},  // PadCursor
}};

}  // namespace

KeyCode encode_key(const KeyEvent& ev, bool keys_only, bool num_lock) {
  if (ev.encoded) return ev.code;
  if (ev.paste) return keys_only ? 0 : KEY_PASTE;
  if (ev.mouse) return KEY_MOUSE;
  const KeyCode k = ev.key;
  if (!k) {  // a character with no key of its own
    if (keys_only) return 0;
    return ev.ch ? ev.ch : ev.text ? KEY_TEXT : 0;
  }
  if (k >= KEY_NAMED + SCAN_CODES) return 0;
  Kind kind = k >= KEY_NAMED ? kinds[k - KEY_NAMED] : Kind::Plain;
  if (ev.grey) kind = grey(kind);
  const uint16_t held = ev.mods & (KEY_SHIFT | KEY_CTRL | KEY_ALT);
  const Rule rule = rules[static_cast<size_t>(kind)][held >> 9];
  const KeyCode bare = static_cast<KeyCode>(k | (held & ~KEY_SHIFT));
  switch (ev.ch && !keys_only ? rule.typing : rule.keys) {
    case Gives::Char: return ev.ch;
    case Gives::Key: return static_cast<KeyCode>(k | held);
    case Gives::BareKey: return bare;
    case Gives::CharIfNumLock: return num_lock ? ev.ch : bare;
    case Gives::KeyIfNumLock: return num_lock ? bare : ev.ch;
  }
  return 0;
}

}  // namespace wyr
