/*
 * Converts between a block line's stored text and the text the block commands edit, and between
 * display columns and byte offsets in that text. editable and store form a round trip. Where the
 * file keeps tabs, the raw bytes are edited; on store, a file whose inflate_tabs is 1 has its
 * blanks compressed back into tabs. column_at and column_at_end can pad the string or split a tab,
 * so offsets are valid only for the string as they leave it.
 */
#include "block/block_text.h"

#include <cstring>

#include "core/memory.h"
#include "core/state.h"
#include "core/warning.h"
#include "text/lines.h"
#include "text/tabs.h"
#include "core/utf8.h"

namespace wyr::block_text {

int shown(const FileRecord* f, const TextLine* l, std::string& out) { return shown_line(f, l, out); }

std::string shown_text(const FileRecord* f, const TextLine* l) { return shown_line(f, l); }

// When compress_tabs fails, the text is stored as given. A line-buffer copy of this line is
// dropped first, because its text is about to change.
int store(FileRecord* f, TextLine* l, const char* text, int len) {
  std::string packed;
  if (f->inflate_tabs == 1 && len > 0) {
    int packed_len = 0;
    packed.resize(static_cast<size_t>(len));
    if (compress_tabs(text, len, f->ptab_size, false, packed.data(), &packed_len)) {
      text = packed.data();
      len = packed_len;
    }
  }
  if (state.lb.copied && state.lb.buff_node == l) {
    state.lb.copied = 0;
    state.lb.buff_node = nullptr;
  }
  return set_line_text(f, l, text, len);
}

std::string editable(const FileRecord* f, const TextLine* l) {
  if (!tabs_kept(f)) return shown_text(f, l);
  if (is_sentinel(l)) return {};
  int len = 0;
  const char* text = line_text(l, &len);
  return len > 0 ? std::string(text, static_cast<size_t>(len)) : std::string();
}

DisplayColumn width_of(const FileRecord* f, const std::string& t) {
  return column_of(f, t, ByteOffset(static_cast<int>(t.size())));
}

// Block texts hold tabs only where the file keeps them.
static Measure text_measure(const FileRecord* f) { return tabs_kept(f) ? measure_of(f) : Measure{1, f->utf8 != 0}; }

DisplayColumn column_of(const FileRecord* f, const std::string& t, ByteOffset i) {
  return index_to_column(t.data(), static_cast<int>(t.size()), i, text_measure(f));
}

// Example: a tab from column 4 to column 8, asked for column 6, becomes four spaces, and the
// offset moves two bytes into them. Past the end, pad appends blanks up to the column; without
// pad, the length is returned.
ByteOffset column_at(const FileRecord* f, std::string& t, DisplayColumn c, bool pad) {
  const int len = static_cast<int>(t.size());
  ByteOffset i = column_to_index(t.data(), len, c, text_measure(f));
  if (i.value() >= len) {
    if (!pad) return ByteOffset(len);
    t.append(static_cast<size_t>(i.value() - len), ' ');
    return i;
  }
  if (tabs_kept(f) && t[static_cast<size_t>(i.value())] == '\t') {
    const DisplayColumn start = index_to_column(t.data(), len, i, measure_of(f));
    if (start < c) {
      const DisplayColumn stop = index_to_column(t.data(), len, i + 1, measure_of(f));
      t.replace(static_cast<size_t>(i.value()), 1, static_cast<size_t>(stop - start), ' ');
      i += c - start;
    }
  }
  return i;
}

ByteOffset column_at_end(const FileRecord* f, std::string& t, DisplayColumn c, bool pad) {
  ByteOffset i = column_at(f, t, c, pad);
  const int len = static_cast<int>(t.size());
  // A column that falls inside a wide UTF-8 character moves the end past that whole character.
  if (!f->utf8 || i.value() >= len || column_of(f, t, i) >= c) return i;
  int n = 0;
  utf8::width_at(t.data(), len, i.value(), &n);
  return i + n;
}

void redraw(FileRecord* f) {
  if (f) f->dirty = static_cast<int32_t>(f->dirty | DIRTY_CURRENT | DIRTY_OTHERS);
}

// Gives len when the text is all blanks.
int first_non_blank(const char* text, int len) {
  int i = 0;
  while (i < len && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i;
}

}  // namespace wyr::block_text
