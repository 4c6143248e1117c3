// What the editing commands share: the line buffer steps of an edit, the redraw after it, moving
// the cursor a line without a movement command, and removing a line with everything that
// follows it.
#pragma once

#include <cstdint>
#include <string_view>

#include "edit/editing.h"
#include "core/records.h"
#include "text/tabs.h"

namespace wyr::editing {

// Real tabs while inserting: the buffer keeps its tab characters and columns must be mapped.
bool real_tabs(const FileRecord* f);
// How the line buffer's bytes take columns while it is edited: its tabs count only where the
// file keeps real tabs (elsewhere the buffer holds spaces), and UTF-8 characters take their width.
Measure buffer_measure(const FileRecord* f);
// In the line buffer: the index just after the character at byte i, its combining marks
// included (i + 1 in 8-bit text), and the index where the character before byte i begins.
int char_end(const FileRecord* f, int i);
int char_before(const FileRecord* f, int i);
// Replace bytes [i, end) of the buffer by the n bytes of text (the length is checked by the caller).
void buffer_replace(int i, int end, const char* text, int n);

// The file changes: modified, and the backup written first when backups are on.
void mark_modified(WindowRecord* w);
// Copy the cursor line into the buffer for an edit (its tabs expanded where the file expands
// them) and return the byte index of the cursor. With real tabs a cursor inside a tab's span
// first gets as many spaces before the tab as it is into the span, so that the edit happens at a
// byte position and the text after the tab stays where it is.
int begin_edit(WindowRecord* w);
// The display column of byte index i of the buffer.
int buffer_column(const WindowRecord* w, int i);
// The line buffer changed: compress it again where the file expands tabs, mark the line DIRTY
// and the file modified.
void end_edit(WindowRecord* w);
// Columns were inserted at col (count > 0) or removed from col on (count < 0) on the cursor
// line: the block follows. With real tabs it follows the characters, not the display columns.
void columns_changed(WindowRecord* w, int col, int count);
// Repaint the edited cursor line here and in the other windows on the file.
void repaint_edited_line(WindowRecord* w);
// Ask for every window of the file to be redrawn.
void redraw_file(WindowRecord* w);

// Insert n copies of ch at byte i of the buffer (filling with spaces up to i first).
void buffer_insert(int i, int n, char ch);
// Remove n bytes at byte i of the buffer.
void buffer_remove(int i, int n);

// Write the line buffer back (trailing blanks trimmed, tabs compressed where the file expands
// them). 0, or -1 when memory ran out.
int write_back(WindowRecord* w);
// Move the cursor one line down or up, sentinels included, after writing the buffer back. -1
// when there is no line there or the write-back failed.
int step_down(WindowRecord* w);
int step_up(WindowRecord* w);

// Unlink and free line l, number n, of the window's file: other windows on it move to the line
// after it, the count drops and windows, markers and the breakpoint below follow.
void remove_line(WindowRecord* w, TextLine* l, int32_t n);

// A message that waits for a key.
void complain(std::string_view text);

}  // namespace wyr::editing
