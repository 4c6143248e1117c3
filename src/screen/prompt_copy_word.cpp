// CopyWord and CopyString inside a prompt: the word under the window's cursor.
#include <algorithm>
#include <cstring>
#include <string>

#include "screen/prompt.h"
#include "core/chars.h"
#include "core/state.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

namespace {

// Whether byte i of the text belongs to the word or string. In UTF-8 text every byte of a
// character answers for the whole character, so that a scan byte by byte stops only between
// characters.
bool part_of_word(const WindowRecord* w, const char* text, int len, int i, bool string, bool utf8_text) {
  const auto c = static_cast<uint8_t>(text[i]);
  if (string) return !is_space(c) && c != 0;
  if (utf8_text && c >= 0x80) return word_char_at(text, len, i, true);
  if (w->syntax && prompt_hooks.syntax_word_char) return prompt_hooks.syntax_word_char(w, c);
  return is_word_char(c);
}

}  // namespace

int copy_word_at_cursor(const WindowRecord* w, char* at, int room, bool string) {
  if (!w || !w->ll || is_sentinel(w->ll) || room <= 0) return 0;
  int len = 0;
  const char* text = line_text(w->ll, &len);
  const bool buffered = state.lb.copied && state.lb.buff_node == w->ll;

  // The cursor column counts display cells when the file's tabs are shown expanded.
  std::string expanded;
  if (!buffered && w->file_info && tabs_expanded(w->file_info) && std::memchr(text, '\t', static_cast<size_t>(len))) {
    expanded.resize(static_cast<size_t>(expanded_length(text, len, w->file_info->ptab_size)));
    len = expand_tabs(text, len, w->file_info->ptab_size, expanded.data(), static_cast<int>(expanded.size()));
    text = expanded.data();
  }

  // The byte under the cursor: real tabs left in the text take the columns they show, and a
  // UTF-8 character its width.
  const FileRecord* f = w->file_info;
  const bool utf8_text = f && f->utf8;
  const Measure m{f && tabs_counted(f) ? std::max<int>(f->ptab_size, 1) : 1, utf8_text};
  if (w->rcol < 0) return 0;
  const int col = column_to_index(text, len, DisplayColumn(w->rcol), m).value();
  const auto part = [&](int i) { return part_of_word(w, text, len, i, string, utf8_text); };
  if (col >= len || !part(col)) return 0;
  int begin = col, end = col;
  while (begin > 0 && part(begin - 1)) --begin;
  while (end < len && part(end)) ++end;
  const int n = end - begin < room ? end - begin : room;

  const size_t rest = std::strlen(at);
  if (mode.insert) {
    std::memmove(at + n, at, rest + 1);
    std::memcpy(at, text + begin, static_cast<size_t>(n));
  } else {
    std::memcpy(at, text + begin, static_cast<size_t>(n));
    if (static_cast<size_t>(n) >= rest) at[n] = 0;
  }
  return n;
}

}  // namespace wyr
