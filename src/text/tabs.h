// Tab expansion and compression, and the mapping between display columns and byte indexes.
#pragma once

#include <cstdint>

#include "core/units.h"

namespace wyr {

struct FileRecord;

// Whether lines of the file are edited with their tabs turned into spaces: tabs inflated, or
// real tabs while overwriting.
bool tabs_expanded(const FileRecord* f);
// Whether the file shows a tab reaching the next stop, so that display columns and byte offsets
// of its stored lines differ (tabs inflated or real, in either mode). Without it a tab is one
// column.
bool tabs_counted(const FileRecord* f);
// Whether the file's stored lines keep real tab characters (tabs real, in either mode).
bool tabs_kept(const FileRecord* f);

// Expand every tab of text into spaces up to the next multiple of tab. Writes at most max
// bytes to out and returns the length written.
int expand_tabs(const char* text, int len, int tab, char* out, int max);

// Write text to out with runs of blanks turned into tabs where a tab stop is reached. A gap of one
// column before a stop stays a space. With indent_only only the leading blanks are turned; in any
// mode the rest of the line after a quote character is copied unchanged. Returns whether a tab
// was written; *out_len gets the new length (never longer than len).
bool compress_tabs(const char* text, int len, int tab, bool indent_only, char* out, int* out_len);

// The display column of byte index i of a line that holds tabs (an index past the end counts
// one column per byte beyond it).
DisplayColumn index_to_column(const char* text, int len, ByteOffset index, int tab);
// The byte index shown at display column col: a column inside a tab's span maps to that tab; a
// column past the end maps to the length plus the excess.
ByteOffset column_to_index(const char* text, int len, DisplayColumn col, int tab);

// Expand the line buffer's tabs by the file's settings (nothing when the file keeps its tabs).
void expand_line_buffer(const FileRecord* f);
// Compress the line buffer's blanks into tabs by the file's settings. Returns whether a tab was
// written.
bool compress_line_buffer(const FileRecord* f);

}  // namespace wyr
