// The plain search pattern and its Boyer-Moore tables. Characters are compared through the
// comparison table of the case mode, so the tables are built on the compared values: every
// character that compares equal to a pattern character gets its entry.
#include <array>
#include <cstring>

#include "edit/toggles.h"
#include "search/search.h"
#include "core/chars.h"
#include "core/state.h"
#include "core/utf8.h"
#include "text/load.h"

namespace wyr {

SearchPattern find_pattern;
SearchPattern grep_pattern;

namespace {

std::array<uint8_t, 256> utf8_map(bool ignore_case) {
  std::array<uint8_t, 256> m{};
  for (int c = 0; c < 256; ++c) m[static_cast<size_t>(c)] = static_cast<uint8_t>(ignore_case && c >= 'A' && c <= 'Z' ? c + 32 : c);
  return m;
}
const std::array<uint8_t, 256> utf8_match_map = utf8_map(false);
const std::array<uint8_t, 256> utf8_ignore_map = utf8_map(true);

}  // namespace

const uint8_t* search_compare_map() {
  // UTF-8 text uses the local tables: only ASCII A..Z fold to a..z, and every byte from 0x80 up
  // maps to itself, so a byte of a longer character equals only itself.
  if (text_is_utf8(ENCODING_AUTO)) return mode.search_case == 1 ? utf8_ignore_map.data() : utf8_match_map.data();
  return mode.search_case == 1 ? ignore_case_map : match_case_map;
}

void prepare_pattern(SearchPattern* p) {
  const uint8_t* map = search_compare_map();
  const int m = p->length;
  p->fold_lines = false;
  std::memcpy(p->key, p->text, static_cast<size_t>(m));
  // For a UTF-8 search that ignores case, key holds the folded text, and fold_lines is set as soon
  // as any byte of the pattern is 0x80 or above.
  if (text_is_utf8(ENCODING_AUTO) && mode.search_case == 1) {
    utf8::fold_case(p->text, m, p->key);
    for (int k = 0; k < m; ++k)
      if (static_cast<unsigned char>(p->text[k]) >= 0x80) p->fold_lines = true;
  }
  const auto* s = reinterpret_cast<const uint8_t*>(p->key);
  int forward[256];
  int backward[256];
  for (int v = 0; v < 256; ++v) {
    forward[v] = m;
    backward[v] = -m;
  }
  // Rising k lets the last occurrence win. Example "abca" (m 4): a 0, b 2, c 1, any other value 4.
  for (int k = 0; k < m; ++k) forward[map[s[k]]] = m - 1 - k;
  // Falling k lets the first occurrence win. For "abca": a 0, b -1, c -2, others -4.
  for (int k = m - 1; k >= 0; --k) backward[map[s[k]]] = -k;
  // Each byte takes the entry of its compared value, so under ignore case 'A' gets the entry built
  // for 'a'. A length of at most 159 fits the uint8_t skip.
  for (int c = 0; c < 256; ++c) {
    p->skip[c] = static_cast<uint8_t>(forward[map[c]]);
    p->back_skip[c] = static_cast<int32_t>(backward[map[c]]);
  }
  p->shift = static_cast<int32_t>(m < 2 ? 1 : m);
  p->back_shift = static_cast<int32_t>(m < 2 ? -1 : -m);
  // Shift is the distance from the last character back to its nearest earlier equal, and
  // back_shift from the first to its nearest later equal. For "abca" these are 3 and -3.
  if (m >= 2) {
    for (int k = m - 2; k >= 0; --k)
      if (map[s[k]] == map[s[m - 1]]) {
        p->shift = static_cast<int32_t>(m - 1 - k);
        break;
      }
    for (int k = 1; k < m; ++k)
      if (map[s[k]] == map[s[0]]) {
        p->back_shift = static_cast<int32_t>(-k);
        break;
      }
  }
}

void set_find_pattern(const char* text, int len) {
  // The length is clamped to 0..PATTERN_MAX, so the copy and the terminator stay within text.
  if (len > PATTERN_MAX) len = PATTERN_MAX;
  if (len < 0) len = 0;
  std::memcpy(find_pattern.text, text, static_cast<size_t>(len));
  find_pattern.text[len] = '\0';
  find_pattern.length = static_cast<int32_t>(len);
  find_pattern.undefined = false;
  prepare_pattern(&find_pattern);
}

void prepare_search_patterns() {
  // Only patterns already given are rebuilt; the search expression is then compiled again for the
  // new case mode.
  if (!find_pattern.undefined) prepare_pattern(&find_pattern);
  if (!grep_pattern.undefined) prepare_pattern(&grep_pattern);
  search_regex_prepare();
}

}  // namespace wyr
