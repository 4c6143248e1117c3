// Marking the block, extending it, marking the word, string or paragraph around the cursor on
// a repeated mark command, hiding and showing it, and moving the marks.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/line_limit.h"
#include "block/block.h"
#include "block/block_text.h"
#include "edit/edit_common.h"
#include "core/chars.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/utf8.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

namespace {


// Maps a kind command to its block kind. Other commands reuse the file's kind when a block is
// shown. A hidden block, whose type hide_block stores negated, falls back to box.
int kind_of(int command, const FileRecord* f) {
  switch (command) {
    case cmd::MarkBox:
      return BLOCK_BOX;
    case cmd::MarkLine:
      return BLOCK_LINE;
    case cmd::MarkStream:
      return BLOCK_STREAM;
    default:  // MarkBegin and MarkEnd keep the kind of a marked block
      return f->block_type > BLOCK_NONE ? f->block_type : BLOCK_BOX;
  }
}

// The display text of line n of f (empty for a sentinel).
int text_of(const FileRecord* f, int32_t n, std::string& out) {
  return block_text::shown(f, line_at(f, n, nullptr), out);
}

// A line that is empty counts as blank too, because its first non-blank index 0 is not below its
// length 0.
bool blank_line(const FileRecord* f, int32_t n) {
  std::string t;
  const int len = text_of(f, n, t);
  return block_text::first_non_blank(t.data(), len) >= len;
}

// Only space and tab count as blank here; no other whitespace does.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The run of lines around line n for which keep(line) holds: first and last.
template <typename Keep>
std::pair<int32_t, int32_t> run_around(const FileRecord* f, int32_t n, Keep keep) {
  int32_t a = n, b = n;
  while (a > 1 && keep(a - 1)) --a;
  while (b < f->length && keep(b + 1)) ++b;
  return {a, b};
}

// Writes the five fields exactly as given and does not order them; callers that need begin before
// end call put_in_order afterwards.
void set_block(FileRecord* f, int kind, int32_t br, int bc, int32_t er, int ec) {
  f->block_type = static_cast<int32_t>(kind);
  f->block_br = br;
  f->block_bc = static_cast<int32_t>(bc);
  f->block_er = er;
  f->block_ec = static_cast<int32_t>(ec);
}

// A mark command given again right after itself: the word, string, lines or paragraph around
// the cursor, by the repeat count n.
void mark_surroundings(WindowRecord* w, int kind, int n) {
  FileRecord* f = w->file_info;
  const int32_t r = w->rline;
  const int c = w->rcol;
  std::string t;
  const int len = text_of(f, r, t);
  const bool blank = block_text::first_non_blank(t.data(), len) >= len;
  // A blank cursor line leaves nothing to mark, except for a line block, whose first repeat marks
  // the run of blank lines. Because of this early return, paragraph() is only reached from a
  // non-blank line.
  if (blank && kind != BLOCK_LINE) return;
  auto paragraph = [&] { return run_around(f, r, [&](int32_t x) { return !blank_line(f, x); }); };

  // The text holds its tabs expanded; in UTF-8 a character may take several bytes and a column
  // other than one, so the scans go by character and the block's edges are display columns.
  const bool utf8_text = f->utf8 != 0;
  const Measure m{1, utf8_text};
  // column turns a byte index into a display column. before and after step one character back or
  // forward; in 8-bit text that is a single byte.
  const auto column = [&](int i) { return index_to_column(t.data(), len, ByteOffset(i), m).value(); };
  const auto before = [&](int i) { return utf8_text ? utf8::char_start(t.data(), len, i - 1) : i - 1; };
  const auto after = [&](int i) {
    int bytes = 1;
    if (utf8_text) utf8::width_at(t.data(), len, i, &bytes);
    return i + bytes;
  };
  const int width = column(len);
  if (kind == BLOCK_BOX) {
    if (n == 1) {
      // The cursor column becomes a byte index. Nothing is marked past the end of the text or on a
      // blank. Word characters group with word characters; any other character groups with its run
      // of non-blanks. The end column is column(b) - 1, so the block includes the last character's
      // final column.
      const int i = column_to_index(t.data(), len, DisplayColumn(c), m).value();
      if (i >= len || is_blank(t[i])) return;
      const bool word = word_char_at(t.data(), len, i, utf8_text);
      auto same = [&](int j) { return word ? word_char_at(t.data(), len, j, utf8_text) : !is_blank(t[j]); };
      int a = i, b = after(i);
      while (a > 0 && same(a - 1)) a = before(a);
      while (b < len && same(b)) b = after(b);
      set_block(f, BLOCK_BOX, r, column(a), r, column(b) - 1);
    } else if (n == 2) {
      // The mark grows to the blank-delimited string. It starts from the previous block's columns
      // when that block began or ended on this line, and from the cursor otherwise, capped at
      // width - 1. For example, in "x=foo.bar y" with foo marked at columns 2..4, a runs back to 0
      // and b forward to 9, giving columns 0..8.
      if (c >= width) return;
      const auto index = [&](int col) { return column_to_index(t.data(), len, DisplayColumn(col), m).value(); };
      int a = index(std::min<int>(f->block_br == r ? f->block_bc : c, width - 1));
      int b = index(std::min<int>(f->block_er == r ? f->block_ec : c, width - 1));
      while (a > 0 && !is_blank(t[a - 1])) a = before(a);
      b = after(b);
      while (b < len && !is_blank(t[b])) b = after(b);
      set_block(f, BLOCK_BOX, r, column(a), r, column(b) - 1);
    } else if (n == 3) {
      auto [first, last] = paragraph();
      // lo starts at max_line() so that any line lowers it. The box spans the leftmost first
      // non-blank and the last column of the widest line in the paragraph.
      int lo = max_line(), hi = 0;
      for (int32_t x = first; x <= last; ++x) {
        std::string u;
        const int ul = text_of(f, x, u);
        lo = std::min(lo, block_text::first_non_blank(u.data(), ul));
        hi = std::max(hi, text_width(u.data(), ul, m) - 1);
      }
      set_block(f, BLOCK_BOX, first, lo, last, hi);
    }
  } else if (kind == BLOCK_LINE) {
    if (n == 1) {
      std::pair<int32_t, int32_t> run;
      if (blank) {
        run = run_around(f, r, [&](int32_t x) { return blank_line(f, x); });
      } else {
        // A run of non-blank lines indented at least as far as the cursor line. For example, with
        // an indent of 4, lines indented 4 and 8 join the run, while a line indented 2 or a blank
        // line stops it.
        const int indent = block_text::first_non_blank(t.data(), len);
        run = run_around(f, r, [&](int32_t x) {
          std::string u;
          const int ul = text_of(f, x, u);
          const int fnb = block_text::first_non_blank(u.data(), ul);
          return fnb < ul && fnb >= indent;
        });
      }
      set_block(f, BLOCK_LINE, run.first, 0, run.second, 0);
    } else if (n == 2) {
      // Each further repeat grows the line block by one line at each end, kept within
      // 1..f->length.
      set_block(f, BLOCK_LINE, std::max<int32_t>(1, f->block_br - 1), f->block_bc,
                std::min<int32_t>(f->length, f->block_er + 1), f->block_ec);
    } else if (n == 3) {
      if (blank) return;
      auto [first, last] = paragraph();
      set_block(f, BLOCK_LINE, first, 0, last, 0);
    }
  } else {
    if (n == 1) {
      // Marks from the line's first non-blank to its last column.
      set_block(f, BLOCK_STREAM, r, block_text::first_non_blank(t.data(), len), r, width - 1);
    } else if (n == 2) {
      auto [first, last] = paragraph();
      std::string u;
      const int ul = text_of(f, first, u);
      const int fnb = block_text::first_non_blank(u.data(), ul);
      const int last_len = text_of(f, last, u);
      // The paragraph is marked from the first line's first non-blank to the last line's final
      // column; the max keeps that end column from dropping below 0.
      set_block(f, BLOCK_STREAM, first, fnb, last, std::max(0, text_width(u.data(), last_len, m) - 1));
    }
  }
}

// MarkLine on a marked stream. Returns whether the command counts as a repeat for the next one.
bool line_on_stream(FileRecord* f, int32_t r, int c) {
  // The cursor is at or below the stream's start. The stream's end moves to line r with end column
  // -1, which printing takes as the end of the line, and false is returned. The exception is the
  // begin line itself, at or left of the begin column, or with the end already at -1.
  if (r >= f->block_br) {
    if (r != f->block_br || (c > f->block_bc && f->block_ec != -1)) {
      f->block_er = r;
      f->block_ec = -1;
      return false;
    }
    set_block(f, BLOCK_LINE, f->block_br, f->block_bc, r, c);
  } else if (c <= f->block_bc) {
    // Above the start and at or left of its column: an open-ended stream becomes a line block from
    // the cursor. Otherwise the block stays a stream from column 0 of line r.
    if (f->block_ec == -1)
      set_block(f, BLOCK_LINE, r, c, f->block_er, f->block_ec);
    else
      set_block(f, BLOCK_STREAM, r, 0, f->block_er, f->block_ec);
  } else {
    set_block(f, BLOCK_LINE, r, f->block_bc, f->block_er, f->block_ec);
  }
  return true;
}

// Begin before end; columns in order where the kind needs it.
void put_in_order(FileRecord* f) {
  // Swapping rows on a stream also swaps the columns, since they belong to the begin and end
  // points. An open end (-1) never moves to the begin.
  const bool stream = f->block_type == BLOCK_STREAM;
  if (f->block_br > f->block_er) {
    std::swap(f->block_br, f->block_er);
    if (stream && f->block_ec != -1) std::swap(f->block_bc, f->block_ec);
  }
  // Columns alone are swapped for boxes and line blocks, and for a one-line stream with a real
  // end. On a multi-line stream the begin column may exceed the end column.
  if (f->block_bc > f->block_ec &&
      (!stream || (f->block_br == f->block_er && f->block_ec != -1)))
    std::swap(f->block_bc, f->block_ec);
}

}  // namespace

