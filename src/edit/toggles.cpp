#include "edit/toggles.h"

#include "config/keymap.h"
#include "edit/edit_common.h"
#include "screen/placement.h"
#include "edit/tab_settings.h"
#include "screen/display.h"
#include "screen/prompt.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "text/lines.h"
#include "windows/window_create.h"

namespace wyr {

ToggleHooks toggle_hooks;

namespace {

// ChangeCurDir switched insert mode off for a direction other than right; choosing right again
// switches it back on.
bool insert_off_for_direction = false;
// ToggleDraw switched graphic characters on; switching drawing off switches them off again.
bool graphics_on_for_drawing = false;

int32_t flipped(int32_t v) { return v ? 0 : 1; }

// Every visible window of every file, at the next screen update.
void redraw_every_window() {
  for (FileRecord* f = state.file_list; f; f = f->next)
    f->dirty = static_cast<int32_t>(f->dirty | DIRTY_CURRENT | DIRTY_OTHERS);
}

void draw_visible_frames() {
  for (WindowRecord* o : all_windows())
    if (o->visible) draw_window_frame(o);
}

// After the text area of a window moved sideways: the cursor keeps its line column, and the view
// scrolls when the cursor would pass the right edge.
void fit_cursor_column(WindowRecord* o) {
  const int width = text_width(o);
  if (width < 1) return;
  if (o->rcol - o->bcol >= width) o->bcol = static_cast<int32_t>(o->rcol - width + 1);
  o->ccol = static_cast<int32_t>(o->start_col + o->rcol - o->bcol);
}

// Move a window's top edge by `by` rows (+1 or -1) for the current-directory line. A window with
// one text row gives up its ruler, or takes it back, rather than its text row; otherwise the
// text rows and the cursor row move with the edge.
void move_top_edge(WindowRecord* o, int by) {
  o->top = static_cast<int32_t>(o->top + by);
  const bool one_row = o->bottom == o->first_row;
  int row = o->cline;
  if (by > 0 && one_row && o->ruler)
    o->ruler = 0;
  else if (by < 0 && one_row && !o->ruler && mode.ruler)
    o->ruler = 1;
  else
    row += by;
  window_geometry(o);
  set_row(o, row);
}

}  // namespace

int toggle_over_write(WindowRecord*, cmd::CommandId) {
  if (mode.cursor_update != 0) return 0;
  mode.insert = flipped(mode.insert);
  draw_insert_field();
  return 0;
}

int toggle_smart_tabs(WindowRecord*, cmd::CommandId) {
  mode.smart_tab = flipped(mode.smart_tab);
  draw_tabs_field();
  return 0;
}

int toggle_indent(WindowRecord*, cmd::CommandId) {
  mode.indent = flipped(mode.indent);
  draw_indent_field();
  return 0;
}

int toggle_word_wrap(WindowRecord*, cmd::CommandId) {
  mode.word_wrap = static_cast<int32_t>((mode.word_wrap + 1) % 3);
  draw_wrap_field();
  return 0;
}

int toggle_crlf(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = w->file_info;
  // Save leaves an unmodified file alone, but every line end it would write is different now:
  // the change counts as one. Marked before the change, so that a backup keeps the old ends.
  editing::mark_modified(w);
  f->crlf = f->crlf == EOL_CRLF ? EOL_LF : f->crlf == EOL_LF ? EOL_BINARY : EOL_CRLF;
  for (WindowRecord* o : windows_on(f))
    if (o->visible) draw_header(o);
  return 0;
}

int toggle_trailing(WindowRecord*, cmd::CommandId) {
  mode.trailing = flipped(mode.trailing);
  draw_trailing_field();
  return 0;
}

int toggle_z(WindowRecord*, cmd::CommandId) {
  mode.control_z = flipped(mode.control_z);
  draw_control_z_field();
  return 0;
}

int toggle_eol(WindowRecord*, cmd::CommandId) {
  mode.show_eol = static_cast<int32_t>((mode.show_eol + 1) % 3);
  redraw_every_window();
  return 0;
}

int toggle_search_case(WindowRecord*, cmd::CommandId) {
  mode.search_case = mode.search_case == 2 ? 1 : 2;
  if (toggle_hooks.prepare_search) toggle_hooks.prepare_search();
  draw_case_field();
  return 0;
}

int toggle_sync(WindowRecord*, cmd::CommandId) {
  mode.sync = flipped(mode.sync);
  draw_sync_field();
  return 0;
}

int toggle_ruler(WindowRecord*, cmd::CommandId) {
  mode.ruler = flipped(mode.ruler);
  for (WindowRecord* o : all_windows()) {
    o->ruler = mode.ruler && o->bottom - o->top > 1;  // a ruler never takes the only text row
    window_geometry(o);
    set_row(o, o->cline);
  }
  draw_visible_frames();
  return 0;
}

int toggle_tab_inflate(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = w->file_info;
  store_edited_line(f);
  f->inflate_tabs = static_cast<int32_t>((f->inflate_tabs + 1) % 3);
  f->dirty = static_cast<int32_t>(f->dirty | DIRTY_CURRENT | DIRTY_OTHERS);
  draw_tabs_field();
  return 0;
}

int toggle_cursor_cross(WindowRecord*, cmd::CommandId) {
  mode.cursor_cross = flipped(mode.cursor_cross);
  redraw_every_window();
  return 0;
}

void toggle_graphic_chars() {
  mode.graphic_set = static_cast<int32_t>(-mode.graphic_set);
  draw_counts_field();
}

int change_cur_dir(WindowRecord* w, cmd::CommandId) {
  const Stroke key = ask_key("Press the key for cursor update direction.", w->bottom);
  int32_t direction;
  switch (lookup_key(key)) {
    case cmd::Rturn:
    case cmd::CharRight:
    case cmd::StreamCharRight: direction = 0; break;
    case cmd::CharLeft:
    case cmd::StreamCharLeft: direction = 1; break;
    case cmd::LineDown: direction = 2; break;
    case cmd::LineUp: direction = 3; break;
    default: return -1;
  }
  // Typing in any direction but right overwrites.
  if (direction != 0 && mode.insert) {
    mode.insert = 0;
    insert_off_for_direction = true;
  } else if (direction == 0 && insert_off_for_direction) {
    mode.insert = 1;
    insert_off_for_direction = false;
  }
  mode.cursor_update = direction;
  draw_memory_field();
  draw_insert_field();
  return 0;
}

int toggle_read_only(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = w->file_info;
  f->read_only = flipped(f->read_only);
  for (WindowRecord* o : windows_on(f))
    if (o->visible) draw_header_flags(o);
  return 0;
}

int toggle_draw(WindowRecord* w, cmd::CommandId) {
  mode.draw_mode = flipped(mode.draw_mode);
  if (mode.draw_mode && mode.graphic_set < 0) {
    mode.graphic_set = static_cast<int32_t>(-mode.graphic_set);
    graphics_on_for_drawing = true;
  } else if (!mode.draw_mode && graphics_on_for_drawing) {
    if (mode.graphic_set > 0) mode.graphic_set = static_cast<int32_t>(-mode.graphic_set);
    graphics_on_for_drawing = false;
  }
  draw_counts_field();
  draw_char_field(w);
  return 0;
}

int toggle_line_numbers(WindowRecord*, cmd::CommandId) {
  mode.line_numbers = flipped(mode.line_numbers);
  // While the numbers are off a file keeps its last gutter width negated.
  for (FileRecord* f = state.file_list; f; f = f->next) {
    if (mode.line_numbers)
      f->lnum_width = static_cast<int32_t>(digits(f->length) + 1);
    else if (f->lnum_width > 0)
      f->lnum_width = static_cast<int32_t>(-f->lnum_width);
  }
  for (WindowRecord* o : all_windows()) {
    window_geometry(o);
    fit_cursor_column(o);
  }
  draw_visible_frames();
  return 0;
}

int toggle_cwd(WindowRecord*, cmd::CommandId) {
  const int top_row = mode.display_cwd ? 1 : 0;
  if (!mode.display_cwd) {
    for (const WindowRecord* o : all_windows()) {
      if (o->visible && o->top == 0 && !o->ruler && o->bottom == o->first_row) {
        show_warning(WARN_WARNING, disp.message_line, "Cannot resize a top window to display CWD.");
        return 0;
      }
    }
  }
  mode.display_cwd = flipped(mode.display_cwd);
  const int by = mode.display_cwd ? 1 : -1;
  for (WindowRecord* o : all_windows()) {
    if (o->top != top_row) continue;
    // A hidden window that cannot give up a row gets a new rectangle when it is shown.
    if (by > 0 && !o->visible && !o->ruler && o->bottom == o->first_row) continue;
    move_top_edge(o, by);
  }
  redraw_all();
  return 0;
}

int toggle_undo_group(WindowRecord*, cmd::CommandId) {
  mode.undo_group = flipped(mode.undo_group);
  show_status_word(mode.undo_group ? STATUS_UNDO_GROUP : STATUS_UNDO_ONE);
  state.status_flag = 1;
  return 0;
}

int toggle_undo_move(WindowRecord*, cmd::CommandId) {
  mode.undo_move = flipped(mode.undo_move);
  show_status_word(mode.undo_move ? STATUS_UNDO_MOVE : STATUS_UNDO_PLACE);
  state.status_flag = 1;
  return 0;
}

int toggle_graphic_chars_command(WindowRecord*, cmd::CommandId) {
  toggle_graphic_chars();
  return 0;
}

// Quick editing is always on: the setting is kept for configuration files that name it.
int toggle_quick_edit(WindowRecord*, cmd::CommandId) { return 0; }

void install_toggles() {
  using namespace cmd;
  insert_off_for_direction = false;
  graphics_on_for_drawing = false;
}

}  // namespace wyr
