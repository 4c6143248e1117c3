/*
 * Holds the key map and the operations on it. lookup_key turns a stroke into a command through the
 * single-key tables, or for a sequence through the language contexts and then the global context,
 * and records any macro found in key_map.current_macro. bind_key and bind_key_macro keep a key's
 * command and macro slots in step, freeing a displaced macro through release_macro so
 * current_macro is not left on a freed record. reset_key_map frees macros and context nodes before
 * refilling the start contents.
 */
#include "config/keymap.h"

#include "config/keymap_defaults.h"
#include "config/macro_record.h"
#include "core/command_ids.h"

namespace wyr {

namespace {

constexpr void fill_start_key_map(KeyMap& m) {
  for (int i = 0; i < SCAN_CODES; ++i) m.scan_map[static_cast<size_t>(i)] = static_cast<KeyCode>(KEY_NAMED + i);
  m.commands = default_key_commands();
}

// consteval makes the start map a compile-time constant, which the constinit key_map needs.
consteval KeyMap start_key_map() {
  KeyMap m{};
  fill_start_key_map(m);
  return m;
}

// Both slots index [modifier index][key index], so a key's command and its macro sit at the same
// place.
uint8_t& command_slot(Stroke key) {
  return key_map.commands[static_cast<size_t>(modifier_index(key))][static_cast<size_t>(key_index(key))];
}

MacroRecord*& macro_slot(Stroke key) {
  return key_map.macros[static_cast<size_t>(modifier_index(key))][static_cast<size_t>(key_index(key))];
}

KeyNode* first_bound(KeyNode* node, int command) {
  if (!node) return nullptr;
  if (node->command == command && !types_characters(first_key(node->key))) return node;
  if (KeyNode* found = first_bound(node->left, command)) return found;
  return first_bound(node->right, command);
}

}  // namespace

constinit KeyMap key_map = start_key_map();
KeyMapHooks keymap_hooks;

int lookup_key(Stroke stroke) {
  if (is_no_key(stroke)) return 0;
  if (is_two_key(stroke)) {
    KeyNode* node = nullptr;
    if (keymap_hooks.language_context) {
      // Deeper languages are tried until one has a node with a command; a node with command 0 does
      // not stop the search, and the global context is the last resort.
      for (int depth = 0; !node; ++depth) {
        KeyContext* context = keymap_hooks.language_context(depth);
        if (!context) break;
        KeyNode* found = find_node(context->two_keys(), stroke);
        if (found && found->command) node = found;
      }
    }
    if (!node) node = find_node(key_map.global.two_keys(), stroke);
    if (!node) return 0;
    // Set for every sequence found, so a node without a macro clears the current macro.
    key_map.current_macro = node->macro;
    return node->command;
  }
  if (stroke < KEY_NAMED) return 0;
  // A command stroke carries its id below the KEY_COMMAND bit.
  if (stroke & KEY_COMMAND) return stroke & ~KEY_COMMAND;
  if (!is_named_key(stroke)) return 0;
  int command = command_slot(stroke);
  if (command == cmd::Macro) key_map.current_macro = macro_slot(stroke);
  return command;
}

void release_macro(MacroRecord* macro) {
  if (!macro) return;
  if (key_map.current_macro == macro) key_map.current_macro = nullptr;
  free_macro(macro);
}

int bind_key(Stroke key, int command) {
  if (!is_named_key(key)) return -1;
  release_macro(macro_slot(key));
  macro_slot(key) = nullptr;
  command_slot(key) = static_cast<uint8_t>(command);
  return 0;
}

int bind_key_macro(Stroke key, MacroRecord* macro) {
  if (!is_named_key(key)) return -1;
  // Rebinding a key to the macro it already holds must not free that macro.
  if (macro_slot(key) != macro) release_macro(macro_slot(key));
  macro_slot(key) = macro;
  command_slot(key) = cmd::Macro;
  return 0;
}

bool types_characters(Stroke key) {
  if (key & (KEY_CTRL | KEY_ALT)) return false;
  int i = key_index(key);
  return (i >= 1 && i <= 12) || (i >= 15 && i <= 26) || (i >= 28 && i <= 53) || i == 55 || i == 56 ||
         i == 85;
}

Stroke find_key_for_command(int command) {
  if (command <= 0) return 0;
  for (int m = 0; m < MODIFIER_GROUPS; ++m)
    for (int i = 0; i < KEY_POSITIONS; ++i) {
      Stroke key = make_key(m, i);
      if (key_map.commands[static_cast<size_t>(m)][static_cast<size_t>(i)] == command && !types_characters(key))
        return key;
    }
  KeyNode* node = first_bound(key_map.global.two_keys(), command);
  return node ? node->key : 0;
}

void reset_key_map() {
  for (auto& group : key_map.macros)
    for (MacroRecord*& m : group) {
      free_macro(m);
      m = nullptr;
    }
  free_key_context(key_map.global);
  // Filled in place rather than assigned from the constant: one compiler's code for that copy
  // (clang 14 with the address checker) left a stray value among the macro pointers.
  key_map = KeyMap{};
  fill_start_key_map(key_map);
}

}  // namespace wyr
