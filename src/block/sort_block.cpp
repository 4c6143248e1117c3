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
#include "core/utf8.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

namespace {

// A line as the sort sees it: its length in columns and its key, held in one shared arena as
// comparison values (one per column of 8-bit text; one per character of UTF-8 text, a tab giving
// one blank per column it spans).
struct Entry {
  TextLine* line;
  size_t key_at;
  uint64_t head;  // the key's first three values, 21 bits each (zeros after a shorter key)
  int len;        // the line's length in columns
  int key_len;    // the key's number of values
};

constexpr int kHeadValues = 3;
constexpr int kValueBits = 21;
// The value of a malformed byte in UTF-8 text: after every character.
constexpr char32_t kMalformed = 0x110000;

// Negative when a comes before b in ascending order, 0 when their keys are equal. Lines that do
// not reach the key's first column come first; a key that is a beginning of another comes first.
int compare(const Entry& a, const Entry& b, const char32_t* arena, const SortKey& k) {
  const int first = k.first_col;
  const bool a_key = a.len > first, b_key = b.len > first;
  if (!a_key || !b_key) return a_key == b_key ? 0 : a_key ? 1 : -1;
  const int n = std::min(a.key_len, b.key_len);
  // Most keys differ within their first values: those are compared as one number.
  const int in_head = std::min(n, kHeadValues);
  const uint64_t mask = in_head == kHeadValues ? ~uint64_t{0} : ~(~uint64_t{0} >> (kValueBits * in_head + 1));
  if ((a.head & mask) != (b.head & mask)) return (a.head & mask) < (b.head & mask) ? -1 : 1;
  for (int i = kHeadValues; i < n; ++i) {
    const char32_t x = arena[a.key_at + static_cast<size_t>(i)], y = arena[b.key_at + static_cast<size_t>(i)];
    if (x != y) return x < y ? -1 : 1;
  }
  return a.key_len == b.key_len ? 0 : a.key_len < b.key_len ? -1 : 1;
}

// Appends the key of a UTF-8 line (raw text, tabs measured as the file shows them) to arena;
// returns the line's length in columns.
int utf8_key(const FileRecord* f, const char* text, int len, const SortKey& k, std::vector<char32_t>& arena) {
  const Measure m = measure_of(f);
  const int first = k.first_col;
  const int64_t end = static_cast<int64_t>(first) + k.width;
  int col = 0;
  bool taken = false;  // the character before was in the key (its marks go with it)
  for (int i = 0; i < len;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      const int stop = (col / m.tab + 1) * m.tab;
      for (int x = std::max(col, first); x < stop && x < end; ++x) arena.push_back(k.table[' ']);
      taken = col < end && stop > first;
      col = stop;
      ++i;
      continue;
    }
    int n = 1;
    int w = 1;
    char32_t value = k.table[c];
    if (c >= 0x80) {
      w = utf8::width_at(text, len, i, &n);
      const utf8::Decoded d = utf8::decode(text, len, i);
      value = !d.valid ? kMalformed + c : k.fold ? utf8::fold(d.cp) : d.cp;
      if (w == 0 && i == 0) w = 1;  // a mark with nothing before it is shown on its own
    }
    const bool in = w == 0 ? taken : col < end && col + w > first;
    if (in) arena.push_back(value);
    taken = in;
    col += w;
    i += n;
  }
  return col;
}

}  // namespace

void sort_lines(FileRecord* f, int32_t first, int32_t last, const SortKey& k) {
  if (last <= first) return;
  std::vector<Entry> entries;
  entries.reserve(static_cast<size_t>(last - first + 1));
  std::vector<char32_t> arena;
  arena.reserve(static_cast<size_t>(last - first + 1) * 16);
  std::string shown;
  TextLine* l = line_at(f, first, nullptr);
  for (int32_t n = first; n <= last && !is_sentinel(l); ++n, l = l->next) {
    Entry e{l, arena.size(), 0, 0, 0};
    if (f->utf8) {
      int raw_len = 0;
      const char* raw = line_text(l, &raw_len);
      e.len = raw_len > 0 ? utf8_key(f, raw, raw_len, k, arena) : 0;
    } else {
      e.len = block_text::shown(f, l, shown);
      const int key_len = std::max(0, std::min(e.len, k.first_col + k.width) - k.first_col);
      for (int i = 0; i < key_len; ++i) arena.push_back(k.table[static_cast<uint8_t>(shown[k.first_col + i])]);
    }
    e.key_len = static_cast<int>(arena.size() - e.key_at);
    for (int i = 0; i < std::min(e.key_len, kHeadValues); ++i)
      e.head |= uint64_t{arena[e.key_at + static_cast<size_t>(i)]} << (kValueBits * (kHeadValues - 1 - i));
    entries.push_back(e);
  }
  if (entries.size() < 2) return;
  TextLine* above = entries.front().line->prev;
  const char32_t* keys = arena.data();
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
  key.fold = mode.search_case == 1;
  // The line buffer holds no line of the block now (written back above); windows find their
  // lines again by number.
  sort_lines(f, f->block_br, f->block_er, key);
  prepare_block(w);
  block_lines::settle(f);
  show_status_word(STATUS_NONE);
  return 0;
}

}  // namespace wyr
