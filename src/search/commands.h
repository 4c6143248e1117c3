// The rows of this folder's commands: id and name, flags, handler.
#pragma once

#include "core/dispatch.h"
#include "search/search.h"

namespace wyr {

// Each row ties a command id to its flags and handler. Several ids share one handler, which tells
// them apart by the id it is passed; find_command, for one, checks for FindBackward and
// RepeatFindBackward. Only ReplaceString has a flag set (CF_TEXT); every other row has 0.
inline constexpr CommandRow search_commands[] = {
    COMMAND_ROW(FindForward, 0, find_command),
    COMMAND_ROW(FindBackward, 0, find_command),
    COMMAND_ROW(RepeatFindForward, 0, find_command),
    COMMAND_ROW(RepeatFindBackward, 0, find_command),
    COMMAND_ROW(ReplaceString, CF_TEXT, replace_string),
    COMMAND_ROW(RegXForward, 0, regex_command),
    COMMAND_ROW(RegXBackward, 0, regex_command),
    COMMAND_ROW(RepeatRegXForward, 0, regex_command),
    COMMAND_ROW(RepeatRegXBackward, 0, regex_command),
    COMMAND_ROW(DefineSearch, 0, search_dialog_command),
    COMMAND_ROW(RepeatSearch, 0, search_dialog_command),
    COMMAND_ROW(ISearchForward, 0, isearch_command),
    COMMAND_ROW(ISearchBackward, 0, isearch_command),
    COMMAND_ROW(ParenBalance, 0, paren_balance),
    COMMAND_ROW(DefineGrep, 0, grep_command),
    COMMAND_ROW(RepeatGrep, 0, grep_command),
};

}  // namespace wyr
