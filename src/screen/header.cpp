// The header row of a window: file number, window letter, flags, name, and for full-width
// windows the file's attributes, line-end style and line count; the cursor position at the right.
#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "core/message_text.h"
#include "platform/files.h"
#include "screen/console.h"
#include "screen/display.h"
#include "core/state.h"
#include "text/file_records.h"
#include "text/lines.h"
#include "text/load.h"
#include "text/tabs.h"

namespace wyr {

namespace {

uint8_t header_attr() { return colour_of(Colour::FileHeader); }

// Write text into the header row at col, cut at the window's edges.
void put_header(const WindowRecord* w, std::string_view text, int col) {
  if (col > w->right) return;
  put_text(text, w->top, col, header_attr(), w->right - col + 1);
}

// Text padded with blanks or cut to n cells; right-aligned keeps its end.
std::string fit(std::string s, int n, bool right_aligned) {
  if (n <= 0) return {};
  if (static_cast<int>(s.size()) > n) return right_aligned ? s.substr(s.size() - static_cast<size_t>(n)) : s.substr(0, static_cast<size_t>(n));
  std::string pad(static_cast<size_t>(n) - s.size(), ' ');
  return right_aligned ? pad + s : s + pad;
}

bool full_width(const WindowRecord* w) { return !w->vertical; }

// The file's name part: after the last '/' of its path, or the whole display name of an
// unnamed file.
std::string base_of(const FileRecord* f) {
  std::string name = shown_name(f);
  if (!f->file_name[0]) return name;
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Line, column and, when the window is scrolled sideways and there is room, the left-edge column.
std::string position_text(const WindowRecord* w) {
  char buf[48];
  // A UTF-8 line's column is told in characters.
  int col = w->rcol;
  if (w->file_info->utf8 && w->ll && !is_sentinel(w->ll)) {
    int len = 0;
    const char* text = line_text(w->ll, &len);
    col = characters_before(text, len, DisplayColumn(w->rcol), measure_of(w->file_info));
  }
  int n = std::snprintf(buf, sizeof buf, "%ld:%d", static_cast<long>(w->rline), col + 1);
  if (w->bcol != 0 && digits(w->rline) + digits(col + 1) + digits(w->bcol) <= 10)
    std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "+%d", w->bcol);
  return buf;
}

// The line count, or for a binary file the cursor's byte offset.
std::string count_text(const WindowRecord* w) {
  const FileRecord* f = w->file_info;
  return std::to_string(f->crlf == EOL_BINARY ? static_cast<long long>(w->bin_offset) + w->rcol : f->length);
}

// The position takes the last 12 cells and the count the 7 before them. A number too long for
// its field widens it to the left instead of losing digits, by one blank more to keep the two
// apart: the fields left of it move over and the name gives up the room. How far they move for
// a position and for a count:
constexpr int kPositionCells = 12, kCountCells = 7;
struct Widening {
  int position = 0, count = 0;
  int total() const { return position + count; }
  bool operator==(const Widening&) const = default;
};
Widening widening_of(const WindowRecord* w) {
  Widening d;
  const auto over = [](size_t size, int cells) { return static_cast<int>(size) > cells ? static_cast<int>(size) - cells + 1 : 0; };
  d.position = over(position_text(w).size(), kPositionCells);
  if (full_width(w)) d.count = over(count_text(w).size(), kCountCells);
  return d;
}
// The widening each window's header was last drawn with: when a number grows or shrinks past
// its field, the whole header is drawn again.
std::unordered_map<const WindowRecord*, Widening> drawn_widening;

bool layout_changed(const WindowRecord* w) {
  const auto it = drawn_widening.find(w);
  const Widening was = it == drawn_widening.end() ? Widening{} : it->second;
  return !(widening_of(w) == was);
}

void draw_position_field(const WindowRecord* w) {
  if (layout_changed(w)) {
    draw_header(w);
    return;
  }
  const int cells = kPositionCells + widening_of(w).position;
  put_header(w, fit(position_text(w), cells, true), w->right - cells + 1);
}

}  // namespace

std::string header_name(const WindowRecord* w, int n) {
  const FileRecord* f = w->file_info;
  std::string name;
  if (w->title)
    name = w->title;
  else if (f->file_name[0])
    name = relative_name(f, true);
  else
    name = shown_name(f);
  if (n <= 0) return {};
  name = name_as_text(name, state.locale_utf8);
  if (text_cells(name) <= n) return name;
  if (full_width(w) || w->title) return shorten_middle(name, n);
  std::string base = name_as_text(base_of(f), state.locale_utf8);
  if (text_cells(base) <= n) return base;
  return n >= 9 ? shorten_middle(base, n) : std::string();
}

void draw_header_flags(const WindowRecord* w) {
  if (!state.screen_display) return;
  const FileRecord* f = w->file_info;
  char first = ' ', second = ' ';
  if (f->modified && (!f->scratch || is_pipe_window(f)))
    second = '*';
  else if (f->scratch)
    second = '#';
  if (f->read_only) (second == ' ' ? second : first) = '!';
  put_header(w, std::string{first, second}, w->left + 3);
}

void draw_line_count(const WindowRecord* w) {
  if (!state.screen_display || !full_width(w)) return;
  if (layout_changed(w)) {
    draw_header(w);
    return;
  }
  const Widening d = widening_of(w);
  put_header(w, fit(count_text(w), kCountCells + d.count, false), w->right - 18 - d.total());
}

void draw_header(const WindowRecord* w) {
  if (!state.screen_display) return;
  const FileRecord* f = w->file_info;
  const int width = w->right - w->left + 1;
  if (width <= 0) return;
  fill(' ', width, w->left, w->top, header_attr());

  const Widening d = widening_of(w);
  drawn_widening[w] = d;
  const int shift = d.total();
  int n = w->right - w->left - 17 - shift;
  if (full_width(w)) {
    n -= 17;
    static constexpr struct {
      int bit;
      char letter;
    } attrs[] = {{ATTR_ARCHIVE, 'A'}, {ATTR_SYSTEM, 'S'}, {ATTR_HIDDEN, 'H'}, {ATTR_READONLY, 'R'}};
    std::string a;
    for (const auto& e : attrs) a += (f->file_attrib & e.bit) ? e.letter : '-';
    put_header(w, a, w->right - 28 - shift);
    static constexpr std::string_view styles[] = {"crlf", "lf  ", "BIN "};
    put_header(w, f->crlf >= 0 && f->crlf <= 2 ? styles[f->crlf] : "    ", w->right - 23 - shift);
    draw_line_count(w);
  }
  draw_position_field(w);
  // A file whose text is not in the editor's usual encoding says so after its name.
  std::string_view encoding;
  if (f->crlf != EOL_BINARY && (f->utf8 != 0) != text_is_utf8(ENCODING_AUTO)) encoding = f->utf8 ? " [UTF-8]" : " [8-bit]";
  const int name_room = n - static_cast<int>(encoding.size());
  const std::string name = header_name(w, name_room >= 9 ? name_room : n);
  put_header(w, name_room >= 9 ? name + std::string(encoding) : name, w->left + 5);

  put_header(w, fit(std::to_string(f->file_no), 2, true), w->left);
  put_header(w, std::string(1, static_cast<char>(w->letter)), w->left + 2);
  draw_header_flags(w);
}

void draw_position(const WindowRecord* w) {
  if (!state.screen_display || !w) return;
  draw_position_field(w);
  if (w->file_info->crlf == EOL_BINARY) draw_line_count(w);
  draw_char_field(w);
  // The status word stays on its line (a word the main loop clears at the next key excepted).
  if (w->file_info != display.status_file || w->rline != display.status_line) {
    display.status_file = w->file_info;
    display.status_line = w->rline;
    if (display.status_word != STATUS_NONE && !state.status_flag) show_status_word(STATUS_NONE);
  }
  draw_marker_digits(w);
}

}  // namespace wyr
