// Line text as the block commands see it: display columns, tabs expanded where the file counts
// them, and the way changed text goes back into a line.
#pragma once

#include "core/records.h"

namespace wyr::block_text {

// Room for a line with its tabs expanded.
constexpr int SHOWN_MAX = 8 * MAX_LINE;

// The line's text in display columns, written to out (SHOWN_MAX bytes); returns its length.
int shown(const FileRecord* f, const TextLine* l, char* out);
// Give line l of f the text given in display columns (tabs compressed again where the file keeps
// them so); the line becomes DIRTY. 0, or -1 with "Out of memory" shown.
int store(FileRecord* f, TextLine* l, const char* text, int len);
// Ask for every window of the file to be redrawn.
void redraw(FileRecord* f);
// The first display column of the line that is not blank; the length for a blank line.
int first_non_blank(const char* text, int len);

}  // namespace wyr::block_text
