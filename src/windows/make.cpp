// MakeHorizontal, MakeVertical and their half variants: split the window and fill the new part
// with a window that a command, picked from a menu, produces.
#include "config/keymap.h"
#include "screen/display.h"
#include "screen/menu.h"
#include "screen/prompt.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "text/lines.h"
#include "text/tabs.h"
#include "windows/split.h"
#include "windows/windows.h"

namespace wyr {

namespace {

bool placing = false;

bool any_hidden() {
  for (const WindowRecord* o : all_windows())
    if (!o->visible) return true;
  return false;
}

// The items that cannot produce anything now.
void prepare(MenuRecord* m) {
  const bool hidden = any_hidden();
  const bool files_waiting = state.arg_index < state.argc || state.pending_files;
  for (int i = 0; i < m->count; ++i) {
    MenuEntry& e = m->items[i];
    e.disabled = 0;
    if (e.binding == command_stroke(cmd::NextHiddenWindow) || e.binding == command_stroke(cmd::PrevHiddenWindow))
      e.disabled = !hidden;
    if (e.binding == command_stroke(cmd::EditNextFile)) e.disabled = !files_waiting;
  }
  m->prepared = 1;
}

// The command that is to produce the window: from a playing macro, or picked from the menu.
// -1 when none was picked.
int pick_command() {
  if (prompt_hooks.macro_answers && prompt_hooks.macro_answers()) {
    const Stroke s = next_prompt_key();
    if (s == 0 || s == key::Esc) return -1;
    return lookup_key(s);
  }
  MenuRecord* m = make_window_menu();
  prepare(m);
  const int32_t binding = run_menu(m, (disp.nlines - m->count) / 2, (disp.ncols - m->width) / 2);
  if (binding < 0) return -1;
  const int command = lookup_key(binding);
  if (command > 0 && window_hooks.record_pick) window_hooks.record_pick(command_stroke(command));
  return command;
}

}  // namespace

bool placing_window() { return placing; }

int make_window(WindowRecord* w, cmd::CommandId command) {
  const int make = command;
  const bool horizontal = make == cmd::MakeHorizontal || make == cmd::MakeHalfHorizontal;
  const bool half = make == cmd::MakeHalfHorizontal || make == cmd::MakeHalfVertical;
  if (un_copy_line(w->ll, w, true, tabs_expanded(w->file_info)) != 0) return -1;
  const int b = horizontal ? split_row(w, half) : split_column(w, half);
  if (b < 0) return -1;

  const int picked = pick_command();
  if (picked <= 0 || picked == cmd::MakeHorizontal || picked == cmd::MakeVertical ||
      picked == cmd::MakeHalfHorizontal || picked == cmd::MakeHalfVertical)
    return -1;
  placing = true;
  dispatch_command(w, static_cast<cmd::CommandId>(picked));
  placing = false;

  WindowRecord* p = state.window;
  if (!p || p == w) return -1;
  // The old window keeps the part before the split; the new one takes the rest.
  const int top = w->top, bottom = w->bottom, left = w->left, right = w->right;
  if (horizontal) {
    set_window_rectangle(w, top, b - 1, left, right);
    set_window_rectangle(p, b, bottom, left, right);
  } else {
    set_window_rectangle(w, top, bottom, left, b - 1);
    set_window_rectangle(p, top, bottom, b + 1, right);
  }
  w->visible = 1;
  p->visible = 1;
  draw_window_frame(w);
  draw_window_frame(p);
  draw_counts_field();
  return -1;
}

}  // namespace wyr
