// BalanceHorizontal and BalanceVertical: the windows stacked with the current one (or lined up
// beside it) share their rows (or columns) evenly.
#include <algorithm>
#include <vector>

#include "screen/display.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "text/lines.h"
#include "text/tabs.h"
#include "windows/windows.h"

namespace wyr {

namespace {

// The unbroken run of windows around w, in order, each starting where the one before ends
// (plus the gap: 1 for rows, 2 for columns with their separator). Null after "too many windows".
bool lined_up(WindowRecord* w, bool stacked, std::vector<WindowRecord*>* run) {
  std::vector<WindowRecord*> all;
  for (WindowRecord* o : all_windows()) {
    if (!o->visible) continue;
    if (stacked ? o->left == w->left && o->right == w->right : o->top == w->top && o->bottom == w->bottom)
      all.push_back(o);
  }
  if (static_cast<int>(all.size()) > MAX_LINED_UP) {
    show_warning(WARN_WARNING, w->bottom, "too many windows");
    return false;
  }
  auto start = [stacked](const WindowRecord* o) { return stacked ? o->top : o->left; };
  auto end = [stacked](const WindowRecord* o) { return stacked ? o->bottom : o->right; };
  std::stable_sort(all.begin(), all.end(), [&](const WindowRecord* a, const WindowRecord* b) { return start(a) < start(b); });
  const int gap = stacked ? 1 : 2;
  const size_t at = static_cast<size_t>(std::find(all.begin(), all.end(), w) - all.begin());
  size_t first = at, last = at;
  while (first > 0 && start(all[first]) == end(all[first - 1]) + gap) --first;
  while (last + 1 < all.size() && start(all[last + 1]) == end(all[last]) + gap) ++last;
  run->assign(all.begin() + static_cast<long>(first), all.begin() + static_cast<long>(last) + 1);
  return true;
}

int balance(WindowRecord* w, bool stacked) {
  if (un_copy_line(w->ll, w, true, tabs_expanded(w->file_info)) != 0) return -1;
  std::vector<WindowRecord*> run;
  if (!lined_up(w, stacked, &run)) return -1;
  const int n = static_cast<int>(run.size());
  const int gap = stacked ? 1 : 2;
  const int begin = stacked ? run.front()->top : run.front()->left;
  const int finish = stacked ? run.back()->bottom : run.back()->right;
  // Rows, or columns without the separators.
  const int total = finish - begin + 1 - (stacked ? 0 : n - 1);
  int at = begin;
  for (int i = 0; i < n; ++i) {
    WindowRecord* o = run[static_cast<size_t>(i)];
    const int size = total / n + (i < total % n ? 1 : 0);
    if (stacked)
      set_window_rectangle(o, at, at + size - 1, o->left, o->right);
    else
      set_window_rectangle(o, o->top, o->bottom, at, at + size - 1);
    at += size - 1 + gap;
  }
  for (WindowRecord* o : run) draw_window_frame(o);
  return 0;
}

}  // namespace

int balance_horizontal(WindowRecord* w, cmd::CommandId) { return balance(w, true); }
int balance_vertical(WindowRecord* w, cmd::CommandId) { return balance(w, false); }

}  // namespace wyr
