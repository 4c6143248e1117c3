// Laying the windows out again when the screen changes size.
//
// The visible windows always tile the window area the way splits leave it: the area is cut
// across or down into bands, each band again, down to single windows. That structure is found
// again from the rectangles, and each band gets a share of the new size in proportion to its
// old one, never less than its windows need (a header and a text row; 15 columns beside a
// separator). Bands that cannot have that much are hidden, keeping the one with the current
// window, so the current window always stays on screen.
#include <algorithm>
#include <vector>

#include "screen/console.h"
#include "screen/display.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "windows/windows.h"

namespace wyr {

namespace {

constexpr int MIN_ROWS = 2;  // a header and one text row

struct Band {
  WindowRecord* w = nullptr;  // a single window, or null for a band of bands
  bool stacked = false;       // the bands lie one above the other (else side by side)
  std::vector<Band> parts;
  int top = 0, bottom = 0, left = 0, right = 0;  // the rectangle it had
  bool current = false;                          // holds the current window
};

void bound(Band& b, const std::vector<WindowRecord*>& ws) {
  b.top = b.left = 1 << 30;
  b.bottom = b.right = -(1 << 30);
  for (const WindowRecord* w : ws) {
    b.top = std::min<int>(b.top, w->top);
    b.bottom = std::max<int>(b.bottom, w->bottom);
    b.left = std::min<int>(b.left, w->left);
    b.right = std::max<int>(b.right, w->right);
    if (w == state.window) b.current = true;
  }
}

void hide(Band& b) {
  if (b.w) {
    b.w->visible = 0;
    if (window_hooks.end_diff) window_hooks.end_diff(b.w);
  }
  for (Band& p : b.parts) hide(p);
}

// Windows that do not overlap, sorted along one direction, grouped where a cut runs between them.
std::vector<std::vector<WindowRecord*>> cut(std::vector<WindowRecord*> ws, bool across) {
  auto start = [across](const WindowRecord* w) { return across ? w->top : w->left; };
  auto end = [across](const WindowRecord* w) { return across ? w->bottom : w->right; };
  std::stable_sort(ws.begin(), ws.end(), [&](const WindowRecord* a, const WindowRecord* b) { return start(a) < start(b); });
  std::vector<std::vector<WindowRecord*>> groups;
  int reach = 0;
  for (WindowRecord* w : ws) {
    if (groups.empty() || start(w) > reach) {
      groups.emplace_back();
      reach = end(w);
    }
    groups.back().push_back(w);
    reach = std::max<int>(reach, end(w));
  }
  return groups;
}

Band build(const std::vector<WindowRecord*>& ws) {
  Band b;
  bound(b, ws);
  if (ws.size() == 1) {
    b.w = ws.front();
    return b;
  }
  for (bool across : {true, false}) {
    std::vector<std::vector<WindowRecord*>> groups = cut(ws, across);
    if (groups.size() < 2) continue;
    b.stacked = across;
    for (const auto& g : groups) b.parts.push_back(build(g));
    return b;
  }
  // Overlapping windows: only one of them can stay.
  WindowRecord* keep = ws.front();
  for (WindowRecord* w : ws)
    if (w == state.window) keep = w;
  for (WindowRecord* w : ws)
    if (w != keep) {
      Band gone;
      gone.w = w;
      hide(gone);
    }
  b.w = keep;
  return b;
}

int min_rows(const Band& b) {
  if (b.w) return MIN_ROWS;
  int n = 0;
  for (const Band& p : b.parts) n = b.stacked ? n + min_rows(p) : std::max(n, min_rows(p));
  return n;
}

int min_cols(const Band& b) {
  if (b.w) return MIN_SIDE_COLS;
  int n = 0;
  for (const Band& p : b.parts) n = b.stacked ? std::max(n, min_cols(p)) : n + min_cols(p) + 1;
  return b.stacked ? n : n - 1;
}

// Share total out in proportion to the old sizes, each part at least its minimum.
std::vector<int> share(const std::vector<int>& old, const std::vector<int>& mins, int total) {
  const size_t n = old.size();
  long long before = 0;
  for (int s : old) before += std::max(1, s);
  std::vector<int> out(n);
  int sum = 0;
  for (size_t i = 0; i < n; ++i) {
    out[i] = std::max(mins[i], static_cast<int>(std::max(1, old[i]) * static_cast<long long>(total) / before));
    sum += out[i];
  }
  while (sum > total) {
    size_t pick = n;
    for (size_t i = 0; i < n; ++i)
      if (out[i] > mins[i] && (pick == n || out[i] - mins[i] >= out[pick] - mins[pick])) pick = i;
    if (pick == n) break;
    --out[pick];
    --sum;
  }
  while (sum < total) {
    // The part furthest below its exact share.
    size_t pick = 0;
    long long most = -(1LL << 62);
    for (size_t i = 0; i < n; ++i) {
      const long long deficit = std::max(1, old[i]) * static_cast<long long>(total) - out[i] * before;
      if (deficit > most) {
        most = deficit;
        pick = i;
      }
    }
    ++out[pick];
    ++sum;
  }
  return out;
}

void place(WindowRecord* w, int top, int bottom, int left, int right) {
  // The same line stays on the top text row, and the cursor on its line and column.
  const int offset = w->cline - w->first_row;
  set_window_rectangle(w, top, bottom, left, right);
  w->cline = static_cast<int32_t>(w->first_row + offset);
  keep_cursor_inside(w);
  w->visible = 1;
}

void lay_out(Band& b, int top, int bottom, int left, int right) {
  if (b.w) {
    place(b.w, top, bottom, left, right);
    return;
  }
  const int room = b.stacked ? bottom - top + 1 : right - left + 1;
  auto need = [&](const Band& p) { return b.stacked ? min_rows(p) : min_cols(p); };
  auto needed = [&] {
    int n = b.stacked ? 0 : static_cast<int>(b.parts.size()) - 1;
    for (const Band& p : b.parts) n += need(p);
    return n;
  };
  // Hide parts from the end (never the current window's) until the rest fit.
  while (b.parts.size() > 1 && needed() > room) {
    size_t i = b.parts.size() - 1;
    if (b.parts[i].current) --i;
    hide(b.parts[i]);
    b.parts.erase(b.parts.begin() + static_cast<long>(i));
  }
  if (b.parts.size() == 1) {
    lay_out(b.parts.front(), top, bottom, left, right);
    return;
  }
  std::vector<int> old, mins;
  for (const Band& p : b.parts) {
    old.push_back(b.stacked ? p.bottom - p.top + 1 : p.right - p.left + 1);
    mins.push_back(need(p));
  }
  const int separators = b.stacked ? 0 : static_cast<int>(b.parts.size()) - 1;
  const std::vector<int> sizes = share(old, mins, room - separators);
  int at = b.stacked ? top : left;
  for (size_t i = 0; i < b.parts.size(); ++i) {
    if (b.stacked)
      lay_out(b.parts[i], at, at + sizes[i] - 1, left, right);
    else
      lay_out(b.parts[i], top, bottom, at, at + sizes[i] - 1);
    at += sizes[i] + (b.stacked ? 0 : 1);
  }
}

// Where the visible windows were when the user last arranged them, and what the last layout
// for a new size left. While nobody changes the windows in between, every new size is worked
// out from that arrangement, so going back to its size brings it back exactly (windows hidden
// for lack of room included).
struct Placed {
  WindowRecord* w;
  int top, bottom, left, right;
  // The view then: it comes back too while the cursor has not moved.
  int32_t rline;
  int rcol, bcol, row_offset;
  bool operator==(const Placed& o) const {
    return w == o.w && top == o.top && bottom == o.bottom && left == o.left && right == o.right;
  }
};
std::vector<Placed> arranged;
std::vector<Placed> left_by_layout;

std::vector<Placed> visible_now() {
  std::vector<Placed> v;
  for (WindowRecord* w : all_windows())
    if (w->visible)
      v.push_back(Placed{w, w->top, w->bottom, w->left, w->right, w->rline, w->rcol, w->bcol, w->cline - w->first_row});
  return v;
}

bool listed(const WindowRecord* w) {
  for (const WindowRecord* o : all_windows())
    if (o == w) return true;
  return false;
}

// The windows to lay out: as arranged, when nothing changed since the last layout.
std::vector<WindowRecord*> to_lay_out() {
  std::vector<Placed> now = visible_now();
  bool same = !arranged.empty() && now == left_by_layout;
  bool has_current = false;
  for (const Placed& p : arranged) {
    same = same && listed(p.w);
    has_current = has_current || p.w == state.window;
  }
  if (!same || !has_current) arranged = now;
  std::vector<WindowRecord*> shown;
  for (const Placed& p : arranged) {
    WindowRecord* w = p.w;
    if (w->top != p.top || w->bottom != p.bottom || w->left != p.left || w->right != p.right) {
      int offset = w->cline - w->first_row;
      w->top = static_cast<int32_t>(p.top);
      w->bottom = static_cast<int32_t>(p.bottom);
      w->left = static_cast<int32_t>(p.left);
      w->right = static_cast<int32_t>(p.right);
      w->ruler = mode.ruler && p.bottom - p.top > 1;
      window_geometry(w);
      if (w->rline == p.rline && w->rcol == p.rcol) {
        offset = p.row_offset;
        w->bcol = static_cast<int32_t>(p.bcol);
      }
      w->cline = static_cast<int32_t>(w->first_row + offset);
      w->ccol = static_cast<int32_t>(w->start_col + w->rcol - w->bcol);
    }
    shown.push_back(w);
  }
  return shown;
}

bool fits(const WindowRecord* w, int top, int bottom) {
  return w->top >= top && w->bottom <= bottom && w->bottom - w->top + 1 >= MIN_ROWS && w->left >= 0 &&
         w->right <= disp.ncols - 1 && w->left <= w->right;
}

}  // namespace

bool windows_tile_area() {
  const long top = area_top_row(), bottom = area_bottom_row(), cols = disp.ncols;
  std::vector<const WindowRecord*> shown;
  long covered = 0;
  for (const WindowRecord* w : all_windows()) {
    if (!w->visible) continue;
    if (w->top < top || w->bottom > bottom || w->bottom - w->top + 1 < MIN_ROWS || w->left < 0 || w->right >= cols ||
        w->left > w->right)
      return false;
    for (const WindowRecord* o : shown)
      if (w->top <= o->bottom && o->top <= w->bottom && w->left <= o->right && o->left <= w->right) return false;
    shown.push_back(w);
    covered += static_cast<long>(w->bottom - w->top + 1) * (w->right - w->left + 1);
  }
  return !shown.empty() && covered == (bottom - top + 1) * cols;
}

bool relayout_windows() {
  if (!state.window_list) return false;
  const int top = area_top_row(), bottom = area_bottom_row();
  // Where each shown window's bottom row was: a question asked there follows the window.
  const std::vector<Placed> before = visible_now();
  if (bottom >= top && disp.ncols > 0) {
    std::vector<WindowRecord*> shown = to_lay_out();
    if (shown.empty() && state.window) shown.push_back(state.window);
    if (!shown.empty()) {
      Band all = build(shown);
      lay_out(all, top, bottom, 0, disp.ncols - 1);
    }
    left_by_layout = visible_now();
    // A hidden window that would no longer fit where it was comes back over the whole area.
    for (WindowRecord* w : all_windows()) {
      if (w->visible) continue;
      if (fits(w, top, bottom)) {
        window_geometry(w);
        keep_cursor_inside(w);
      } else {
        set_window_rectangle(w, top, bottom, 0, disp.ncols - 1);
      }
    }
  }
  for (const Placed& p : before) note_moved_row(p.bottom, p.w->visible ? p.w->bottom : disp.message_line);
  clear_screen();
  redraw_all();
  if (WindowRecord* c = state.window) {
    draw_position(c);
    set_cursor(c->ccol, c->cline);
  }
  return true;
}

}  // namespace wyr
