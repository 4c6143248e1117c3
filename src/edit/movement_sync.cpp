// Cursor synchronisation: while it is on, a movement command given in one window moves the
// cursors of all visible windows, each from where it stands.
#include "edit/movement.h"
#include "screen/display.h"
#include "core/state.h"
#include "core/window_walk.h"

namespace wyr {

namespace {

// Set while the other windows are moved, so that their moves do not synchronise again.
bool syncing = false;

}  // namespace

void sync_windows(WindowRecord* w, cmd::CommandId command, int (*run)(WindowRecord*, cmd::CommandId)) {
  if (!mode.sync || syncing) return;
  syncing = true;
  for (WindowRecord* o : all_windows()) {
    if (o == w || !o->visible) continue;
    run(o, command);
    draw_header(o);  // its position field
  }
  syncing = false;
  for (FileRecord* f = state.file_list; f; f = f->next)
    if (f->dirty) f->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
}

}  // namespace wyr
