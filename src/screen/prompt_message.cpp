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

std::string shorten(std::string_view text, int width, int kind) {
  if (static_cast<int>(text.size()) <= width) return std::string(text);
  if (width <= 3) return std::string("...").substr(0, static_cast<size_t>(std::max(0, width)));
  const size_t keep = static_cast<size_t>(width - 3);
  switch (kind) {
    case KEEP_END:
      return "..." + std::string(text.substr(text.size() - keep));
    case KEEP_START:
      return std::string(text.substr(0, keep)) + "...";
    default: {
      const size_t head = keep / 2;
      return std::string(text.substr(0, head)) + "..." + std::string(text.substr(text.size() - (keep - head)));
    }
  }
}

std::string build_message(std::string_view first, std::string_view middle, std::string_view last, bool fit) {
  std::string out(first);
  if (fit) {
    const int room = disp.ncols - 1 - static_cast<int>(first.size()) - static_cast<int>(last.size());
    out += shorten(middle, room, KEEP_BOTH);
  } else {
    out += middle;
  }
  out += last;
  return out;
}

std::string build_question(std::string_view first, std::string_view middle, std::string_view last) {
  constexpr std::string_view yes_no = " (y/n): ";
  const int room = disp.ncols - 1 - static_cast<int>(first.size() + last.size() + yes_no.size());
  std::string out(first);
  out += shorten(middle, room, KEEP_BOTH);
  out += last;
  return out;
}

void redraw_prompt_label() {
  if (open_prompt.label) show_message(open_prompt.label, open_prompt.row);
}

void prompts_install() { warning_screen = &warning_on_row; }

}  // namespace wyr
