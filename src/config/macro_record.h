// A keystroke macro: the strokes it plays and the flags that govern how it plays. Single keys
// hold their macros in the key map's single-key macro table; two-key sequences and pseudo-macro
// pairs hold theirs in the nodes of a key context.
#pragma once

#include <cstdint>
#include <vector>

#include "config/keymap_stroke.h"

namespace wyr {

// Macro flags.
constexpr uint16_t MACRO_WRAP = 0x01;       // a wrapped search goes on without asking
constexpr uint16_t MACRO_NO_WRAP = 0x02;    // a search stops at the end instead of wrapping
constexpr uint16_t MACRO_NO_WARN = 0x04;    // warnings are not shown while it plays
constexpr uint16_t MACRO_NEED_BOX = 0x08;   // it needs a marked box block...
constexpr uint16_t MACRO_NEED_LINE = 0x10;  // ...or line block...
constexpr uint16_t MACRO_NEED_STREAM = 0x20;  // ...or stream block
constexpr uint16_t MACRO_NEED_BLOCK = MACRO_NEED_BOX | MACRO_NEED_LINE | MACRO_NEED_STREAM;
constexpr uint16_t MACRO_USES_BLOCK = 0x40;   // the block is saved and unmarked while it plays
constexpr uint16_t MACRO_USES_DIALOG = 0x80;  // dialogs keep their check boxes while it plays

// Strokes a recording or a macro definition can hold at most.
constexpr int MACRO_MAX_STROKES = 1024;

struct MacroRecord {
  // count strokes, or empty when count is 0 or 1: a macro of one stroke keeps it in `single`.
  std::vector<Stroke> strokes;
  Stroke single = 0;
  int32_t count = 0;
  uint16_t flags = 0;
  // The modes it plays with: insert (1) or overwrite (0), smart tabs (1) or fixed tabs (0),
  // auto-indent (1) or none (0).
  int8_t insert = 1;
  int8_t smart_tabs = 1;
  int8_t indent = 1;
  // Macro playback holds the records it plays (they stay valid while held); a record freed while
  // held goes when the last hold ends.
  int32_t holds = 0;
  bool released = false;
};

// The stroke at index i (0 <= i < count).
inline Stroke macro_stroke(const MacroRecord& m, int i) { return m.count == 1 ? m.single : m.strokes[i]; }

// A key bound to a macro of exactly one stroke acts as that stroke: it types the character,
// presses the key or runs the command (the key map applies this when it translates keys).
inline bool is_one_stroke_macro(const MacroRecord* m) { return m && m->count == 1; }

// An empty record; null when memory is short.
MacroRecord* new_macro();
// Copies n strokes into the record, replacing what it held (one stroke is kept in the record
// itself). 0, or -1 when memory is short (the record is then left as it was).
int set_macro_strokes(MacroRecord* m, const Stroke* strokes, int n);
// Frees the strokes and the record. Null is ignored. A held record is only marked, and goes
// with its last hold.
void free_macro(MacroRecord* m);
// Keep the record alive while it plays; let it go afterwards.
void hold_macro(MacroRecord* m);
void unhold_macro(MacroRecord* m);

}  // namespace wyr
