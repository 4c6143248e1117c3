// Markers 1 to 3, the previous position, the macro mark and the block's ends; the jumps between
// changed lines; and the registration of these commands.
#include "edit/markers.h"

#include <string>

#include "edit/movement.h"
#include "screen/placement.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "core/warning.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "text/lines.h"

namespace wyr {

void set_marker(const WindowRecord* w, Marker* m) {
  m->rline = w->rline;
  m->cline = w->cline;
  m->rcol = w->rcol;
  m->ccol = w->ccol;
  m->bcol = w->bcol;
  m->set = 1;
}

void save_previous_position(WindowRecord* w) { set_marker(w, &w->file_info->marker[0]); }

int go_to_marker(WindowRecord* w, Marker* m, int digit, bool save_previous) {
  // A copy, because saving the previous position may overwrite the marker itself.
  Marker to = *m;
  if (!to.set) {
    if (digit) {
      std::string text = "Marker   not set in this file";
      text[7] = static_cast<char>('0' + digit);
      show_warning(WARN_WARNING, w->bottom, text);
    }
    return -1;
  }
  if (leave_line(w) != 0) return -1;
  FileRecord* f = w->file_info;
  if (to.rline > f->length) to.rline = f->length;
  if (to.rline < 1) to.rline = 1;
  m->rline = to.rline;
  if (to.rline != w->rline && to.rcol != w->rcol) note_move(w, 0);
  if (save_previous) save_previous_position(w);

  WindowRecord p = *w;
  go_to_line(&p, to.rline, true);  // line 1 of an empty file is its end-of-file line
  p.rcol = to.rcol;
  if (to.bcol != w->bcol) {
    w->bcol = to.bcol;
    request_redraw(w);
  }
  w->ccol = to.ccol;  // the preferred screen column
  const int row = w->cline;
  apply_moved_position(w, &p);
  if (w->cline == row && (f->dirty & DIRTY_CURRENT)) set_row(w, to.cline);
  return 0;
}

int go_to_macro_mark(WindowRecord* w) { return go_to_marker(w, &state.macro_mark, 0, false); }

bool find_dirty_line(const WindowRecord* from, bool down, WindowRecord* to) {
  WindowRecord p = *from;
  auto step = [&](bool sentinels) { return down ? line_step_down(&p, sentinels) : line_step_up(&p, sentinels); };
  auto dirty = [&] { return !is_sentinel(p.ll) && (p.ll->flags & LINE_DIRTY); };
  // Out of the run of changed lines the cursor stands in, then on to the next changed line.
  while (dirty() && step(true)) {
  }
  while (!dirty())
    if (!step(false)) return false;
  *to = p;
  return true;
}

namespace {

}  // namespace

int set_mark_command(WindowRecord* w, cmd::CommandId command) {
  FileRecord* f = w->file_info;
  switch (command) {
    case cmd::SetMark1: set_marker(w, &f->marker[1]); break;
    case cmd::SetMark2: set_marker(w, &f->marker[2]); break;
    case cmd::SetMark3: set_marker(w, &f->marker[3]); break;
    default: set_marker(w, &state.macro_mark); break;
  }
  return 0;
}

// BlockBegin and BlockEnd: to one end of the block, or to its other column when the cursor is
// there already. The cursor keeps its row, screen column and base column as far as it can.
namespace {

int go_to_block_end(WindowRecord* w, bool begin) {
  const FileRecord* f = w->file_info;
  if (!state.marked || state.marked_file != f || f->block_type <= 0) return -1;
  Marker m{};
  m.rline = begin ? f->block_br : f->block_er;
  const int32_t here = begin ? f->block_bc : f->block_ec;
  const int32_t other = begin ? f->block_ec : f->block_bc;
  m.rcol = w->rline == m.rline && w->rcol == here ? other : here;
  m.cline = w->cline;
  m.ccol = w->ccol;
  m.bcol = w->bcol;
  m.set = 1;
  return go_to_marker(w, &m, 0, true);
}

}  // namespace

int goto_mark_command(WindowRecord* w, cmd::CommandId command) {
  FileRecord* f = w->file_info;
  switch (command) {
    case cmd::GotoMark1: return go_to_marker(w, &f->marker[1], 1, true);
    case cmd::GotoMark2: return go_to_marker(w, &f->marker[2], 2, true);
    case cmd::GotoMark3: return go_to_marker(w, &f->marker[3], 3, true);
    case cmd::PreviousPosition: return go_to_marker(w, &f->marker[0], 0, true);
    default: return go_to_block_end(w, command == cmd::BlockBegin);
  }
}

int dirty_line_command(WindowRecord* w, cmd::CommandId command) {
  if (leave_line(w) != 0) return -1;
  WindowRecord to;
  if (!find_dirty_line(w, command == cmd::NextDirtyLine, &to)) {
    show_warning(WARN_WARNING, w->bottom, "No dirty lines found");
    return -1;
  }
  note_move(w, 0);
  save_previous_position(w);
  apply_moved_position(w, &to);
  return 0;
}

int jump_command(WindowRecord* w, cmd::CommandId) {
  char answer[ANSWER_MAX + 1] = "";
  if (prompt_line("Position (line:col or +offset) : ", disp.message_line, answer, sizeof answer,
                  history(History::Positions)) <= 0)
    return -1;
  return jump_to_position(w, parse_position(answer));
}



}  // namespace wyr
