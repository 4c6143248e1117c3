// The undo journal of a file's text: every change the line store makes (a line's text replaced,
// a line linked in, a line taken out) is noted with its line number and the text it had, and
// the notes of one command form a step. Undo applies a step's notes backwards, redo forwards.
// Steps hold only what changed, never copies of the file.
//
// Lines are found by number through a cursor that walks from the nearest known place (the line
// noted last, the top or the end), so that a run of changes down a file (a replace over every
// line) costs a step or two per change.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/records.h"

namespace wyr {

// What the line store reports. Nothing is noted while the journal is suspended (a file being
// read in whole), and nothing for a file that is not open for changes.
void journal_text_changing(FileRecord* f, const TextLine* l, bool from_buffer);  // l's text is replaced next
void journal_linking(FileRecord* f, const TextLine* after);  // a line is linked in after this one next
void journal_unlinking(FileRecord* f, const TextLine* l);  // l is taken out next
// Every line of the file goes (a file freed): the journal goes with it.
void journal_forget(FileRecord* f);
// The file's lines were read in again whole (after each was taken out as a change): they are
// noted as linked in, so that the step can be taken back.
void journal_read_in(FileRecord* f);

// Reading a whole file: its lines are not changes.
class JournalPause {
 public:
  JournalPause();
  ~JournalPause();
  JournalPause(const JournalPause&) = delete;
  JournalPause& operator=(const JournalPause&) = delete;
};

// The line buffer of w's file is about to change for the command running now. When it holds
// changes of an earlier step, they must be written back first so that the steps stay apart:
// true tells the caller to write the buffer back, copy the line again and call once more with
// `written` set, which claims the buffer for this command's step.
bool journal_buffer_changing(FileRecord* f, bool written = false);

// The line buffer was copied afresh from a line: changes written back from it belong to the
// command that makes them, not to a step of an earlier command that claimed the buffer.
void journal_buffer_copied(FileRecord* f);

// The cursor place after the command, for redo and as the place before the next command
// (called after each command).
void journal_command_done(const WindowRecord* w);

// Undo or redo one step of w's file: the text changes and the line followers and windows hear
// of it. *line and *col get where the cursor belongs (where it was before the step, or after
// it for a redo); *grouped whether the step held several commands. The number of steps left
// to take afterwards, or -1 when there was none.
struct StepPlace {
  int32_t line = 0;
  int32_t col = 0;
  bool grouped = false;
};
int journal_undo(WindowRecord* w, StepPlace* place);
int journal_redo(WindowRecord* w, StepPlace* place);
// Whether there is a step to undo, and where its change is (the cursor place after it).
bool journal_newest_place(FileRecord* f, int32_t* line, int32_t* col, uint64_t* serial);

// The newest step set line l back to a text it had: when only that line changed since, the
// file's text is again the one it had then (for the modified mark, now and after undo or redo).
void journal_line_returned(FileRecord* f, const TextLine* l);
// Whether the file's text is the one last saved or loaded, as far as the journal knows.
bool journal_at_saved(const FileRecord* f);

// The file was saved: its text now is the saved text (undoing away from it marks it modified).
void journal_saved(FileRecord* f);

// Limits: most steps (0 none; -1 the undo_max setting, as at start) and most bytes of one
// file's journal; the oldest steps go first.
void journal_limits(int max_steps, size_t max_bytes);
constexpr size_t JOURNAL_DEFAULT_BYTES = size_t{64} << 20;

// A serial from the counter of the steps, for things recorded beside them (moves): a step made
// later has a larger one.
uint64_t journal_serial();

}  // namespace wyr
