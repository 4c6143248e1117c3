// Text into screen cells: the one routine that the text rows of windows, prompts, boxes and
// messages share, so that a character looks the same wherever it is shown.
#pragma once

#include <cstdint>

#include "platform/console_device.h"

namespace wyr {

// Where laid-out text goes: an area of width cells showing the text's display columns first ..
// first + width - 1. Only the cells a character lands on are written; the caller fills the
// area (blanks) beforehand.
struct CellArea {
  Cell* cells;
  int width;
  int first = 0;
  uint8_t attr = 0;              // the attribute of the cells written
  int tab = 0;                   // > 0: a tab goes on to the next multiple of tab
  char32_t tab_glyph = U' ';     // what the first cell of an expanded tab shows
  bool* bad = nullptr;           // per cell, when given: it shows a byte that is not UTF-8
  int32_t* byte_of_cell = nullptr;  // per cell, when given: the byte it shows, -1 for none
};

struct LaidOut {
  int cols;      // the display columns of the text walked (it stops a column past the area)
  int bytes;     // the bytes walked
  bool any_bad;  // some cell written shows a byte that is not UTF-8
};

// UTF-8 text into the area. Every character takes the cells of its columns: a wide one two (its
// right half WIDE_TAIL), a combining mark none (it is drawn with the character before it). A
// byte below 0x80 shows as its code-page-437 glyph; a byte that starts no well-formed character
// shows as its glyph too, and a C1 control as U+FFFD, both flagged bad. A wide character cut by
// the area's left or right edge shows as '<' or '>' instead of half a glyph.
LaidOut lay_out_utf8(const char* text, int len, const CellArea& area);

}  // namespace wyr
