// DefineDiff and RepeatDiff: the dialog that chooses the two windows and the options, the scan
// from their positions, and the end of diff mode when one of the windows goes.
#include <cstdio>
#include <string>

#include "core/state.h"
#include "core/warning.h"
#include "core/window_walk.h"
#include "edit/markers.h"
#include "edit/movement.h"
#include "edit/undo.h"
#include "platform/console_device.h"
#include "screen/console.h"
#include "screen/dialog.h"
#include "screen/display.h"
#include "screen/history.h"
#include "screen/placement.h"
#include "tools/diff.h"
#include "tools/tools.h"
#include "windows/windows.h"

namespace wyr {

namespace {

// Runs the diff commands. DefineDiff shows diff_dialog to name two windows and the ignore options,
// keeps the choice in the file-wide DiffState and scans at once. RepeatDiff scans again from both
// cursors with the kept choice. Each scan builds one DiffSide per window, calls diff_scan, then
// moves both windows to the difference found and highlights it, or warns. The hooks set by
// install_diff end diff mode when called for one of the two windows or with null, and report
// whether the dialog is running. These constants are indexes into diff_dialog.
constexpr int FIRST = 3, SECOND = 4, ALL_SPACE = 5, LEADING_SPACE = 6, BLANK_LINES = 7, END_OF_LINE = 8,
              CURRENT_POSITION = 9;

// Entry 0 holds the box size and the all-zero entry ends the list. FIRST and SECOND are text
// fields, and the rest are check boxes whose kind keeps their state from one DefineDiff to the
// next until install_diff resets them.
DialogItem diff_dialog[] = {
    {62, 10, 0, nullptr, nullptr, false, nullptr},
    {3, 2, ITEM_LABEL, "First window:", nullptr, false, nullptr},
    {3, 3, ITEM_LABEL, "Second window:", nullptr, false, nullptr},
    {19, 2, 8, nullptr, nullptr, false, nullptr},
    {19, 3, 8, nullptr, nullptr, false, nullptr},
    {3, 5, ITEM_UNCHECKED, "Ignore all space", nullptr, false, nullptr},
    {3, 6, ITEM_UNCHECKED, "Ignore leading space", nullptr, false, nullptr},
    {3, 7, ITEM_UNCHECKED, "Ignore blank lines", nullptr, false, nullptr},
    {34, 5, ITEM_UNCHECKED, "Ignore end of line", nullptr, false, nullptr},
    {34, 6, ITEM_UNCHECKED, "Current position", nullptr, false, nullptr},
    {0, 0, 0, nullptr, nullptr, false, nullptr},
};

struct DiffState {
  bool defined = false;
  bool choosing = false;  // the dialog runs: window names must be visible ones
  WindowRecord* first = nullptr;
  WindowRecord* second = nullptr;
  DiffOptions options;
} diff;

bool checked(int i) { return diff_dialog[i].kind == ITEM_CHECKED; }

// The next visible window after w, round the list; null when w is the only one.
WindowRecord* next_visible(WindowRecord* w) {
  // The walk starts after w and wraps from the list's end to state.window_list. It stops on
  // reaching w again, so w itself is never returned.
  for (WindowRecord* o = w->next ? w->next : state.window_list; o && o != w;
       o = o->next ? o->next : state.window_list)
    if (o->visible) return o;
  return nullptr;
}

std::string window_name(const WindowRecord* w) {
  char name[16];
  // The name is the file number followed by the window letter; file 2 with letter 'a' gives "2a".
  // This is the form find_window is then given back from the fields.
  std::snprintf(name, sizeof name, "%d%c", w->file_info->file_no, static_cast<char>(w->letter));
  return name;
}

int diff_callback(int index, const char* text) {
  // A field whose text finds no window is refused. Ticking ALL_SPACE greys LEADING_SPACE, which it
  // implies. On index 0 both names are checked: the failing field's index is returned, or -1 when
  // both name the same window, and only then are the windows stored.
  if (index == FIRST || index == SECOND) return find_window(text, disp.message_line) ? 0 : 1;
  if (index == ALL_SPACE) enable_check(diff_dialog, LEADING_SPACE, !checked(ALL_SPACE));
  if (index != 0) return 0;
  WindowRecord* a = find_window(dialog_text(diff_dialog, FIRST), disp.message_line);
  if (!a) return FIRST;
  WindowRecord* b = find_window(dialog_text(diff_dialog, SECOND), disp.message_line);
  if (!b) return SECOND;
  if (a == b) {
    show_warning(WARN_WARNING, disp.message_line, "DIFF windows are the same");
    return -1;
  }
  diff.first = a;
  diff.second = b;
  return 0;
}

// The side of a window from its cursor, or from the file's first line.
DiffSide side_of(WindowRecord* w, bool from_cursor) {
  const FileRecord* f = w->file_info;
  DiffSide s{};
  // A nonzero inflate_tabs lets a tab count as a blank for the space options.
  s.tab_is_blank = f->inflate_tabs != 0;
  if (from_cursor) {
    s.line = w->ll;
    s.line_no = w->rline;
    // rcol is a shown column while the scan works in byte offsets, so it is converted. The
    // end-of-file line has no text and starts at 0.
    s.col = is_sentinel(w->ll) ? 0 : shown_column_to_index(f, w->ll, DisplayColumn(w->rcol)).value();
  } else {
    s.line = f->line_list->next;
    s.line_no = 1;
    s.col = 0;
  }
  return s;
}

// The highlight of both differing lines goes; their windows are drawn again (but the one going
// away, which is drawn over anyway).
void clear_highlight(const WindowRecord* gone = nullptr) {
  for (int side = 0; side < 2; ++side) set_diff_highlight(side, nullptr, 0, 0);
  for (WindowRecord* o : {diff.first, diff.second})
    if (o && o != gone && o->visible) request_redraw(o, true);
}

void move_to(WindowRecord* w, int side, const DiffSide& s) {
  save_previous_position(w);
  journal_note_move(w, 0);
  // go_to_line works on the copy p, and apply_moved_position then carries p's position into w.
  WindowRecord p = *w;
  go_to_line(&p, s.line_no, true);
  p.rcol = static_cast<int32_t>(
      is_sentinel(s.line) ? 0 : index_to_shown_column(w->file_info, s.line, ByteOffset(s.col)).value());
  apply_moved_position(w, &p);
  // The highlight sits at the line and shown column of the difference, for this side.
  set_diff_highlight(side, w->file_info, s.line_no, p.rcol);
  w->file_info->dirty |= DIRTY_CURRENT;
  // The window that is not current shows its new position too.
  request_redraw(w, true);
  if (w != state.window && w->visible) draw_header(w);
}

int scan(WindowRecord* w, bool from_cursor) {
  DiffSide a = side_of(diff.first, from_cursor);
  DiffSide b = side_of(diff.second, from_cursor);
  DiffOptions o = diff.options;
  // Case counts only when mode.search_case is 2.
  o.ignore_case = mode.search_case != 2;
  // The lambda captures nothing, so it converts to the plain function pointer DiffOptions.stop
  // takes.
  o.stop = [] {
    key_ready();  // lets a waiting Ctrl-Break through
    return console_break();
  };
  show_status_word(STATUS_DIFFING);
  console_flush();
  // diff_scan moves a and b in place; with Found they hold where each text differs.
  const DiffResult r = diff_scan(a, b, o);
  clear_highlight();
  // A start on an end-of-file line fails quietly, with no warning.
  if (r == DiffResult::AtEnd) {
    show_status_word(STATUS_NONE);
    return -1;
  }
  if (r == DiffResult::Found) {
    move_to(diff.first, 0, a);
    move_to(diff.second, 1, b);
    show_status_word(STATUS_NONE);
    return 0;
  }
  // Reached for Equal and for Stopped alike. The break flag is cleared so a Ctrl-Break that
  // stopped the scan does not carry into later commands.
  state.control_break = 0;
  show_warning(WARN_ERROR, w->bottom, "DIFF:  Diffed until EOF(s).  No diff's were found");
  show_status_word(STATUS_NONE);
  return -1;
}

int define_diff(WindowRecord* w) {
  WindowRecord* other = next_visible(w);
  if (!other) {
    show_warning(WARN_WARNING, w->bottom, "Two visible windows required for diff'ing");
    return -1;
  }
  // The fields propose the current window and the next visible one.
  diff_dialog[FIRST].history = diff_dialog[SECOND].history = history(History::Windows);
  set_dialog_text(diff_dialog, FIRST, window_name(w).c_str());
  set_dialog_text(diff_dialog, SECOND, window_name(other).c_str());
  enable_check(diff_dialog, LEADING_SPACE, !checked(ALL_SPACE));
  // While this is true, the choosing_diff_windows hook answers true.
  diff.choosing = true;
  const int r = run_dialog(diff_dialog, diff_callback);
  diff.choosing = false;
  if (r < 0) return -1;
  diff.options.all_space = checked(ALL_SPACE);
  // All-space implies leading-space, whether or not the greyed box was ticked.
  diff.options.leading_space = checked(ALL_SPACE) || checked(LEADING_SPACE);
  diff.options.blank_lines = checked(BLANK_LINES);
  diff.options.end_of_line = checked(END_OF_LINE);
  if (leave_line(w) != 0) return -1;
  diff.defined = true;
  // With CURRENT_POSITION ticked both sides start at their cursors, otherwise at their files'
  // first lines.
  return scan(w, checked(CURRENT_POSITION));
}

}  // namespace

int diff_command(WindowRecord* w, cmd::CommandId command) {
  if (command == cmd::DefineDiff) return define_diff(w);
  if (!diff.defined) {
    show_warning(WARN_WARNING, w->bottom, "DIFF windows not defined");
    return -1;
  }
  if (leave_line(w) != 0) return -1;
  // RepeatDiff always scans from both cursors, so it goes on from where the user has moved them.
  return scan(w, true);
}

bool diff_defined() { return diff.defined; }

void install_diff() {
  // All diff state and every box go back to unchecked and enabled, and the field texts are freed.
  diff = DiffState{};
  free_dialog_values(diff_dialog);
  for (int i = ALL_SPACE; i <= CURRENT_POSITION; ++i) {
    diff_dialog[i].kind = ITEM_UNCHECKED;
    diff_dialog[i].disabled = false;
  }
  window_hooks.end_diff = [](const WindowRecord* w) {
    // A null w ends diff mode as well. Otherwise only the two diffed windows end it, and the going
    // window is left out of the redraw.
    if (!diff.defined || (w && w != diff.first && w != diff.second)) return;
    // Diff mode ends: its highlight goes.
    diff.defined = false;
    clear_highlight(w);
  };
  window_hooks.choosing_diff_windows = [] { return diff.choosing; };
}

}  // namespace wyr