void hide_block(FileRecord* f) {
  // Negating keeps the kind and coordinates, so unmark_block can show the block again by negating
  // it back. The mark is dropped only when this file holds it.
  if (f->block_type > BLOCK_NONE) f->block_type = static_cast<int32_t>(-f->block_type);
  if (state.marked && state.marked_file == f) state.marked = 0;
  block_text::redraw(f);
}

int mark_block(WindowRecord* w, cmd::CommandId command) {
  if (is_sentinel(w->ll)) return -1;
  FileRecord* f = w->file_info;
  // Only one file may hold the mark at a time.
  if (state.marked && state.marked_file != f) {
    editing::complain("a block is already defined in another file");
    return -1;
  }
  const bool kind_command = command == cmd::MarkBox || command == cmd::MarkLine || command == cmd::MarkStream;
  const int kind = kind_of(command, f);
  const int32_t r = w->rline;
  const int c = w->rcol;
  // A hidden or empty block counts as fresh, so it is replaced rather than extended.
  const bool fresh = !state.marked || f->block_type <= BLOCK_NONE;
  state.marked = 1;
  state.marked_file = f;

  // A kind command repeated on a shown block marks around the cursor, with the repeat count
  // choosing word, string, lines or paragraph. The line is written back first so that the text
  // mark_surroundings reads is current.
  if (kind_command && state.command_count > 0 && !fresh) {
    if (editing::write_back(w) != 0) return -1;
    mark_surroundings(w, kind, state.command_count);
    block_text::redraw(f);
    return 0;
  }

  // A fresh block starts as the single cursor position, so MarkBegin or MarkEnd then moves only
  // one edge of it.
  if (fresh) set_block(f, kind, r, c, r, c);
  if (command == cmd::MarkBegin) {
    f->block_br = r;
    f->block_bc = static_cast<int32_t>(c);
  } else if (command == cmd::MarkEnd) {
    f->block_er = r;
    // An open stream end (-1) is kept when MarkEnd moves the end row.
    if (!(f->block_type == BLOCK_STREAM && f->block_ec == -1)) f->block_ec = static_cast<int32_t>(c);
  } else if (!fresh) {
    if (kind == BLOCK_LINE && f->block_type == BLOCK_STREAM) {
      // The next MarkLine extends again rather than marking around the cursor.
      if (!line_on_stream(f, r, c)) state.command_count = -1;
      put_in_order(f);
      block_text::redraw(f);
      return 0;
    }
    // Above the block, the begin row moves to the cursor. The begin column takes the cursor column
    // if it is left of the current one, or always for a stream. Otherwise the end column takes it.
    // At or below the begin row, the end moves to the cursor.
    if (r < f->block_br) {
      f->block_br = r;
      if (c <= f->block_bc || kind == BLOCK_STREAM)
        f->block_bc = static_cast<int32_t>(c);
      else
        f->block_ec = static_cast<int32_t>(c);
    } else {
      f->block_er = r;
      f->block_ec = static_cast<int32_t>(c);
    }
  }
  // The kind is set after the extension, so for example MarkBox on a line block turns it into a
  // box.
  f->block_type = static_cast<int32_t>(kind);
  put_in_order(f);
  block_text::redraw(f);
  return 0;
}

