#include "startup/main_loop.h"

#include "config/keymap.h"
#include "screen/console.h"
#include "screen/display.h"
#include "startup/command_line.h"
#include "startup/dispatch.h"
#include "startup/state.h"

namespace wyr {

void (*record_stroke_hook)(int32_t stroke, int command);

namespace {

// What every turn does before it reads a key: the screen brought up to date and the error flag
// of the last disk operation forgotten.
void before_key(WindowRecord* w) {
  if (w) update_screen(w);
  ceh_flag = 0;
}

// What every turn does after the key: a transient indicator and a search highlight go.
void after_key(WindowRecord* w) {
  if (state.status_flag) {
    state.status_flag = 0;
    show_status_word(0);
  }
  if (clear_match_highlight() && w && w->visible) draw_cursor_line(w);
}

}  // namespace

void main_loop_turn() {
  WindowRecord* w = state.window;
  before_key(w);
  state.keys_only = 1;
  state.key_pressed = static_cast<int32_t>(read_key());
  if (state.stop) return;  // no key will come
  state.command = static_cast<int16_t>(lookup_key(state.key_pressed));
  after_key(w);
  state.control_break = 0;
  if (record_stroke_hook) record_stroke_hook(state.key_pressed, state.command);
  dispatch(w);
}

void main_loop() {
  // The first action: the files of the command line, or the fallbacks when there are none.
  if (start_up_load() != 0) state.stop = 1;
  while (!state.stop) main_loop_turn();
}

}  // namespace wyr
