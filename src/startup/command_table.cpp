// The whole command table: every folder's rows, the commands not built yet, and the proof that
// each dispatchable command has exactly one row.
#include "startup/command_table.h"

#include <algorithm>
#include <array>
#include <string>

#include "block/commands.h"
#include "config/commands.h"
#include "core/command_names.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "edit/commands.h"
#include "macro/commands.h"
#include "screen/commands.h"
#include "screen/prompt.h"
#include "search/commands.h"
#include "startup/commands.h"
#include "syntax/commands.h"
#include "text/commands.h"
#include "tools/commands.h"
#include "windows/commands.h"

namespace wyr {

namespace {

// Commands whose subsystem is not built yet: each says so instead of doing nothing.
int not_available_yet(WindowRecord*, cmd::CommandId command) {
  std::string text(command_name(command));
  text += " is not available yet";
  show_message(text, disp.message_line);
  return -1;
}

// This list empties as the subsystems land.
constexpr CommandRow unbuilt_commands[] = {
    COMMAND_ROW(Help, 0, not_available_yet),
    COMMAND_ROW(FormatParagraph, CF_TEXT, not_available_yet),
    COMMAND_ROW(FormatText, CF_TEXT, not_available_yet),
    COMMAND_ROW(LeftJustify, CF_TEXT, not_available_yet),
    COMMAND_ROW(RightJustify, CF_TEXT, not_available_yet),
    COMMAND_ROW(CenterJustify, CF_TEXT, not_available_yet),
    COMMAND_ROW(BlockTrimTrailing, CF_LINE, not_available_yet),
    COMMAND_ROW(BlockUpperCase, CF_BLOCK, not_available_yet),
    COMMAND_ROW(BlockLowerCase, CF_BLOCK, not_available_yet),
    COMMAND_ROW(BlockRot13, CF_BLOCK, not_available_yet),
    COMMAND_ROW(BlockFixUUE, CF_BLOCK, not_available_yet),
    COMMAND_ROW(BlockEmailReply, CF_LINE, not_available_yet),
    COMMAND_ROW(BlockStripHiBit, CF_BLOCK, not_available_yet),
    COMMAND_ROW(PullDown, 0, not_available_yet),
    COMMAND_ROW(BlockLeftJustify, CF_BOX | CF_LINE, not_available_yet),
    COMMAND_ROW(BlockRightJustify, CF_BOX | CF_LINE, not_available_yet),
    COMMAND_ROW(BlockCenterJustify, CF_BOX | CF_LINE, not_available_yet),
    COMMAND_ROW(BlockIndentN, CF_BOX | CF_LINE, not_available_yet),
    COMMAND_ROW(BlockUndentN, CF_BOX | CF_LINE, not_available_yet),
    COMMAND_ROW(BlockIndent, CF_BOX | CF_LINE, not_available_yet),
    COMMAND_ROW(BlockUndent, CF_BOX | CF_LINE, not_available_yet),
    COMMAND_ROW(Status, 0, not_available_yet),
    COMMAND_ROW(BlockInvertCase, CF_BLOCK, not_available_yet),
    COMMAND_ROW(CharacterSet, 0, not_available_yet),
    COMMAND_ROW(Statistics, 0, not_available_yet),
    COMMAND_ROW(BlockCapitalise, CF_BLOCK, not_available_yet),
    COMMAND_ROW(BlockBlockComment, CF_BLOCK, not_available_yet),
    COMMAND_ROW(BlockLineComment, CF_BLOCK, not_available_yet),
    COMMAND_ROW(BlockUnComment, CF_BLOCK, not_available_yet),
    COMMAND_ROW(About, 0, not_available_yet),
    COMMAND_ROW(ContextHelp, 0, not_available_yet),
};

template <size_t... N>
constexpr auto join(const CommandRow (&... parts)[N]) {
  std::array<CommandRow, (N + ...)> all{};
  size_t at = 0;
  ((std::copy(parts, parts + N, all.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
  return all;
}

constexpr auto table = join(text_commands, screen_commands, windows_commands, edit_commands,
                            block_commands, search_commands, config_commands, macro_commands,
                            tools_commands, startup_commands, syntax_commands, unbuilt_commands);

constexpr bool each_command_once() {
  std::array<int, LAST_DISPATCHABLE + 1> seen{};
  for (const CommandRow& r : table) {
    if (r.id < 0 || r.id > LAST_DISPATCHABLE) return false;
    ++seen[static_cast<size_t>(r.id)];
  }
  return std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; });
}
static_assert(table.size() == LAST_DISPATCHABLE + 1, "one row per dispatchable command");
static_assert(each_command_once(), "a dispatchable command has no row or two rows");

}  // namespace

void install_commands() { install_command_table(table); }

std::span<const CommandRow> command_table() { return table; }

}  // namespace wyr
