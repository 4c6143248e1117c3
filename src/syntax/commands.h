// The rows of this folder's commands: id and name, flags, handler.
#pragma once

#include "core/dispatch.h"
#include "core/records.h"

namespace wyr {

// ToggleSyntax: highlighting on or off in the window, when its file has a language.
int toggle_syntax(WindowRecord* w, cmd::CommandId);
// SyntaxSelect: ask for a language (an empty answer lists them); the current one again is read
// afresh from the file.
int syntax_select(WindowRecord* w, cmd::CommandId);

// Fill the slots through which the display, the line store, the loader, the key map and the
// prompts reach the languages.
void install_syntax();

inline constexpr CommandRow syntax_commands[] = {
    COMMAND_ROW(ToggleSyntax, 0, toggle_syntax),
    COMMAND_ROW(SyntaxSelect, 0, syntax_select),
};

}  // namespace wyr
