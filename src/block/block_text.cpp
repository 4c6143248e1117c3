#include "block/block_text.h"

#include <cstring>

#include "core/memory.h"
#include "core/state.h"
#include "core/warning.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr::block_text {

int shown(const FileRecord* f, const TextLine* l, char* out) {
  if (is_sentinel(l)) return 0;
  int len = 0;
  const char* text = line_text(l, &len);
  if (len <= 0) return 0;
  if (f->inflate_tabs != 0 && std::memchr(text, '\t', static_cast<size_t>(len)))
    return expand_tabs(text, len, f->ptab_size, out, SHOWN_MAX);
  if (len > SHOWN_MAX) len = SHOWN_MAX;
  std::memcpy(out, text, static_cast<size_t>(len));
  return len;
}

int store(FileRecord* f, TextLine* l, const char* text, int len) {
  char packed[SHOWN_MAX];
  if (f->inflate_tabs == 1 && len > 0) {
    int packed_len = 0;
    if (compress_tabs(text, len, f->ptab_size, false, packed, &packed_len)) {
      text = packed;
      len = packed_len;
    }
  }
  if (state.lb.copied && state.lb.buff_node == l) {
    state.lb.copied = 0;
    state.lb.buff_node = nullptr;
  }
  return set_line_text(l, text, len);
}

void redraw(FileRecord* f) {
  if (f) f->dirty = static_cast<int16_t>(f->dirty | DIRTY_CURRENT | DIRTY_OTHERS);
}

int first_non_blank(const char* text, int len) {
  int i = 0;
  while (i < len && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i;
}

}  // namespace wyr::block_text
