// The pop-up ruler's rows: a units row next to the measured line counting columns from the
// origin, and beyond it a tens row. The command that moves it (PopupRuler) drives this state.
#include <algorithm>
#include <string>

#include "core/line_limit.h"
#include "screen/console.h"
#include "screen/display.h"
#include "core/state.h"

namespace wyr {

namespace {

constexpr int MAX_CELLS = MAX_TEXT_CELLS;

// The screen row of the measured line in the view (may lie outside its text rows).
int measured_row(const WindowRecord* view) {
  const int32_t top_n = view->rline - (view->cline - view->first_row);
  return view->first_row + static_cast<int>(display.popup.line - top_n);
}

// The units digit for a distance; in the one-row form a letter for each multiple of ten.
uint8_t units_char(int d, bool letters) {
  if (d % 10 != 0 || !letters) return static_cast<uint8_t>('0' + d % 10);
  static constexpr char names[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return static_cast<uint8_t>(names[(d / 10 - 1) % 52]);
}

}  // namespace

void start_popup_ruler(const WindowRecord* view) {
  PopupRuler& p = display.popup;
  p.line = view->rline;
  p.origin = std::clamp<int32_t>(view->rcol, 0, max_line());
  p.file = view->file_info;
  p.top = view->top;
  p.left = view->left;
  place_popup_ruler(view);
}

void end_popup_ruler() {
  display.popup = PopupRuler{-1, 0, -1, -1, nullptr, 0, 0};
}

bool popup_ruler_on(const WindowRecord* w) {
  const PopupRuler& p = display.popup;
  return p.line >= 0 && w && p.file == w->file_info && p.top == w->top && p.left == w->left;
}

void place_popup_ruler(const WindowRecord* view) {
  PopupRuler& p = display.popup;
  p.units_row = p.tens_row = -1;
  if (!popup_ruler_on(view)) return;
  const int first = view->first_row, last = view->bottom;
  const int row = measured_row(view);
  if (row < first || row > last) return;
  const bool below = row == first || (row == first + 1 && last - first + 1 > 2);
  const int units = below ? row + 1 : row - 1;
  const int tens = below ? row + 2 : row - 2;
  if (units < first || units > last) return;
  p.units_row = static_cast<int32_t>(units);
  if (tens >= first && tens <= last) p.tens_row = static_cast<int32_t>(tens);
}

void draw_popup_ruler(const WindowRecord* view) {
  const PopupRuler& p = display.popup;
  if (!state.screen_display || !popup_ruler_on(view) || p.units_row < 0) return;
  const int width = std::clamp(view->right - view->start_col + 1, 0, MAX_CELLS);
  const int bcol = view->bcol;
  const int end = bcol + width;  // first line column past the text area
  const int from = std::max(p.origin - 1, bcol);
  if (from >= end) return;
  const int count = end - from;
  const int screen_col = view->start_col + (from - bcol);
  const bool bar = p.origin > bcol && p.origin < end;  // origin visible, not the first text column
  const bool letters = p.tens_row < 0;
  const bool tens_above = p.tens_row >= 0 && p.tens_row < p.units_row;
  const uint8_t a = colour_of(Colour::Ruler);

  uint8_t units[MAX_CELLS], tens[MAX_CELLS], attrs[MAX_CELLS];
  for (int i = 0; i < count; ++i) {
    const int k = from + i;
    attrs[i] = a;
    if (k < p.origin) {
      units[i] = bar ? 0xB3 : ' ';
      tens[i] = bar ? (tens_above ? 0xDA : 0xC0) : ' ';
      continue;
    }
    const int d = k - p.origin + 1;
    units[i] = units_char(d, letters);
    tens[i] = 0xC4;
  }
  // Tens numbers, right-aligned on every tenth column.
  for (int i = 0; i < count; ++i) {
    const int d = from + i - p.origin + 1;
    if (d <= 0 || d % 10 != 0) continue;
    const std::string num = std::to_string(d / 10);
    for (int j = 0; j < static_cast<int>(num.size()); ++j) {
      const int at = i - static_cast<int>(num.size()) + 1 + j;
      if (at >= 0 && from + at >= p.origin) tens[at] = static_cast<uint8_t>(num[static_cast<size_t>(j)]);
    }
  }
  put_cells(units, attrs, count, p.units_row, screen_col);
  if (p.tens_row >= 0) put_cells(tens, attrs, count, p.tens_row, screen_col);
  const int row = measured_row(view);
  if (bar && row >= view->first_row && row <= view->bottom) put_char(0xB3, screen_col, row, a);
}

}  // namespace wyr
