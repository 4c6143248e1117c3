// Line ends kept line by line. A file's line-end style (crlf) is what new lines get and what a
// save writes; a file read with both CR LF and LF ends is "mixed": the lines whose end is not
// the file's style are remembered here, beside the line store, so that a save can write each
// line with the end it was read with. A line node is never made bigger for this.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace wyr::line_ends {

// Whether the line ends with the other style than its file's (only ever for a mixed file).
bool odd(const TextLine* l);
// Remember or forget that the line ends with the other style than the file's.
void set_odd(const FileRecord* f, const TextLine* l, bool is_odd);

// The file was read in whole: whether it was found mixed. A file read anew starts over.
void file_read(const FileRecord* f, bool mixed);
bool mixed(const FileRecord* f);

// The user's answer to "Make every line end ...?", asked once per file.
enum class Answer : uint8_t { NotAsked, Every, AsRead };
Answer answer(const FileRecord* f);
void set_answer(const FileRecord* f, Answer a);
// Every line takes the file's style: the odd ends are forgotten.
void make_uniform(const FileRecord* f);

// The end a line is written with in a text file: "\r\n" or "\n".
inline const char* end_of(const FileRecord* f, const TextLine* l, int* len) {
  const bool crlf = (f->crlf == EOL_CRLF) != odd(l);
  *len = crlf ? 2 : 1;
  return crlf ? "\r\n" : "\n";
}
// The name of the file's style as the messages say it: "CR LF" or "LF".
inline const char* style_name(const FileRecord* f) { return f->crlf == EOL_CRLF ? "CR LF" : "LF"; }

// The line store's reports: a line node is freed; every line of a file goes.
void line_freed(const TextLine* l);
void file_freed(const FileRecord* f);

}  // namespace wyr::line_ends
