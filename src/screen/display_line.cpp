// One text row of a window: its characters and colours are assembled in two local arrays, in
// three passes (the text, the colours painted over it, the line-number gutter), and written with
// a single put_cells. Also the top-of-file and end-of-file rows.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "screen/console.h"
#include "screen/display.h"
#include "screen/text_cells.h"
#include "core/state.h"
#include "text/lines.h"
#include "text/tabs.h"
#include "core/utf8.h"
#include "platform/cp437.h"

namespace wyr {

namespace {

constexpr int MAX_GUTTER = 12;              // widest line-number gutter drawn
constexpr int MAX_TEXT = MAX_TEXT_CELLS;    // widest text area drawn
// Bytes past the right edge still given to the colouring, so that a word the edge cuts is
// coloured as the whole word.
constexpr int COLOUR_LOOKAHEAD = 256;

uint8_t attr(Colour c) { return colour_of(c); }

// Where the block and the swap range meet line n of the window's file.
struct LineClass {
  bool in_block;
  bool whole_block;
  bool breakpoint;
  bool in_swap;
  bool whole_swap;
};

LineClass classify(const FileRecord* f, int32_t n) {
  LineClass c{};
  c.in_block = f->block_type > 0 && n >= f->block_br && n <= f->block_er;
  if (c.in_block) {
    if (f->block_type == BLOCK_LINE)
      c.whole_block = true;
    else if (f->block_type == BLOCK_STREAM)
      c.whole_block = (n > f->block_br && n < f->block_er) ||
                      (n == f->block_er && f->block_ec == -1 && n != f->block_br);
  }
  c.breakpoint = f->breakpoint != 0 && n == f->breakpoint;
  c.in_swap = display.swap_first >= 0 && display.swap_file == f && n >= display.swap_first &&
              n <= display.swap_last;
  c.whole_swap = c.in_swap && display.swap_first_col < 0;
  return c;
}

// One text row being drawn: the window's line, how it meets the block and the swap range, and
// where its cells go. The row's cells are the gutter's g cells followed by the text area's width
// cells, which show line columns bcol onwards.
struct Row {
  const WindowRecord* w;
  const TextLine* l;
  const FileRecord* f;
  int32_t n;         // the line's number
  int g;             // gutter cells
  int width;         // text area cells
  int bcol;          // the line column in the text area's first cell
  bool cursor_line;  // the cursor's row: gutter colour, cursor cross
  bool popup;        // the popup ruler numbers the gutter
  LineClass lc;
};

// The characters a line shows: the line buffer when it holds the line, tabs expanded when the
// file shows them so. Only the part up to a little past the window's right edge: a long line
// costs what the window shows. cols is the display columns they take (more than the right edge's
// when the line goes on past it).
struct ShownText {
  const uint8_t* text;
  int len;
  int cols;
  bool bad = false;  // some shown cell holds a byte that is not UTF-8
  // UTF-8 text: the byte of the text each cell of the text area shows (-1 for none).
  const int32_t* byte_of_cell = nullptr;
};

// The end-of-line marks over the text area's cells tc for a line of cols columns.
void end_of_line_marks(const Row& r, int cols, Cell* tc) {
  const int bcol = r.bcol;
  if (mode.show_eol == 1 && cols >= bcol && cols - bcol < r.width) tc[cols - bcol] = Cell{cp437_to_unicode(0x11), 0};
  if (mode.show_eol == 2 && cols - bcol > r.width) {
    if (r.width >= 2 && tc[r.width - 1].ch == WIDE_TAIL) tc[r.width - 2] = Cell{' ', 0};
    tc[r.width - 1] = Cell{cp437_to_unicode(0x10), 0};
  }
}

// The text pass of a UTF-8 line (see lay_out_utf8): a byte that is not part of a well-formed
// character is flagged in bad, so the overlay can colour it apart.
ShownText draw_utf8_cells(const Row& r, const uint8_t* text, int len, Cell* tc, bool* bad) {
  const int width = std::max(r.width, 0);
  static int32_t byte_of_cell[MAX_TEXT];
  for (int c = 0; c < width; ++c) tc[c] = Cell{' ', 0};
  std::fill(bad, bad + width, false);
  std::fill(byte_of_cell, byte_of_cell + width, int32_t(-1));
  CellArea area{tc, width, r.bcol};
  if (r.f->inflate_tabs) {
    area.tab = std::max<int>(r.f->ptab_size, 1);
    area.tab_glyph = mode.show_eol == 1 ? cp437_to_unicode(0x09) : U' ';
  }
  area.bad = bad;
  area.byte_of_cell = byte_of_cell;
  const char* s = reinterpret_cast<const char*>(text);
  const LaidOut out = lay_out_utf8(s, len, area);
  // When the walk stopped at the area's edge, the colouring sees a little more than was drawn,
  // not the rest of the line.
  int shown = len;
  if (out.cols >= r.bcol + width + 1 && int64_t{out.bytes} + COLOUR_LOOKAHEAD < len)
    shown = std::max(out.bytes, utf8::char_start(s, len, out.bytes + COLOUR_LOOKAHEAD));
  return ShownText{text, shown, out.cols, out.any_bad, byte_of_cell};
}

// The text pass: the shown characters of the line into the text area's cells tc, blanks after
// them, and the end-of-line marks.
ShownText draw_text_cells(const Row& r, Cell* tc, bool* bad) {
  int len = 0;
  const char* raw = line_text(r.l, &len);
  if (r.f->utf8) {
    const ShownText shown_text = draw_utf8_cells(r, reinterpret_cast<const uint8_t*>(raw), len, tc, bad);
    if (r.width > 0) end_of_line_marks(r, shown_text.cols, tc);
    return shown_text;
  }
  static std::vector<uint8_t> expanded;
  const uint8_t* text = reinterpret_cast<const uint8_t*>(raw);
  // The columns the row needs: up to one past the right edge, and a little more to colour.
  const int64_t needed = int64_t{std::max(r.bcol, 0)} + std::max(r.width, 0) + 1 + COLOUR_LOOKAHEAD;
  if (r.f->inflate_tabs && len > 0 && std::memchr(raw, '\t', static_cast<size_t>(std::min<int64_t>(len, needed)))) {
    const int tab = std::max<int>(r.f->ptab_size, 1);
    int64_t cols = 0;
    int i = 0;
    while (i < len && cols < needed) cols = raw[i++] == '\t' ? (cols / tab + 1) * tab : cols + 1;
    expanded.resize(static_cast<size_t>(cols) + 16);
    len = expand_tabs_for_display(raw, i, r.f->ptab_size, mode.show_eol, expanded.data(), static_cast<int>(cols));
    text = expanded.data();
  } else {
    len = static_cast<int>(std::min<int64_t>(len, needed));
  }
  const ShownText shown_text{text, len, len};
  if (r.width <= 0) return shown_text;

  const int bcol = r.bcol;
  const int shown = len > bcol ? std::min(len - bcol, r.width) : 0;
  for (int c = 0; c < shown; ++c) tc[c] = Cell{cp437_to_unicode(text[bcol + c]), 0};
  for (int c = std::max(shown, 0); c < r.width; ++c) tc[c] = Cell{' ', 0};
  end_of_line_marks(r, len, tc);
  return shown_text;
}

// The overlay pass: the colours of the text area's cells ta. The row's colour first (a whole-line
// block or swap range, the syntax colour after the line's end, the breakpoint, the current or a
// changed line), then over it the syntax colours of the shown characters, the part of the line in
// a block or swap range, the match highlight and the cursor cross. Gives the row's colour.
uint8_t paint_overlays(const Row& r, const ShownText& t, const bool* bad, bool curline_colour, uint8_t* ta) {
  const FileRecord* f = r.f;
  const LineClass& lc = r.lc;
  const int bcol = r.bcol;
  const int width = r.width;

  static std::vector<uint8_t> line_attr;
  const bool syntax = r.w->syntax && f->syntax && display_sources.colour_line && !lc.whole_block &&
                      !lc.breakpoint && !lc.whole_swap;
  uint8_t after = 0;
  if (syntax && display_sources.ensure_state) display_sources.ensure_state(const_cast<TextLine*>(r.l), f);
  if (syntax) {
    line_attr.resize(static_cast<size_t>(std::max(t.len, 0)) + 8);
    after = display_sources.colour_line(reinterpret_cast<const char*>(t.text), t.len, r.l->flags,
                                        r.l->flags2, f->syntax, f->utf8 != 0, line_attr.data());
  }

  uint8_t base;
  if (lc.whole_block)
    base = attr(Colour::Blocks);
  else if (lc.whole_swap)
    base = attr(Colour::Swap);
  else if (syntax)
    base = after;
  else if (lc.breakpoint)
    base = attr(Colour::BreakPoint);
  else if (curline_colour)
    base = attr(Colour::CurLine);
  else if (r.l->flags & LINE_DIRTY)
    base = attr(Colour::DirtyLine);
  else
    base = attr(Colour::Text);
  if (width <= 0) return base;

  std::memset(ta, base, static_cast<size_t>(width));
  if (syntax && !f->utf8) {
    const int shown = t.len > bcol ? std::min(t.len - bcol, width) : 0;
    if (shown > 0) std::memcpy(ta, line_attr.data() + bcol, static_cast<size_t>(shown));
  } else if (syntax && t.byte_of_cell) {
    // Each cell takes the colour of the character it shows.
    for (int i = 0; i < width; ++i)
      if (t.byte_of_cell[i] >= 0 && t.byte_of_cell[i] < t.len) ta[i] = line_attr[t.byte_of_cell[i]];
  }
  // Bytes that are not UTF-8 stand out: the text's colours swapped.
  if (t.bad)
    for (int i = 0; i < width; ++i)
      if (bad[i]) ta[i] = static_cast<uint8_t>((ta[i] << 4) | (ta[i] >> 4));

  // Colour line columns from..to (inclusive) where they are visible.
  auto colour_columns = [&](long from, long to, uint8_t a) {
    from = std::max<long>(from, bcol);
    to = std::min<long>(to, static_cast<long>(bcol) + width - 1);
    for (long c = from; c <= to; ++c) ta[c - bcol] = a;
  };
  if (lc.in_block && !lc.whole_block) {
    const uint8_t a = attr(Colour::Blocks);
    if (f->block_type == BLOCK_BOX) {
      colour_columns(f->block_bc, f->block_ec, a);
    } else if (f->block_type == BLOCK_STREAM) {
      if (r.n == f->block_br) {
        if (r.n == f->block_er && f->block_ec >= 0)
          colour_columns(f->block_bc, f->block_ec, a);
        else
          colour_columns(f->block_bc, LONG_MAX, a);
      } else if (r.n == f->block_er) {
        colour_columns(0, f->block_ec, a);
      }
    }
  }
  if (lc.in_swap && !lc.whole_swap)
    colour_columns(display.swap_first_col, display.swap_last_col, attr(Colour::Swap));
  for (int side = 0; side < 2; ++side)
    if (display.diff_file[side] == f && display.diff_line[side] == r.n)
      colour_columns(display.diff_col[side], LONG_MAX, attr(Colour::HelpScreen));
  if (display.match_line == r.l && display.match_len > 0)
    colour_columns(display.match_col, static_cast<long>(display.match_col) + display.match_len - 1,
                   attr(Colour::HelpScreen));

  // The cursor cross: the cursor's column on every line, every cell of the cursor line (so the
  // cursor cell itself is combined twice).
  if (!r.popup && mode.cursor_cross) {
    const uint8_t x = attr(Colour::Cross);
    if (r.cursor_line)
      for (int i = 0; i < width; ++i) ta[i] ^= x;
    const int c = r.w->rcol - bcol;
    if (c >= 0 && c < width) ta[c] ^= x;
  }
  return base;
}

// The gutter pass: the line's number (its distance from the popup ruler's line while that is up)
// right-aligned in the gutter's cells, then a half block whose background is the row's colour.
void draw_gutter(const Row& r, uint8_t row_colour, Cell* cells) {
  if (r.g <= 0) return;
  const int g = r.g;
  const uint8_t ga = attr(r.cursor_line ? Colour::RulerPointer : Colour::Ruler);
  for (int c = 0; c < g; ++c) cells[c] = Cell{' ', ga};
  const long number = r.popup ? std::labs(static_cast<long>(r.n) - display.popup.line) + 1 : r.n;
  char digits_buf[24];
  const int k = std::snprintf(digits_buf, sizeof digits_buf, "%ld", number);
  for (int j = k - 1, c = g - 2; j >= 0 && c >= 0; --j, --c) cells[c].ch = static_cast<char32_t>(digits_buf[j]);
  cells[g - 1] = Cell{cp437_to_unicode(0xDD), static_cast<uint8_t>((row_colour & 0xF0) | (ga >> 4))};
}

// Draw the row of w's line. cursor_line: the row is the cursor's (gutter, cursor cross);
// curline_colour: its text takes the current-line colour.
void draw_text_row(const WindowRecord* w, bool cursor_line, bool curline_colour) {
  const TextLine* l = w->ll;
  if (!state.screen_display || !l || is_sentinel(l)) return;
  const FileRecord* f = w->file_info;
  const Row r{w,
              l,
              f,
              w->rline,
              std::clamp(w->start_col - w->left, 0, MAX_GUTTER),
              std::clamp(w->right - w->start_col + 1, 0, MAX_TEXT),
              std::max<int>(w->bcol, 0),
              cursor_line,
              popup_ruler_on(w),
              classify(f, w->rline)};
  if (r.g + r.width <= 0) return;

  static Cell cells[MAX_GUTTER + MAX_TEXT];
  uint8_t attrs[MAX_TEXT];
  bool bad[MAX_TEXT];
  Cell* tc = cells + r.g;
  const ShownText t = draw_text_cells(r, tc, bad);
  const uint8_t row_colour = paint_overlays(r, t, bad, curline_colour, attrs);
  for (int c = 0; c < r.width; ++c) tc[c].attr = attrs[c];
  draw_gutter(r, row_colour, cells);
  put_cell_row(cells, r.g + r.width, w->cline, w->left);
}

// Whether the cursor row of w takes the current-line colour.
bool cursor_row_coloured(const WindowRecord* w) {
  return !mode.cursor_cross && display.swap_first < 0 && !popup_ruler_on(w);
}

}  // namespace

int expand_tabs_for_display(const char* text, int len, int tab, int show_eol, uint8_t* out, int max) {
  if (tab < 1) tab = 1;
  int n = 0;
  for (int i = 0; i < len && n < max; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (c != '\t') {
      out[n++] = c;
      continue;
    }
    const int stop = (n / tab + 1) * tab;
    out[n++] = show_eol == 1 ? 0x09 : ' ';
    while (n < stop && n < max) out[n++] = ' ';
  }
  return n;
}

void draw_line(const WindowRecord* w) { draw_text_row(w, false, false); }

void draw_cursor_line(WindowRecord* w) {
  if (!state.screen_display || !w || !w->ll) return;
  draw_text_row(w, true, cursor_row_coloured(w));
  WindowRecord v;
  copy_window(&v, w);
  state.syntax_repaint = 1;
  TextLine* p = w->ll->next;
  for (int k = 0; k < w->syntax_lines && p && !is_sentinel(p); ++k, p = p->next) {
    v.ll = p;
    ++v.rline;
    ++v.cline;
    if (v.cline > w->bottom) break;
    draw_text_row(&v, false, false);
  }
  state.syntax_repaint = 0;
}

void draw_marker_line(const WindowRecord* w, int row) {
  if (!state.screen_display) return;
  const int width = std::clamp(w->right - w->left + 1, 0, MAX_GUTTER + MAX_TEXT);
  if (width <= 0) return;
  const bool top = w->ll && !w->ll->prev;
  const std::string_view text = top ? "Top of File" : "End of File";
  const int blanks = width > 30 ? 3 : width <= 20 ? 1 : 2;
  const int start = (width - static_cast<int>(text.size())) / 2;
  uint8_t chars[MAX_GUTTER + MAX_TEXT];
  uint8_t attrs[MAX_GUTTER + MAX_TEXT];
  std::memset(chars, 0xCD, static_cast<size_t>(width));
  std::memset(attrs, attr(Colour::EndOfFile), static_cast<size_t>(width));
  auto put = [&](int i, uint8_t c) {
    if (i >= 0 && i < width) chars[i] = c;
  };
  for (int i = 1; i <= blanks; ++i) {
    put(start - i, ' ');
    put(start + static_cast<int>(text.size()) - 1 + i, ' ');
  }
  for (size_t i = 0; i < text.size(); ++i) put(start + static_cast<int>(i), static_cast<uint8_t>(text[i]));
  put_cells(chars, attrs, width, row, w->left);
}

void clear_window_row(const WindowRecord* w, int row, uint8_t a) {
  if (!state.screen_display) return;
  const int width = w->right - w->left + 1;
  if (width > 0) fill(' ', width, w->left, row, a);
}

}  // namespace wyr
