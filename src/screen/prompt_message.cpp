// Messages on a row, the shortening of long names, and the screen half of warnings.
#include <algorithm>
#include <vector>

#include "config/colours.h"
#include "screen/console.h"
#include "screen/prompt.h"
#include "core/state.h"
#include "core/warning.h"
#include "core/records.h"

namespace wyr {

OpenPrompt open_prompt{nullptr, 0, 0};

namespace {

// Show the warning, wait for a key from the keyboard, put the row back. The key.
int warning_on_row(int, int row, const std::string& shown) {
  std::vector<Cell> saved;
  save_row(row, saved);
  show_message(shown, row);
  const ScreenOverlay overlay([&] {
    row = moved_row(row);
    save_row(row, saved);
    show_message(shown, row);
  });
  const int key = static_cast<int>(read_key());
  restore_row(row, saved);
  return key;
}

}  // namespace

int answer_limit(const PromptHistory* h) {
  return h && h->kind == History::Files ? PATH_LEN : ANSWER_MAX;
}

void show_message(std::string_view text, int row) {
  const uint8_t attr = colour_of(Colour::MessageLine);
  const int n = put_text(text, row, 0, attr, std::max(0, disp.ncols - 1));
  fill(' ', disp.ncols - n, n, row, colour_of(Colour::Text));
  set_cursor(n, row);
}

void redraw_prompt_label() {
  if (open_prompt.label) show_message(open_prompt.label, open_prompt.row);
}

void prompts_install() { warning_screen = &warning_on_row; }

}  // namespace wyr
