// The undo journal of cursor moves.
#include "edit/undo.h"

#include <cstdint>

#include "edit/movement.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/memory.h"
#include "core/state.h"
#include "text/load.h"

namespace wyr {

namespace {

// Link a zeroed record as the newest, dropping the oldest first when the journal is over its
// limit (so it holds at most undo_max + 1 records). Null when memory ran out.
UndoRecord* new_record(FileRecord* f) {
  const bool over = mode.undo_max != 0 ? f->undo_count > mode.undo_max : f->undo_count >= INT16_MAX;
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
    r->kind = static_cast<int16_t>(kind);
    if (state.command_count > 0) ++r->repeated;
  }
  r->line = w->rline;
  r->column = w->rcol;
  ++r->count;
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
