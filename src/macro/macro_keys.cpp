// The macros' hold on the key map: the context recordings and macro files work on, the
// pseudo-macro pair in front of the cursor, the pause inside prompts, Pause, ClearAllMacros.
#include <string>
#include <string_view>

#include "config/colours.h"
#include "config/keymap.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "core/chars.h"
#include "core/command_names.h"
#include "core/utf8.h"
#include "edit/movement.h"
#include "edit/type_text.h"
#include "macro/macro.h"
#include "macro/macro_state.h"
#include "screen/console.h"
#include "screen/display.h"
#include "syntax/syntax.h"
#include "text/lines.h"

namespace wyr {

namespace {

// Shared by pause_prompt, end_prompt_pause and prompt_paused. end_prompt_pause redraws the mode
// line only when this was set, so calling it with no pause on costs nothing.
bool paused = false;

}  // namespace

// Recordings and ClearAllMacros use the language context the hook gives at depth 0. They fall back
// to the global context when no hook is installed or it returns null.
KeyContext& macro_context() {
  KeyContext* language = keymap_hooks.language_context ? keymap_hooks.language_context(0) : nullptr;
  return language ? *language : key_map.global;
}

void end_macro_pause() { macro::end_prompt_pause(); }

namespace macro {

bool prompt_paused() { return paused; }

void pause_prompt() {
  paused = true;
  show_paused();
}

void end_prompt_pause() {
  if (!paused) return;
  paused = false;
  draw_mode_line();
}

// Draws nothing while screen display is off. It blanks the mode line from the tabs column up to
// the indent column, then puts the halt hint right after the seven characters of the label.
void show_paused() {
  static constexpr std::string_view text = "Paused:";
  static constexpr std::string_view halt = "  Press ESC to halt macro   ";
  if (!state.screen_display) return;
  fill(' ', mode_col::indent - mode_col::tabs, mode_col::tabs, disp.mode_line, colour_of(Colour::ModeLine));
  put_field(text, mode_col::tabs, disp.mode_line, colour_of(Colour::SpecialMode));
  if (macro_playing())
    put_field(halt, mode_col::tabs + static_cast<int>(text.size()), disp.mode_line, colour_of(Colour::ModeLine));
}

// Packs the two bytes before the cursor as first*256+second, so "=>" gives 0x3D3E. A byte at or
// below 0x20 makes the result 0, so 0 can only mean no pair.
Stroke pair_before_cursor(const WindowRecord* w) {
  if (!w || !w->ll || is_sentinel(w->ll)) return 0;
  int len = 0;
  const char* text = line_text(w->ll, &len);
  const int i = shown_column_to_index(w->file_info, w->ll, DisplayColumn(w->rcol)).value();
  // i is a byte index; i > len catches a cursor shown past the end of the line.
  if (i < 2 || i > len) return 0;
  const auto c1 = static_cast<uint8_t>(text[i - 2]), c2 = static_cast<uint8_t>(text[i - 1]);
  if (c1 <= 0x20 || c2 <= 0x20) return 0;
  return (c1 << 8) | c2;
}

MacroRecord* pair_macro(Stroke pair) {
  if (keymap_hooks.language_context) {
    // Goes outward from depth 0 until the hook returns null, so the innermost language holding a
    // macro for the pair wins. The global pseudo-macros come only after all of them.
    for (int depth = 0;; ++depth) {
      KeyContext* context = keymap_hooks.language_context(depth);
      if (!context) break;
      const KeyNode* node = find_node(context->pseudo_macros(), pair);
      if (node && node->command == cmd::Macro && node->macro) return node->macro;
    }
  }
  const KeyNode* node = find_node(key_map.global.pseudo_macros(), pair);
  return node && node->command == cmd::Macro ? node->macro : nullptr;
}

int complete_tag(WindowRecord* w) {
  const FileRecord* f = w->file_info;
  bool html = false;
  // Follows the parent chain, so a language whose ancestor is html also counts.
  for (const SyntaxLanguage* l = f->syntax; l && !html; l = l->parent) html = compare_keywords(l->name, "html") == 0;
  if (!html || f->read_only || !w->ll || is_sentinel(w->ll)) return -1;

  int len = 0;
  const char* text = line_text(w->ll, &len);
  const int cursor = shown_column_to_index(f, w->ll, DisplayColumn(w->rcol)).value();
  if (len < 2 || cursor < 2 || cursor > len) return -1;
  // The word left of the cursor, which may not reach the line's first character.
  const bool utf8_text = f->utf8 != 0;
  // start stays at 1 or more, so text[start - 1] exists for the '<' test. In "<div" with the
  // cursor at 4, start walks back to 1, text[0] is '<', and the closing part is "></div>".
  int start = cursor;
  while (start > 1) {
    const int before = utf8_text ? utf8::char_start(text, len, start - 1) : start - 1;
    if (before < 1 || !word_char_at(text, len, before, utf8_text)) break;
    start = before;
  }
  if (start == cursor || text[start - 1] != '<') return -1;

  const std::string closing = "></" + std::string(text + start, static_cast<size_t>(cursor - start)) + ">";
  // Typed after the cursor in insert mode, the cursor going back to where it was.
  const int32_t rcol = w->rcol;
  const int32_t insert = mode.insert, direction = mode.cursor_update;
  // Both modes are forced only for type_text and restored even when it fails. The cursor then goes
  // back to its old display column, in front of the inserted text.
  mode.insert = 1;
  mode.cursor_update = 0;
  const int r = type_text(closing, w);
  mode.insert = insert;
  mode.cursor_update = direction;
  go_to_column(w, DisplayColumn(rcol));
  return r;
}

}  // namespace macro

// Reads one key from the user without recording it. Esc, a 0 key or a key meaning AbortCommand
// return -1, which makes the player stop the macro. lookup_key can change current_macro, so the
// current macro is saved and restored around it.
int pause_command(WindowRecord* w, cmd::CommandId) {
  if (!mode.recording && !macro_playing()) return 0;
  macro::show_paused();
  const Stroke key = static_cast<Stroke>(read_key());  // the user's own key, never recorded
  draw_mode_line();
  if (w) w->file_info->dirty |= DIRTY_CURRENT;
  if (key == 0 || key == key::Esc) return -1;
  MacroRecord* current = key_map.current_macro;
  const int command = lookup_key(key);
  key_map.current_macro = current;
  return command == cmd::AbortCommand ? -1 : 0;
}

int clear_all_macros_command(WindowRecord*, cmd::CommandId) {
  KeyContext& context = macro_context();
  // Only the global context also unbinds every single key bound to Macro or holding a macro
  // record. This covers all modifier groups and positions; a language context loses just its own
  // macros.
  if (&context == &key_map.global) {
    for (int m = 0; m < MODIFIER_GROUPS; ++m)
      for (int i = 0; i < KEY_POSITIONS; ++i) {
        const size_t mi = static_cast<size_t>(m), ii = static_cast<size_t>(i);
        if (key_map.commands[mi][ii] == cmd::Macro || key_map.macros[mi][ii]) bind_key(make_key(m, i), 0);
      }
  }
  clear_context_macros(context);
  return 0;
}

}  // namespace wyr
