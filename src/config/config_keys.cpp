// Key lines: single keys, two-key sequences, pseudo-macro pairs and the macro definitions that
// hang on them.
#include "config/config_reader.h"
#include "config/keymap.h"
#include "config/macro_record.h"

namespace wyr::config {

namespace {

bool is_word(const ConfigToken& t, std::string_view word) { return !t.quoted && compare_keywords(t.text, word) == 0; }

bool bound_to_two_char(Stroke key) {
  return key_map.commands[static_cast<size_t>(modifier_index(key))][static_cast<size_t>(key_index(key))] ==
         cmd::TwoCharKey;
}

// Binds the sequence with the Ctrl variant of its second key to a macro that plays the plain
// sequence.
void bind_ctrl_variant(Stroke plain) {
  MacroRecord* m = new_macro();
  if (!m || set_macro_strokes(m, &plain, 1) != 0) {
    free_macro(m);
    error("Out of memory");
    return;
  }
  KeyNode* node = bind_sequence(target_context(), plain ^ KEY_CTRL, cmd::Macro);
  if (!node) {
    free_macro(m);
    error("Out of memory");
    return;
  }
  node->macro = m;
}

}  // namespace

void key_line(Stroke key, const std::vector<ConfigToken>& tokens) {
  const ConfigToken& second = tokens[1];
  if (is_word(second, "Macro")) return start_macro({key, &target_context(), false}, tokens, 2);
  const bool two_char = bound_to_two_char(key);
  int command = second.quoted ? -1 : find_command(second.text);
  if (command >= 0 && !(two_char && tokens.size() > 2)) {
    bind_key(key, command);
    return;
  }
  if (!two_char) return error("Unrecognized function");

  // A two-key sequence; "^x" also binds the Ctrl variant of the second key.
  std::string_view name = second.text;
  const bool ctrl_too = !second.quoted && name.size() > 1 && name[0] == '^';
  if (ctrl_too) name.remove_prefix(1);
  int key2 = second.quoted ? -1 : parse_key_name(name);
  if (key2 < 0) return error("Unrecognized key");
  const Stroke sequence = two_key(key, key2);
  if (tokens.size() < 3) return error("Unrecognized function");
  if (is_word(tokens[2], "Macro")) return start_macro({sequence, &target_context(), false}, tokens, 3);
  command = tokens[2].quoted ? -1 : find_command(tokens[2].text);
  if (command < 0) return error("Unrecognized function");
  if (command == cmd::TwoCharKey) return error("Two-key cannot be TwoCharKey");
  if (!bind_sequence(target_context(), sequence, command)) return error("Out of memory");
  if (ctrl_too) bind_ctrl_variant(sequence);
}

void pseudo_macro_line(const std::vector<ConfigToken>& tokens) {
  const std::string& pair = tokens[1].text;
  if (pair.size() != 2 || static_cast<unsigned char>(pair[0]) <= 0x20 || static_cast<unsigned char>(pair[1]) <= 0x20)
    return error("Invalid or missing pseudo-macro combination");
  Stroke key = (static_cast<unsigned char>(pair[0]) << 8) | static_cast<unsigned char>(pair[1]);
  start_macro({key, &target_context(), true}, tokens, 2);
}

}  // namespace wyr::config
