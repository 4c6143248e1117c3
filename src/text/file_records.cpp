/*
 * Creates, links and frees the file and window records held in two doubly linked lists in the
 * shared state. Records come zero-filled from calloc. Linking places a new record right after the
 * current one, or at the end of the list when there is no current one. Freeing unlinks the record,
 * clears any state pointer that named it, and releases what it owns.
 */
#include "text/file_records.h"

#include <cstdlib>
#include <cstring>

#include "core/state.h"
#include "text/emergency.h"
#include "text/lines.h"
#include "text/load.h"

namespace wyr {

FileRecord* alloc_file_record() {
  auto* f = static_cast<FileRecord*>(std::calloc(1, sizeof(FileRecord)));
  if (!f) return nullptr;
  // On failure the bare record is freed here, since it was never linked.
  if (create_file_lines(f) != 0) {
    std::free(f);
    return nullptr;
  }
  f->base_name = f->file_name;
  return f;
}

void link_file(FileRecord* f) {
  FileRecord* after = state.file;
  if (!after) {
    // No current file: the new one goes at the end of the list.
    after = state.file_list;
    while (after && after->next) after = after->next;
  }
  // The list is empty, so the record becomes the whole list.
  if (!after) {
    f->prev = f->next = nullptr;
    state.file_list = f;
    return;
  }
  f->prev = after;
  // after->next is read before it is overwritten two lines below.
  f->next = after->next;
  if (after->next) after->next->prev = f;
  after->next = f;
}

void free_file_record(FileRecord* f) {
  if (!f) return;
  if (f->prev) f->prev->next = f->next;
  if (f->next) f->next->prev = f->prev;
  // Moves the list head when the head itself is freed.
  if (state.file_list == f) state.file_list = f->next;
  if (state.file == f) state.file = nullptr;
  if (state.marked_file == f) {
    state.marked_file = nullptr;
    state.marked = 0;
  }
  // Undo data is freed only when a hook is registered.
  free_file_lines(f);
  if (load_hooks.free_undo) load_hooks.free_undo(f);
  drop_own_copy(f);
  std::free(f);
}

WindowRecord* alloc_window_record() {
  return static_cast<WindowRecord*>(std::calloc(1, sizeof(WindowRecord)));
}

void link_window(WindowRecord* w) {
  WindowRecord* after = state.window;
  if (!after) {
    after = state.window_list;
    while (after && after->next) after = after->next;
  }
  if (!after) {
    w->prev = w->next = nullptr;
    state.window_list = w;
    return;
  }
  w->prev = after;
  w->next = after->next;
  if (after->next) after->next->prev = w;
  after->next = w;
}

void free_window_record(WindowRecord* w) {
  if (!w) return;
  if (w->prev) w->prev->next = w->next;
  if (w->next) w->next->prev = w->prev;
  if (state.window_list == w) state.window_list = w->next;
  if (state.window == w) state.window = nullptr;
  std::free(w->title);
  std::free(w);
}

void release_all_files() {
  while (state.window_list) free_window_record(state.window_list);
  while (state.file_list) free_file_record(state.file_list);
  state.window = nullptr;
  state.file = nullptr;
  state.window_count = 0;
  state.lb.copied = 0;
  state.lb.buff_node = nullptr;
}

bool is_pipe_window(const FileRecord* f) {
  // Matches a file_name whose first byte is zero and whose bytes after it spell "pipe", on a
  // record with scratch set to -1.
  return !f->file_name[0] && f->scratch == -1 && std::strcmp(f->file_name + 1, "pipe") == 0;
}

}  // namespace wyr
