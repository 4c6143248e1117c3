/*
 * Turns a text into typing commands: a tab runs the Tab command, a line feed runs the Rturn
 * command, and every other character goes to type_char through state.key_pressed.
 */
#include "edit/type_text.h"

#include "core/command_ids.h"
#include "core/state.h"
#include "core/utf8.h"
#include "edit/editing.h"
#include "platform/cp437.h"
#include "screen/console.h"

namespace wyr {

int type_text(std::string_view text, WindowRecord* w) {
  // type_char reads its key from state.key_pressed, so the caller's key is saved here and put back
  // after the loop.
  const int32_t key_before = state.key_pressed;
  const int len = static_cast<int>(text.size());
  int result = 0;
  for (int i = 0; i < len && result == 0;) {
    const unsigned char b = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
    if (b == '\t') {
      ++i;
      result = tab_command(w, cmd::Tab);
      continue;
    }
    if (b == '\n') {
      ++i;
      result = new_line_command(w, cmd::Rturn);
      continue;
    }
    int key = b;
    if (b >= 0x80 && w->file_info->utf8) {
      // Typing takes code-page-437 codes and writes their characters in UTF-8; any other
      // character goes in as the typed text it is.
      const utf8::Decoded d = utf8::decode(text.data(), len, i);
      i += d.len;
      const int c = d.valid ? unicode_to_cp437(d.cp) : -1;
      // Code-page-437 codes of 0x80 and up are typed as codes. Other valid characters from U+00A0
      // go in as a text stroke. Anything else becomes '?'.
      if (c >= 0x80)
        key = c;
      else if (d.valid && d.cp >= 0xA0)
        key = static_cast<int>(text_stroke_as_key(text_stroke(d.cp)));
      else
        key = '?';
    } else {
      ++i;
    }
    state.key_pressed = key;
    result = type_char(w, cmd::Null);
  }
  state.key_pressed = key_before;
  return result;
}

}  // namespace wyr
