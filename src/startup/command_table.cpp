// The whole command table: every folder's rows, and the proof that each dispatchable command
// has exactly one row.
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
#include "files/commands.h"
#include "tools/commands.h"
#include "windows/commands.h"

namespace wyr {

namespace {

// Concatenates the parts in argument order into one array whose size is the sum of their lengths;
// the comma fold copies each part at offset `at`, then advances `at` by that part's length. For
// example, parts of 3 and 2 rows give 5 rows, with the second part starting at index 3.
template <size_t... N>
constexpr auto join(const CommandRow (&... parts)[N]) {
  std::array<CommandRow, (N + ...)> all{};
  size_t at = 0;
  ((std::copy(parts, parts + N, all.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
  return all;
}

constexpr auto table = join(files_commands, screen_commands, windows_commands, edit_commands,
                            block_commands, search_commands, config_commands, macro_commands,
                            tools_commands, startup_commands, syntax_commands);

// Evaluated at compile time: counts the rows for each id, fails on any id outside
// 0..LAST_DISPATCHABLE, and requires every count to be exactly 1.
constexpr bool each_command_once() {
  std::array<int, LAST_DISPATCHABLE + 1> seen{};
  for (const CommandRow& r : table) {
    if (r.id < 0 || r.id > LAST_DISPATCHABLE) return false;
    ++seen[static_cast<size_t>(r.id)];
  }
  return std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; });
}
// The size check rejects extra rows outright; the count check then names the cause when an id has
// no row or two rows.
static_assert(table.size() == LAST_DISPATCHABLE + 1, "one row per dispatchable command");
static_assert(each_command_once(), "a dispatchable command has no row or two rows");

}  // namespace

// The dispatcher receives the whole joined table at once.
void install_commands() { install_command_table(table); }

std::span<const CommandRow> command_table() { return table; }

}  // namespace wyr
