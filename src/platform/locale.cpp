#include "platform/locale.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/utf8.h"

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

std::string name_as_text(std::string_view name, bool utf8) {
  if (!utf8) return std::string(name);
  std::string out;
  const int len = static_cast<int>(name.size());
  for (int i = 0; i < len;) {
    const utf8::Decoded d = utf8::decode(name.data(), len, i);
    if (d.valid && d.cp >= 0x20 && d.cp != 0x7F && (d.cp < 0x80 || d.cp >= 0xA0)) {
      out.append(name.substr(static_cast<size_t>(i), static_cast<size_t>(d.len)));
      i += d.len;
      continue;
    }
    // One byte at a time: the bytes of a control character, or a byte that starts nothing.
    for (int k = 0; k < d.len; ++k) {
      static constexpr char hex[] = "0123456789ABCDEF";
      const auto b = static_cast<unsigned char>(name[static_cast<size_t>(i + k)]);
      out += "\\x";
      out += hex[b >> 4];
      out += hex[b & 15];
    }
    i += d.len;
  }
  return out;
}

}  // namespace wyr
