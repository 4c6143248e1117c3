// The command table's name list and flag list. The handler list and the dispatcher live with the
// main loop; these two parts are constant data that the configuration reader, the macro files,
// the menus and the dispatcher all share.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/command_ids.h"

namespace wyr {

// The order of every keyword table the program reads: bytes compared with ASCII letters taken
// as upper case. Negative, 0 or positive as a sorts before, with or after b.
constexpr int compare_keywords(std::string_view a, std::string_view b) {
  auto fold = [](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? u - ('a' - 'A') : u;
  };
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    int d = static_cast<int>(fold(a[i])) - static_cast<int>(fold(b[i]));
    if (d) return d;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

struct CommandName {
  std::string_view name;
  cmd::CommandId id;
};

// Every name of every command: one per id and a second name for NextLine (CopyWord),
// BegNextLine (CopyString) and Macro (PlayBack).
constexpr int COMMAND_NAME_COUNT = cmd::COMMAND_COUNT + 3;
// Ids 0..238 can be dispatched; TwoCharKey and AbortCommand are names for key bindings only.
constexpr int DISPATCH_COUNT = cmd::TwoCharKey;

// Sorted by compare_keywords, for binary search.
extern const std::array<CommandName, COMMAND_NAME_COUNT> command_names;

// The id of a command name, ASCII case ignored; -1 when there is no such command.
int find_command(std::string_view name);
// The first name of a command id; empty for a value that is no command.
std::string_view command_name(int id);


}  // namespace wyr
