// Remembered positions and long jumps: the three markers and the previous position of every
// file, the editor's macro mark, the block's two ends, the jump to a typed position, and the
// jumps between changed lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// Command handlers: SetMark1..3 and MacroMark; GotoMark1..3, BlockBegin, BlockEnd and
// PreviousPosition; NextDirtyLine and PrevDirtyLine; JumpToPosition.
int set_mark_command(WindowRecord* w, cmd::CommandId command);
int goto_mark_command(WindowRecord* w, cmd::CommandId command);
int dirty_line_command(WindowRecord* w, cmd::CommandId command);
int jump_command(WindowRecord* w, cmd::CommandId command);
// NextBrowse and PrevBrowse.
int browse_command(WindowRecord* w, cmd::CommandId command);
// No browse window used yet.
void reset_browse();

// Store the cursor position of w in a marker.
void set_marker(const WindowRecord* w, Marker* m);
// Store the cursor position as the file's previous position: every long jump does this first.
void save_previous_position(WindowRecord* w);
// Go to a marker of w's file (or any remembered position): the line clamped to the file's lines
// and stored back, the marker's column, screen column, base column and, after a far jump, row.
// digit 1..3 names the marker in the warning shown when it is not set (0: fail silently).
// save_previous: save the cursor position as the previous position first.
int go_to_marker(WindowRecord* w, Marker* m, int digit, bool save_previous);
// Go to the macro mark (the macro player uses it). -1 when it is not set.
int go_to_macro_mark(WindowRecord* w);

// The answer to the position prompt: a byte offset ("+offset") or a line, optionally followed
// by ":" and a column. Numbers are read with their base: "0x" hexadecimal, a leading "0" octal.
struct PositionRequest {
  bool offset = false;   // number is a byte offset in the file (line ends not counted)
  int64_t number = 0;    // the offset, or the line (negative: counted from the end, -1 the last)
  bool has_column = false;
  int64_t column = 0;    // 1-based; 1041 or more keeps the column; 0 or less counts from the end
};
PositionRequest parse_position(std::string_view answer);
// Go to the position asked for; -1 with the warning "must be in the range 1 - n" for a line that
// does not exist. The previous position is saved.
int jump_to_position(WindowRecord* w, const PositionRequest& r);

// Where the next (down) or previous changed line outside the run of changed lines the cursor
// stands in is: true and *to moved there, or false when there is none.
bool find_dirty_line(const WindowRecord* from, bool down, WindowRecord* to);

}  // namespace wyr
