// Texts of messages and questions cut to the screen's width around the name they carry.
#pragma once

#include <string>
#include <string_view>

namespace wyr {

// How shorten cuts a text that is too long.
constexpr int KEEP_END = 1;    // "..." then the end
constexpr int KEEP_START = 2;  // the start then "..."
constexpr int KEEP_BOTH = 3;   // the start, "...", the end
// The text itself when it fits in width cells, else at most width cells with "..." (a wide
// character that would be cut leaves a cell unused).
std::string shorten(std::string_view text, int width, int kind);

// The cells a text takes as the screen shows it (put_text): UTF-8 where the bytes form it, a
// wide character two cells, a combining mark none, any other byte one.
int text_cells(std::string_view text);
// The longest start, or end, of text that takes at most n cells; a character's combining marks
// stay with it.
std::string_view head_cells(std::string_view text, int n);
std::string_view tail_cells(std::string_view text, int n);

// A file name as the user reads it. With utf8 (a UTF-8 locale) a byte that is not part of a
// well-formed character, and a control character, is written as an escape ("\xFF"), so that
// nothing in the name is lost or taken for something else; otherwise the name is as it is.
std::string name_as_text(std::string_view name, bool utf8);

// first + middle + last. With fit, the middle (usually a file or window name) is first shortened
// (KEEP_BOTH) so that the message fits in ncols - 1 characters. In a UTF-8 locale what of the
// middle is not UTF-8 shows as escapes (name_as_text).
std::string build_message(std::string_view first, std::string_view middle, std::string_view last = {},
                          bool fit = true);
// A Yes/No question built the same way, with room left for the " (y/n): " ask_choice puts after
// it, so that the whole question shows.
std::string build_question(std::string_view first, std::string_view middle, std::string_view last);

}  // namespace wyr
