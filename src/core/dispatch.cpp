#include "core/dispatch.h"

#include "core/command_names.h"
#include "core/state.h"

namespace wyr {

namespace {
CommandHandler handlers[LAST_DISPATCHABLE + 1];
}

void set_handler(int command, CommandHandler handler) {
  if (command >= 0 && command <= LAST_DISPATCHABLE) handlers[command] = handler;
}

CommandHandler handler_of(int command) {
  return command >= 0 && command <= LAST_DISPATCHABLE ? handlers[command] : nullptr;
}

int dispatch(WindowRecord* w) {
  const int c = state.command;
  if (c < 0 || c > LAST_DISPATCHABLE) return -1;
  if (w && w->file_info && w->file_info->read_only && (command_flags[static_cast<size_t>(c)] & CF_TEXT)) return -1;
  if (c != cmd::PullDown) state.command_count = c == state.last_command ? state.command_count + 1 : 0;
  // A command whose subsystem is not built yet is refused without side effects.
  int result = handlers[c] ? handlers[c](w) : -1;
  if (c != cmd::PullDown) state.last_command = static_cast<int16_t>(c);
  return result;
}

}  // namespace wyr
