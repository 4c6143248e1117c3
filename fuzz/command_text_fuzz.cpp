// Execute's command text with outside names: the text and a file name or word from the input
// (split at the first zero byte). The property checked: whatever a substituted name holds, the
// shell's quoting state after it is the state before it (and no backslash is left waiting), so
// the name can never end a quote and reach the shell as syntax.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/command_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  const std::string text(input.substr(0, zero));
  const std::string name(zero == std::string_view::npos ? std::string_view("a b") : input.substr(zero + 1));

  {
    const wyr::ShellQuote before = wyr::shell_quote_at_end(text);
    const std::string joined = text + wyr::append_for_shell(text, name);
    bool escaped = false;
    if (!name.empty() && (wyr::shell_quote_at_end(joined, &escaped) != before || escaped)) abort();
  }

  wyr::CommandEscapes e;
  e.file_name = [&](bool, std::string* out) {
    *out = name;
    return true;
  };
  e.word = [&](bool, size_t room) { return name.substr(0, room); };
  e.parameter = [](std::string* out) {
    *out = "p";
    return true;
  };
  std::string line;
  if (wyr::expand_command(text, e, &line) == wyr::ExpandResult::Ok && line.size() > wyr::COMMAND_MAX) abort();
  return 0;
}
