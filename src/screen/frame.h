// Box frames: the framed boxes of dialogs, menus, list pickers and status screens.
//
// The FrameStyle setting (disp.cursor_shape[5]) chooses the line characters: 0 ASCII, 1 single,
// 2 double, 3 double vertical with single horizontal lines (the corners of its top and bottom rows
// come from the double set). They are the first four line-drawing sets of the key map.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wyr {

// The rows of a box of width x height cells: top row, middle rows (frame, blanks, frame) and
// bottom row; the rows listed in `separators` (1..height-2) are drawn as tee-ended horizontal
// lines. Code-page-437 bytes, one string per row. Empty when the box is smaller than 2 x 2.
std::vector<std::string> frame_rows(int width, int height, std::span<const int> separators = {});

// Put the text, cut to `room` characters, in the middle of the row (a row of a box).
void centre(std::string& row, std::string_view text, size_t room);

// Draw the box at (col, row) in the Dialog colour, with the blank padding beside it when
// FrameSpace is on, and its shadow.
void draw_frame(int width, int height, std::span<const int> separators, int col, int row);

}  // namespace wyr
