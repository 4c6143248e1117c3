// BorderBlock and BorderBlockEx: a frame drawn on the edges of a marked box, of single
// characters chosen by a style answer, or of strings given for each corner and edge.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "block/block_lines.h"
#include "block/box_commands.h"
#include "block/box_edit.h"
#include "config/keymap.h"
#include "core/state.h"
#include "core/warning.h"
#include "screen/dialog.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "text/lines.h"

namespace wyr {

namespace {

using box_edit::Cell;
using Cells = std::vector<Cell>;

enum Side { TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, LEFT, RIGHT, TOP, BOTTOM };

std::string last_style;

// The border of the current graphic character set.
BorderCells graphic_border(const FileRecord* f) {
  const int set = current_graphic_set();
  const uint8_t* g = graphic_sets[set - 1];
  const auto c = [&](int position) { return box_edit::glyph(f, g[position]); };
  if (set == GRAPHIC_SETS) {
    // Shades and blocks: full blocks for the corners and the sides, half blocks above and below.
    return {c(5), c(5), c(5), c(5), c(5), c(5), c(8), c(2)};
  }
  return {c(7), c(9), c(1), c(3), c(0), c(0), c(10), c(10)};
}

void not_big_enough() { show_warning(WARN_WARNING, disp.message_line, "box not big enough for border"); }

}  // namespace

bool border_from_style(const std::string* s, size_t n, const BorderCells& graphic, BorderCells* out) {
  switch (n) {
    case 0: *out = graphic; return true;
    case 1: *out = {s[0], s[0], s[0], s[0], s[0], s[0], s[0], s[0]}; return true;
    case 2: *out = {s[0], s[0], s[0], s[0], s[0], s[0], s[1], s[1]}; return true;
    case 3: *out = {s[0], s[0], s[0], s[0], s[1], s[1], s[2], s[2]}; return true;
    case 4: *out = {s[0], s[1], s[0], s[1], s[0], s[1], s[2], s[3]}; return true;
    case 5: *out = {s[0], s[1], s[2], s[3], s[4], s[4], s[4], s[4]}; return true;
    case 6: *out = {s[0], s[1], s[2], s[3], s[4], s[4], s[5], s[5]}; return true;
    case 8: *out = {s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]}; return true;
    default: return false;
  }
}

int border_block(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = box_edit::begin(w, "can only border box blocks");
  if (!f) return -1;
  const int width = f->block_ec - f->block_bc + 1;
  if (width < 2 || f->block_er == f->block_br) {
    not_big_enough();
    return -1;
  }
  char answer[ANSWER_MAX + 1];
  std::snprintf(answer, sizeof answer, "%s", last_style.c_str());
  const int n = prompt_line("Border style (F1 = help): ", box_edit::prompt_row(w), answer, sizeof answer, history(History::Borders));
  if (n < 0) return -1;
  last_style = answer;
  const Cells style = box_edit::cells_of(f, answer);
  BorderCells b;
  if (!border_from_style(style.data(), style.size(), graphic_border(f), &b)) {
    show_warning(WARN_WARNING, disp.message_line, "invalid style");
    return -1;
  }
  const std::vector<TextLine*> lines = block_lines::of_block(f);
  const int bc = f->block_bc, ec = f->block_ec;
  box_edit::changing(f);
  int result = 0;
  for (size_t i = 0; i < lines.size() && result == 0; ++i) {
    const bool top = i == 0, bottom = i + 1 == lines.size();
    if (top || bottom) {
      Cells row(static_cast<size_t>(width), b[top ? TOP : BOTTOM]);
      row.front() = b[top ? TOP_LEFT : BOTTOM_LEFT];
      row.back() = b[top ? TOP_RIGHT : BOTTOM_RIGHT];
      result = box_edit::write(f, lines[i], bc, row);
    } else {
      result = box_edit::write(f, lines[i], bc, {b[LEFT]});
      if (result == 0) result = box_edit::write(f, lines[i], ec, {b[RIGHT]});
    }
  }
  box_edit::finish(f);
  return result;
}

// ---- BorderBlockEx ----

