// File-name patterns as the directory list and the file questions take them: a pattern and a
// name from the input (split at the first zero byte), matched every way the lists match them.
// The property checked: a pattern with a set error matches nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/patterns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  const std::string_view pattern = input.substr(0, zero);
  const std::string_view name = zero == std::string_view::npos ? std::string_view("a.txt") : input.substr(zero + 1);
  const int sets = wyr::check_sets(pattern);
  const bool matched = wyr::match_name(pattern, name);
  const bool entry = wyr::match_entry(pattern, name);
  (void)wyr::admits_hidden(pattern);
  (void)wyr::has_pattern(pattern);
  (void)wyr::has_recursion(pattern);
  if (sets != wyr::SET_OK && (matched || entry)) abort();
  return 0;
}
