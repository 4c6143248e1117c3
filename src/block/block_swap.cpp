#include "core/line_limit.h"
#include "block/block_swap.h"

#include <algorithm>
#include <string>
#include <vector>

#include "block/block.h"
#include "block/block_lines.h"
#include "block/block_text.h"
#include "config/keymap.h"
#include "edit/edit_common.h"
#include "edit/line_history.h"
#include "screen/placement.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/prompt.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"
#include "text/line_changes.h"
#include "text/lines.h"

namespace wyr {

namespace {

// The command a key stands for while the target is chosen.
int next_choice() {
  const Stroke key = next_prompt_key();
  if (is_no_key(key) || key == key::Esc) return cmd::AbortCommand;
  if (key == key::Enter || key == key::PadEnter) return cmd::Rturn;
  return lookup_key(key);
}

void show_choice(WindowRecord* w, const char* help) {
  w->file_info->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
  update_screen(w);
  show_message(help, disp.message_line);
}

void go_line(WindowRecord* w, int32_t n) {
  WindowRecord p;
  copy_window(&p, w);
  if (go_to_line(&p, n, false)) apply_moved_position(w, &p);
}

void go_column(WindowRecord* w, int c) { set_column(w, c, w->start_col + c - w->bcol); }

// The commands that choose a range along one axis (lines or columns).
struct RangeKeys {
  int back, forward;             // the cursor one step; at the range's edge the range grows
  int to_first, to_last;         // the cursor to an end of the range
  int grow_back, grow_forward;   // the range grows towards the block's size
};

// Let the user choose a range first..last along one axis, starting at the cursor: `at` is the
// cursor's place on the axis, `go` moves it there, `allowed` says whether a place may join the
// range, `show` shows the range. False when cancelled.
template <class At, class Go, class Allowed, class Show>
bool choose_range(const RangeKeys& k, int64_t size, At at, Go go, Allowed allowed, Show show, int64_t* first,
                  int64_t* last) {
  int64_t a = at(), b = at();
  const ScreenOverlay overlay([&] { show(a, b); });  // a change of screen size: shown again
  for (;;) {
    show(a, b);
    const int c = next_choice();
    if (c == k.back) {
      if (at() == a) {
        if (allowed(a - 1)) go(--a);
      } else {
        go(--b);
      }
    } else if (c == k.forward) {
      if (at() == b) {
        if (allowed(b + 1)) go(++b);
      } else {
        go(++a);
      }
    } else if (c == k.to_first) {
      go(a);
    } else if (c == k.to_last) {
      go(b);
    } else if (c == k.grow_back) {
      while (a == at() && b - a + 1 < size && allowed(a - 1)) --a;
    } else if (c == k.grow_forward) {
      while (b - a + 1 < size && allowed(b + 1)) ++b;
    } else if (c == cmd::Rturn) {
      *first = a;
      *last = b;
      return true;
    } else if (c == cmd::AbortCommand) {
      return false;
    }
  }
}

// The target lines first..last, chosen with the cursor. False when cancelled.
bool choose_lines(WindowRecord* w, const FileRecord* src, int32_t* first, int32_t* last) {
  const FileRecord* f = w->file_info;
  const bool same = f == src;
  const int32_t height = src->block_er - src->block_br + 1;
  const RangeKeys keys{cmd::LineUp, cmd::LineDown, cmd::BegOfLine, cmd::EndOfLine, cmd::ScrollUpLine,
                       cmd::ScrollDnLine};
  int64_t a = 0, b = 0;
  const bool chosen = choose_range(
      keys, height, [&] { return int64_t{w->rline}; }, [&](int64_t n) { go_line(w, static_cast<int32_t>(n)); },
      [&](int64_t n) { return n >= 1 && n <= f->length && !(same && n >= src->block_br && n <= src->block_er); },
      [&](int64_t lo, int64_t hi) {
        set_swap_range(f, static_cast<int32_t>(lo), static_cast<int32_t>(hi));
        show_choice(w, "Select swap lines with Ctrl+Up/Down, Up/Down, Home/End, Enter/Esc.");
      },
      &a, &b);
  *first = static_cast<int32_t>(a);
  *last = static_cast<int32_t>(b);
  return chosen;
}

// The target columns first..last on the block's height of lines from the cursor line. False when
// cancelled.
bool choose_columns(WindowRecord* w, const FileRecord* src, int* first, int* last) {
  const FileRecord* f = w->file_info;
  const int32_t height = src->block_er - src->block_br + 1;
  const int width = src->block_ec - src->block_bc + 1;
  const bool beside = f == src && w->rline <= src->block_er && w->rline + height - 1 >= src->block_br;
  const RangeKeys keys{cmd::CharLeft, cmd::CharRight, cmd::BegOfLine, cmd::EndOfLine, cmd::WordLeft, cmd::WordRight};
  int64_t a = 0, b = 0;
  const bool chosen = choose_range(
      keys, width, [&] { return int64_t{w->rcol}; }, [&](int64_t c) { go_column(w, static_cast<int>(c)); },
      [&](int64_t c) { return c >= 0 && c < max_line() - 1 && !(beside && c >= src->block_bc && c <= src->block_ec); },
      [&](int64_t lo, int64_t hi) {
        set_swap_range(f, w->rline, w->rline + height - 1, static_cast<int>(lo), static_cast<int>(hi));
        show_choice(w, "Select swap box with Ctrl+Left/Right, Left/Right, Home/End, Enter/Esc.");
      },
      &a, &b);
  *first = static_cast<int>(a);
  *last = static_cast<int>(b);
  return chosen;
}

// Whether the cursor stands above the box in its columns so near that a target of the box's
// height would run into it: then the target keeps the box's columns and its rows are chosen.
bool directly_above(const WindowRecord* w, const FileRecord* src) {
  const int32_t height = src->block_er - src->block_br + 1;
  return w->file_info == src && w->rline < src->block_br && w->rline + height - 1 >= src->block_br &&
         w->rcol >= src->block_bc && w->rcol <= src->block_ec;
}

// The target rows first..last above the box, in the box's columns. False when cancelled.
bool choose_rows_above(WindowRecord* w, const FileRecord* src, int32_t* first, int32_t* last) {
  const FileRecord* f = w->file_info;
  const int32_t height = src->block_er - src->block_br + 1;
  constexpr int none = -2;  // no key chooses this
  const RangeKeys keys{cmd::LineUp, cmd::LineDown, none, none, cmd::ScrollUpLine, none};
  int64_t a = 0, b = 0;
  const bool chosen = choose_range(
      keys, height, [&] { return int64_t{w->rline}; }, [&](int64_t n) { go_line(w, static_cast<int32_t>(n)); },
      [&](int64_t n) { return n >= 1 && n < src->block_br; },
      [&](int64_t lo, int64_t hi) {
        set_swap_range(f, static_cast<int32_t>(lo), static_cast<int32_t>(hi), src->block_bc, src->block_ec);
        show_choice(w, "Select swap box with Ctrl+Up, Up/Down, Enter/Esc.");
      },
      &a, &b);
  *first = static_cast<int32_t>(a);
  *last = static_cast<int32_t>(b);
  return chosen;
}

// The lines first..last of f, in order.
std::vector<TextLine*> lines_of(const FileRecord* f, int32_t first, int32_t last) {
  std::vector<TextLine*> out;
  TextLine* l = line_at(f, first, nullptr);
  for (int32_t n = first; n <= last && !is_sentinel(l); ++n, l = l->next) out.push_back(l);
  return out;
}

// Put the lines, unlinked, after p in f.
void link_after(FileRecord* f, TextLine* p, const std::vector<TextLine*>& lines) {
  for (TextLine* l : lines) {
    link_line_after(f, p, l);
    l->flags |= LINE_DIRTY;
    p = l;
  }
}

void unlink_all(FileRecord* f, const std::vector<TextLine*>& lines) {
  for (TextLine* l : lines) {
    if (state.lb.buff_node == l) {
      state.lb.copied = 0;
      state.lb.buff_node = nullptr;
    }
    unlink_line(f, l);
  }
}

// Exchange the block's lines and lines t1..t2 of the window's file by relinking them. The first
// line number the block's text has afterwards.
int32_t exchange_lines(FileRecord* src, FileRecord* dst, int32_t t1, int32_t t2) {
  const int32_t br = src->block_br, er = src->block_er;
  std::vector<TextLine*> a = lines_of(src, br, er);
  std::vector<TextLine*> b = lines_of(dst, t1, t2);
  const auto ha = static_cast<int32_t>(a.size()), hb = static_cast<int32_t>(b.size());
  if (src != dst) {
    TextLine* pa = a.front()->prev;
    TextLine* pb = b.front()->prev;
    unlink_all(src, a);
    unlink_all(dst, b);
    link_after(src, pa, b);
    link_after(dst, pb, a);
    return t1;
  }
  // One file: the earlier range's place is taken first.
  const bool block_first = br < t1;
  const std::vector<TextLine*>& x = block_first ? a : b;
  const std::vector<TextLine*>& y = block_first ? b : a;
  TextLine* px = x.front()->prev;
  TextLine* py = y.front()->prev;
  const bool adjacent = py == x.back();
  unlink_all(src, x);
  unlink_all(src, y);
  link_after(src, px, y);
  link_after(src, adjacent ? y.back() : py, x);
  return block_first ? t1 + hb - ha : t1;
}

// New text for the columns col .. col + width - 1 of a line, named by its file and number.
struct Replacement {
  FileRecord* f;
  int32_t row;
  int col;
  int width;
  std::string text;
};

// The box slice of a line: columns col .. col + width - 1, blank where the line is shorter or
// missing (a line still to be appended).
std::string slice_of(const FileRecord* f, const TextLine* l, int col, int width) {
  std::string s = l ? block_text::shown_text(f, l) : std::string{};
  s = s.size() > static_cast<size_t>(col) ? s.substr(static_cast<size_t>(col), static_cast<size_t>(width)) : "";
  s.append(static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

// Lines of both files moved or got new text: their syntax states follow.
void states_after_swap(FileRecord* src, FileRecord* dst) {
  syntax_changed(src, src->line_list->next, src->length);
  if (dst != src) syntax_changed(dst, dst->line_list->next, dst->length);
}

}  // namespace

int swap_block(WindowRecord* w, FileRecord* src, WindowRecord* src_window) {
  FileRecord* dst = w->file_info;
  const int kind = src->block_type;
  const int32_t height = src->block_er - src->block_br + 1;
  const int bc = src->block_bc, ec = src->block_ec;
  bool chosen;
  bool above = false;  // a box target above the box in its columns: rows were chosen
  int32_t t1 = w->rline, t2 = w->rline;
  int c1 = 0, c2 = 0;
  display.choosing_swap = true;
  if (kind == BLOCK_LINE) {
    chosen = choose_lines(w, src, &t1, &t2);
  } else if (directly_above(w, src)) {
    above = true;
    c1 = bc;
    c2 = ec;
    chosen = choose_rows_above(w, src, &t1, &t2);
  } else {
    // The target has the box's height from the cursor line; lines past the end of the file are
    // appended once the target is accepted.
    t2 = t1 + height - 1;
    chosen = choose_columns(w, src, &c1, &c2);
  }
  display.choosing_swap = false;
  clear_swap_range();
  draw_mode_line();
  block_text::redraw(dst);
  if (!chosen) return -1;

  if (kind == BLOCK_LINE) {
    editing::mark_modified(src_window);
    if (dst != src) editing::mark_modified(w);
    const int32_t at = exchange_lines(src, dst, t1, t2);
    hide_block(src);
    dst->block_type = -BLOCK_LINE;
    dst->block_br = at;
    dst->block_er = at + height - 1;
    states_after_swap(src, dst);
    return 0;
  }

  // Boxes: every slice is read before any line changes; a line that holds both a block slice
  // and a target slice gets both, the right one first.
  const int32_t br = src->block_br, er = src->block_er;
  const int wa = ec - bc + 1, wb = c2 - c1 + 1;
  std::vector<TextLine*> a, b;
  std::vector<Replacement> work;
  if (above) {
    // The rows from the target's first to the block's last turn over in the box's columns: the
    // block's slices first, then the rows between, then the target's.
    a = lines_of(src, t1, er);
    std::vector<int32_t> order;
    for (int32_t r = br; r <= er; ++r) order.push_back(r);
    for (int32_t r = t2 + 1; r < br; ++r) order.push_back(r);
    for (int32_t r = t1; r <= t2; ++r) order.push_back(r);
    for (size_t k = 0; k < order.size(); ++k)
      work.push_back({src, t1 + static_cast<int32_t>(k), bc, wa,
                      slice_of(src, a[static_cast<size_t>(order[k] - t1)], bc, wa)});
  } else {
    a = lines_of(src, br, er);
    b = lines_of(dst, t1, t2);
    b.resize(static_cast<size_t>(height), nullptr);  // rows past the end of the file
    for (int32_t i = 0; i < height; ++i) {
      work.push_back({src, br + i, bc, wa, slice_of(dst, b[static_cast<size_t>(i)], c1, wb)});
      work.push_back({dst, t1 + i, c1, wb, slice_of(src, a[static_cast<size_t>(i)], bc, wa)});
    }
  }
  // The line a row names; null for a row still to be appended.
  auto line_for = [&](const FileRecord* f, int32_t row) -> TextLine* {
    if (above) return a[static_cast<size_t>(row - t1)];
    if (f == src && row >= br && row <= er) return a[static_cast<size_t>(row - br)];
    return b[static_cast<size_t>(row - t1)];
  };
  std::stable_sort(work.begin(), work.end(), [](const Replacement& x, const Replacement& y) {
    if (x.f != y.f) return x.f < y.f;
    return x.row != y.row ? x.row < y.row : x.col > y.col;
  });
  // The new text of every line, checked against the limit before any is stored.
  std::vector<std::pair<Replacement*, std::string>> results;
  for (size_t i = 0; i < work.size();) {
    Replacement& r = work[i];
    const TextLine* l = line_for(r.f, r.row);
    std::string s = l ? block_text::editable(r.f, l) : std::string{};
    for (; i < work.size() && work[i].f == r.f && work[i].row == r.row; ++i) {
      const Replacement& x = work[i];
      const ByteOffset from = block_text::column_at(r.f, s, DisplayColumn(x.col), true);
      const ByteOffset to = block_text::column_at_end(r.f, s, DisplayColumn(x.col + x.width), true);
      s.replace(static_cast<size_t>(from.value()), static_cast<size_t>(to - from), x.text);
    }
    if (mode.trailing)
      while (!s.empty() && s.back() == ' ') s.pop_back();
    if (s.size() >= static_cast<size_t>(max_line())) {
      show_warning(WARN_ERROR, disp.message_line, "Error: line would be too long");
      return -1;
    }
    results.emplace_back(&r, std::move(s));
  }
  editing::mark_modified(src_window);
  if (dst != src) editing::mark_modified(w);
  if (!above && t2 > dst->length) {
    if (block_lines::extend_to(dst, t2) != 0) return -1;
    b = lines_of(dst, t1, t2);
  }
  for (auto& [r, s] : results) {
    TextLine* l = line_for(r->f, r->row);
    int len = 0;
    const char* text = line_text(l, &len);
    save_line(r->f, text, len);
    if (block_text::store(r->f, l, s.data(), static_cast<int>(s.size())) != 0) return -1;
  }
  const int at = above ? bc : dst == src && t1 == br && c1 > ec ? c1 + wb - wa : c1;
  hide_block(src);
  dst->block_type = -BLOCK_BOX;
  dst->block_br = t1;
  dst->block_er = t1 + height - 1;
  dst->block_bc = static_cast<int32_t>(at);
  dst->block_ec = static_cast<int32_t>(at + wa - 1);
  states_after_swap(src, dst);
  return 0;
}

}  // namespace wyr
