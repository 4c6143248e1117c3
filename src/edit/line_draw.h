// Line drawing: while drawing mode is on, the arrow keys leave box lines behind the cursor, and
// lines that meet are joined with corners, tees and crosses. The characters come from the
// current graphic character set (its number's absolute value); in a UTF-8 file they are written
// as the Unicode box-drawing characters, in an 8-bit file as code-page-437 bytes.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace wyr {

// Directions of a cell's lines: a mask of the sides it joins.
constexpr int JOIN_UP = 1;
constexpr int JOIN_DOWN = 2;
constexpr int JOIN_LEFT = 4;
constexpr int JOIN_RIGHT = 8;

// The sides a code-page-437 character joins in graphic set `set` (1..6); 0 for any other.
int join_mask(int set, uint8_t c);
// The character of set `set` for a mask (a single direction is never asked for).
uint8_t join_char(int set, int mask);

// The movement commands' drawing steps (see edit/movement.h): fill the movement hooks.
void install_line_drawing();

}  // namespace wyr
