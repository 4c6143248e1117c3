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
  Cells style;
  if (!box_edit::cells_of(f, answer, &style)) return -1;
  BorderCells b;
  if (!border_from_style(style.data(), style.size(), graphic_border(f), &b)) {
    show_warning(WARN_WARNING, disp.message_line, "invalid style");
    return -1;
  }
  const std::vector<TextLine*> lines = block_lines::of_block(f);
  const int bc = f->block_bc, ec = f->block_ec;
  // The top and bottom lines: the corners at the ends, the edge between them; a wide character
  // must fill its columns exactly.
  const auto cols = [&](const Cell& c) { return box_edit::columns(f, c); };
  Cells edges[2];
  for (int k = 0; k < 2; ++k) {
    const Cell& left = b[k == 0 ? TOP_LEFT : BOTTOM_LEFT];
    const Cell& right = b[k == 0 ? TOP_RIGHT : BOTTOM_RIGHT];
    const int inside = width - cols(left) - cols(right);
    size_t next = 0;
    if (inside < 0 || !box_edit::run_of(f, {b[k == 0 ? TOP : BOTTOM]}, &next, inside, &edges[k])) {
      box_edit::wide_does_not_fit();
      return -1;
    }
    edges[k].insert(edges[k].begin(), left);
    edges[k].push_back(right);
  }
  if (cols(b[LEFT]) + cols(b[RIGHT]) > width) {
    box_edit::wide_does_not_fit();
    return -1;
  }
  box_edit::changing(f);
  int result = 0;
  for (size_t i = 0; i < lines.size() && result == 0; ++i) {
    const bool top = i == 0, bottom = i + 1 == lines.size();
    if (top || bottom) {
      result = box_edit::write(f, lines[i], bc, edges[top ? 0 : 1]);
    } else {
      result = box_edit::write(f, lines[i], bc, {b[LEFT]});
      if (result == 0) result = box_edit::write(f, lines[i], ec + 1 - cols(b[RIGHT]), {b[RIGHT]});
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

}  // namespace

int border_block_ex(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = box_edit::begin(w, "can only border box blocks");
  if (!f || !ask_border_strings()) return -1;
  Cells s[EX_FIELDS];
  for (int k = 0; k < EX_FIELDS; ++k)
    if (!box_edit::cells_of(f, last_strings[k], &s[k])) return -1;
  const Cells &tl = s[0], &top = s[1], &tr = s[2], &left = s[3], &right = s[4], &bl = s[5], &bottom = s[6], &br = s[7];
  // Widths in columns (a wide character takes two).
  const auto cols = [&](const Cells& c) { return box_edit::columns(f, c); };
  const int width = f->block_ec - f->block_bc + 1;
  const bool one_line = f->block_er == f->block_br;
  if (width < cols(tl) + cols(tr) || width < cols(bl) + cols(br) ||
      (one_line && !(tl.empty() && tr.empty()) && !(bl.empty() && br.empty()))) {
    not_big_enough();
    return -1;
  }
  const bool top_edge = !(tl.empty() && top.empty() && tr.empty());
  const bool bottom_edge = !(bl.empty() && bottom.empty() && br.empty());
  const int bc = f->block_bc;
  const auto end_at = [&](int n) { return bc + width - n; };

  // What each kind of line writes, made before any line changes: a wide character that would be
  // cut by the box or by another part of the border refuses the whole border.
  struct Piece {
    int col;
    Cells cells;
  };
  using Pieces = std::vector<Piece>;
  bool fits = true;
  // An edge line: the corners at the ends, the edge string repeated between them (the sides'
  // widths standing in for missing corners).
  const auto edge_line = [&](const Cells& lc, const Cells& edge, const Cells& rc) {
    Pieces p;
    if (!lc.empty()) p.push_back({bc, lc});
    if (!rc.empty()) p.push_back({end_at(cols(rc)), rc});
    const int from = lc.empty() ? std::min(cols(left), width) : cols(lc);
    const int to = width - std::min(rc.empty() ? cols(right) : cols(rc), width);
    if (!edge.empty() && from < to) {
      size_t next = 0;
      Cells run;
      fits = fits && box_edit::run_of(f, edge, &next, to - from, &run);
      p.push_back({bc + from, std::move(run)});
    }
    return p;
  };
  // A middle line: the sides at the ends, cut to the box (the left keeps its start, the right
  // its end); the inside stays.
  const auto middle_line = [&]() {
    Pieces p;
    Cells cut;
    if (!left.empty()) {
      fits = fits && box_edit::head_of(f, left, width, &cut);
      p.push_back({bc, cut});
    }
    if (!right.empty()) {
      fits = fits && box_edit::tail_of(f, right, width, &cut);
      p.push_back({end_at(cols(cut)), cut});
    }
    return p;
  };
  const Pieces top_pieces = top_edge ? edge_line(tl, top, tr) : Pieces{};
  const Pieces bottom_pieces = bottom_edge ? edge_line(bl, bottom, br) : Pieces{};
  const Pieces middle_pieces = middle_line();
  if (!fits) {
    box_edit::wide_does_not_fit();
    return -1;
  }

  const std::vector<TextLine*> lines = block_lines::of_block(f);
  box_edit::changing(f);
  int result = 0;
  for (size_t i = 0; i < lines.size() && result == 0; ++i) {
    const Pieces& p = i == 0 && top_edge ? top_pieces : i + 1 == lines.size() && bottom_edge ? bottom_pieces : middle_pieces;
    for (const Piece& piece : p)
      if (result == 0 && !piece.cells.empty()) result = box_edit::write(f, lines[i], piece.col, piece.cells);
  }
  box_edit::finish(f);
  return result;
}

void reset_border_block() {
  last_style.clear();
  for (std::string& s : last_strings) s.clear();
}

}  // namespace wyr
