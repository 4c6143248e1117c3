#include "platform/locale.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace wyr {

// The locale is judged by its name, as the C library would choose it for character types: the
// first of LC_ALL, LC_CTYPE and LANG that is set and not empty. Its character set is the part
// after the dot, before any modifier ("en_US.UTF-8@euro"). A name is enough: the terminal
// speaks UTF-8 whether or not that locale is installed here, and nothing has to be loaded.
bool locale_is_utf8() {
  std::string_view name;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      name = value;
      break;
    }
  }
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view set = name.substr(dot + 1);
  set = set.substr(0, set.find('@'));
  std::string plain;  // in lower case, without '-' and '_'
  for (const char c : set)
    if (c != '-' && c != '_') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return plain == "utf8";
}

}  // namespace wyr
