// Keeping the marks on the same text while lines and characters come and go, and making the block
// ready for an operation.
#include <algorithm>
#include <cstdlib>

#include "block/block.h"
#include "block/block_text.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "text/lines.h"

namespace wyr {

namespace {
// Set by each prepare_block and read back through block_window; a prepare_block that fails leaves
// it null.
WindowRecord* found_window = nullptr;

int32_t col16(int c) { return static_cast<int32_t>(c); }
}  // namespace

WindowRecord* block_window() { return found_window; }

int prepare_block(WindowRecord* w) {
  found_window = nullptr;
  FileRecord* f = state.marked_file;
  // Nothing is done for a block that is unmarked, marked nowhere, or hidden (a negative kind).
  if (!state.marked || !f || f->block_type <= BLOCK_NONE) return -1;
  if (f->block_er > f->length) {
    f->block_er = f->length;
    // A stream that now ends on the same line it begins, with an end column of -1 (to the end of
    // the line), covers exactly one whole line, so it becomes a line block.
    if (f->block_type == BLOCK_STREAM && f->block_br == f->block_er && f->block_ec == -1) {
      f->block_type = BLOCK_LINE;
      f->block_ec = 0;
    }
  }
  if (w && w->file_info == f) {
    found_window = w;
  } else {
    found_window = first_window_on(f);
  }
  // A begin line outside the file, an end line above the begin line, or no window showing the file
  // hides the block, and the call reports -1.
  if (f->block_br < 1 || f->block_br > f->length || f->block_er < f->block_br || !found_window) {
    hide_block(f);
    found_window = nullptr;
    return -1;
  }
  // The line numbers are what edits keep current; the line pointers are looked up again from them
  // on each preparation.
  f->block_begin = line_at(f, f->block_br, nullptr);
  f->block_end = line_at(f, f->block_er, nullptr);
  return 0;
}

void block_adjust_lines(WindowRecord* w, int32_t line, int col, int32_t change, LineChange why) {
  FileRecord* f = w->file_info;
  const int kind = std::abs(f->block_type);
  // An edit below the end line cannot move any mark.
  if (kind == BLOCK_NONE || f->block_er < line) return;
  const bool insert = change > 0;
  const bool split = why == LineChange::Split;
  int32_t& br = f->block_br;
  int32_t& er = f->block_er;
  int32_t& bc = f->block_bc;
  int32_t& ec = f->block_ec;
  const bool here = state.marked && state.marked_file == f;

  if (line < br) {
    br += change;
    er += change;
  } else if (line > br && line < er) {
    er += change;
  } else if (br == er) {
    if (!insert) {
      if (why == LineChange::Deleted) {
        if (here) hide_block(f);
      } else {  // joined onto the end of the line above
        --br;
        --er;
        bc = col16(bc + col);
        if (ec != -1) ec = col16(ec + col);
      }
    } else if (!split) {
      // An added or duplicated line below leaves the block alone.
    } else if (kind == BLOCK_LINE) {
      ++er;
    } else if (bc < col) {
      // The split leaves the block's start on this line, so the block ends at the split.
      if (ec >= col) ec = col16(col);
    } else {
      ++br;
      ++er;
      bc = col16(bc - col);
      if (ec != -1) ec = col16(ec - col);
    }
  } else if (line == br) {
    er += change;
    if (insert) {
      if (split && kind != BLOCK_LINE && bc >= col) {
        ++br;
        if (kind == BLOCK_STREAM) bc = col16(bc - col);
      }
    } else if (why == LineChange::Deleted) {
      // Deleting the begin line moves a stream's start to column 0 of the next line. If the block
      // then covers one whole line, it becomes a line block.
      if (kind == BLOCK_STREAM) {
        bc = 0;
        if (ec == -1 && br == er) f->block_type = static_cast<int32_t>(f->block_type > 0 ? BLOCK_LINE : -BLOCK_LINE);
      }
    } else if (kind != BLOCK_BOX) {
      --br;
      if (kind == BLOCK_STREAM) bc = col16(bc + col);
    }
  } else {  // on the end line of a longer block
    if (!insert) {
      --er;
      if (kind == BLOCK_STREAM) {
        if (why == LineChange::Deleted)
          ec = -1;
        else if (ec != -1)
          ec = col16(ec + col);
      }
    } else if (split) {
      if (kind == BLOCK_LINE || (kind == BLOCK_BOX && bc >= col)) {
        ++er;
      } else if (kind == BLOCK_STREAM && ec >= col) {
        ++er;
        ec = col16(ec - col);
      }
    }
  }

  // A block whose lines are all gone is hidden. An end line past the file is pulled back to the
  // file's last line, and a stream then runs to the end of that line.
  if (br > f->length) {
    if (state.marked && state.marked_file == f) hide_block(f);
  } else if (er > f->length) {
    er = f->length;
    if (kind == BLOCK_STREAM) ec = -1;
  }
  block_text::redraw(f);
}

void block_adjust_chars(FileRecord* f, int32_t line, int col, int count) {
  const int kind = std::abs(f->block_type);
  if (kind != BLOCK_BOX && kind != BLOCK_STREAM) return;
  int32_t& bc = f->block_bc;
  int32_t& ec = f->block_ec;
  const bool single = f->block_br == line && f->block_er == line;
  const bool stream_begin = kind == BLOCK_STREAM && !single && f->block_br == line;
  const bool stream_end = kind == BLOCK_STREAM && !single && f->block_er == line;
  // Only box and stream blocks on a single line, and the begin and end lines of a stream, have
  // columns that an edit inside a line can move.
  if (!single && !stream_begin && !stream_end) return;
  const int k = col;
  if (count > 0) {
    const int n = count;
    if (single) {
      // Single line, columns 4..9. Inserting 3 columns at 6 gives 4..12. Inserting at 10 leaves
      // the block alone.
      if (ec != -1 && ec < k) return;
      if (ec != -1) ec = col16(ec + n);
      if (bc >= k) bc = col16(bc + n);
    } else if (stream_end) {
      if (ec >= k) ec = col16(ec + n);
    } else if (bc >= k) {
      bc = col16(bc + n);
    }
  } else {
    const int n = -count;
    const int last = k + n - 1;
    if (single) {
      if (ec != -1 && ec < k) return;
      if (bc < k) {
        if (ec != -1) ec = col16(ec <= last ? k - 1 : ec - n);
      } else if (bc <= last) {
        // Every marked column is deleted, so the block is hidden and its kind is left negative.
        if (ec != -1 && ec <= last) {
          hide_block(f);
          if (f->block_type > 0) f->block_type = static_cast<int32_t>(-f->block_type);
        } else {
          // Single line, columns 4..9, deleting columns 2..5: the block becomes columns 2..5.
          bc = col16(k);
          if (ec != -1) ec = col16(ec - n);
        }
      } else {
        bc = col16(bc - n);
        if (ec != -1) ec = col16(ec - n);
      }
    } else if (stream_end) {
      // An end column of -1 means the end of the line, which no deletion moves.
      if (ec == -1) return;
      if (ec > last)
        ec = col16(ec - n);
      else if (ec >= k)
        ec = col16(std::max(0, k - 1));
    } else {
      if (bc > last)
        bc = col16(bc - n);
      else if (bc >= k)
        bc = col16(k);
    }
  }
  block_text::redraw(f);
}

}  // namespace wyr
