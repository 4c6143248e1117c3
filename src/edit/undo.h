// Giving back earlier text and positions: restoring the cursor line to its text on arrival,
// retrieving lines from the line history, and the undo journal of cursor moves.
#pragma once

#include <cstdint>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// One entry of a file's undo journal: where the cursor was before a move, and the command that
// would move it back (0 for a jump). Consecutive moves of the same kind share one record.
struct UndoRecord {
  int32_t line;      // the cursor's line number before the move
  int32_t column;    // the cursor's column before the move
  int32_t kind;      // the command that moves back; 0 for a jump
  int32_t count;     // moves merged into this record
  int32_t repeated;  // 1 when a command repeating the one just before started the record
  uint64_t serial;   // when it was recorded, beside the text journal's steps
  UndoRecord* older;
  UndoRecord* newer;
};

// RestoreLine: while the line buffer holds the cursor line, switch between its text on arrival
// and its edited text (the DIRTY bit, the file's modified flag and the cursor column follow).
// Each switch is a change of the text that Undo takes back. Nothing otherwise; -1 only when the
// line could not be written.
int restore_line(WindowRecord* w, cmd::CommandId);
// RetrieveLine: the newest line of the history goes back into the file above the cursor line
// and becomes the cursor line. Nothing with an empty history or on the top-of-file line; -1 only
// when the line buffer could not be written back.
int retrieve_line(WindowRecord* w, cmd::CommandId);

// Note a move of w in its file's journal just before it happens (nothing while moves are not
// recorded). kind: the command that moves back, 0 for a jump.
void journal_note_move(WindowRecord* w, int kind);
// Free every record of the file's journal and leave it empty.
void free_undo_journal(FileRecord* f);

// Undo: take back the newest change of the current file's text, the cursor going where it was
// before the change, wherever it is now; with moves recorded, the newest move is
// taken back when it is newer than the newest change. Redo: apply again what Undo took back.
// -1 when there is nothing to take back or apply.
int undo_command(WindowRecord* w, cmd::CommandId);
int redo_command(WindowRecord* w, cmd::CommandId);

}  // namespace wyr
