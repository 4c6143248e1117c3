// A language definition file as the editor reads it, and lines coloured by the first language in
// it: the bytes before the first zero byte are the file, the bytes after it the lines. Each input
// starts from the settings a fresh editor has, and the languages are given back afterwards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/keymap.h"
#include "core/chars.h"
#include "core/records.h"
#include "core/state.h"
#include "core/warning.h"
#include "startup/wiring.h"
#include "syntax/syntax.h"

namespace {

// The name after the first "language" at the start of a line, or empty.
std::string first_language(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (line.size() > 9 && line.substr(0, 9) == "language ") {
      std::string_view rest = line.substr(9);
      const size_t stop = rest.find_first_of(" \t\r");
      return std::string(rest.substr(0, stop));
    }
    at = end + 1;
  }
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wyr::install_subsystems();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t zero = all.find('\0');
  const std::string_view file = all.substr(0, zero);
  const std::string_view lines = zero == std::string_view::npos ? std::string_view() : all.substr(zero + 1);

  wyr::reset_state();
  wyr::disp.ncols = 80;
  wyr::disp.nlines = 25;
  wyr::reset_char_tables();
  wyr::reset_key_map();
  // Warnings are only kept: there is no screen to show them on, nor a key to answer them.
  wyr::warning_screen = nullptr;
  const std::string name = first_language(file);
  const wyr::SyntaxLanguage* l = name.empty() ? nullptr : wyr::load_language_from_text(file, name, nullptr);
  if (l) {
    for (const bool utf8 : {false, true}) {
      uint16_t flags = 0, flags2 = 0;
      size_t at = 0;
      while (at < lines.size()) {
        size_t end = lines.find('\n', at);
        if (end == std::string_view::npos) end = lines.size();
        const std::string_view line = lines.substr(at, std::min<size_t>(end - at, wyr::MAX_LINE));
        const wyr::LineState s =
            wyr::line_state_after(line.data(), static_cast<int>(line.size()), flags, flags2, 0, l->r(), utf8);
        flags = s.flags;
        flags2 = s.flags2;
        std::vector<uint8_t> attrs(line.size() + 1);
        wyr::colour_line(line.data(), static_cast<int>(line.size()), flags, flags2, l, utf8, attrs.data());
        at = end + 1;
      }
    }
  }
  wyr::free_languages();
  wyr::reset_key_map();
  wyr::reset_char_tables();
  return 0;
}
