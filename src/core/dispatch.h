// The command table's rows and the dispatcher that runs a command on a window.
//
// Each folder keeps the rows of its own commands beside their handlers (its commands.h); start-up
// joins them into one table, proves at compile time that every command has exactly one row, and
// hands the table to the dispatcher. Search for a command's name to find its row and handler.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// A command handler: it gets the window and the command it runs as (several commands share one
// handler). 0 when the command did its work, non-zero (normally -1) when it was refused or
// failed; a failing handler has already told the user.
using CommandHandler = int (*)(WindowRecord* w, cmd::CommandId command);

// Command flags.
constexpr uint8_t CF_TEXT = 0x01;       // changes the text of the current window's file
constexpr uint8_t CF_BOX = 0x02;        // works on a box block
constexpr uint8_t CF_LINE = 0x04;       // works on a line block
constexpr uint8_t CF_STREAM = 0x08;     // works on a stream block
constexpr uint8_t CF_READ_ONLY = 0x10;  // leaves the block's file alone: allowed when it is read-only
constexpr uint8_t CF_BLOCK = CF_BOX | CF_LINE | CF_STREAM;

struct CommandRow {
  cmd::CommandId id;
  std::string_view name;
  uint8_t flags;
  CommandHandler handler;
};

// One row: the command's name as written in the id list, its flags and its handler.
#define COMMAND_ROW(name, flags, handler) \
  ::wyr::CommandRow { ::wyr::cmd::name, #name, flags, handler }

// Commands 0..238 can be dispatched; 239 and 240 exist only as names for key bindings.
constexpr int LAST_DISPATCHABLE = 238;

// The whole table, one row per dispatchable command in any order (start-up gives it once).
void install_command_table(std::span<const CommandRow> rows);
// The row of a command, or null for a value that is no dispatchable command.
const CommandRow* command_row(int command);

// Run a command's handler for a folder below the command's own (no read-only check, no
// last_command): -1 when it has no row.
int run_command(WindowRecord* w, cmd::CommandId command);

// Run the command being executed on the window: refuses ids out of range and text changes in a read-only
// file, keeps last_command and command_count, and calls the handler.
int dispatch(WindowRecord* w);
// Make `command` the one being executed and dispatch it (a key of a played macro, a menu pick).
int dispatch_command(WindowRecord* w, cmd::CommandId command);

// The command being executed now: the undo journal files its changes under it.
cmd::CommandId running_command();

// While it lives, `command` is the command being executed (a step the editor takes by itself,
// such as a reload, files its changes under it); the one before comes back at its end.
class RunningCommand {
 public:
  explicit RunningCommand(cmd::CommandId command);
  ~RunningCommand();
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;

 private:
  int32_t outer_;
};

}  // namespace wyr
