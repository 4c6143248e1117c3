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
// UTF-8 in a UTF-8 file). Every cell written here takes one column.
using Cell = std::string;

// Get the marked box ready: the line buffer written back, the block prepared. Null when nothing
// is marked, when the block is not a box (the refusal is shown: "can only fill box blocks" and
// the like) or, with `changes`, when the block's file is read-only (silently).
FileRecord* begin(WindowRecord* w, std::string_view refusal, bool changes = true);

// A key typed by the user as a cell of f (codes below 256 are code-page-437 characters; a
// character with no code-page-437 form arrives as its own text). Empty when the key is no
// character or takes other than one column.
Cell key_cell(const FileRecord* f, int key);
// An answer typed into a prompt (in the terminal's encoding) as the cells of f; a character
// that the file cannot hold, or that is not one column wide, becomes '?'.
std::vector<Cell> cells_of(const FileRecord* f, std::string_view answer);
// A code-page-437 byte (a line-drawing character) as a cell of f.
Cell glyph(const FileRecord* f, unsigned char cp437);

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
