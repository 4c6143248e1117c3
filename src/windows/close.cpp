// CloseWindow, and closing a window for Quit and File: another window takes its place, and a
// window that goes for good takes its file with it when it was the file's last.
#include "screen/display.h"
#include "screen/prompt.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "text/file_records.h"
#include "text/lines.h"
#include "text/load.h"
#include "text/directory.h"
#include "text/tabs.h"
#include "windows/windows.h"

namespace wyr {

namespace {

constexpr int PLUS_INDEX = 52;  // the letter '+' stands for every window from the 53rd on

int letter_index(int letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return 26 + letter - 'A';
  return PLUS_INDEX;
}

bool same_rectangle(const WindowRecord* a, const WindowRecord* b) {
  return a->top == b->top && a->bottom == b->bottom && a->left == b->left && a->right == b->right;
}

// The file goes: later files move down a number.
void remove_file(FileRecord* f) {
  const int number = f->file_no;
  if (load_hooks.free_undo) load_hooks.free_undo(f);
  free_file_record(f);
  for (FileRecord* x = state.file_list; x; x = x->next)
    if (x->file_no > number) --x->file_no;
  --state.file_count;
  draw_counts_field();
  draw_memory_field();
}

// The file's windows lettered after the one that went take the letter before theirs, and the
// next letter follows the highest one in use.
void close_letter_gap(FileRecord* f, int gone) {
  if (gone < PLUS_INDEX) {
    for (WindowRecord* o : windows_on(f)) {
      const int i = letter_index(o->letter);
      if (i > gone && i < PLUS_INDEX) o->letter = window_letter(i - 1);
    }
    // The last letter is free now: the first of the '+' windows takes it.
    for (WindowRecord* o : windows_on(f)) {
      if (o->letter == '+') {
        o->letter = window_letter(PLUS_INDEX - 1);
        break;
      }
    }
  }
  int highest = -1;
  for (const WindowRecord* o : windows_on(f))
    if (letter_index(o->letter) > highest) highest = letter_index(o->letter);
  f->next_letter = static_cast<int32_t>(highest + 1);
}

// Take a window out of the list for good.
void remove_window(WindowRecord* w) {
  FileRecord* f = w->file_info;
  const int gone = letter_index(w->letter);
  if (window_hooks.end_diff) window_hooks.end_diff(w);
  free_window_record(w);
  --state.window_count;
  if (--f->ref_count <= 0)
    remove_file(f);
  else
    close_letter_gap(f, gone);
}

WindowRecord* nearest_hidden(const WindowRecord* w, bool same_place) {
  for (WindowRecord* o = w->prev; o; o = o->prev)
    if (!o->visible && (!same_place || same_rectangle(o, w))) return o;
  for (WindowRecord* o = w->next; o; o = o->next)
    if (!o->visible && (!same_place || same_rectangle(o, w))) return o;
  return nullptr;
}

struct Heir {
  WindowRecord* w = nullptr;
  int top = 0, bottom = 0, left = 0, right = 0;
};

// A visible window sharing a whole edge with w, and its rectangle grown over w's.
Heir neighbour(const WindowRecord* w) {
  Heir h;
  auto take = [&](WindowRecord* o, int top, int bottom, int left, int right) {
    h = Heir{o, top, bottom, left, right};
  };
  for (int side = 0; side < 4 && !h.w; ++side) {
    for (WindowRecord* o = state.window_list; o && !h.w; o = o->next) {
      if (!o->visible || o == w) continue;
      const bool same_columns = o->left == w->left && o->right == w->right;
      const bool same_rows = o->top == w->top && o->bottom == w->bottom;
      if (side == 0 && same_columns && o->bottom == w->top - 1) take(o, o->top, w->bottom, o->left, o->right);
      if (side == 1 && same_columns && o->top == w->bottom + 1) take(o, w->top, o->bottom, o->left, o->right);
      if (side == 2 && same_rows && o->left == w->right + 2) take(o, o->top, o->bottom, w->left, o->right);
      if (side == 3 && same_rows && o->right == w->left - 2) take(o, o->top, o->bottom, o->left, w->right);
    }
  }
  return h;
}

// The heir becomes visible in its new rectangle with its text kept in place as far as it can.
void install_heir(const Heir& h) {
  WindowRecord* o = h.w;
  const int old_first_row = o->first_row;
  const int old_start_col = o->start_col;
  const bool was_hidden = !o->visible;
  o->top = static_cast<int32_t>(h.top);
  o->bottom = static_cast<int32_t>(h.bottom);
  o->left = static_cast<int32_t>(h.left);
  o->right = static_cast<int32_t>(h.right);
  o->ruler = mode.ruler && h.bottom - h.top > 1;
  window_geometry(o);
  if (was_hidden) {
    o->cline = static_cast<int32_t>(o->cline + o->first_row - old_first_row);
  } else if (o->start_col < old_start_col) {
    // Grown to the left: the text stays where it was when the left edge allows.
    const int more = old_start_col - o->start_col;
    o->bcol = static_cast<int32_t>(o->bcol > more ? o->bcol - more : 0);
  }
  o->ccol = static_cast<int32_t>(o->start_col + o->rcol - o->bcol);
  keep_cursor_inside(o);
  o->visible = 1;
  state.window = o;
  state.file = o->file_info;
  draw_window_frame(o);
  o->file_info->dirty |= DIRTY_CURRENT | DIRTY_OTHERS | DIRTY_RULER;
  if (mode.track_path) track_path(o);
}

// The last window went: load a file that is still waiting instead of stopping.
void load_waiting_file() {
  bool loaded = false;
  if (window_hooks.load_waiting_file) {
    state.stop = 0;
    loaded = window_hooks.load_waiting_file() == 0 && state.window;
  }
  state.stop = loaded ? 0 : 1;
}

}  // namespace

int close_window(WindowRecord* w, bool quitting) {
  FileRecord* f = w->file_info;
  if (un_copy_line(w->ll, w, true, tabs_expanded(f)) != 0) return -1;
  if (quitting) {
    for (WindowRecord* o : windows_on(f))
      if (o != w && !o->visible) remove_window(o);
  }
  const bool last = !w->prev && !w->next;
  Heir heir;
  if (!last && w->visible) {
    if (quitting) heir.w = nearest_hidden(w, true);
    if (!heir.w && !fills_area(w)) heir = neighbour(w);
    if (!heir.w) heir.w = nearest_hidden(w, false);
    if (!heir.w) {
      show_warning(WARN_WARNING, w->bottom, "cannot close current window");
      return -1;
    }
    if (!heir.w->visible) heir = Heir{heir.w, w->top, w->bottom, w->left, w->right};
  }
  if (heir.w) install_heir(heir);

  if (!quitting && !last && !fills_area(w)) {
    w->visible = 0;
    if (window_hooks.end_diff) window_hooks.end_diff(w);
  } else {
    remove_window(w);
  }
  if (!state.window && state.window_list) {
    state.window = state.window_list;
    state.file = state.window->file_info;
  }
  for (WindowRecord* o : all_windows())
    if (o->visible) draw_header(o);
  draw_counts_field();
  if (!state.window_list) {
    state.window = nullptr;
    state.file = nullptr;
    state.stop = 1;
    load_waiting_file();
  }
  return 0;
}

int close_window_command(WindowRecord* w, cmd::CommandId) {
  // A window that fills the area (or is the last one) is removed, not hidden; when it is the
  // last window of a changed file the changes would go with it, so ask first, as Quit does.
  FileRecord* f = w->file_info;
  const bool removed = (!w->prev && !w->next) || fills_area(w);
  if (removed && f->ref_count <= 1 && changes_would_be_lost(f)) {
    static constexpr Choice yes_no[] = {{'Y', 1}, {'N', 2}};
    if (ask_choice("Abandon changes?", w->bottom, CHOICE_LIST | CHOICE_ESC, yes_no) != 1) return -1;
  }
  return close_window(w, false);
}

}  // namespace wyr
