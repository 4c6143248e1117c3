// Typing a character (the Null command), in insert or overwrite mode, and moving the cursor on
// by the cursor update direction.
#include <algorithm>

#include "core/line_limit.h"
#include "edit/edit_common.h"
#include "edit/editing.h"
#include "edit/word_wrap.h"
#include "screen/placement.h"
#include "core/state.h"
#include "text/lines.h"
#include "core/utf8.h"
#include "platform/cp437.h"
#include "screen/console.h"

namespace wyr {

using namespace editing;

namespace {

constexpr int32_t MOVE_RIGHT = 0;
constexpr int32_t MOVE_LEFT = 1;
constexpr int32_t MOVE_DOWN = 2;
constexpr int32_t MOVE_UP = 3;

// After a character: on by the cursor update direction (rightwards by the columns it takes).
void move_on(WindowRecord* w, char c, int width = 1) {
  switch (mode.cursor_update) {
    case MOVE_LEFT:
      set_column(w, w->rcol - 1, w->ccol - 1);
      break;
    case MOVE_DOWN:
      // Typing down the last line makes room below it.
      if (is_sentinel(w->ll->next)) insert_new_line(w, NewLineKind::Add);
      step_down(w);
      break;
    case MOVE_UP:
      step_up(w);
      if (w->rline == 0 && insert_new_line(w, NewLineKind::Add) == 0) step_down(w);
      break;
    case MOVE_RIGHT:
    default:
      set_column(w, w->rcol + width, w->ccol + width);
      if (mode.word_wrap) {
        // A line completed while typing is never stretched to the margin.
        const int32_t justify = mode.right_justify;
        mode.right_justify = 0;
        wrap_check(w, static_cast<unsigned char>(c));
        mode.right_justify = justify;
      }
      break;
  }
}

// A character typed into a UTF-8 file: its bytes go in (over the whole character under the
// cursor when overwriting), and the cursor moves on by its width.
int type_utf8(WindowRecord* w, char32_t cp) {
  FileRecord* f = w->file_info;
  char bytes[4];
  const int n = utf8::encode(cp, bytes);
  const int width = cp < 0x80 ? 1 : utf8::char_width(cp);
  const int i = begin_edit(w);
  LineBuffer& b = state.lb;
  const int len = b.line_buff_len;
  const int fill = i > len ? i - len : 0;
  const bool over = !mode.insert && i < len;
  const int end = over ? char_end(f, i) : i;
  if (len + fill + n - (end - i) >= max_line()) {
    complain("no more room to add");
    return -1;
  }
  mark_modified(w);
  const int old_width = over ? buffer_column(w, end) - buffer_column(w, i) : 0;
  if (fill) buffer_insert(i, 0, ' ');
  buffer_replace(i, end, bytes, n);
  if (width != old_width) columns_changed(w, w->rcol + std::min(width, old_width), width - old_width);
  end_edit(w);
  repaint_edited_line(w);
  move_on(w, bytes[0], width);
  return 0;
}

}  // namespace

int type_char(WindowRecord* w, cmd::CommandId) {
  const int32_t key = state.key_pressed;
  if (key < 0 || (key > 0xFF && key != KEY_TEXT) || !w) return 0;
  FileRecord* f = w->file_info;
  if (key == KEY_TEXT && !f->utf8) {
    complain("character not available in an 8-bit file");
    return -1;
  }
  if (is_sentinel(w->ll)) {
    // A file without lines has nowhere to type: the first key makes the line it goes into.
    if (f->length != 0) return 0;
    const bool at_top = w->ll == f->line_list;
    if (insert_new_line(w, NewLineKind::Add) != 0) return -1;
    if (at_top && step_down(w) != 0) return -1;
  }
  const char c = static_cast<char>(key);
  if (c == '\t' && f->inflate_tabs) {
    // Where tabs become spaces a tab key moves to the next plain tab stop.
    const int32_t smart = mode.smart_tab;
    mode.smart_tab = 0;
    const int result = tab_command(w, cmd::Tab);
    mode.smart_tab = smart;
    return result;
  }
  if (w->rcol >= max_line()) {
    complain("cannot insert more characters");
    return -1;
  }
  if (f->utf8 && (key >= 0x80 || !mode.insert || mode.cursor_update != MOVE_LEFT))
    return type_utf8(w, key == KEY_TEXT ? typed_text() : key < 0x80 ? static_cast<char32_t>(key) : cp437_to_unicode(static_cast<uint8_t>(key)));

  const int i = begin_edit(w);
  LineBuffer& b = state.lb;
  const int len = b.line_buff_len;
  const int fill = i > len ? i - len : 0;
  // Typing leftwards at column 0 pushes the text right and keeps a blank at column 0 for the
  // cursor; the character goes to column 1.
  const bool push_right = mode.cursor_update == MOVE_LEFT && i == 0;
  int cells = 0;
  if (push_right)
    cells = len == 0 ? 2 : 1;
  else if (mode.insert || i >= len)
    cells = 1;
  if (len + fill + cells >= max_line()) {
    complain("no more room to add");
    return -1;
  }

  mark_modified(w);
  buffer_insert(i, cells, ' ');
  columns_changed(w, w->rcol, cells);
  b.line_buff[push_right ? 1 : i] = c;
  end_edit(w);
  repaint_edited_line(w);
  move_on(w, c);
  return 0;
}

}  // namespace wyr
