/*
 * Builds the default two-key sequences into the global key context when the program starts. Each
 * pair of key names is turned into a two-key stroke at compile time by sequence(), so a misspelled
 * name stops the build instead of failing at run time. add_default_two_key_bindings binds each
 * sequence to its command, then builds a two-stroke macro and binds ":X" to it. A failure (memory)
 * ends the work at once with -1, and any bindings already made stay in place.
 */
#include "config/keymap_defaults.h"

#include "config/keymap.h"
#include "config/macro_record.h"

namespace wyr {

namespace {

consteval Stroke sequence(std::string_view first, std::string_view second) {
  int a = parse_key_name(first), b = parse_key_name(second);
  if (a < 0 || b < 0) detail::default_binding_is_invalid();
  return two_key(a, b);
}

struct DefaultSequence {
  Stroke key;
  cmd::CommandId command;
};

// The first keys are plain keys, so these also work where letters count as keys: in read-only
// files.
constexpr DefaultSequence default_sequences[] = {
    {sequence("c+k", "i"), cmd::BlockIndentN},
    {sequence("c+k", "u"), cmd::BlockUndentN},
    // Ctrl+K > and Ctrl+K <: keys every terminal sends (Ctrl+I arrives as Tab).
    {sequence("c+k", "s+."), cmd::BlockIndent},
    {sequence("c+k", "s+,"), cmd::BlockUndent},
    {sequence("m", "1"), cmd::SetMark1},
    {sequence("m", "2"), cmd::SetMark2},
    {sequence("m", "3"), cmd::SetMark3},
    {sequence("quote", "quote"), cmd::PreviousPosition},
    {sequence("quote", "1"), cmd::GotoMark1},
    {sequence("quote", "2"), cmd::GotoMark2},
    {sequence("quote", "3"), cmd::GotoMark3},
    {sequence("quote", "s+6"), cmd::TopOfFile},  // ^
    {sequence("quote", "s+4"), cmd::EndOfFile},  // $
    {sequence("s+semicolon", "n"), cmd::NextHiddenWindow},
    {sequence("s+semicolon", "p"), cmd::PrevHiddenWindow},
    {sequence("s+semicolon", "e"), cmd::EditFile},
    {sequence("s+semicolon", "f"), cmd::Status},
    {sequence("s+semicolon", "q"), cmd::Quit},
    {sequence("s+semicolon", "s+q"), cmd::QuitAll},
    {sequence("s+semicolon", "x"), cmd::GotoWindow},
};

// ":X" goes to window 1: GotoWindow's question answered at once.
constexpr Stroke first_window_sequence = sequence("s+semicolon", "s+x");
// The command stroke runs GotoWindow whatever key is bound to it, and the character '1' that
// follows answers its question.
constexpr Stroke first_window_macro[] = {command_stroke(cmd::GotoWindow), '1'};

}  // namespace

int add_default_two_key_bindings() {
  for (const DefaultSequence& d : default_sequences)
    if (!bind_sequence(key_map.global, d.key, d.command)) return -1;

  // The macro is made and filled before the key is bound, so a failure at either step can free it
  // without leaving a node pointing at it.
  MacroRecord* macro = new_macro();
  if (!macro) return -1;
  // The count 2 is the length of first_window_macro.
  if (set_macro_strokes(macro, first_window_macro, 2) != 0) {
    free_macro(macro);
    return -1;
  }
  // bind_sequence clears the macro of a node it finds again, so the macro must be attached after
  // this call, not before.
  KeyNode* node = bind_sequence(key_map.global, first_window_sequence, cmd::Macro);
  if (!node) {
    free_macro(macro);
    return -1;
  }
  node->macro = macro;
  return 0;
}

}  // namespace wyr
