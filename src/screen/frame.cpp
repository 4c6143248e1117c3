/*
 * Builds and draws a dialog box out of line-drawing character sets. frame_rows makes one string
 * per screen row: a top edge, sides or tee separator rows, and a bottom edge. draw_frame puts
 * those rows on screen in the dialog colour, adds a shadow, and uses disp.frame_space as the
 * padding while it draws. The style comes from disp.cursor_shape[5], and any value outside 0..3
 * falls back to the combined style. That style takes its top and bottom rows from the double set
 * and its sides and separators from its own set.
 */
#include "screen/frame.h"

#include <algorithm>

#include "config/colours.h"
#include "config/keymap.h"
#include "screen/console.h"
#include "core/state.h"

namespace wyr {

namespace {

// Positions within a line-drawing set.
constexpr int VERTICAL = 0, BOTTOM_LEFT = 1, LEFT_TEE = 4, RIGHT_TEE = 6, TOP_LEFT = 7, TOP_RIGHT = 9,
              HORIZONTAL = 10, BOTTOM_RIGHT = 3;
constexpr int DOUBLE_SET = 2;
constexpr int COMBINED_STYLE = 3;

// width copies of set[middle] with set[left] and set[right] at the ends; width must be at least 1,
// which frame_rows ensures.
std::string line_row(const uint8_t* set, int left, int middle, int right, int width) {
  std::string s(static_cast<size_t>(width), static_cast<char>(set[middle]));
  s.front() = static_cast<char>(set[left]);
  s.back() = static_cast<char>(set[right]);
  return s;
}

}  // namespace

// Text longer than room is cut to room characters, then centred: a 20-cell row and 6 characters
// start at index 7.
void centre(std::string& row, std::string_view text, size_t room) {
  const size_t n = std::min(text.size(), room);
  row.replace((row.size() - n) / 2, n, text.substr(0, n));
}

// Separator entries outside 1..height-2 are ignored: height 5 with {2} gives top, side, tee, side,
// bottom.
std::vector<std::string> frame_rows(int width, int height, std::span<const int> separators) {
  std::vector<std::string> rows;
  if (width < 2 || height < 2) return rows;
  int style = disp.cursor_shape[5];
  if (style < 0 || style > COMBINED_STYLE) style = COMBINED_STYLE;
  const uint8_t* own = graphic_sets[style];
  const uint8_t* ends = style == COMBINED_STYLE ? graphic_sets[DOUBLE_SET] : own;

  rows.reserve(static_cast<size_t>(height));
  rows.push_back(line_row(ends, TOP_LEFT, HORIZONTAL, TOP_RIGHT, width));
  std::string middle(static_cast<size_t>(width), ' ');
  middle.front() = middle.back() = static_cast<char>(own[VERTICAL]);
  for (int r = 1; r < height - 1; ++r) {
    bool separator = std::find(separators.begin(), separators.end(), r) != separators.end();
    rows.push_back(separator ? line_row(own, LEFT_TEE, HORIZONTAL, RIGHT_TEE, width) : middle);
  }
  rows.push_back(line_row(ends, BOTTOM_LEFT, HORIZONTAL, BOTTOM_RIGHT, width));
  return rows;
}

void draw_frame(int width, int height, std::span<const int> separators, int col, int row) {
  std::vector<std::string> rows = frame_rows(width, height, separators);
  if (rows.empty()) return;
  const int32_t old_pad = disp.pad;
  // The old pad is put back after drawing, so later output keeps its own padding.
  disp.pad = disp.frame_space;
  const uint8_t attr = colour_of(Colour::Dialog);
  for (int i = 0; i < height; ++i) put_string(rows[static_cast<size_t>(i)], row + i, col, attr);
  draw_shadow(width, height, row, col);
  disp.pad = old_pad;
}

}  // namespace wyr