namespace {

// The fields, in the order of their labels.
enum ExField { F_TOP_LEFT = 9, F_TOP, F_TOP_RIGHT, F_LEFT, F_RIGHT, F_BOTTOM_LEFT, F_BOTTOM, F_BOTTOM_RIGHT };
constexpr int EX_FIELDS = 8;

DialogItem border_dialog[] = {
    {50, 11, 0, nullptr, nullptr, false, nullptr},
    {2, 2, ITEM_LABEL, "Top-left", nullptr, false, nullptr},
    {20, 2, ITEM_LABEL, "Top", nullptr, false, nullptr},
    {32, 2, ITEM_LABEL, "Top-right", nullptr, false, nullptr},
    {2, 5, ITEM_LABEL, "Left", nullptr, false, nullptr},
    {32, 5, ITEM_LABEL, "Right", nullptr, false, nullptr},
    {2, 8, ITEM_LABEL, "Bottom-left", nullptr, false, nullptr},
    {20, 8, ITEM_LABEL, "Bottom", nullptr, false, nullptr},
    {32, 8, ITEM_LABEL, "Bottom-right", nullptr, false, nullptr},
    {14, 2, 5, nullptr, nullptr, false, nullptr},
    {26, 2, 5, nullptr, nullptr, false, nullptr},
    {44, 2, 5, nullptr, nullptr, false, nullptr},
    {14, 5, 5, nullptr, nullptr, false, nullptr},
    {44, 5, 5, nullptr, nullptr, false, nullptr},
    {14, 8, 5, nullptr, nullptr, false, nullptr},
    {26, 8, 5, nullptr, nullptr, false, nullptr},
    {44, 8, 5, nullptr, nullptr, false, nullptr},
    {0, 0, 0, nullptr, nullptr, false, nullptr},
};

std::string last_strings[EX_FIELDS];

// The answers of the dialog; false when cancelled or out of memory.
bool ask_border_strings() {
  struct FreeFields {
    ~FreeFields() { free_dialog_values(border_dialog); }
  } free_fields;
  for (int k = 0; k < EX_FIELDS; ++k) {
    border_dialog[F_TOP_LEFT + k].history = history(History::Borders);
    if (set_dialog_text(border_dialog, F_TOP_LEFT + k, last_strings[k].c_str()) != 0) {
      show_warning(WARN_WARNING, disp.message_line, "Out of memory");
      return false;
    }
  }
  if (run_dialog(border_dialog, nullptr) < 0) return false;
  for (int k = 0; k < EX_FIELDS; ++k) last_strings[k] = dialog_text(border_dialog, F_TOP_LEFT + k);
  return true;
}

// The edge string repeated to fill n columns.
Cells repeated(const Cells& edge, size_t n) {
  Cells out;
  for (size_t k = 0; k < n; ++k) out.push_back(edge[k % edge.size()]);
  return out;
}

}  // namespace

int border_block_ex(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = box_edit::begin(w, "can only border box blocks");
  if (!f || !ask_border_strings()) return -1;
  Cells s[EX_FIELDS];
  for (int k = 0; k < EX_FIELDS; ++k) s[k] = box_edit::cells_of(f, last_strings[k]);
  const Cells &tl = s[0], &top = s[1], &tr = s[2], &left = s[3], &right = s[4], &bl = s[5], &bottom = s[6], &br = s[7];
  const size_t width = static_cast<size_t>(f->block_ec - f->block_bc + 1);
  const bool one_line = f->block_er == f->block_br;
  if (width < tl.size() + tr.size() || width < bl.size() + br.size() ||
      (one_line && !(tl.empty() && tr.empty()) && !(bl.empty() && br.empty()))) {
    not_big_enough();
    return -1;
  }
  const bool top_edge = !(tl.empty() && top.empty() && tr.empty());
  const bool bottom_edge = !(bl.empty() && bottom.empty() && br.empty());
  const int bc = f->block_bc;
  const auto end_at = [&](size_t n) { return bc + static_cast<int>(width - n); };

  // An edge line: the corners at the ends, the edge string repeated between them (the sides'
  // widths standing in for missing corners).
  const auto edge_line = [&](TextLine* l, const Cells& lc, const Cells& edge, const Cells& rc) {
    if (!lc.empty() && box_edit::write(f, l, bc, lc) != 0) return -1;
    if (!rc.empty() && box_edit::write(f, l, end_at(rc.size()), rc) != 0) return -1;
    const size_t from = lc.empty() ? std::min(left.size(), width) : lc.size();
    const size_t to = width - std::min(rc.empty() ? right.size() : rc.size(), width);
    if (!edge.empty() && from < to && box_edit::write(f, l, bc + static_cast<int>(from), repeated(edge, to - from)) != 0)
      return -1;
    return 0;
  };
  // A middle line: the sides at the ends, cut to the box (the left keeps its start, the right
  // its end); the inside stays.
  const auto middle_line = [&](TextLine* l) {
    if (!left.empty() &&
        box_edit::write(f, l, bc, Cells(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(std::min(left.size(), width)))) != 0)
      return -1;
    if (!right.empty()) {
      const size_t n = std::min(right.size(), width);
      if (box_edit::write(f, l, end_at(n), Cells(right.end() - static_cast<std::ptrdiff_t>(n), right.end())) != 0) return -1;
    }
    return 0;
  };

  const std::vector<TextLine*> lines = block_lines::of_block(f);
  box_edit::changing(f);
  int result = 0;
  for (size_t i = 0; i < lines.size() && result == 0; ++i) {
    if (i == 0 && top_edge)
      result = edge_line(lines[i], tl, top, tr);
    else if (i + 1 == lines.size() && bottom_edge)
      result = edge_line(lines[i], bl, bottom, br);
    else
      result = middle_line(lines[i]);
  }
  box_edit::finish(f);
  return result;
}

void reset_border_block() {
  last_style.clear();
  for (std::string& s : last_strings) s.clear();
}

}  // namespace wyr