void mark_range(WindowRecord* w, int kind, int32_t r1, int c1, int32_t r2, int c2) {
  FileRecord* f = w->file_info;
  // Unlike mark_block, a block in another file is hidden rather than refused.
  if (state.marked && state.marked_file != f) hide_block(state.marked_file);
  state.marked = 1;
  state.marked_file = f;
  set_block(f, kind, r1, c1, r2, c2);
  put_in_order(f);
  block_text::redraw(f);
}

void mark_word(WindowRecord* w) {
  if (is_sentinel(w->ll) || editing::write_back(w) != 0) return;
  FileRecord* f = w->file_info;
  if (state.marked) hide_block(state.marked_file);
  // After the hide, the type is negative or none, so an unchanged type means mark_surroundings
  // found no word. In that case nothing stays marked.
  const int32_t before = f->block_type;
  mark_surroundings(w, BLOCK_BOX, 1);
  if (f->block_type == before) return;  // not on a word
  state.marked = 1;
  state.marked_file = f;
  block_text::redraw(f);
}

int unmark_block(WindowRecord* w, cmd::CommandId) {
  if (state.marked) {
    hide_block(state.marked_file);
    return 0;
  }
  FileRecord* f = w->file_info;
  // A hidden block is shown again, but not while a macro is being recorded or executed.
  if (f->block_type < BLOCK_NONE && !mode.recording && !state.macro_executing) {
    f->block_type = static_cast<int32_t>(-f->block_type);
    state.marked = 1;
    state.marked_file = f;
    block_text::redraw(f);
  }
  return 0;
}

