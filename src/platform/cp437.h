// Code page 437: the one place where its characters meet Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wyr {

// The Unicode character shown for each code-page-437 byte.
extern const char32_t* const cp437_glyphs;
// The Unicode character shown for a code-page-437 byte (0x00 and 0xFF show as blanks).
inline char32_t cp437_to_unicode(uint8_t c) { return cp437_glyphs[c]; }
// The code-page-437 byte for a Unicode character, or -1 when it has none. Control characters
// below 0x20 map to themselves.
int unicode_to_cp437(char32_t u);
// The code-page-437 byte whose glyph is u (the control bytes' glyphs included), or -1.
int cp437_of_glyph(char32_t u);
// Append the UTF-8 form of a Unicode character.
void append_utf8(std::string& out, char32_t u);
// A code-page-437 character as text holds it: the byte itself in 8-bit text (and below 0x80),
// the UTF-8 form of its glyph in UTF-8 text.
std::string cp437_char_text(uint8_t c, bool utf8);
// A code-page-437 text as UTF-8, every byte shown as its glyph.
std::string cp437_to_utf8(std::string_view text);
// Like cp437_to_utf8, but the control bytes (below 0x20 and 0x7F) pass through unchanged: for
// text written to a stream, where a line feed is a line feed.
std::string cp437_text_to_utf8(std::string_view text);

}  // namespace wyr
