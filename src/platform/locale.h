// What the user's locale says about text.
#pragma once

namespace wyr {

// Whether the locale of the environment (LC_ALL, LC_CTYPE, LANG) encodes text as UTF-8. The
// program's own locale is left as it was.
bool locale_is_utf8();

}  // namespace wyr
