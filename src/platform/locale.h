// What the user's locale says about text.
#pragma once

#include <string>
#include <string_view>

namespace wyr {

// Whether the locale the environment names (LC_ALL, LC_CTYPE, LANG) encodes text as UTF-8. The
// program's own locale is not touched.
bool locale_is_utf8();

// A file name as the user reads it. With utf8 (a UTF-8 locale) a byte that is not part of a
// well-formed character, and a control character, is written as an escape ("\xFF"), so that
// nothing in the name is lost or taken for something else; otherwise the name is as it is.
std::string name_as_text(std::string_view name, bool utf8);

}  // namespace wyr