int move_mark(WindowRecord* w, cmd::CommandId) {
  if (!state.marked || !state.marked_file || is_sentinel(w->ll)) return -1;
  FileRecord* from = state.marked_file;
  FileRecord* f = w->file_info;
  // abs reads the kind whether the type is stored negated or not.
  const int kind = std::abs(from->block_type);
  const int32_t height = from->block_er - from->block_br;
  const int shift = w->rcol - from->block_bc;
  // The block keeps its height and moves its begin to the cursor. For example, a box (2,4)-(5,9)
  // with the cursor at (10,6) has height 3 and shift 2, giving (10,6)-(13,11); in a 12-line file
  // the end row becomes 12.
  int32_t er = w->rline + height;
  const bool clamped = er > f->length;
  if (clamped) er = f->length;
  int ec = from->block_ec;
  // A multi-line stream keeps its end column, but becomes open-ended (-1) when its end row was
  // clamped. Otherwise the end column shifts with the begin, kept in 0..max_line()-1.
  if (kind == BLOCK_STREAM && height > 0) {
    if (clamped) ec = -1;
  } else if (ec != -1) {
    ec = std::clamp(ec + shift, 0, max_line() - 1);
  }
  // Moving the mark to another file hides the block in the old file and passes the mark to the new
  // one.
  if (from != f) {
    hide_block(from);
    state.marked = 1;
    state.marked_file = f;
  }
  set_block(f, kind, w->rline, w->rcol, er, ec);
  block_text::redraw(f);
  return 0;
}

}  // namespace wyr
