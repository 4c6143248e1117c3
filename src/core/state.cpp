/*
 * Defines the editor's three global settings records and the device-error flag, and puts them back
 * to their start values before any configuration is read. reset_state zeroes the editor state but
 * keeps the command line, then fills in the mode defaults through reset_mode and the display
 * defaults.
 */
#include <cstdlib>
#include "core/state.h"

#include <cstring>

namespace wyr {

EditorState state;
ModeSettings mode;
DisplaySettings disp;
volatile int32_t ceh_flag;

namespace {

void reset_mode(ModeSettings& m) {
  // Zeroing first gives every field not set below a start value of 0, such as encoding
  // (ENCODING_AUTO), auto_save (none) and line_limit (no limit).
  m = ModeSettings{};
  m.insert = 1;
  m.indent = 1;
  m.ptab_size = 8;
  m.ltab_size = 8;
  m.smart_tab = 1;
  m.inflate_tabs = 0;
  m.search_case = 1;
  m.cursor_size = 4;
  m.control_z = 0;
  m.crlf = EOL_NATIVE;
  m.trailing = 1;
  m.show_eol = 0;
  m.word_wrap = 0;
  m.left_margin = 0;
  m.parg_margin = 2;
  m.right_margin = 71;
  m.right_justify = 0;
  m.history_max = 200;
  m.undo_max = 200;
  m.undo_group = 1;
  m.undo_move = 0;
  m.do_backups = 0;
  m.ruler = 1;
  std::strcpy(m.stamp, "%H:%0n  %D, %d %M, %Y");
  // Negative means graphics start off; the absolute value 2 is the set chosen when they are turned
  // on.
  m.graphic_set = -2;
  m.auto_save_wksp = 1;
  std::strcpy(m.help_file, "wyr.txt");
  std::strcpy(m.help_topic, "^<~>");
  m.terminal_clipboard = 1;
  m.mouse = 1;
  std::strcpy(m.print_command, "lpr");
}

}  // namespace

void reset_state() {
  int argc = state.argc;
  char** argv = state.argv;
  // The buffer is freed before the assignment, because the zeroed record would drop the only
  // pointer to it.
  std::free(state.lb.line_buff);
  state = EditorState{};
  state.argc = argc;
  state.argv = argv;
  // Argument 0 is the program name, so examination starts at 1.
  state.arg_index = 1;
  state.last_command = -1;
  state.jump_col = 1;
  state.screen_display = 1;
  state.page_overlap = 1;
  reset_mode(mode);
  disp = DisplaySettings{};
  // Entry 5 is the frame style, not a cursor shape.
  disp.cursor_shape[5] = 3;
  disp.frame_space = 1;
  disp.shadow = 1;
  ceh_flag = 0;
}

}  // namespace wyr
