// CopyWord and CopyString inside a prompt: the word under the window's cursor.
#include <cstring>
#include <string>

#include "screen/prompt.h"
#include "core/chars.h"
#include "core/state.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

namespace {

bool part_of_word(const WindowRecord* w, uint8_t c, bool string) {
  if (string) return !is_space(c) && c != 0;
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

  const int col = w->rcol;
  if (col < 0 || col >= len || !part_of_word(w, static_cast<uint8_t>(text[col]), string)) return 0;
  int begin = col, end = col;
  while (begin > 0 && part_of_word(w, static_cast<uint8_t>(text[begin - 1]), string)) --begin;
  while (end < len && part_of_word(w, static_cast<uint8_t>(text[end]), string)) ++end;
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
