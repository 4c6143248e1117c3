// The handler of every command that exists so far. A command without a handler is refused by
// the dispatcher without side effects.
#include <initializer_list>

#include "startup/command_line.h"
#include "startup/dispatch.h"
#include "startup/main_loop.h"
#include "text/load_commands.h"
#include "windows/windows.h"

namespace wyr {

void install_commands() {
  using namespace cmd;
  for (CommandId c : {EditFile, InsertFile, ScratchWindow}) set_handler(c, edit_file);
  set_handler(Revert, revert_file);
  set_handler(SetDirectory, set_directory);
  set_handler(EditNextFile, [](WindowRecord* w) { return edit_next_file(w) == 0 ? 0 : -1; });
  register_window_commands();
}

}  // namespace wyr
