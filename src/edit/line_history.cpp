/*
 * Pushes a copy of a text onto the front of the file's doubly linked history list. When the
 * history is full, it reuses the oldest entry's record rather than allocating a new one.
 */
#include "edit/line_history.h"

#include <cstring>

#include "core/memory.h"
#include "core/state.h"

namespace wyr {

// Entries run from history_top through `next` to the sentinel history_bottom; `prev` points
// to the newer neighbour.
void save_line(FileRecord* f, const char* text, int len) {
  if (!f->history_bottom) return;
  if (len < 0) len = 0;
  int err = 0;
  TextLine* entry = nullptr;
  // The history is full when history_max is nonzero and the count has reached it. The count > 0
  // check ensures that a real entry sits before the sentinel.
  if (mode.history_max != 0 && f->history_count >= mode.history_max && f->history_count > 0) {
    // The oldest entry gives its record.
    entry = f->history_bottom->prev;
    if (entry->prev)
      entry->prev->next = f->history_bottom;
    else
      f->history_top = f->history_bottom;
    f->history_bottom->prev = entry->prev;
    --f->history_count;
    mem::free(entry->text);
    // Zeroing clears the recycled record's stale links and flags, so it starts like a fresh
    // allocation.
    std::memset(entry, 0, sizeof *entry);
  } else {
    entry = static_cast<TextLine*>(mem::alloc_zeroed(sizeof(TextLine), &err));
    if (!entry) return;
  }
  char* copy = nullptr;
  if (len > 0) {
    copy = static_cast<char*>(mem::alloc(static_cast<size_t>(len), &err));
    if (!copy) {
      mem::free(entry);
      return;
    }
    std::memcpy(copy, text, static_cast<size_t>(len));
  }
  entry->text = copy;
  entry->len = static_cast<int32_t>(len);
  entry->flags = LINE_DIRTY;
  entry->prev = nullptr;
  entry->next = f->history_top;
  // In an empty history, history_top is the sentinel itself, so this also sets the sentinel's prev
  // to the new entry.
  f->history_top->prev = entry;
  f->history_top = entry;
  ++f->history_count;
}

}  // namespace wyr
