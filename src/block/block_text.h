// Line text as the block commands see it: display columns, tabs expanded where the file counts
// them, and the way changed text goes back into a line.
#pragma once

#include <string>

#include "core/records.h"
#include "core/units.h"

namespace wyr::block_text {

// The line's text in display columns, written to out (its room reused); returns its length.
int shown(const FileRecord* f, const TextLine* l, std::string& out);
// The same as a string.
std::string shown_text(const FileRecord* f, const TextLine* l);
// Give line l of f the text given in display columns (tabs compressed again where the file keeps
// them so); the line becomes DIRTY. 0, or -1 with "Out of memory" shown.
int store(FileRecord* f, TextLine* l, const char* text, int len);
// The line's text as the copy, move and delete routines change it. A file with real tabs keeps
// its tab characters there (so that the text outside the block stays as it was) and its columns
// are mapped with column_at; any other file gives the text in display columns.
std::string editable(const FileRecord* f, const TextLine* l);
// The display column just after the end of editable text.
DisplayColumn width_of(const FileRecord* f, const std::string& t);
// The byte offset of editable text where display column c begins. A real tab whose span holds c
// but begins left of it is turned into spaces first, so that c falls between two bytes and
// nothing left of c moves. Past the end: with pad, the text is filled with spaces up to c;
// otherwise the end.
ByteOffset column_at(const FileRecord* f, std::string& t, DisplayColumn c, bool pad);
// The same for the column just past a range (a box's right edge): a wide character that c cuts
// belongs to the range, so the offset after it.
ByteOffset column_at_end(const FileRecord* f, std::string& t, DisplayColumn c, bool pad);
// The display column of byte offset i of editable text.
DisplayColumn column_of(const FileRecord* f, const std::string& t, ByteOffset i);
// Ask for every window of the file to be redrawn.
void redraw(FileRecord* f);
// The first display column of the line that is not blank; the length for a blank line.
int first_non_blank(const char* text, int len);

}  // namespace wyr::block_text
