// Questions answered with one letter, and the question for a key.
#include <string>
#include <vector>

#include "config/keymap.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/prompt.h"
#include "core/chars.h"
#include "core/command_ids.h"

namespace wyr {

int ask_choice(const char* text, int row, int flags, std::span<const Choice> choices) {
  std::vector<Cell> saved;
  save_row(row, saved);
  std::string shown;
  if (text) {
    shown = text;
    if (flags & CHOICE_LIST) {
      shown += " (";
      for (size_t i = 0; i < choices.size(); ++i) {
        if (i) shown += '/';
        shown += static_cast<char>(to_lower(static_cast<uint8_t>(choices[i].key)));
      }
      shown += "): ";
    }
    show_message(shown, row);
  }
  // A change of screen size: the question is asked again at its new place.
  const ScreenOverlay overlay([&] {
    row = moved_row(row);
    save_row(row, saved);
    if (text) show_message(shown, row);
  });

  int result = -1;
  for (;;) {
    const Stroke key = flags & CHOICE_MACRO ? next_prompt_key() : static_cast<Stroke>(read_key());
    if (key == 0) break;  // no key will come: as Esc
    if (is_character(key)) {
      const uint8_t c = to_upper(static_cast<uint8_t>(key));
      const Choice* found = nullptr;
      for (const Choice& choice : choices)
        if (to_upper(static_cast<uint8_t>(choice.key)) == c) {
          found = &choice;
          break;
        }
      if (found) {
        result = found->result;
        break;
      }
      continue;
    }
    const int id = lookup_key(key);
    if ((flags & CHOICE_ENTER) && !choices.empty() && (key == key::Enter || key == key::PadEnter || id == cmd::Rturn)) {
      result = choices.front().result;
      break;
    }
    if ((flags & CHOICE_ESC) && (key == key::Esc || id == cmd::AbortCommand)) break;
  }

  restore_row(row, saved);
  return result;
}

Stroke ask_key(const char* text, int row) {
  std::vector<Cell> saved;
  save_row(row, saved);
  const bool from_macro = prompt_hooks.macro_answers && prompt_hooks.macro_answers();
  if (text && !from_macro) show_message(text, row);
  const ScreenOverlay overlay([&] {
    row = moved_row(row);
    save_row(row, saved);
    if (text && !from_macro) show_message(text, row);
  });

  Stroke key;
  for (;;) {
    key = next_prompt_key();
    if (key == 0) {
      key = key::Esc;  // no key will come
      break;
    }
    // The key that plays the recording being made cannot go into it.
    if (keymap_hooks.recording_key && key == keymap_hooks.recording_key()) {
      draw_recording_field();
      continue;
    }
    break;
  }

  restore_row(row, saved);
  return key;
}

}  // namespace wyr
