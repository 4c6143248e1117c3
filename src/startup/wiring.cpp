#include "startup/wiring.h"

#include "config/colours.h"
#include "config/keymap.h"
#include "config/keymap_defaults.h"
#include "screen/console.h"
#include "screen/display.h"
#include "startup/dispatch.h"
#include "startup/startup.h"
#include "startup/state.h"
#include "text/load.h"

namespace wyr {

namespace {

void redraw_visible_windows() {
  for (WindowRecord* w = state.window_list; w; w = w->next)
    if (w->visible) draw_window_frame(w);
}

void start_display() {
  select_colour_set();
  clear_screen();
  display_install();
}

void set_cursor_for_mode(bool insert) {
  // CursorStyle: bits 0-1 the insert-mode shape, bits 2-3 the overwrite-mode shape.
  disp.cursor_shape[4] = static_cast<int16_t>(mode.cursor_size & 3);
  disp.cursor_shape[3] = static_cast<int16_t>((mode.cursor_size >> 2) & 3);
  set_cursor_shape(disp.cursor_shape[insert ? 4 : 3]);
}

}  // namespace

void install_subsystems() {
  startup_hooks.add_two_key_bindings = [] { add_default_two_key_bindings(); };
  startup_hooks.free_key_map = reset_key_map;
  startup_hooks.clear_screen = start_display;
  startup_hooks.set_cursor_shape = set_cursor_for_mode;

  keymap_hooks.show_status_word = show_status_word;

  load_hooks.redraw_screen = redraw_all;
  load_hooks.redraw_windows = redraw_visible_windows;
  load_hooks.draw_header = [](WindowRecord* w) { draw_header(w); };
  load_hooks.draw_mode_line = draw_mode_line;
  load_hooks.draw_cwd = draw_cwd_line;

  install_commands();
}

}  // namespace wyr
