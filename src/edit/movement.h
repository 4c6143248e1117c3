// The cursor movement commands: by line, column, word and string, by screen and page, to the
// ends of the file, scrolling and panning the view, and keeping the cursors of all windows in
// step while cursor synchronisation is on.
//
// Every handler takes the current window and returns 0, or -1 when no move was possible (a file
// end, the column limit, nothing to scroll), without a message. Unless it says otherwise a move
// keeps the real column, writes the line buffer back before it leaves a line and notes itself in
// the undo journal just before it moves. The handlers as registered (synced) then run the same
// command on the other windows when synchronisation is on; the functions below do not.
#pragma once

#include "core/command_ids.h"
#include "core/records.h"
#include "core/units.h"

namespace wyr {

// Hooks into subsystems that are not part of movement. Each stays null until its owner exists;
// a null hook is skipped.
struct MovementHooks {
  // Line drawing, while drawing mode is on and the cursor is on a real line.
  // phase: DRAW_LEAVE_UP / DRAW_LEAVE_DOWN before LineUp / LineDown leaves the cell,
  // DRAW_ARRIVE_FROM_BELOW / DRAW_ARRIVE_FROM_ABOVE after it arrived.
  void (*draw_vertical)(WindowRecord* w, int phase);
  // Before CharLeft (direction -1) or CharRight (+1).
  void (*draw_horizontal)(WindowRecord* w, int direction);
  // LineDown on the last line: append an empty line after it first (0, or -1 when it could not).
  int (*draw_append_line)(WindowRecord* w);
  // LineUp arrived on the top-of-file line: insert an empty line at the top of the file and step
  // the cursor down onto it.
  void (*draw_insert_top_line)(WindowRecord* w);
};
extern MovementHooks movement_hooks;

constexpr int DRAW_LEAVE_UP = 0;
constexpr int DRAW_LEAVE_DOWN = 1;
constexpr int DRAW_ARRIVE_FROM_BELOW = 2;
constexpr int DRAW_ARRIVE_FROM_ABOVE = 3;

// Line moves.
int line_up(WindowRecord* w, cmd::CommandId);
int line_down(WindowRecord* w, cmd::CommandId);
int next_line(WindowRecord* w, cmd::CommandId);      // NextLine (CopyWord): down, then the indentation column
int beg_next_line(WindowRecord* w, cmd::CommandId);  // BegNextLine (CopyString): down, then column 0
int scroll_up_line(WindowRecord* w, cmd::CommandId);
int scroll_down_line(WindowRecord* w, cmd::CommandId);
int pan_up(WindowRecord* w, cmd::CommandId);
int pan_down(WindowRecord* w, cmd::CommandId);

// Column moves.
int char_right(WindowRecord* w, cmd::CommandId);  // CharRight, StreamCharRight
int char_left(WindowRecord* w, cmd::CommandId);   // CharLeft, StreamCharLeft
int beg_of_line(WindowRecord* w, cmd::CommandId);  // BegOfLine, StartOfLine
int end_of_line(WindowRecord* w, cmd::CommandId);  // EndOfLine, EndNextLine
int pan_left(WindowRecord* w, cmd::CommandId);
int pan_right(WindowRecord* w, cmd::CommandId);
int screen_right(WindowRecord* w, cmd::CommandId);  // ScreenRight, HalfScreenRight
int screen_left(WindowRecord* w, cmd::CommandId);   // ScreenLeft, HalfScreenLeft

// Screen moves.
int screen_down(WindowRecord* w, cmd::CommandId);  // ScreenDown, HalfScreenDown
int screen_up(WindowRecord* w, cmd::CommandId);    // ScreenUp, HalfScreenUp
int top_of_screen(WindowRecord* w, cmd::CommandId);
int bot_of_screen(WindowRecord* w, cmd::CommandId);
int top_line(WindowRecord* w, cmd::CommandId);       // TopLine, BottomLine
int center_window(WindowRecord* w, cmd::CommandId);  // CenterWindow, CenterLine
int top_of_file(WindowRecord* w, cmd::CommandId);
int end_of_file(WindowRecord* w, cmd::CommandId);

// Word and string moves: WordRight, StringRight, WordEndRight, StringEndRight and the four
// leftward ones.
int word_right(WindowRecord* w, cmd::CommandId);
int word_left(WindowRecord* w, cmd::CommandId);

// The same moves for other commands, which choose them by argument instead of by their own command id and
// do not synchronise other windows.
// Scroll so that the cursor line is on the middle row (when there are lines enough above it).
int center_line(WindowRecord* w);
// Where a word move would go from a position: true and *to moved there, or false when there is
// no further word. words: the word classes (else blank-separated strings); end: stop just after
// the run rather than on its first character.
bool find_word_right(const WindowRecord* from, bool words, bool end, WindowRecord* to);
bool find_word_left(const WindowRecord* from, bool words, bool end, WindowRecord* to);

// One line down or up as LineDown and LineUp do it (the buffer written back, the move noted with
// `kind`, drawing mode taking part, the row following or the view scrolling), without
// synchronising other windows.
constexpr int STEP_OK = 0;
constexpr int STEP_AT_END = -1;  // already on the end-of-file (top-of-file) line: nothing moved
constexpr int STEP_FAILED = -2;  // the line buffer could not be written back: nothing moved
int step_down(WindowRecord* w, int kind);
int step_up(WindowRecord* w, int kind);

// Pieces the movement commands share with markers and jumps.
// Write the line buffer back before the cursor leaves its line (0, or -1 when memory ran out).
int leave_line(WindowRecord* w);
// Note a move in the undo journal: kind is the command that would move back (cmd::LineUp for a
// LineDown and so on), 0 for a jump.
void note_move(WindowRecord* w, int kind);
// The display column of byte index i of a line, and back, as the file shows the line (the line
// buffer's text when it holds the line). A file with real tabs shows them reaching the next
// stop even while the buffer keeps them as tab characters.
DisplayColumn index_to_shown_column(const FileRecord* f, const TextLine* l, ByteOffset i);
ByteOffset shown_column_to_index(const FileRecord* f, const TextLine* l, DisplayColumn col);
// The line's width as the file shows it: the display column just after its last character.
DisplayColumn shown_width(const FileRecord* f, const TextLine* l);
// Put the cursor at column c of its line, the screen column following (the window scrolls
// sideways when c is outside it).
void go_to_column(WindowRecord* w, DisplayColumn c);

// Put a moved copy of the window's position into the window with the cursor on the given row
// (clamped by the row rule), and redraw the window: for moves that scroll the view.
void place_at_row(WindowRecord* w, const WindowRecord* moved, int row);

// Cursor synchronisation: when the sync setting is on, run `run` (the handler of the command)
// on every other visible window, each from its own position, unless this is itself such a run.
// Then every file with a pending redraw has all its windows redrawn.
void sync_windows(WindowRecord* w, cmd::CommandId command, int (*run)(WindowRecord*, cmd::CommandId));

// A movement handler that synchronises the other windows after it ran.
template <int (*Run)(WindowRecord*, cmd::CommandId)>
int synced(WindowRecord* w, cmd::CommandId command) {
  const int result = Run(w, command);
  sync_windows(w, command, Run);
  return result;
}

}  // namespace wyr
