#include "screen/text_cells.h"

#include <algorithm>

#include "core/utf8.h"
#include "platform/cp437.h"
#include "text/tabs.h"

namespace wyr {

LaidOut lay_out_utf8(const char* s, int len, const CellArea& a) {
  const int first = a.first;
  const int width = std::max(a.width, 0);
  bool any_bad = false;
  int at = 0;  // the first byte of the character being put
  auto put = [&](int col, char32_t ch, bool wrong) {
    const int c = col - first;
    if (c < 0 || c >= width) return;
    a.cells[c] = Cell{ch, a.attr};
    if (a.bad) a.bad[c] = wrong;
    if (a.byte_of_cell) a.byte_of_cell[c] = static_cast<int32_t>(at);
    any_bad |= wrong;
  };
  const auto* text = reinterpret_cast<const unsigned char*>(s);
  int col = 0;
  int i = 0;
  for (; i < len && col < first + width + 1;) {
    const unsigned char b = text[i];
    at = i;
    // Left of the area, a run of plain ASCII is passed over in one step.
    if (col < first && b < 0x80 && b != '\t') {
      const int k = plain_run(s + i, std::min(len - i, first - col));
      if (k > 0) {
        col += k;
        i += k;
        continue;
      }
    }
    if (b == '\t' && a.tab > 0) {
      const int stop = (col / a.tab + 1) * a.tab;
      put(col, a.tab_glyph, false);
      for (int k = col + 1; k < stop; ++k) put(k, U' ', false);
      col = stop;
      ++i;
      continue;
    }
    if (b < 0x80) {
      put(col++, cp437_to_unicode(b), false);
      ++i;
      continue;
    }
    const utf8::Decoded d = utf8::decode(s, len, i);
    i += d.len;
    if (!d.valid || d.cp < 0xA0) {
      put(col++, d.valid ? U'\xFFFD' : cp437_to_unicode(b), true);
      continue;
    }
    const int w = utf8::char_width(d.cp);
    if (w == 0) {
      // Drawn with the character before it, when that is in the area.
      int c = col - 1 - first;
      if (c >= 0 && c < width && a.cells[c].ch == WIDE_TAIL) --c;
      if (c >= 0 && c < width) a.cells[c].add_mark(d.cp);
      continue;
    }
    if (w == 2) {
      if (col + 1 == first) put(col + 1, U'<', false);           // the left half is out of view
      else if (col - first == width - 1) put(col, U'>', false);  // the right half would be
      else {
        put(col, d.cp, false);
        put(col + 1, WIDE_TAIL, false);
      }
      col += 2;
      continue;
    }
    put(col++, d.cp, false);
  }
  return LaidOut{col, i, any_bad};
}

}  // namespace wyr
