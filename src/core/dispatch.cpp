/*
 * Maps command ids to table rows through a pointer array filled at start-up and runs their
 * handlers, dispatch adding the read-only check and the shared-state counters.
 */
#include "core/dispatch.h"

#include "core/state.h"

namespace wyr {

namespace {
const CommandRow* rows_by_id[LAST_DISPATCHABLE + 1];
}

void install_command_table(std::span<const CommandRow> rows) {
  // Pointers into the caller's rows are kept, so the rows must outlive dispatching; a repeated id
  // keeps its last row.
  for (const CommandRow& r : rows)
    if (r.id >= 0 && r.id <= LAST_DISPATCHABLE) rows_by_id[r.id] = &r;
}

const CommandRow* command_row(int command) {
  return command >= 0 && command <= LAST_DISPATCHABLE ? rows_by_id[command] : nullptr;
}

int run_command(WindowRecord* w, cmd::CommandId command) {
  const CommandRow* row = command_row(command);
  return row ? row->handler(w, command) : -1;
}

int dispatch(WindowRecord* w) {
  const int c = state.command;
  const CommandRow* row = command_row(c);
  if (!row) return -1;
  if (w && w->file_info && w->file_info->read_only && (row->flags & CF_TEXT)) return -1;
  // A repeat of the same command raises command_count, and PullDown leaves both counters alone;
  // last_command is set only after the handler, so the handler still sees the previous command.
  if (c != cmd::PullDown) state.command_count = c == state.last_command ? state.command_count + 1 : 0;
  // The commands a macro plays count as the command that started it: one undo step.
  if (!state.macro_executing) ++state.command_serial;
  const int result = row->handler(w, row->id);
  if (c != cmd::PullDown) state.last_command = static_cast<int32_t>(c);
  return result;
}

int dispatch_command(WindowRecord* w, cmd::CommandId command) {
  state.command = static_cast<int32_t>(command);
  return dispatch(w);
}

cmd::CommandId running_command() { return static_cast<cmd::CommandId>(state.command); }

RunningCommand::RunningCommand(cmd::CommandId command) : outer_(state.command) {
  state.command = static_cast<int32_t>(command);
}

RunningCommand::~RunningCommand() { state.command = outer_; }

}  // namespace wyr
