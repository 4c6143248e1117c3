// Writing whole lines for the block commands, the clipboard and pasted text: the text given in
// the file's own form (see block_text::editable), trailing blanks trimmed where the setting asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

namespace wyr::block_lines {

// Keep the line's text for RestoreLine before it changes.
void remember(FileRecord* f, const TextLine* l);
// Give the line this text. 0, or -1 with "Out of memory" shown.
int put(FileRecord* f, TextLine* l, std::string s);
// A new line holding the text, linked after p; null when memory ran out.
TextLine* add_line_after(FileRecord* f, TextLine* p, std::string s);
// Empty lines at the end of f until it has `last` lines. 0, or -1 with the message shown.
int extend_to(FileRecord* f, int32_t last);
// Unlink and free lines first..last of f.
void free_lines(FileRecord* f, int32_t first, int32_t last);
// The lines of the marked block, first to last.
std::vector<TextLine*> of_block(const FileRecord* f);
// The columns bc..ec of the line as a box holds them: tabs expanded, cut at characters, padded
// with blanks to the box's width. has_text: the line holds any text at all.
std::string box_slice(const FileRecord* f, const TextLine* l, int bc, int ec, bool* has_text);
// Every window on f back on a line of the file, its position looked up again; markers, the
// breakpoint and the gutter in step with the new length; the syntax states and the screen
// brought up to date.
void settle(FileRecord* f);

}  // namespace wyr::block_lines
