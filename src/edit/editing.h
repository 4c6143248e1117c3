// Typing and line editing: the commands that change text at the cursor, and the operations
// other commands build on (adding a line below the cursor, splitting at the cursor).
//
// Every handler takes the current window and returns 0, or -1 when it was refused or failed
// (having told the user). They edit the cursor line in the line buffer and leave it there; a
// command that adds or removes lines writes it back first.
#pragma once

#include <cstdint>

#include "core/command_ids.h"
#include "core/records.h"
#include "text/line_changes.h"

namespace wyr {

// Null: types the character of state.key_pressed (codes below 256); other keys do nothing.
int type_char(WindowRecord* w, cmd::CommandId);
// Rturn, AddLine and SplitLine, by the command.
int new_line_command(WindowRecord* w, cmd::CommandId);
int duplicate_line(WindowRecord* w, cmd::CommandId);
int join_line(WindowRecord* w, cmd::CommandId);
int delete_line(WindowRecord* w, cmd::CommandId);
// DeleteChar and StreamDeleteChar, by the command.
int delete_char(WindowRecord* w, cmd::CommandId);
// BackSpace and WordDeleteBack, by the command.
int back_space(WindowRecord* w, cmd::CommandId);
int word_delete(WindowRecord* w, cmd::CommandId);
int del_end_of_line(WindowRecord* w, cmd::CommandId);
// DelBegOfLine and EraseBegOfLine, by the command.
int del_beg_of_line(WindowRecord* w, cmd::CommandId);
int transpose(WindowRecord* w, cmd::CommandId);
int tab_command(WindowRecord* w, cmd::CommandId);
int back_tab_command(WindowRecord* w, cmd::CommandId);

// How a new line is made (the three commands of new_line_command).
enum class NewLineKind { Return, Add, Split };
// Make a new line after the cursor line as the command of that kind does: Return splits at the
// cursor and moves onto the new line, indented; Split splits and stays; Add adds an empty line
// and stays. Return in a binary file is not special here.
int insert_new_line(WindowRecord* w, NewLineKind kind);
// Join the next line onto the cursor line at the cursor (JoinLine). With `skip_blanks` the next
// line's leading blanks are left out (WordDelete).
int join_next_line(WindowRecord* w, bool skip_blanks);

// Smart tab distances from column c: to the next word of the nearest non-blank line above (or
// the next logical tab stop), and back to the start of a word of that line (or the previous
// stop).
int smart_tab_distance(const WindowRecord* w, int c);
int smart_back_tab_distance(const WindowRecord* w, int c);

}  // namespace wyr
