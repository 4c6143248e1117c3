// From a key event to a key code: which modifiers a key keeps, when it types its character, and
// what Num Lock changes. The rules are one table of key kind by modifiers (key_modifiers.cpp).
#pragma once

#include "platform/keys.h"

namespace wyr {

// Encode a raw key event. keys_only: the key, never the character it types (a sequence waits for
// its second key, or a command key is read in a read-only file). Returns 0 for an event that
// gives no key.
KeyCode encode_key(const KeyEvent& ev, bool keys_only, bool num_lock);

}  // namespace wyr
