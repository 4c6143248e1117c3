#include "edit/line_draw.h"

#include <string>

#include "config/keymap.h"
#include "core/state.h"
#include "core/utf8.h"
#include "edit/edit_common.h"
#include "edit/editing.h"
#include "edit/movement.h"
#include "platform/cp437.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

namespace {

// The sides each of a set's eleven positions joins.
constexpr int position_mask[GRAPHIC_CHARS] = {3, 9, 13, 5, 11, 15, 7, 10, 14, 6, 12};
// The position written for each mask: sets 1 to 5, and set 6.
constexpr int line_position[16] = {0, 0, 0, 0, 0, 3, 9, 6, 0, 1, 7, 4, 10, 2, 8, 5};
constexpr int block_position[16] = {0, 0, 0, 5, 0, 8, 5, 5, 0, 8, 5, 5, 8, 8, 5, 5};

constexpr int VERTICAL = JOIN_UP | JOIN_DOWN;
constexpr int HORIZONTAL = JOIN_LEFT | JOIN_RIGHT;

// The character at display column col of a line as a code-page-437 code (a UTF-8 file's box
// characters map to their bytes); a blank beyond the end.
uint8_t char_at(const FileRecord* f, const TextLine* l, int col) {
  if (col < 0 || is_sentinel(l)) return ' ';
  int len = 0;
  const char* text = line_text(l, &len);
  const Measure m = measure_of(f);
  const int i = column_to_index(text, len, DisplayColumn(col), m).value();
  if (i >= len) return ' ';
  if (index_to_column(text, len, ByteOffset(i), m).value() != col) return ' ';  // inside a tab or a wide character
  const uint8_t b = static_cast<uint8_t>(text[i]);
  if (!f->utf8 || b < 0x80) return b;
  const utf8::Decoded d = utf8::decode(text, len, i);
  const int c = d.valid ? unicode_to_cp437(d.cp) : -1;
  return c > 0 ? static_cast<uint8_t>(c) : ' ';
}

int mask_at(const FileRecord* f, const TextLine* l, int col) { return join_mask(current_graphic_set(), char_at(f, l, col)); }

// A single direction is drawn as a straight line along it.
int whole(int mask) {
  if (mask == JOIN_UP || mask == JOIN_DOWN) return VERTICAL;
  if (mask == JOIN_LEFT || mask == JOIN_RIGHT) return HORIZONTAL;
  return mask;
}

// Write the set's character for the mask into column col of line l (filled with blanks up to
// it), its line buffer written back first.
void put_mask(WindowRecord* w, TextLine* l, int col, int mask) {
  FileRecord* f = w->file_info;
  if (f->read_only || editing::write_back(w) != 0) return;
  std::string cell = cp437_char_text(join_char(current_graphic_set(), whole(mask)), f->utf8 != 0);
  int len = 0;
  const char* text = line_text(l, &len);
  std::string t(text ? text : "", static_cast<size_t>(len));
  const Measure m = measure_of(f);
  int from = column_to_index(t.data(), len, DisplayColumn(col), m).value();
  if (from >= len) {
    t.append(static_cast<size_t>(col - index_to_column(t.data(), len, ByteOffset(len), m).value()), ' ');
    from = static_cast<int>(t.size());
  }
  int bytes = 0;
  if (from < static_cast<int>(t.size())) {
    if (f->utf8) utf8::width_at(t.data(), static_cast<int>(t.size()), from, &bytes);
    else bytes = 1;
    // A character over more than one column (a tab, a wide character): the line takes column
    // col of its span, blanks keep the other columns, so that the rest of the line stays put.
    const int first = index_to_column(t.data(), len, ByteOffset(from), m).value();
    const int end = index_to_column(t.data(), len, ByteOffset(from + bytes), m).value();
    if (end - first > 1 && col >= first && col < end) {
      cell.insert(0, static_cast<size_t>(col - first), ' ');
      cell.append(static_cast<size_t>(end - col - 1), ' ');
    }
  }
  t.replace(static_cast<size_t>(from), static_cast<size_t>(bytes), cell);
  if (set_line_text(f, l, t.data(), static_cast<int>(t.size())) != 0) return;
  editing::mark_modified(w);
  editing::redraw_file(w);
}

void draw_vertical(WindowRecord* w, int phase) {
  const FileRecord* f = w->file_info;
  TextLine* l = w->ll;
  const int col = w->rcol;
  const int left = mask_at(f, l, col - 1), right = mask_at(f, l, col + 1);
  int mask = mask_at(f, l, col);
  if (phase == DRAW_LEAVE_UP || phase == DRAW_LEAVE_DOWN) {
    const int travel = phase == DRAW_LEAVE_UP ? JOIN_UP : JOIN_DOWN;
    mask |= travel;
    if (left & JOIN_RIGHT) mask |= JOIN_LEFT;
    if (right & JOIN_LEFT) mask |= JOIN_RIGHT;
    put_mask(w, l, col, mask == travel ? VERTICAL : mask);
    return;
  }
  // Arrived: a cell with a horizontal line joins the line coming in.
  if (!(mask & HORIZONTAL)) return;
  mask |= phase == DRAW_ARRIVE_FROM_BELOW ? JOIN_DOWN : JOIN_UP;
  if (!(left & JOIN_RIGHT)) mask &= ~JOIN_LEFT;
  if (!(right & JOIN_LEFT)) mask &= ~JOIN_RIGHT;
  put_mask(w, l, col, mask);
}

void draw_horizontal(WindowRecord* w, int direction) {
  const FileRecord* f = w->file_info;
  TextLine* l = w->ll;
  const int col = w->rcol;
  const int travel = direction < 0 ? JOIN_LEFT : JOIN_RIGHT;
  const bool blocks = current_graphic_set() == GRAPHIC_SETS;
  const auto joins_down = [&](int c) { return (mask_at(f, l->prev, c) & JOIN_DOWN) != 0; };
  const auto joins_up = [&](int c) {
    const int below = mask_at(f, l->next, c);
    return (below & JOIN_UP) != 0 || (blocks && below == HORIZONTAL);
  };
  int mask = mask_at(f, l, col) | travel;
  if (joins_down(col)) mask |= JOIN_UP;
  if (joins_up(col)) mask |= JOIN_DOWN;
  put_mask(w, l, col, mask == travel ? HORIZONTAL : mask);

  // The cell moved into joins back when a vertical line runs through it.
  const int to = col + direction;
  if (to < 0) return;
  int len = 0;
  const char* text = line_text(l, &len);
  if (DisplayColumn(to) >= index_to_column(text, len, ByteOffset(len), measure_of(f))) return;
  int target = mask_at(f, l, to);
  if (!(target & VERTICAL)) return;
  target |= direction < 0 ? JOIN_RIGHT : JOIN_LEFT;
  if (!joins_down(to)) target &= ~JOIN_UP;
  if (!joins_up(to)) target &= ~JOIN_DOWN;
  put_mask(w, l, to, target);
}

// A read-only file is only moved over: drawing mode is a global setting.
int append_line(WindowRecord* w) { return w->file_info->read_only ? -1 : insert_new_line(w, NewLineKind::Add); }

void insert_top_line(WindowRecord* w) {
  if (!w->file_info->read_only && insert_new_line(w, NewLineKind::Add) == 0) editing::step_down(w);
}

}  // namespace

int join_mask(int set, uint8_t c) {
  if (set == 1) return c == '+' ? 15 : c == '|' ? 3 : c == '-' ? 12 : 0;
  const uint8_t* g = graphic_sets[set - 1];
  if (set == GRAPHIC_SETS) return c == g[5] ? 15 : c == g[8] ? 12 : 0;
  for (int p = 0; p < GRAPHIC_CHARS; ++p)
    if (g[p] == c) return position_mask[p];
  return 0;
}

uint8_t join_char(int set, int mask) {
  const int p = (set == GRAPHIC_SETS ? block_position : line_position)[mask & 15];
  return graphic_sets[set - 1][p];
}

void install_line_drawing() {
  movement_hooks.draw_vertical = draw_vertical;
  movement_hooks.draw_horizontal = draw_horizontal;
  movement_hooks.draw_append_line = append_line;
  movement_hooks.draw_insert_top_line = insert_top_line;
}

}  // namespace wyr
