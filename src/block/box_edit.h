// What the commands that work on a box in place share (fill, number, sum, border): the checks
// before they start, the characters they write in the file's own encoding, and writing a run
// of columns over a line of the box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace wyr::box_edit {

// One character as the file holds it: its bytes (one code-page-437 byte in an 8-bit file,
// UTF-8 in a UTF-8 file). It takes one column, or two for a wide character of a UTF-8 file.
using Cell = std::string;
using Cells = std::vector<Cell>;

// Get the marked box ready: the line buffer written back, the block prepared. Null when nothing
// is marked, when the block is not a box (the refusal is shown: "can only fill box blocks" and
// the like) or, with `changes`, when the block's file is read-only (silently).
FileRecord* begin(WindowRecord* w, std::string_view refusal, bool changes = true);

// A key typed by the user as a cell of f (codes below 256 are code-page-437 characters; a
// character with no code-page-437 form arrives as its own text). Empty when the key is no
// character, or with the reason shown when f cannot hold it (an 8-bit file and a character its
// code page lacks; a character that takes no column).
Cell key_cell(const FileRecord* f, int key);
// An answer typed into a prompt (in the terminal's encoding) as the cells of f. False, with the
// reason shown, when f cannot hold one of its characters.
bool cells_of(const FileRecord* f, std::string_view answer, Cells* out);
// A code-page-437 byte (a line-drawing character) as a cell of f.
Cell glyph(const FileRecord* f, unsigned char cp437);
// The columns a cell, or a run of cells, takes in f.
int columns(const FileRecord* f, const Cell& c);
int columns(const FileRecord* f, const Cells& cells);
// Exactly n columns of the pattern's cells, going round it from *next (left after the last cell
// taken). False when a cell would cross the end of the n columns.
bool run_of(const FileRecord* f, const Cells& pattern, size_t* next, int n, Cells* out);
// The cells of the first, or the last, n columns of cells (all of them when they take fewer).
// False when a wide cell would be cut.
bool head_of(const FileRecord* f, const Cells& cells, int n, Cells* out);
bool tail_of(const FileRecord* f, const Cells& cells, int n, Cells* out);
// Tell the user that a wide character cannot fill the columns asked of it.
void wide_does_not_fit();

// Overwrite the columns from col on of line l with the cells (a line too short is first filled
// with blanks up to them); the line's text is kept on the line history first. 0, or -1 with
// the message shown.
int write(FileRecord* f, TextLine* l, int col, const std::vector<Cell>& cells);
// The same with one text in the file's encoding (a box slice: no tabs), over as many columns
// as it shows.
int write_text(FileRecord* f, TextLine* l, int col, std::string_view text);

// The row a command's prompt goes on: the window's bottom row, or the message row.
int prompt_row(const WindowRecord* w);

// Before the first line changes: the file is modified (its backup written first when backups
// are on).
void changing(FileRecord* f);
// After the lines changed: the syntax states and every window on the file brought up to date.
void finish(FileRecord* f);

}  // namespace wyr::box_edit
