// What the movement commands share: the hooks, leaving a line, the column mapping of tabbed
// lines, and the registration of every movement and marker command.
#include "edit/movement.h"

#include "edit/markers.h"
#include "edit/placement.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

MovementHooks movement_hooks;

int leave_line(WindowRecord* w) {
  const LineBuffer& b = state.lb;
  // A buffer that holds another window's line is that window's to write back (a synchronised
  // run of a command whose own window did not get to write it back).
  if (b.copied && b.buff_node != w->ll) return 0;
  return un_copy_line(w->ll, w, true, true) == 0 ? 0 : -1;
}

void note_move(WindowRecord* w, int kind) {
  if (movement_hooks.note_move) movement_hooks.note_move(w, kind);
}

DisplayColumn index_to_shown_column(const FileRecord* f, const TextLine* l, ByteOffset i) {
  if (is_sentinel(l) || !tabs_counted(f)) return DisplayColumn(i.value());
  int len = 0;
  const char* text = line_text(l, &len);
  return index_to_column(text, len, i, f->ptab_size);
}

ByteOffset shown_column_to_index(const FileRecord* f, const TextLine* l, DisplayColumn col) {
  if (is_sentinel(l) || !tabs_counted(f)) return ByteOffset(col.value());
  int len = 0;
  const char* text = line_text(l, &len);
  return column_to_index(text, len, col, f->ptab_size);
}

DisplayColumn shown_width(const FileRecord* f, const TextLine* l) {
  if (is_sentinel(l)) return DisplayColumn(0);
  int len = 0;
  const char* text = line_text(l, &len);
  return DisplayColumn(display_width(text, len, tabs_counted(f), f->ptab_size));
}

void go_to_column(WindowRecord* w, DisplayColumn c) {
  // The window's left edge shows column bcol at screen column start_col.
  const ScreenColumn at = ScreenColumn(w->start_col) + (c - DisplayColumn(w->bcol));
  set_column(w, c.value(), at.value());
}

void place_at_row(WindowRecord* w, const WindowRecord* moved, int row) {
  w->rline = moved->rline;
  w->ll = moved->ll;
  w->rcol = moved->rcol;
  w->bin_offset = moved->bin_offset;
  set_row(w, row);
  set_column(w, w->rcol, w->ccol);
  request_redraw(w);
}

void register_movement_commands() {
  using namespace cmd;
  set_handler(LineUp, synced<line_up>);
  set_handler(LineDown, synced<line_down>);
  set_handler(NextLine, synced<next_line>);
  set_handler(BegNextLine, synced<beg_next_line>);
  set_handler(ScrollUpLine, synced<scroll_up_line>);
  set_handler(ScrollDnLine, synced<scroll_down_line>);
  set_handler(PanUp, synced<pan_up>);
  set_handler(PanDn, synced<pan_down>);

  for (CommandId c : {CharRight, StreamCharRight}) set_handler(c, synced<char_right>);
  for (CommandId c : {CharLeft, StreamCharLeft}) set_handler(c, synced<char_left>);
  for (CommandId c : {BegOfLine, StartOfLine}) set_handler(c, synced<beg_of_line>);
  for (CommandId c : {EndOfLine, EndNextLine}) set_handler(c, synced<end_of_line>);
  set_handler(PanLeft, synced<pan_left>);
  set_handler(PanRight, synced<pan_right>);
  for (CommandId c : {ScreenRight, HalfScreenRight}) set_handler(c, synced<screen_right>);
  for (CommandId c : {ScreenLeft, HalfScreenLeft}) set_handler(c, synced<screen_left>);

  for (CommandId c : {ScreenDown, HalfScreenDown}) set_handler(c, synced<screen_down>);
  for (CommandId c : {ScreenUp, HalfScreenUp}) set_handler(c, synced<screen_up>);
  set_handler(TopOfScreen, synced<top_of_screen>);
  set_handler(BotOfScreen, synced<bot_of_screen>);
  for (CommandId c : {TopLine, BottomLine}) set_handler(c, synced<top_line>);
  for (CommandId c : {CenterWindow, CenterLine}) set_handler(c, synced<center_window>);
  set_handler(TopOfFile, synced<top_of_file>);
  set_handler(EndOfFile, synced<end_of_file>);

  for (CommandId c : {WordRight, StringRight, WordEndRight, StringEndRight}) set_handler(c, synced<word_right>);
  for (CommandId c : {WordLeft, StringLeft, WordEndLeft, StringEndLeft}) set_handler(c, synced<word_left>);

  register_marker_commands();
}

}  // namespace wyr
