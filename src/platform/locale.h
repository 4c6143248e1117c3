// What the user's locale says about text.
#pragma once

namespace wyr {

// Whether the locale the environment names (LC_ALL, LC_CTYPE, LANG) encodes text as UTF-8. The
// program's own locale is not touched.
bool locale_is_utf8();

}  // namespace wyr
