// The handler of every command that exists so far. A command without a handler is refused by
// the dispatcher without side effects.
#include <initializer_list>
#include <string>

#include "core/command_names.h"
#include "core/state.h"
#include "screen/prompt.h"

#include "block/block.h"
#include "config/config.h"
#include "edit/editing.h"
#include "edit/movement.h"
#include "edit/toggles.h"
#include "edit/undo.h"
#include "screen/popup_ruler_command.h"
#include "search/regex.h"
#include "search/search.h"
#include "startup/command_line.h"
#include "core/dispatch.h"
#include "startup/main_loop.h"
#include "text/load_commands.h"
#include "text/save.h"
#include "windows/windows.h"

namespace wyr {

namespace {

// Commands whose subsystem is not built yet: each says so instead of doing nothing.
int not_available_yet(WindowRecord*) {
  std::string text(command_name(state.command));
  text += " is not available yet";
  show_message(text, disp.message_line);
  return -1;
}

}  // namespace

void install_commands() {
  using namespace cmd;
  for (CommandId c : {EditFile, InsertFile, ScratchWindow}) set_handler(c, edit_file);
  set_handler(Revert, revert_file);
  set_handler(Repeat, repeat_command);
  set_handler(PopupRuler, popup_ruler_command);
  set_handler(SetDirectory, set_directory);
  set_handler(EditNextFile, [](WindowRecord* w) { return edit_next_file(w) == 0 ? 0 : -1; });
  register_movement_commands();
  register_editing_commands();
  register_file_commands();
  register_window_commands();
  register_toggle_commands();
  register_undo_commands();
  register_block_commands();
  register_config_commands();
  register_search_commands();
  register_regex();  // after the search commands: it wraps their search-case hook
  for (int c = 1; c <= LAST_DISPATCHABLE; ++c)
    if (!handler_of(c)) set_handler(c, not_available_yet);
}

}  // namespace wyr
