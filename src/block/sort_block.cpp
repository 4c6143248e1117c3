#include "block/sort_block.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "block/block.h"
#include "block/block_lines.h"
#include "block/block_text.h"
#include "core/chars.h"
#include "core/state.h"
#include "edit/edit_common.h"
#include "screen/display.h"
#include "screen/prompt.h"
#include "text/lines.h"

namespace wyr {

namespace {

// A line as the sort sees it: its shown length and its key text (mapped through the table),
// held in one shared arena.
struct Entry {
  TextLine* line;
  size_t key_at;
  uint64_t head;  // the key's first eight bytes, big-endian (zeros after a shorter key)
  int len;        // the line's length in columns
  int key_len;    // the key text's length
};

// Negative when a comes before b in ascending order, 0 when their keys are equal.
int compare(const Entry& a, const Entry& b, const char* arena, const SortKey& k) {
  const int first = k.first_col;
  const bool a_key = a.len > first, b_key = b.len > first;
  if (!a_key || !b_key) return a_key == b_key ? 0 : a_key ? 1 : -1;
  const int n = std::min({a.len, b.len, first + k.width}) - first;
  // Most keys differ within their first eight bytes: those are compared as one number.
  const uint64_t mask = n >= 8 ? ~uint64_t{0} : ~(~uint64_t{0} >> (8 * n));
  if ((a.head & mask) != (b.head & mask)) return (a.head & mask) < (b.head & mask) ? -1 : 1;
  if (n > 8) {
    const int d = std::memcmp(arena + a.key_at + 8, arena + b.key_at + 8, static_cast<size_t>(n - 8));
    if (d != 0) return d;
  }
  const int last = first + k.width - 1;
  if (a.len == b.len || (a.len > last && b.len > last)) return 0;
  return a.len < b.len ? -1 : 1;
}

}  // namespace

void sort_lines(FileRecord* f, int32_t first, int32_t last, const SortKey& k) {
  if (last <= first) return;
  std::vector<Entry> entries;
  entries.reserve(static_cast<size_t>(last - first + 1));
  std::vector<char> arena;
  arena.reserve(static_cast<size_t>(last - first + 1) * 16);
  std::string shown;
  TextLine* l = line_at(f, first, nullptr);
  for (int32_t n = first; n <= last && !is_sentinel(l); ++n, l = l->next) {
    const int len = block_text::shown(f, l, shown);
    const int key_len = std::max(0, std::min(len, k.first_col + k.width) - k.first_col);
    Entry e{l, arena.size(), 0, len, key_len};
    arena.resize(arena.size() + static_cast<size_t>(key_len));
    char* key = arena.data() + e.key_at;
    for (int i = 0; i < key_len; ++i) {
      const uint8_t c = k.table[static_cast<uint8_t>(shown[k.first_col + i])];
      key[i] = static_cast<char>(c);
      if (i < 8) e.head |= uint64_t{c} << (56 - 8 * i);
    }
    entries.push_back(e);
  }
  if (entries.size() < 2) return;
  TextLine* above = entries.front().line->prev;
  const char* keys = arena.data();
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    const int d = compare(a, b, keys, k);
    return k.descending ? d > 0 : d < 0;
  });
  // Relink: every line taken out, then linked back in its new order after the line above.
  for (TextLine* m = above->next; m != l;) {
    TextLine* next = m->next;
    unlink_line(f, m);
    m = next;
  }
  for (const Entry& e : entries) {
    link_line_after(f, above, e.line);
    e.line->flags |= LINE_DIRTY;
    above = e.line;
  }
}

int sort_block(WindowRecord* w, cmd::CommandId) {
  if (editing::write_back(w) != 0) return -1;
  if (!state.marked || prepare_block(w) != 0) {
    editing::complain("block not marked");
    return -1;
  }
  FileRecord* f = state.marked_file;
  if (f->block_type == BLOCK_STREAM) {
    editing::complain("cannot sort stream blocks");
    return -1;
  }
  if (f->read_only) return -1;
  static constexpr Choice directions[] = {{'A', 0}, {'D', 1}};
  const int direction = ask_choice("Sort Ascending or Descending?", disp.message_line,
                                   CHOICE_LIST | CHOICE_MACRO | CHOICE_ENTER | CHOICE_ESC, directions);
  if (direction < 0) return -1;

  WindowRecord* on = block_window();
  editing::mark_modified(on);
  show_status_word(STATUS_SORTING);
  SortKey key;
  if (f->block_type == BLOCK_BOX) {
    key.first_col = f->block_bc;
    key.width = f->block_ec - f->block_bc + 1;
  }
  key.descending = direction == 1;
  key.table = mode.search_case == 1 ? ignore_case_map : match_case_map;
  // The line buffer holds no line of the block now (written back above); windows find their
  // lines again by number.
  sort_lines(f, f->block_br, f->block_er, key);
  prepare_block(w);
  block_lines::settle(f);
  show_status_word(STATUS_NONE);
  return 0;
}

}  // namespace wyr
