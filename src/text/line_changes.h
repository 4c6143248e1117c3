// One report of every change to a file's lines, whoever makes it: typing and line commands,
// inserting a file, block commands. What follows the text — the block's marks and the syntax
// states — hears of it here and only here.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace wyr {

// Why lines came or went, for the block's marks.
enum class LineChange {
  Split,    // a line was split at column `col`; the new line is below line `line`
  Added,    // `count` new lines (empty, duplicated or read from a file) are below line `line`
  Deleted,  // line `line` was deleted
  Joined,   // line `line` was joined onto the end of the line above at column `col`
};

// `count` lines came (> 0) or went (< 0) at `line` of w's file.
void lines_changed(WindowRecord* w, int32_t line, int col, int32_t count, LineChange why);
// The same for a block command, which keeps the block's own marks itself: only what else
// follows the lines hears of it. Joined may take several lines at once (count < -1): lines
// line .. line - count - 1 went into line - 1, the last of them continuing at col.
void block_lines_changed(WindowRecord* w, int32_t line, int32_t count, LineChange why, int col = 0);
// A block command moved lines first .. first + count - 1 of w's file below line `after` of the
// same file (numbered as the file stands after the move).
void block_lines_moved(WindowRecord* w, int32_t first, int32_t count, int32_t after);
// The lists of places brought up to date with the changes so far: before they are read or
// drawn.
void settle_places();
// On line `line` of f: count > 0 columns were inserted at col; count < 0 columns
// col .. col - count - 1 were removed.
void chars_changed(FileRecord* f, int32_t line, int col, int count);
// The text of count lines from `first` on is new: their syntax states are computed again.
void syntax_changed(FileRecord* f, TextLine* first, int32_t count);

// The followers live above the line store; start-up fills these once. A null one is a follower
// that is not built.
struct LineFollowers {
  void (*block_lines)(WindowRecord* w, int32_t line, int col, int32_t count, LineChange why);
  void (*block_chars)(FileRecord* f, int32_t line, int col, int count);
  void (*syntax)(FileRecord* f, TextLine* first, int32_t count);
  // The lists of places ("name:line:col:" lines of a results window) that name the file.
  void (*places)(WindowRecord* w, int32_t line, int col, int32_t count, LineChange why);
  void (*places_moved)(WindowRecord* w, int32_t first, int32_t count, int32_t after);
  // What the places followers were told so far, applied (they may wait until this is called).
  void (*places_settle)();
};
extern LineFollowers line_followers;

}  // namespace wyr
