// CopyBlock, KopyBlock, MoveBlock, DeleteBlock, OverlayBlock and SwapBlock: one front end that
// checks the block, the destination and the line limit, and a routine for each kind.
//
// Every routine reads what it needs from the source lines before it changes anything, so a
// destination that overlaps the block's own lines never sees half-changed text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/line_limit.h"
#include "block/block.h"
#include "block/block_lines.h"
#include "block/block_swap.h"
#include "block/block_text.h"
#include "edit/edit_common.h"
#include "edit/line_history.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "text/line_changes.h"
#include "text/lines.h"

namespace wyr {

namespace block_lines {

namespace {

// Trailing blanks go where the setting asks for it (as writing a line back does).
void trim(std::string& s) {
  if (!mode.trailing) return;
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

}  // namespace

void remember(FileRecord* f, const TextLine* l) {
  int len = 0;
  const char* text = line_text(l, &len);
  save_line(f, text, len);
}

int put(FileRecord* f, TextLine* l, std::string s) {
  trim(s);
  return block_text::store(f, l, s.data(), static_cast<int>(s.size()));
}

// A new line holding the text, linked after p.
TextLine* add_line_after(FileRecord* f, TextLine* p, std::string s) {
  trim(s);
  int err = 0;
  TextLine* n = new_line(LINE_DIRTY, &err);
  if (!n) return nullptr;
  link_line_after(f, p, n);
  if (!s.empty() && block_text::store(f, n, s.data(), static_cast<int>(s.size())) != 0) return nullptr;
  n->flags |= LINE_DIRTY;
  return n;
}

// Empty lines at the end of f until it has `last` lines. 0, or -1 with the message shown.
int extend_to(FileRecord* f, int32_t last) {
  while (f->length < last) {
    int err = 0;
    TextLine* n = new_line(LINE_DIRTY, &err);
    if (!n) {
      show_warning(WARN_WARNING, disp.message_line, "not enough memory for block");
      return -1;
    }
    link_line_after(f, f->line_list_end->prev, n);
  }
  return 0;
}

// Unlink and free lines first..last of f.
void free_lines(FileRecord* f, int32_t first, int32_t last) {
  TextLine* l = line_at(f, first, nullptr);
  for (int32_t n = first; n <= last && !is_sentinel(l); ++n) {
    TextLine* next = l->next;
    if (state.lb.buff_node == l) {
      state.lb.copied = 0;
      state.lb.buff_node = nullptr;
    }
    unlink_line(f, l);
    free_line(l);
    l = next;
  }
}

// Every window on f back on a line of the file, its position looked up again; markers, the
// breakpoint and the gutter in step with the new length.
void settle(FileRecord* f) {
  WindowRecord* any = nullptr;
  for (WindowRecord* o : windows_on(f)) {
    any = o;
    if (o->rline > f->length) o->rline = f->length;
    if (o->rline < 0) o->rline = 0;
    o->ll = line_at(f, o->rline, &o->bin_offset);
  }
  if (any) adjust_for_line_count(any, 0, INT32_MAX);
  syntax_changed(f, f->line_list->next, f->length);
  block_text::redraw(f);
}

std::vector<TextLine*> of_block(const FileRecord* f) {
  std::vector<TextLine*> lines;
  TextLine* l = f->block_begin;
  for (int32_t i = 0; i <= f->block_er - f->block_br && !is_sentinel(l); ++i, l = l->next) lines.push_back(l);
  return lines;
}

std::string box_slice(const FileRecord* f, const TextLine* l, int bc, int ec, bool* has_text) {
  std::string t = block_text::shown_text(f, l);
  *has_text = !t.empty();
  const int width = ec - bc + 1;
  std::string slice;
  if (f->utf8) {
    // Columns are not bytes: the slice is cut at characters (a wide one cut by an edge taken
    // whole) and padded to the box's width in columns.
    const ByteOffset from = block_text::column_at(f, t, DisplayColumn(bc), false);
    const ByteOffset to = block_text::column_at_end(f, t, DisplayColumn(ec + 1), false);
    if (from < to) slice = t.substr(static_cast<size_t>(from.value()), static_cast<size_t>(to - from));
    const int cells = block_text::width_of(f, slice).value();
    if (cells < width) slice.append(static_cast<size_t>(width - cells), ' ');
  } else {
    slice = t.size() > static_cast<size_t>(bc) ? t.substr(static_cast<size_t>(bc), static_cast<size_t>(width)) : "";
    if (slice.size() < static_cast<size_t>(width)) slice.append(static_cast<size_t>(width) - slice.size(), ' ');
  }
  return slice;
}

}  // namespace block_lines

namespace {

using namespace block_lines;

void too_long() { show_warning(WARN_ERROR, disp.message_line, "Error: line would be too long"); }

// A position in a file: line number and display column.
struct Spot {
  int32_t line;
  int col;
};

void set_marks(FileRecord* f, int kind, int32_t br, int bc, int32_t er, int ec) {
  f->block_type = static_cast<int32_t>(kind);
  f->block_br = br;
  f->block_bc = static_cast<int32_t>(bc);
  f->block_er = er;
  f->block_ec = static_cast<int32_t>(ec);
}

struct Op {
  int command;
  FileRecord* src;
  WindowRecord* src_window;
  FileRecord* dst;
  WindowRecord* w;
  Spot at;  // the destination
  bool same;
  bool copies() const { return command == cmd::CopyBlock || command == cmd::KopyBlock; }
};

// Line blocks.
int line_block(Op& op) {
  FileRecord* s = op.src;
  const int32_t br = s->block_br, er = s->block_er, height = er - br + 1;
  std::vector<std::string> texts;
  if (op.command != cmd::DeleteBlock) {
    for (TextLine* l = s->block_begin; ; l = l->next) {
      int len = 0;
      const char* t = line_text(l, &len);
      texts.emplace_back(t ? t : "", static_cast<size_t>(len));
      if (l == s->block_end) break;
    }
  }
  switch (op.command) {
    case cmd::CopyBlock:
    case cmd::KopyBlock: {
      const int32_t after = op.same && op.at.line >= br && op.at.line <= er ? er : op.at.line;
      editing::mark_modified(op.w);
      TextLine* p = line_at(op.dst, after, nullptr);
      int32_t made = 0;
      for (const std::string& t : texts) {
        int err = 0;
        TextLine* n = new_line_copy(t.data(), static_cast<int>(t.size()), LINE_DIRTY, &err);
        if (!n) {
          show_warning(WARN_WARNING, disp.message_line, "Out of memory");
          break;
        }
        link_line_after(op.dst, p, n);
        p = n;
        ++made;
      }
      block_lines_changed(op.w, after, made, LineChange::Added);
      if (op.same && after < br) {
        s->block_br += made;
        s->block_er += made;
      }
      return 0;
    }
    case cmd::MoveBlock: {
      editing::mark_modified(op.src_window);
      if (!op.same) editing::mark_modified(op.w);
      TextLine* first = s->block_begin;
      TextLine* after = op.w->ll;
      int32_t at = op.at.line;
      if (op.same && at > er) at -= height;
      TextLine* l = first;
      std::vector<TextLine*> moving;
      for (int32_t i = 0; i < height; ++i, l = l->next) moving.push_back(l);
      for (TextLine* m : moving) {
        if (state.lb.buff_node == m) {
          state.lb.copied = 0;
          state.lb.buff_node = nullptr;
        }
        unlink_line(s, m);
      }
      for (TextLine* m : moving) {
        link_line_after(op.dst, after, m);
        m->flags |= LINE_DIRTY;
        after = m;
      }
      if (op.same) {
        block_lines_moved(op.w, br, height, at);
      } else {
        block_lines_changed(op.src_window, br, -height, LineChange::Deleted);
        block_lines_changed(op.w, at, height, LineChange::Added);
      }
      set_marks(op.dst, -BLOCK_LINE, at + 1, s->block_bc, at + height, s->block_ec);
      return 0;
    }
    case cmd::DeleteBlock: {
      editing::mark_modified(op.src_window);
      for (TextLine* l = s->block_begin; ; l = l->next) {
        remember(s, l);
        if (l == s->block_end) break;
      }
      free_lines(s, br, er);
      block_lines_changed(op.src_window, br, -height, LineChange::Deleted);
      WindowRecord* sw = op.src_window;
      if (sw->rline >= br) sw->rline = std::max(br, sw->rline - height);
      return 0;
    }
    case cmd::OverlayBlock: {
      if (op.same && op.at.line == br) return 0;
      if (op.at.line < 1) return -1;
      if (extend_to(op.dst, op.at.line + height - 1) != 0) return -1;
      editing::mark_modified(op.w);
      TextLine* d = line_at(op.dst, op.at.line, nullptr);
      for (const std::string& t : texts) {
        remember(op.dst, d);
        if (put(op.dst, d, t) != 0) return -1;
        d = d->next;
      }
      return 0;
    }
    default:
      return -1;
  }
}

// Streams over several lines (or ending with a whole line).
int stream_block(Op& op) {
  FileRecord* s = op.src;
  const int32_t br = s->block_br, er = s->block_er;
  const int bc = s->block_bc, ec = s->block_ec;
  const bool whole_end = ec == -1;
  // The lines as the file keeps them; with real tabs the columns are cut between bytes, a tab
  // across the cut turned into spaces.
  std::string begin = block_text::editable(s, s->block_begin);
  std::string end = block_text::editable(s, s->block_end);
  const ByteOffset begin_at = block_text::column_at(s, begin, DisplayColumn(bc), true);
  const ByteOffset end_at =
      whole_end ? ByteOffset(static_cast<int>(end.size())) : block_text::column_at_end(s, end, DisplayColumn(ec + 1), true);
  // A destination on the end line right of the stream, as a byte offset in the end line's tail.
  const bool dest_in_tail = op.same && op.at.line == er && !whole_end && op.at.col > ec;
  const int tail_offset =
      dest_in_tail ? block_text::column_at(s, end, DisplayColumn(op.at.col), true) - end_at : 0;

  // What the stream holds: the begin line's part, the lines between, the end line's part.
  std::string first = begin.substr(static_cast<size_t>(begin_at.value()));
  std::vector<std::string> middle;
  // Lines strictly between the two (none when the stream begins and ends on one line).
  if (br < er)
    for (TextLine* l = s->block_begin->next; l != s->block_end; l = l->next) middle.push_back(block_text::editable(s, l));
  if (whole_end && br < er) middle.push_back(end);  // on one line, `first` already holds it
  std::string last;
  if (!whole_end) last = end.substr(0, static_cast<size_t>(end_at.value()));

  const bool removes = op.command == cmd::MoveBlock || op.command == cmd::DeleteBlock;
  const std::string head = begin.substr(0, static_cast<size_t>(begin_at.value()));
  std::string tail;
  if (!whole_end) tail = end.substr(static_cast<size_t>(end_at.value()));
  if (removes && head.size() + tail.size() >= static_cast<size_t>(max_line())) {
    too_long();
    return -1;
  }

  Spot at = op.at;
  std::string dest;
  if (op.command != cmd::DeleteBlock) {
    dest = block_text::editable(op.dst, line_at(op.dst, at.line, nullptr));
    std::string probe = dest;
    const ByteOffset cut = block_text::column_at(op.dst, probe, DisplayColumn(at.col), true);
    const size_t after = probe.size() - static_cast<size_t>(cut.value());
    if (static_cast<size_t>(cut.value()) + first.size() >= static_cast<size_t>(max_line()) ||
        after + last.size() >= static_cast<size_t>(max_line())) {
      too_long();
      return -1;
    }
  }

  if (removes) {
    editing::mark_modified(op.src_window);
    remember(s, s->block_begin);
    remember(s, s->block_end);
    if (put(s, s->block_begin, head + tail) != 0) return -1;
    free_lines(s, br + 1, er);
    // The lines between went; what is left of the end line follows the head on the begin line.
    block_lines_changed(op.src_window, br + 1, -(er - br), LineChange::Joined,
                        static_cast<int>(head.size()) - end_at.value());
    if (op.command == cmd::DeleteBlock) {
      WindowRecord* sw = op.src_window;
      if (sw->rline > br) sw->rline = std::max(br, sw->rline - (er - br));
      return 0;
    }
    // The destination as it stands after the closing up.
    if (op.same) {
      if (at.line > er) {
        at.line -= er - br;
      } else if (dest_in_tail) {
        // The tail now follows the head on the begin line.
        at.line = br;
        at.col = block_text::column_of(s, head + tail, ByteOffset(static_cast<int>(head.size()) + tail_offset)).value();
      }
      dest = block_text::editable(op.dst, line_at(op.dst, at.line, nullptr));
    }
  }

  if (at.line > op.dst->length) {
    if (extend_to(op.dst, at.line) != 0) return -1;
    dest.clear();
  }
  if (!removes) editing::mark_modified(op.w);
  else if (!op.same) editing::mark_modified(op.w);
  TextLine* d = line_at(op.dst, at.line, nullptr);
  remember(op.dst, d);
  const size_t cut = static_cast<size_t>(block_text::column_at(op.dst, dest, DisplayColumn(at.col), true).value());
  const std::string rest = dest.substr(cut);
  if (put(op.dst, d, dest.substr(0, cut) + first) != 0) return -1;
  int32_t made = 0;
  TextLine* p = d;
  for (const std::string& m : middle) {
    p = add_line_after(op.dst, p, m);
    if (!p) {
      show_warning(WARN_WARNING, disp.message_line, "Out of memory");
      return -1;
    }
    ++made;
  }
  if (!add_line_after(op.dst, p, last + rest)) {
    show_warning(WARN_WARNING, disp.message_line, "Out of memory");
    return -1;
  }
  ++made;
  block_lines_changed(op.w, at.line, made, LineChange::Added);

  if (op.copies() && op.same && (at.line < br || (at.line == br && at.col <= bc))) {
    s->block_br += made;
    s->block_er += made;
  }
  if (op.command == cmd::MoveBlock)
    set_marks(op.dst, -BLOCK_STREAM, at.line, at.col, at.line + (er - br), ec);
  return 0;
}

// Boxes, and streams within one line (as a box of their width).
int box_block(Op& op, int kind) {
  FileRecord* s = op.src;
  const int32_t br = s->block_br, er = s->block_er, height = er - br + 1;
  const int bc = s->block_bc, ec = s->block_ec, width = ec - bc + 1;
  std::vector<std::string> slices;
  std::vector<bool> has_text;
  TextLine* l = s->block_begin;
  for (int32_t i = 0; i < height; ++i, l = l->next) {
    bool text = false;
    slices.push_back(box_slice(s, l, bc, ec, &text));
    has_text.push_back(text);
  }

  const bool removes = op.command == cmd::MoveBlock || op.command == cmd::DeleteBlock;
  const bool overlay = op.command == cmd::OverlayBlock;
  Spot at = op.at;
  if (op.command == cmd::MoveBlock && op.same && at.line >= br && at.line <= er && at.col > ec) at.col -= width;

  // Every destination line stays within the limit.
  if (op.command != cmd::DeleteBlock) {
    if (at.col + width > max_line() - 1) {
      too_long();
      return -1;
    }
    TextLine* d = line_at(op.dst, at.line, nullptr);
    for (int32_t i = 0; i < height && !is_sentinel(d); ++i, d = d->next) {
      int len = static_cast<int>(block_text::shown_text(op.dst, d).size());
      if (removes && op.same && op.dst == s && at.line + i >= br && at.line + i <= er)
        len -= std::max(0, std::min(len, ec + 1) - bc);
      const int grown = overlay ? std::max(len, at.col + width) : std::max(len, at.col) + width;
      if (grown >= max_line()) {
        too_long();
        return -1;
      }
    }
  }

  if (removes) {
    editing::mark_modified(op.src_window);
    l = s->block_begin;
    for (int32_t i = 0; i < height; ++i, l = l->next) {
      std::string t = block_text::editable(s, l);
      if (block_text::width_of(s, t) <= DisplayColumn(bc)) continue;
      remember(s, l);
      const ByteOffset from = block_text::column_at(s, t, DisplayColumn(bc), false);
      const ByteOffset to = block_text::column_at_end(s, t, DisplayColumn(ec + 1), false);
      t.erase(static_cast<size_t>(from.value()), static_cast<size_t>(to - from));
      if (put(s, l, t) != 0) return -1;
    }
    if (op.command == cmd::DeleteBlock) return 0;
  }

  if (extend_to(op.dst, at.line + height - 1) != 0) return -1;
  if (!removes || !op.same) editing::mark_modified(op.w);
  TextLine* d = line_at(op.dst, at.line, nullptr);
  for (int32_t i = 0; i < height; ++i, d = d->next) {
    std::string t = block_text::editable(op.dst, d);
    if (t.empty() && !has_text[static_cast<size_t>(i)]) continue;
    if (!removes) remember(op.dst, d);
    const std::string& slice = slices[static_cast<size_t>(i)];
    const ByteOffset from = block_text::column_at(op.dst, t, DisplayColumn(at.col), true);
    if (overlay) {
      const ByteOffset to = block_text::column_at_end(op.dst, t, DisplayColumn(at.col + width), true);
      t.replace(static_cast<size_t>(from.value()), static_cast<size_t>(to - from), slice);
    } else {
      t.insert(static_cast<size_t>(from.value()), slice);
    }
    if (put(op.dst, d, t) != 0) return -1;
  }
  if (op.command == cmd::MoveBlock)
    set_marks(op.dst, -kind, at.line, at.col, at.line + height - 1, at.col + width - 1);
  return 0;
}

bool inside_stream(const FileRecord* f, Spot p) {
  const bool after_begin = p.line > f->block_br || (p.line == f->block_br && p.col >= f->block_bc);
  const bool before_end =
      p.line < f->block_er || (p.line == f->block_er && (f->block_ec == -1 || p.col <= f->block_ec));
  return after_begin && before_end;
}

}  // namespace

int block_operation(WindowRecord* w, cmd::CommandId command) {
  if (editing::write_back(w) != 0 || prepare_block(w) != 0) return -1;
  Op op{command, state.marked_file, block_window(), w->file_info, w, {w->rline, w->rcol}, false};
  op.same = op.src == op.dst;
  FileRecord* s = op.src;
  const bool needs_dest = command != cmd::DeleteBlock;
  const bool changes_src = command == cmd::MoveBlock || command == cmd::DeleteBlock || command == cmd::SwapBlock;
  if ((changes_src && s->read_only) || (needs_dest && op.dst->read_only)) return -1;
  const int kind = s->block_type;
  if (kind < BLOCK_BOX || kind > BLOCK_STREAM) return -1;
  if (needs_dest && is_sentinel(w->ll) && op.dst->length == 0 && command != cmd::SwapBlock) {
    // A file without lines: a line block goes in at its top; any other block goes into a first
    // line made for it, as the first key typed makes one.
    if (kind == BLOCK_LINE) {
      op.at = {0, 0};
    } else if (kind != BLOCK_STREAM || command != cmd::OverlayBlock) {
      const bool at_top = w->ll == op.dst->line_list;
      if (extend_to(op.dst, 1) != 0) return -1;
      settle(op.dst);
      if (at_top && editing::step_down(w) != 0) return -1;
      op.at = {w->rline, w->rcol};
    }
  } else if (needs_dest) {
    if (w->ll == op.dst->line_list_end) return -1;
    if (w->ll == op.dst->line_list && !(kind == BLOCK_LINE && command != cmd::SwapBlock)) return -1;
  }
  if (kind == BLOCK_STREAM && command == cmd::OverlayBlock) {
    editing::complain("cannot overlay stream blocks");
    return -1;
  }
  if (kind == BLOCK_STREAM && command == cmd::SwapBlock) {
    editing::complain("cannot swap stream blocks");
    return -1;
  }
  // A destination inside the block.
  if (op.same && needs_dest) {
    const Spot at = op.at;
    if (kind == BLOCK_BOX && command == cmd::MoveBlock && at.line == s->block_br && at.col >= s->block_bc &&
        at.col <= s->block_ec + 1)
      return -1;
    if (kind == BLOCK_BOX && command == cmd::SwapBlock && at.line >= s->block_br && at.line <= s->block_er &&
        at.col >= s->block_bc && at.col <= s->block_ec)
      return -1;
    if (kind == BLOCK_LINE && (command == cmd::MoveBlock || command == cmd::SwapBlock) && at.line >= s->block_br &&
        at.line <= s->block_er)
      return -1;
    if (kind == BLOCK_STREAM && inside_stream(s, at)) {
      if (command == cmd::MoveBlock) return -1;
      op.at = s->block_ec == -1 ? Spot{s->block_er + 1, 0} : Spot{s->block_er, s->block_ec + 1};
    }
  }

  const bool one_line_stream = kind == BLOCK_STREAM && s->block_br == s->block_er && s->block_ec != -1;
  int result;
  if (command == cmd::SwapBlock)
    result = swap_block(w, s, op.src_window);
  else if (kind == BLOCK_LINE)
    result = line_block(op);
  else if (kind == BLOCK_BOX || one_line_stream)
    result = box_block(op, kind);
  else
    result = stream_block(op);

  if (result == 0) {
    if (command == cmd::MoveBlock || command == cmd::DeleteBlock || command == cmd::CopyBlock) hide_block(s);
  }
  if (command == cmd::SwapBlock && result != 0) return result;  // cancelled: nothing changed
  const bool src_changed = changes_src || op.same;
  if (src_changed) settle(s);
  if (needs_dest && !op.same) settle(op.dst);
  return result;
}

}  // namespace wyr
