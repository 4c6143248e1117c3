// Tab expansion and compression, and the mapping between display columns and byte indexes.
#pragma once

#include <cstdint>
#include <string>

#include "core/units.h"

namespace wyr {

struct FileRecord;
struct TextLine;

// Whether lines of the file are edited with their tabs turned into spaces: tabs inflated, or
// real tabs while overwriting.
bool tabs_expanded(const FileRecord* f);
// Whether the file shows a tab reaching the next stop, so that display columns and byte offsets
// of its stored lines differ (tabs inflated or real, in either mode). Without it a tab is one
// column.
bool tabs_counted(const FileRecord* f);
// Whether the file's stored lines keep real tab characters (tabs real, in either mode).
bool tabs_kept(const FileRecord* f);
// A stored line's text in display columns: its tabs expanded where the file counts them. Written
// to out (at most max bytes; its length returned), or as a string.
int shown_line(const FileRecord* f, const TextLine* l, char* out, int max);
std::string shown_line(const FileRecord* f, const TextLine* l);
int shown_line(const FileRecord* f, const TextLine* l, std::string& out);  // reuses out's room

// Expand every tab of text into spaces up to the next multiple of tab. Writes at most max
// bytes to out and returns the length written.
int expand_tabs(const char* text, int len, int tab, char* out, int max);
// The length a line takes with its tabs expanded.
int64_t expanded_length(const char* text, int len, int tab);

// Write text to out with runs of blanks turned into tabs where a tab stop is reached. A gap of one
// column before a stop stays a space. With indent_only only the leading blanks are turned; in any
// mode the rest of the line after a quote character is copied unchanged. Returns whether a tab
// was written; *out_len gets the new length (never longer than len).
bool compress_tabs(const char* text, int len, int tab, bool indent_only, char* out, int* out_len);

// How the bytes of a line take display columns: a tab reaches the next multiple of tab (a tab of
// 1 is one column), and in UTF-8 text a character takes its width (a wide character two columns,
// a combining mark none, a malformed byte one). 8-bit text is one column per byte.
struct Measure {
  int tab = 1;
  bool utf8 = false;
  bool plain() const { return tab <= 1 && !utf8; }  // columns are byte offsets
};
// The number of bytes from p on (at most n) that are ASCII and not a tab: each takes one column
// and is one character, so a walk along a line passes them in one step.
int plain_run(const char* p, int n);

// How the file's lines are measured (as stored, and in the line buffer while it is edited).
Measure measure_of(const FileRecord* f);

// The display column of byte index i of a line (an index past the end counts one column per
// byte beyond it; an index inside a character gives that character's column).
DisplayColumn index_to_column(const char* text, int len, ByteOffset index, Measure m);
// The byte index shown at display column col: a column inside a tab's or a wide character's
// span maps to its first byte; a column past the end maps to the length plus the excess.
ByteOffset column_to_index(const char* text, int len, DisplayColumn col, Measure m);
// Positions counted in characters, as a UTF-8 line's columns are told to the user: the number of
// characters before display column col (a combining mark is part of its character; columns past
// the end count one each, and so does each column an expanded tab spans), and the display column
// of character n. In 8-bit text and without tabs both are the column itself.
int characters_before(const char* text, int len, DisplayColumn col, Measure m);
DisplayColumn column_of_character(const char* text, int len, int n, Measure m);
// The line's width in display columns.
inline int text_width(const char* text, int len, Measure m) {
  return m.plain() ? len : index_to_column(text, len, ByteOffset(len), m).value();
}

// Expand the line buffer's tabs by the file's settings (nothing when the file keeps its tabs).
void expand_line_buffer(const FileRecord* f);
// Compress the line buffer's blanks into tabs by the file's settings. Returns whether a tab was
// written.
bool compress_line_buffer(const FileRecord* f);

}  // namespace wyr
