// The undo journal of cursor moves.
#include "core/line_limit.h"
#include "edit/undo.h"

#include <algorithm>
#include <cstdint>

#include "edit/movement.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/memory.h"
#include "core/state.h"
#include "text/journal.h"
#include "text/lines.h"
#include "text/load.h"
#include "screen/display.h"
#include "screen/placement.h"
#include "core/window_walk.h"

namespace wyr {

namespace {

// Link a zeroed record as the newest, dropping the oldest first when the journal is over its
// limit (so it holds at most undo_max + 1 records). Null when memory ran out.
UndoRecord* new_record(FileRecord* f) {
  const bool over = mode.undo_max != 0 ? f->undo_count > mode.undo_max : f->undo_count >= INT32_MAX;
  if (over && f->undo_bottom) {
    UndoRecord* oldest = f->undo_bottom;
    f->undo_bottom = oldest->newer;
    if (f->undo_bottom)
      f->undo_bottom->older = nullptr;
    else
      f->undo_top = nullptr;
    mem::free(oldest);
    --f->undo_count;
  }
  int err = 0;
  auto* r = static_cast<UndoRecord*>(mem::alloc_zeroed(sizeof(UndoRecord), &err));
  if (!r) return nullptr;
  r->older = f->undo_top;
  if (f->undo_top) f->undo_top->newer = r;
  f->undo_top = r;
  if (!f->undo_bottom) f->undo_bottom = r;
  ++f->undo_count;
  return r;
}

}  // namespace

void journal_note_move(WindowRecord* w, int kind) {
  if (!mode.undo_move) return;
  FileRecord* f = w->file_info;
  UndoRecord* r = f->undo_top;
  if (kind == 0 || !r || r->kind != kind) {
    r = new_record(f);
    if (!r) return;
    r->kind = static_cast<int32_t>(kind);
    if (state.command_count > 0) ++r->repeated;
  }
  r->line = w->rline;
  r->column = w->rcol;
  r->serial = journal_serial();
  ++r->count;
}

namespace {

void show_word(int word) {
  show_status_word(word);
  state.status_flag = 1;
}

// Put the cursor at line n, column col of its file, and have the file's windows drawn again.
void place(WindowRecord* w, int32_t n, int col) {
  WindowRecord p;
  copy_window(&p, w);
  const int32_t last = w->file_info->length;
  go_to_line(&p, n < 1 ? (last > 0 ? 1 : 0) : n > last ? last + 1 : n, true);
  p.rcol = static_cast<int32_t>(std::clamp(col, 0, max_line() - 1));
  apply_moved_position(w, &p);
  w->file_info->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
}

// The step's text came back: the cursor where it belongs, every window on the file redrawn.
void after_step(WindowRecord* w, int32_t line, int col) {
  place(w, line, col);
  for (WindowRecord* o : windows_on(w->file_info)) request_redraw(o);
}

}  // namespace

int undo_command(WindowRecord* w, cmd::CommandId) {
  if (!w) return -1;
  FileRecord* f = w->file_info;
  if (leave_line(w) != 0) return -1;
  int32_t line = 0;
  int32_t col = 0;
  uint64_t serial = 0;
  const bool change = journal_newest_place(f, &line, &col, &serial);
  UndoRecord* move = f->undo_top;
  if (mode.undo_move && move && (!change || move->serial > serial)) {
    // The newest thing to take back is a move.
    f->undo_top = move->older;
    if (f->undo_top)
      f->undo_top->newer = nullptr;
    else
      f->undo_bottom = nullptr;
    --f->undo_count;
    const int32_t to_line = move->line;
    const int to_col = move->column;
    mem::free(move);
    place(w, to_line, to_col);
    show_word(STATUS_UNDO_MOVE);
    return 0;
  }
  if (!change) return -1;
  StepPlace at;
  if (journal_undo(w, &at) < 0) return -1;
  after_step(w, at.line, at.col);
  show_word(at.grouped ? STATUS_UNDO_GROUP : STATUS_UNDO_ONE);
  return 0;
}

int redo_command(WindowRecord* w, cmd::CommandId) {
  if (!w) return -1;
  if (leave_line(w) != 0) return -1;
  StepPlace at;
  if (journal_redo(w, &at) < 0) return -1;
  after_step(w, at.line, at.col);
  show_word(at.grouped ? STATUS_UNDO_GROUP : STATUS_UNDO_ONE);
  return 0;
}

void free_undo_journal(FileRecord* f) {
  for (UndoRecord* r = f->undo_top; r;) {
    UndoRecord* older = r->older;
    mem::free(r);
    r = older;
  }
  f->undo_top = f->undo_reserved = f->undo_bottom = nullptr;
  f->undo_count = 0;
}



}  // namespace wyr
