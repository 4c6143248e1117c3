// Moves by whole lines: up and down, down to the next line's start or indentation, scrolling
// the view by a row, and panning (the text moves under a cursor that keeps its row).
#include "edit/movement.h"
#include "screen/placement.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

namespace {

bool drawing_on(const WindowRecord* w) { return mode.draw_mode && !is_sentinel(w->ll); }

// The column NextLine puts the cursor on: the first non-blank column of the cursor line or, with
// auto-indent or dynamic wrap, of the nearest line at or above it that is not blank.
int indentation_column(const WindowRecord* w) {
  const FileRecord* f = w->file_info;
  const bool tabs = tabs_counted(f);
  const TextLine* l = w->ll;
  int len = 0;
  if (mode.indent || mode.word_wrap == 2) {
    for (;; l = l->prev) {
      if (!l->prev) return 0;  // the top-of-file line
      const char* text = line_text(l, &len);
      if (!is_sentinel(l) && !is_blank_line(text, len, tabs)) break;
    }
  }
  const char* text = line_text(l, &len);
  return first_non_blank(text, len, tabs, f->ptab_size);
}

}  // namespace

int step_down(WindowRecord* w, int kind) {
  FileRecord* f = w->file_info;
  if (w->rline > f->length) return STEP_AT_END;
  const bool drawing = drawing_on(w);
  bool appended = false;
  if (drawing && w->rline == f->length && movement_hooks.draw_append_line) {
    // Drawing never leaves the cursor on the end-of-file line.
    if (movement_hooks.draw_append_line(w) != 0) return STEP_AT_END;
    appended = true;
  }
  if (drawing && movement_hooks.draw_vertical) movement_hooks.draw_vertical(w, DRAW_LEAVE_DOWN);
  if (leave_line(w) != 0) return STEP_FAILED;
  note_move(w, kind);
  WindowRecord p = *w;
  line_step_down(&p, true);
  apply_moved_position(w, &p);
  if (drawing && !appended && !is_sentinel(w->ll) && movement_hooks.draw_vertical)
    movement_hooks.draw_vertical(w, DRAW_ARRIVE_FROM_ABOVE);
  return STEP_OK;
}

int step_up(WindowRecord* w, int kind) {
  if (w->rline == 0) return STEP_AT_END;
  const bool drawing = drawing_on(w);
  if (drawing && movement_hooks.draw_vertical) movement_hooks.draw_vertical(w, DRAW_LEAVE_UP);
  if (leave_line(w) != 0) return STEP_FAILED;
  note_move(w, kind);
  WindowRecord p = *w;
  line_step_up(&p, true);
  apply_moved_position(w, &p);
  if (drawing) {
    if (is_sentinel(w->ll)) {
      if (movement_hooks.draw_insert_top_line) movement_hooks.draw_insert_top_line(w);
    } else if (movement_hooks.draw_vertical) {
      movement_hooks.draw_vertical(w, DRAW_ARRIVE_FROM_BELOW);
    }
  }
  return STEP_OK;
}

int line_up(WindowRecord* w, cmd::CommandId) { return step_up(w, cmd::LineDown) == STEP_OK ? 0 : -1; }
int line_down(WindowRecord* w, cmd::CommandId) { return step_down(w, cmd::LineUp) == STEP_OK ? 0 : -1; }

int next_line(WindowRecord* w, cmd::CommandId) {
  const int r = step_down(w, 0);
  if (r == STEP_FAILED) return -1;
  // The column is set on the line the cursor stayed on too.
  go_to_column(w, DisplayColumn(indentation_column(w)));
  return r == STEP_OK ? 0 : -1;
}

int beg_next_line(WindowRecord* w, cmd::CommandId) {
  const int r = step_down(w, w->rcol == 0 ? cmd::LineUp : 0);
  if (r == STEP_FAILED) return -1;
  go_to_column(w, DisplayColumn(0));
  return r == STEP_OK ? 0 : -1;
}

int scroll_up_line(WindowRecord* w, cmd::CommandId) {
  if (w->rline == 0) return -1;
  const bool top_shown = w->cline - w->first_row >= w->rline;
  if (top_shown || w->cline >= w->bottom) {
    // The cursor line would leave the view (or nothing is above it to scroll in): step up.
    if (leave_line(w) != 0) return -1;
    note_move(w, cmd::LineDown);
    WindowRecord p = *w;
    line_step_up(&p, true);
    place_at_row(w, &p, top_shown ? w->cline - 1 : w->cline);
    return 0;
  }
  note_move(w, cmd::LineDown);
  set_row(w, w->cline + 1);
  request_redraw(w);
  return 0;
}

int scroll_down_line(WindowRecord* w, cmd::CommandId) {
  if (w->cline <= w->first_row) {
    if (w->rline > w->file_info->length) return -1;
    if (leave_line(w) != 0) return -1;
    note_move(w, cmd::LineUp);
    WindowRecord p = *w;
    line_step_down(&p, true);
    place_at_row(w, &p, w->cline);
    return 0;
  }
  note_move(w, cmd::LineUp);
  set_row(w, w->cline - 1);
  request_redraw(w);
  return 0;
}

int pan_up(WindowRecord* w, cmd::CommandId) {
  if (w->cline - w->first_row >= w->rline) return -1;  // the top-of-file line is on the top row
  if (leave_line(w) != 0) return -1;
  note_move(w, cmd::PanDn);
  WindowRecord p = *w;
  line_step_up(&p, true);
  place_at_row(w, &p, w->cline);
  return 0;
}

int pan_down(WindowRecord* w, cmd::CommandId) {
  if (w->rline > w->file_info->length) return -1;
  if (leave_line(w) != 0) return -1;
  note_move(w, cmd::PanUp);
  WindowRecord p = *w;
  line_step_down(&p, true);
  place_at_row(w, &p, w->cline);
  return 0;
}

}  // namespace wyr
