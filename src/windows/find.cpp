// Naming a window: by file number and letter ("3b"), or by the start of its file's name.
#include <string>

#include "screen/prompt.h"
#include "core/chars.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "windows/windows.h"

namespace wyr {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The name part of a file: after the last '/' of its path, or its display name.
const char* base_of(const FileRecord* f) {
  if (!f->file_name[0]) return f->file_name + 1;
  return f->base_name ? f->base_name : f->file_name;
}

bool begins_with(const char* name, const char* prefix) {
  for (; *prefix; ++prefix, ++name)
    if (!*name || to_lower(static_cast<uint8_t>(*name)) != to_lower(static_cast<uint8_t>(*prefix))) return false;
  return true;
}

WindowRecord* refuse(const char* first, const char* text, const char* last, int row) {
  show_warning(WARN_WARNING, row, build_message(first, text, last));
  return nullptr;
}

}  // namespace

WindowRecord* find_window(const char* text, int row) {
  WindowRecord* found = nullptr;
  if (is_digit(text[0])) {
    long number = 0;
    const char* p = text;
    while (is_digit(*p) && number < 100000) number = number * 10 + (*p++ - '0');
    const char letter = *p;
    const FileRecord* f = nullptr;
    if (!letter || !p[1]) {
      for (const FileRecord* x = state.file_list; x && !f; x = x->next)
        if (x->file_no == number) f = x;
    }
    if (f) {
      for (WindowRecord* o : windows_on(f)) {
        if (letter && o->letter != letter) continue;
        found = o;
        break;
      }
    }
    if (!found) return refuse("window '", text, "' does not exist", row);
  } else {
    // From the file after the current one, round to the current one itself.
    FileRecord* start = state.file && state.file->next ? state.file->next : state.file_list;
    FileRecord* x = start;
    const FileRecord* f = nullptr;
    do {
      if (!x) break;
      if (begins_with(base_of(x), text) && first_window_on(x)) f = x;
      x = x->next ? x->next : state.file_list;
    } while (!f && x != start);
    if (!f) return refuse("file name '", text, "' not matched", row);
    found = first_window_on(f);
  }
  if (!found->visible && window_hooks.choosing_diff_windows && window_hooks.choosing_diff_windows())
    return refuse("window '", text, "' is not visible", row);
  if (found->visible && placing_window()) return refuse("window '", text, "' is visible", row);
  return found;
}

}  // namespace wyr
