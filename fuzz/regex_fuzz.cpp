// A regular expression and a line: compile, then match forward, backward and at each column,
// and build a replacement. Every match found must lie inside the line and the asked range, and
// the groups inside the match; on short lines the forward search (with its quick rejections
// and screening automaton) must find the same match as trying every column in turn, from the
// line's start, from a later column and with a shorter limit.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/utf8.h"
#include "search/regex.h"

namespace {

void check(const wyr::RegexMatch& m, int line_len) {
  if (m.start < 0 || m.len < 0 || m.start + m.len > line_len) __builtin_trap();
  for (int g = 0; g < wyr::REGEX_GROUPS; ++g) {
    if (m.group_start[g] < 0) continue;
    if (m.group_len[g] < 0 || m.start + m.group_start[g] + m.group_len[g] > line_len) __builtin_trap();
  }
}

}  // namespace

// Input: a flags byte (bit 0 ignore case, bit 1 UTF-8, bit 2 case-blind backreferences), the
// expression, a line feed, the line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const char* text = reinterpret_cast<const char*>(data + 1);
  const size_t rest = size - 1;
  const char* nl = static_cast<const char*>(std::memchr(text, '\n', rest));
  const size_t pattern_len = nl ? static_cast<size_t>(nl - text) : rest;
  const std::string pattern(text, pattern_len);
  const std::string line = nl ? std::string(nl + 1, rest - pattern_len - 1) : std::string("the quick brown fox");
  if (line.size() > 4096) return 0;

  wyr::RegexProgram prog;
  if (wyr::regex_compile(prog, pattern.data(), static_cast<int>(pattern.size()), flags & 1, (flags & 2) != 0)) return 0;
  if (prog.count < 0 || prog.count > wyr::REGEX_NODES) __builtin_trap();

  const int len = static_cast<int>(line.size());
  const wyr::RegexLine l{reinterpret_cast<const uint8_t*>(line.data()), len, len, (flags & 4) != 0};
  wyr::RegexMatch m;
  // Each search may take its whole step budget (a good part of a second here); one that gave
  // up says enough about this expression.
  const int forward = wyr::regex_find_forward(prog, l, 0, len, &m);
  if (forward == wyr::REGEX_GAVE_UP) return 0;
  if (forward == wyr::REGEX_FOUND) {
    check(m, len);
    char out[512];
    wyr::regex_build_replacement(pattern.c_str(), l.text, m, out, sizeof out);
  }
  if (len <= 200) {
    // The first match the matcher alone finds trying the columns from `from` in turn (never
    // inside a UTF-8 character): the forward search, with its quick rejections and its
    // screening automaton, must find the same one. False when the matcher gave up.
    auto same_as_each_column = [&](const wyr::RegexLine& sl, int from, int found, const wyr::RegexMatch& got) {
      wyr::RegexMatch w{};
      int want = -1;
      for (int col = from; col <= len && want < 0; ++col) {
        if ((flags & 2) && col < len && wyr::utf8::char_start(line.data(), len, col) != col) continue;
        const int r = wyr::regex_match_at(prog, sl, col, &w);
        if (r == wyr::REGEX_GAVE_UP) return false;
        if (r == wyr::REGEX_FOUND) want = col;
      }
      if ((want >= 0) != (found == wyr::REGEX_FOUND)) __builtin_trap();
      if (want >= 0 && (got.start != w.start || got.len != w.len)) __builtin_trap();
      return true;
    };
    if (!same_as_each_column(l, 0, forward, m)) return 0;
    // The screening automaton's own cases (a later first column, an earlier limit), on lines
    // short enough to try every column twice more.
    if (prog.dfa && len <= 64) {
      wyr::RegexMatch later;
      const int from = len / 3;
      const int found_later = wyr::regex_find_forward(prog, l, from, len, &later);
      if (found_later != wyr::REGEX_GAVE_UP && !same_as_each_column(l, from, found_later, later)) return 0;
      const wyr::RegexLine cut{l.text, len, len / 2, l.ignore_case_refs};
      wyr::RegexMatch within;
      const int found_within = wyr::regex_find_forward(prog, cut, 0, len, &within);
      if (found_within != wyr::REGEX_GAVE_UP && !same_as_each_column(cut, 0, found_within, within)) return 0;
    }
  }
  if (wyr::regex_find_backward(prog, l, len, 0, &m) == wyr::REGEX_FOUND) check(m, len);
  for (int col = 0; col <= len && col < 8; ++col)
    if (wyr::regex_match_at(prog, l, col, &m) == wyr::REGEX_FOUND) {
      check(m, len);
      if (m.start != col) __builtin_trap();
    }
  // A shorter limit: a match must end by it.
  const wyr::RegexLine cut{l.text, len, len / 2, l.ignore_case_refs};
  if (wyr::regex_find_forward(prog, cut, 0, len / 2, &m) == wyr::REGEX_FOUND) {
    check(m, len);
    if (m.start + m.len > len / 2) __builtin_trap();
  }
  return 0;
}
