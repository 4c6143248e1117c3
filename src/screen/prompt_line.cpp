// Questions answered with a line of text or a number.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/colours.h"
#include "screen/console.h"
#include "screen/dialog_run.h"
#include "screen/display.h"
#include "screen/prompt.h"
#include "screen/prompt_complete.h"
#include "core/state.h"

namespace wyr {

int prompt_line(const char* label, int row, char* buffer, int size, PromptHistory* h) {
  std::vector<Cell> saved;
  save_row(row, saved);
  const OpenPrompt outer = open_prompt;

  show_message(label, row);
  const int col = std::min(static_cast<int>(std::strlen(label)), disp.ncols - 1);
  open_prompt = OpenPrompt{label, row, col};
  uint8_t attr = colour_of(Colour::Text);
  if (state.window && state.window->syntax && display_sources.syntax_normal) attr = display_sources.syntax_normal();

  // A change of screen size: the label goes to the prompt's new row and the field after it.
  FieldPlace place{col, row, disp.ncols - col};
  const ScreenOverlay overlay([&] {
    row = moved_row(row);
    save_row(row, saved);
    show_message(label, row);
    place.col = std::min(static_cast<int>(std::strlen(label)), disp.ncols - 1);
    place.row = row;
    place.width = disp.ncols - place.col;
    open_prompt = OpenPrompt{label, place.row, place.col};
  });
  int n = edit_field(col, row, disp.ncols - col, attr, ' ', buffer, size, h, nullptr, &place);
  if (n > 0 && h && h->kind == History::Files) {
    const std::string expanded = expand_home(buffer);
    if (expanded.size() < static_cast<size_t>(size)) {
      std::memcpy(buffer, expanded.c_str(), expanded.size() + 1);
      n = static_cast<int>(expanded.size());
    }
  }

  restore_row(row, saved);
  open_prompt = outer;
  return n;
}

int prompt_number(const char* label, int row, long* value, PromptHistory* h) {
  char text[ANSWER_MAX + 1] = "";
  if (*value != -1) std::snprintf(text, sizeof text, "%ld", *value);
  if (prompt_line(label, row, text, sizeof text, h) < 0) return -1;
  const char* digits = text[0] == '-' ? text + 1 : text;
  if (*digits < '0' || *digits > '9') return -1;
  *value = std::strtol(text, nullptr, 10);
  return 0;
}

}  // namespace wyr
