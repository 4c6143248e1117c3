#include "core/message_text.h"

#include <algorithm>

#include "core/state.h"

namespace wyr {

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

}  // namespace wyr
