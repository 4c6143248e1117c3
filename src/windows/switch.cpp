// Making another window current: directly, or the next or previous visible or hidden one.
#include "screen/display.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "text/lines.h"
#include "text/directory.h"
#include "text/tabs.h"
#include "windows/windows.h"

namespace wyr {

void switch_to_window(WindowRecord* w) {
  WindowRecord* c = state.window;
  if (!w || w == c) return;
  if (c) un_copy_line(c->ll, c, true, tabs_expanded(c->file_info));
  const bool was_hidden = !w->visible;
  if (c && was_hidden) {
    // The hidden window takes the current one's place; its text keeps its rows as far as it can.
    const int shift = c->first_row - w->first_row;
    w->top = c->top;
    w->bottom = c->bottom;
    w->left = c->left;
    w->right = c->right;
    w->ruler = c->ruler;
    window_geometry(w);
    w->cline = static_cast<int32_t>(w->cline + shift);
    keep_cursor_inside(w);
    if (!placing_window()) {
      c->visible = 0;
      if (window_hooks.end_diff) window_hooks.end_diff(c);
    }
  }
  w->visible = 1;
  state.window = w;
  state.file = w->file_info;
  if (was_hidden)
    draw_window_frame(w);
  else
    draw_tabs_field();
  if (mode.track_path) track_path(w);
}

int next_window(WindowRecord* c, cmd::CommandId command) {
  const bool hidden = command == cmd::NextHiddenWindow || command == cmd::PrevHiddenWindow;
  const bool backwards = command == cmd::PreviousWindow || command == cmd::PrevHiddenWindow;
  auto wanted = [hidden](const WindowRecord* o) { return hidden ? !o->visible : o->visible != 0; };
  WindowRecord* found = nullptr;
  if (!backwards) {
    for (WindowRecord* o = c->next; o && !found; o = o->next)
      if (wanted(o)) found = o;
    for (WindowRecord* o = state.window_list; o && o != c && !found; o = o->next)
      if (wanted(o)) found = o;
  } else {
    for (WindowRecord* o = c->prev; o && !found; o = o->prev)
      if (wanted(o)) found = o;
    if (!found) {
      // The last one of the list.
      for (WindowRecord* o = c->next; o; o = o->next)
        if (wanted(o)) found = o;
    }
  }
  if (found) switch_to_window(found);
  return 0;
}

}  // namespace wyr
