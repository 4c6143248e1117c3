// Word wrap and paragraph formatting: the text rules they share, as pure functions over a line's
// text with its tabs expanded (columns are display columns: a UTF-8 character takes its width),
// and the commands built on them.
#pragma once

#include <string>
#include <vector>

#include "core/line_limit.h"
#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

namespace wrap_text {

inline bool blank(char c) { return c == ' ' || c == '\t'; }

// The display column of byte i of s, and the byte where column c begins (the length plus the
// excess past the end).
int column_of(const std::string& s, int i, bool utf8);
int index_of(const std::string& s, int c, bool utf8);
int width(const std::string& s, bool utf8);

// From byte `from` on: blanks at the start go, every run of blanks becomes one space, or two
// after a period when the run has two or more; a run of blanks only becomes nothing.
void normalise_spaces(std::string& s, int from);

// A line completed by wrapping, padded so that its last character is at column `right`: the
// missing columns are spread over the gaps between the words from column `margin` on, from the
// right, each gap taking its share rounded up on odd lines of the paragraph and down on even
// ones. Nothing for a line that ends at or before the margin or past `right`, or holds fewer
// than two words from the margin on.
void right_justify(std::string& s, int margin, int right, bool odd_line, bool utf8);

enum class Align { Left, Right, Center };
// Move the text of the line so that its first character is at `left`, its last at `right`, or
// its middle at the middle between them, by inserting blanks at its start or removing leading
// ones (never more than there are). A line without text stays. False, with s unchanged, when
// the line would reach the line limit. *shift gets the columns it moved (negative: left).
bool align(std::string& s, Align how, int left, int right, bool utf8, int* shift);

// How a paragraph is filled.
struct FillSettings {
  int first_margin;  // the first line's indentation
  int margin;        // every later line's
  int right;         // the last column text may take
  bool justify;      // completed lines padded to the right margin
  bool utf8;
};
// The lines of a paragraph (tabs expanded) refilled between the margins: words go onto a line
// while they end at or before the right margin; a word too long for the margins stands alone,
// unbroken. Words keep one space between them, two after a period that had two or ended its
// line. When joining a line would make one of max_line() or more, filling stops there and the
// lines from that one on are kept as they were; *stopped tells.
std::vector<std::string> fill(const std::vector<std::string>& lines, const FillSettings& how, bool* stopped);

// A place in a paragraph held as the words (runs of non-blanks) before it: word `word` (from 0),
// `offset` columns into it.
struct WordPlace {
  int word = 0;
  int offset = 0;
};
WordPlace word_place(const std::vector<std::string>& lines, int line, int col, bool utf8);
// Where that word is now: *line and *col.
void find_word(const std::vector<std::string>& lines, WordPlace p, bool utf8, int* line, int* col);

}  // namespace wrap_text

// The column a line below `above` starts at by the indentation rule: with fixed wrap the left
// margin (the paragraph margin after a line without text); otherwise the first non-blank column
// of the nearest line at or above `above` that is not blank (0 when there is none).
int indentation_column(const FileRecord* f, const TextLine* above);

// The wrap check after character c was typed and the cursor moved right: a line that reaches
// past the right margin is split at a space, the cursor going with the moved word when it was
// in it, and the line after the new one pulled up onto it when it fits whole.
int wrap_check(WindowRecord* w, int c);

// FormatParagraph (from the paragraph's first line) and FormatText (from the cursor line).
int format_paragraph(WindowRecord* w, cmd::CommandId command);
// LeftJustify, RightJustify and CenterJustify: the cursor line between the margins.
int justify_line(WindowRecord* w, cmd::CommandId command);

}  // namespace wyr
