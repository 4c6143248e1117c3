// The key map: what every keystroke means. Single keys are bound through an 8 x 88 table of
// commands (and of macros for keys bound to Macro); two-key sequences and pseudo-macro pairs
// through key contexts (keymap_tree.h). translate_key turns the console's raw key events into
// strokes, lookup_key tells which command a stroke stands for.
#pragma once

#include <array>
#include <cstdint>

#include "config/keymap_names.h"
#include "config/keymap_stroke.h"
#include "config/keymap_tree.h"
#include "platform/keys.h"

namespace wyr {

struct MacroRecord;

constexpr int SCAN_CODES = 89;  // raw scan indexes 0..88 (keys 0x100..0x158)

struct KeyMap {
  // The key each physical key produces: entry i starts as 0x100 + i (the Scancode setting
  // changes entries).
  std::array<KeyCode, SCAN_CODES> scan_map;
  // [modifier index][key index]: the command of each key, 0 for none. TwoCharKey marks the
  // first key of two-key sequences; Macro plays the macro of the same slot in `macros`.
  std::array<std::array<uint8_t, KEY_POSITIONS>, MODIFIER_GROUPS> commands;
  std::array<std::array<MacroRecord*, KEY_POSITIONS>, MODIFIER_GROUPS> macros;
  // Two-key sequences and pseudo-macro pairs that apply in every window.
  KeyContext global;
  // The macro found by the last lookup that gave Macro; macro playback plays it.
  MacroRecord* current_macro;
  // The first key of a two-key sequence whose second key is awaited; 0 for none.
  Stroke pending;
  // While set, a key bound to a macro of one stroke is given as the key itself, not as that
  // stroke (RecordMacro asks for the key to record into, which may hold such a macro).
  bool whole_keys;
};

extern KeyMap key_map;

// What the key map needs from other parts of the editor. Each may be left null.
struct KeyMapHooks {
  // The display's show_status_word: index 0 clears the mode line's status word, index 5 shows
  // "Next Key.." while a two-key sequence waits for its second key.
  void (*show_status_word)(int index) = nullptr;
  // Runs the ToggleGraphicChars command. When null the graphic set is simply negated.
  void (*toggle_graphic_chars)() = nullptr;
  // Redraws the mode line's status field after an F key chose another graphic set.
  void (*show_graphic_set)() = nullptr;
  // The key context of the language at `depth` (0 the file's own, then following the links to
  // further languages) in the chain of the current window's file, when that window shows the
  // file with highlighting on; null past the end of the chain or when highlighting is off.
  KeyContext* (*language_context)(int depth) = nullptr;
  // The key the macro recorder is recording into, or 0 when it is not recording.
  Stroke (*recording_key)() = nullptr;
};

extern KeyMapHooks keymap_hooks;

// The CommandId a stroke stands for: 0 for a character, for no key and for an unbound key or
// sequence; the id itself for a command stroke. When the result is Macro, the macro bound to
// the key or sequence becomes key_map.current_macro. Sequences are sought in the language
// contexts first (the first node with a command wins), then in the global context.
int lookup_key(Stroke stroke);

// One raw key event to a stroke, or 0 for none (the console then reads another event).
// `command_read` marks a read for a command key: in a read-only file keys then do not type
// characters, so letters reach their bindings. Handles two-key sequences, keys bound to
// one-stroke macros, ToggleGraphicChars and the graphic character sets.
Stroke translate_key(const KeyEvent& event, bool command_read);

// Binds a named key (any modifiers) to a command, freeing a macro the key held. 0, or -1 for a
// value that is not a named key.
int bind_key(Stroke key, int command);
// Binds a named key to a macro (the key's command becomes Macro), freeing the macro it held
// before. 0, or -1 for a value that is not a named key (the macro is then not taken).
int bind_key_macro(Stroke key, MacroRecord* macro);
// Frees a macro that a binding gave up, and forgets it as the current macro.
void release_macro(MacroRecord* macro);

// Keys without Ctrl or Alt at the positions of the typing keys (digits, letters, punctuation,
// space, the extra key left of Z): they type characters except in read-only files.
bool types_characters(Stroke key);

// The key to show beside a menu item for a command: the first single key, by modifier index
// and then key index, that is bound to it and does not type characters; else the first
// sequence of the global context bound to it (a node before its left subtree, that before its
// right) whose first key does not type characters; else 0.
Stroke find_key_for_command(int command);

// The sequences every run starts with, bound in the global context before the configuration is
// read: c+k then i, u, c+i or c+u; m then 1, 2 or 3; quote then quote, 1, 2, 3, s+6 or s+4;
// s+semicolon then n, p, e, f, q, s+q, x or s+x (the last plays a built-in macro: GotoWindow,
// then the character 1). 0, or -1 when memory ran out.
int add_default_two_key_bindings();

// Every table back to its start contents (macros and context nodes are freed). The labels are
// reset separately (reset_key_labels).
void reset_key_map();

// Line-drawing characters: six sets of eleven, in the order of the keys 0 1 2 3 4 5 6 7 8 9 -
// (vertical, bottom-left, bottom tee, bottom-right, left tee, cross, right tee, top-left, top
// tee, top-right, horizontal). Line drawing and block borders use the same sets.
constexpr int GRAPHIC_SETS = 6;
constexpr int GRAPHIC_CHARS = 11;
extern const uint8_t graphic_sets[GRAPHIC_SETS][GRAPHIC_CHARS];
// The set line drawing and borders use: the chosen one (mode.graphic_set, negative while its
// keys do not type it), set 2 when none is.
int current_graphic_set();

}  // namespace wyr
