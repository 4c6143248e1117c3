// The commands that work on a marked box in place: fill it with a character, its first line or
// a pattern, number its lines, add up its numbers, draw a border on its edges. Each returns 0,
// or -1 when it was refused or cancelled (having told the user where there is something to
// tell); the box stays marked.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

int fill_block(WindowRecord* w, cmd::CommandId);          // FillBlock
int fill_block_down(WindowRecord* w, cmd::CommandId);     // FillBlockDown
int fill_block_pattern(WindowRecord* w, cmd::CommandId);  // FillBlockPattern
int number_block(WindowRecord* w, cmd::CommandId);        // NumberBlock
int sum_block(WindowRecord* w, cmd::CommandId);           // SumBlock
int border_block(WindowRecord* w, cmd::CommandId);        // BorderBlock
int border_block_ex(WindowRecord* w, cmd::CommandId);     // BorderBlockEx

// What the commands remember between uses goes, as in a new process.
void reset_box_commands();
void reset_border_block();

// How NumberBlock writes a number into the box's width: in the base (2..36, digits then lower-case
// letters), right-aligned unless left_align, the room filled with '0' or blanks. In base 10 a
// negative number has a minus sign (first in the field when zero-filled and right-aligned); in
// other bases it is written as its unsigned 32-bit value. Digits that do not fit are cut: the
// rightmost kept when right-aligned, the leftmost when left-aligned.
struct NumberFormat {
  int width = 1;
  int base = 10;
  bool left_align = false;
  bool zero_fill = false;
};
std::string number_text(int64_t value, const NumberFormat& fmt);

// A box slice read as SumBlock reads it: leading blanks and a sign, then decimal digits up to
// the first other character; 0 without digits.
int64_t slice_value(std::string_view slice);

// The eight characters of a border, in this order: top-left, top-right, bottom-left,
// bottom-right, left edge, right edge, top edge, bottom edge. Each is a character as the file
// holds it.
using BorderCells = std::array<std::string, 8>;
// The border a style answer of BorderBlock gives, from its characters (as the file holds them):
// none, the current graphic set (given as a code-page-437 set of eleven line characters, the
// shades-and-blocks set having its own default); 1 to 6 and 8 characters as the style table of
// the border help says. False for 7 or more than 8 characters.
bool border_from_style(const std::string* chars, size_t count, const BorderCells& graphic, BorderCells* out);

}  // namespace wyr
