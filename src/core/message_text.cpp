/*
 * Measures message texts in screen cells, cuts them to fit, and writes file names readably.
 * cells_at decodes one character with utf8::decode and gives its width; text_cells, head_cells and
 * tail_cells walk the text with it, and shorten joins a head and a tail around "...".
 * build_message and build_question size the middle name from disp.ncols and escape it per
 * state.locale_utf8.
 */
#include "core/message_text.h"

#include <algorithm>
#include <vector>

#include "core/state.h"
#include "core/utf8.h"

namespace wyr {

namespace {

// The cells of the character at text[i] as put_text shows it; *bytes gets its length.
int cells_at(std::string_view text, int i, int* bytes) {
  const int len = static_cast<int>(text.size());
  const utf8::Decoded d = utf8::decode(text.data(), len, i);
  *bytes = d.len;
  // A byte that does not form valid UTF-8, and any code point below 0xA0, counts one cell; others
  // take utf8::char_width.
  if (!d.valid || d.cp < 0xA0) return 1;
  return utf8::char_width(d.cp);
}

}  // namespace

int text_cells(std::string_view text) {
  int cells = 0;
  for (int i = 0, n = static_cast<int>(text.size()), k = 1; i < n; i += k) cells += cells_at(text, i, &k);
  return cells;
}

std::string_view head_cells(std::string_view text, int n) {
  int cells = 0, i = 0;
  const int len = static_cast<int>(text.size());
  while (i < len) {
    int k;
    const int w = cells_at(text, i, &k);
    // Stops at the first character that would overflow: n = 3 on "ab" plus a two-cell character
    // gives "ab", one cell unused. Zero-width marks after the last kept character still pass.
    if (cells + w > n) break;
    cells += w;
    i += k;
  }
  return text.substr(0, static_cast<size_t>(i));
}

std::string_view tail_cells(std::string_view text, int n) {
  // The characters' starts, to walk back from the end.
  std::vector<int> starts;
  const int len = static_cast<int>(text.size());
  for (int i = 0, k = 1; i < len; i += k) {
    starts.push_back(i);
    cells_at(text, i, &k);
  }
  int cells = 0;
  size_t from = starts.size();
  // Walks back over character starts; from ends as the index of the earliest character kept.
  for (size_t c = starts.size(); c > 0; --c) {
    int k;
    const int w = cells_at(text, starts[c - 1], &k);
    if (cells + w > n) break;
    cells += w;
    from = c - 1;
  }
  // A mark cannot start the tail: its character goes too, or neither does.
  int k;
  while (from < starts.size() && cells_at(text, starts[from], &k) == 0) ++from;
  // Empty view when not even the last character fits.
  return from < starts.size() ? text.substr(static_cast<size_t>(starts[from])) : std::string_view();
}

std::string shorten(std::string_view text, int width, int kind) {
  if (text_cells(text) <= width) return std::string(text);
  // Too narrow for any text: width 2 gives "..", zero or less gives "".
  if (width <= 3) return std::string("...").substr(0, static_cast<size_t>(std::max(0, width)));
  const int keep = width - 3;
  switch (kind) {
    case KEEP_END:
      return "..." + std::string(tail_cells(text, keep));
    case KEEP_START:
      return std::string(head_cells(text, keep)) + "...";
    default: {
      // Width 10 keeps 7 cells: 3 from the start, 4 from the end.
      const int head = keep / 2;
      return std::string(head_cells(text, head)) + "..." + std::string(tail_cells(text, keep - head));
    }
  }
}

std::string name_as_text(std::string_view name, bool utf8) {
  if (!utf8) return std::string(name);
  std::string out;
  const int len = static_cast<int>(name.size());
  for (int i = 0; i < len;) {
    const utf8::Decoded d = utf8::decode(name.data(), len, i);
    // Keeps printable characters only: C0 controls, DEL and the C1 range 0x80..0x9F are escaped.
    if (d.valid && d.cp >= 0x20 && d.cp != 0x7F && (d.cp < 0x80 || d.cp >= 0xA0)) {
      out.append(name.substr(static_cast<size_t>(i), static_cast<size_t>(d.len)));
      i += d.len;
      continue;
    }
    // One byte at a time: the bytes of a control character, or a byte that starts nothing.
    for (int k = 0; k < d.len; ++k) {
      static constexpr char hex[] = "0123456789ABCDEF";
      const auto b = static_cast<unsigned char>(name[static_cast<size_t>(i + k)]);
      out += "\\x";
      out += hex[b >> 4];
      out += hex[b & 15];
    }
    i += d.len;
  }
  return out;
}

std::string build_message(std::string_view first, std::string_view middle, std::string_view last, bool fit) {
  std::string out(first);
  if (fit) {
    // Room counts bytes of first and last, not cells, and leaves one column spare.
    const int room = disp.ncols - 1 - static_cast<int>(first.size()) - static_cast<int>(last.size());
    out += shorten(name_as_text(middle, state.locale_utf8), room, KEEP_BOTH);
  } else {
    out += name_as_text(middle, state.locale_utf8);
  }
  out += last;
  return out;
}

std::string build_question(std::string_view first, std::string_view middle, std::string_view last) {
  constexpr std::string_view yes_no = " (y/n): ";
  // The eight bytes of " (y/n): " come off the room as well.
  const int room = disp.ncols - 1 - static_cast<int>(first.size() + last.size() + yes_no.size());
  std::string out(first);
  out += shorten(name_as_text(middle, state.locale_utf8), room, KEEP_BOTH);
  out += last;
  return out;
}

}  // namespace wyr
