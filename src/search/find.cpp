// The search driver and the find commands: FindForward and FindBackward ask for the string,
// their repeats ask only while there is none.
#include <cstdio>
#include <string>

#include "core/line_limit.h"
#include "edit/markers.h"
#include "edit/movement.h"
#include "screen/placement.h"
#include "edit/toggles.h"
#include "config/macro_record.h"
#include "screen/display.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "search/search.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "text/lines.h"
#include "windows/windows.h"

namespace wyr {

// The last match: go_to_match fills in its line, number, byte column and length, find_next its
// file, and search its wrap state (0, 1 or -1); install_search clears it.
MatchState match;

namespace {

// The next file of the list, the first after the last.
FileRecord* next_file(FileRecord* f) { return f->next ? f->next : state.file_list; }

// Where a search from the edge of the scope starts: the first line's start, or (backward) the
// last line's end.
void edge_start(const FileRecord* f, bool backward, TextLine** l, int32_t* n, int* col) {
  *n = backward ? scope_last() : scope_first();
  *l = line_at(f, *n, nullptr);
  *col = backward ? max_line() : 0;
}

}  // namespace


namespace {

// The pattern as the messages show it.
std::string pattern_text(bool regx) {
  // A regex reports the text stored with the Find set.
  if (regx) return search_regex_text(PatternSet::Find);
  // The length bounds the string, so the pattern text need not end with a NUL at that length.
  return std::string(find_pattern.text, static_cast<size_t>(find_pattern.length));
}

}  // namespace

// The cursor's byte index in its line, converted from the window's display column rcol. The
// top-of-file and end-of-file sentinel lines hold no text, so they give 0.
int cursor_index(const WindowRecord* w) {
  if (is_sentinel(w->ll)) return 0;
  return shown_column_to_index(w->file_info, w->ll, DisplayColumn(w->rcol)).value();
}

// The move is made on a copy of the window and then applied in one step through
// apply_moved_position. The cursor lands on the match's first byte, or just past its end when
// to_end is set, which forward incremental search asks for. The highlight's start and width are
// display columns, so tabs or wide characters before or inside the match are measured as shown.
void go_to_match(WindowRecord* w, TextLine* line, int32_t line_no, int col, int len, bool to_end) {
  const FileRecord* f = w->file_info;
  WindowRecord p = *w;
  go_to_line(&p, line_no, false);
  const DisplayColumn first = index_to_shown_column(f, line, ByteOffset(col));
  const DisplayColumn end = index_to_shown_column(f, line, ByteOffset(col + len));
  p.rcol = static_cast<int32_t>((to_end ? end : first).value());
  apply_moved_position(w, &p);
  match.line = line;
  match.line_no = line_no;
  match.col = static_cast<int32_t>(col);
  match.len = static_cast<int32_t>(len);
  set_match_highlight(line, first.value(), end - first);
  w->file_info->dirty |= DIRTY_CURRENT;
}

// Only macro playback can stop a wrapped search. A macro flagged MACRO_WRAP goes on and one
// flagged MACRO_NO_WRAP quits; otherwise the user is asked, and only 'C' (value 1) goes on.
bool wrap_answer() {
  const MacroRecord* m = prompt_hooks.playing_macro ? prompt_hooks.playing_macro() : nullptr;
  // Typed by hand, a wrapped search goes on: the status word says it wrapped.
  if (!m || (m->flags & MACRO_WRAP)) return true;
  if (m->flags & MACRO_NO_WRAP) return false;
  static constexpr Choice continue_or_quit[] = {{'C', 1}, {'Q', 0}};
  return ask_choice("Search has wrapped.  Continue or quit?", disp.message_line,
                    CHOICE_LIST | CHOICE_MACRO | CHOICE_ENTER | CHOICE_ESC,
                    continue_or_quit) == 1;
}

namespace {

// Called first by search, so an undefined pattern returns -1 before the status word or the search
// flags change.
bool pattern_ready(bool regx) {
  if (regx) {
    if (search_regex_defined(PatternSet::Find)) return true;
  } else if (!find_pattern.undefined) {
    return true;
  }
  show_warning(WARN_WARNING, disp.message_line, "find pattern not defined");
  return false;
}

}  // namespace

// Runs up to three passes. The first goes from the start in f. With SEARCH_ALL_FILES, each other
// named file follows, searched whole from its edge with the block flag dropped. Last, f wraps from
// its edge back to the start line. wrapped comes back 0 for a find in the first pass, -1 for one
// in another file and 1 for one after the wrap; in_file names the file that holds the find.
TextLine* find_next(const FileRecord* f, int flags, TextLine* start, int32_t start_no, int start_col,
                    int32_t* n, int* col, int* len, int32_t* wrapped, FileRecord** in_file) {
  const bool backward = flags & SEARCH_BACKWARD;
  const bool regx = flags & SEARCH_REGX;
  begin_scope(f, flags);
  TextLine* l = start;
  *n = start_no;
  *col = start_col;
  // A start outside the block begins at the block's edge, so that single pass covers the whole
  // scope and no wrap pass follows.
  const bool outside = (flags & SEARCH_BLOCK) && (start_no < scope_first() || start_no > scope_last());
  if ((flags & SEARCH_BEGINNING) || outside) edge_start(f, backward, &l, n, col);
  *wrapped = 0;
  *in_file = const_cast<FileRecord*>(f);
  match.file = *in_file;
  if (TextLine* found = find_from(l, n, col, len, backward, regx, PatternSet::Find)) return found;
  // Control-Break ends the search before any further pass.
  if (state.control_break) return nullptr;

  if (flags & SEARCH_ALL_FILES) {
    for (FileRecord* g = next_file(const_cast<FileRecord*>(f)); g != f; g = next_file(g)) {
      // Files whose name starts with an empty byte, such as scratch files and the results list,
      // are skipped.
      if (!g->file_name[0]) continue;
      begin_scope(g, flags & ~SEARCH_BLOCK);
      match.file = g;
      edge_start(g, backward, &l, n, col);
      if (TextLine* found = find_from(l, n, col, len, backward, regx, PatternSet::Find)) {
        *wrapped = -1;
        *in_file = g;
        return found;
      }
      if (state.control_break) return nullptr;
    }
    // The loop left the scope set for the last file it tried, so the scope and match.file go back
    // to f before the wrap pass.
    begin_scope(f, flags);
    match.file = *in_file;
  }

  // There is no wrap after a search that began at an edge, or when the start line is a sentinel
  // (0, or one past f->length).
  if ((flags & SEARCH_BEGINNING) || outside || start_no < 1 || start_no > f->length) return nullptr;
  // The wrapped pass ends at the starting line; a search for the results window has been
  // through that line already.
  const int32_t end = (flags & SEARCH_RESULTS) ? (backward ? start_no + 1 : start_no - 1) : start_no;
  if (backward)
    set_pass_lines(end, scope_last());
  else
    set_pass_lines(scope_first(), end);
  edge_start(f, backward, &l, n, col);
  // The scope's edge already lies beyond the end line, so the wrap pass has no lines to visit.
  if (backward ? *n < end : *n > end) return nullptr;
  TextLine* found = find_from(l, n, col, len, backward, regx, PatternSet::Find);
  if (!found) return nullptr;
  // A match on the start line at or past start_col (before it, going backward) lies where the
  // first pass had already looked, so it counts as not found.
  if (*n == start_no && (backward ? *col <= start_col : *col >= start_col)) return nullptr;
  *wrapped = 1;
  return found;
}

// Returns 0 once the cursor is on the match or the results are shown, and -1 in every other case.
int search(WindowRecord* w, int flags) {
  const bool regx = flags & SEARCH_REGX;
  const bool backward = flags & SEARCH_BACKWARD;
  if (!pattern_ready(regx)) return -1;
  state.search_flags = static_cast<int32_t>(flags);
  show_status_word(STATUS_SEARCHING);
  const int here = cursor_index(w);
  // One byte past the cursor going forward, or one before it going backward, so a repeat does not
  // find the match it stands on. For example, a cursor on byte 5 searches forward from byte 6.
  int start_col = backward ? here - 1 : here + 1;
  // A forward incremental search starts at the cursor itself, so a longer pattern can still match
  // in place.
  if ((flags & SEARCH_INCREMENTAL) && !backward) start_col = here;
  if (flags & SEARCH_RESULTS) {
    // The cursor's own line is included.
    if (w->rline == 1) flags |= SEARCH_BEGINNING;
    // Together with the shortened wrap pass in find_next, this edge column makes the results
    // search cover every line exactly once.
    start_col = backward ? max_line() : 0;
  }
  int32_t n = 0;
  int col = 0, len = 0;
  int32_t wrapped = 0;
  FileRecord* in_file = nullptr;
  TextLine* found = find_next(w->file_info, flags, w->ll, w->rline, start_col, &n, &col, &len, &wrapped, &in_file);
  // Declining to go on after a wrap leaves the cursor where it was.
  if (found && wrapped == 1 && !wrap_answer()) {
    show_status_word(STATUS_NONE);
    return -1;
  }
  if (!found) {
    show_status_word(STATUS_NONE);
    // A results search hands every find to the results file, so find_next returns null. When that
    // file exists, the search counts as a success.
    if ((flags & SEARCH_RESULTS) && !state.control_break && results_file()) {
      show_results();
      return 0;
    }
    if (state.control_break) {
      // The break is cleared here, once it has been reported.
      state.control_break = 0;
      show_warning(WARN_WARNING, disp.message_line, "Control-Break pressed");
    } else if (!(flags & SEARCH_INCREMENTAL)) {
      show_warning(WARN_WARNING, disp.message_line, "string \"" + pattern_text(regx) + "\" not found");
    }
    return -1;
  }
  if (in_file != w->file_info) {
    // A find in another file moves to a window on it; without one, the search fails.
    w = window_on(in_file);
    if (!w) return -1;
  }
  match.wrapped = wrapped;
  save_previous_position(w);
  go_to_match(w, found, n, col, len, (flags & SEARCH_INCREMENTAL) && !backward);
  // The word belongs to the line the cursor arrived on.
  display.status_file = w->file_info;
  display.status_line = w->rline;
  // A find in another file (-1) shows STATUS_CHANGED.
  show_status_word(wrapped == 1 ? STATUS_WRAPPED : wrapped == -1 ? STATUS_CHANGED : STATUS_NONE);
  return 0;
}

int find_command(WindowRecord* w, cmd::CommandId command) {
  // The line being edited is left before the search reads any line text.
  if (leave_line(w) != 0) return -1;
  const int c = command;
  const bool backward = c == cmd::FindBackward || c == cmd::RepeatFindBackward;
  // FindForward and FindBackward always ask for the string; the repeats ask only while no pattern
  // is defined.
  if (c == cmd::FindForward || c == cmd::FindBackward || find_pattern.undefined) {
    char answer[PATTERN_MAX + 1] = "";
    // The current pattern pre-fills the answer, cut down to fit the buffer.
    if (!find_pattern.undefined) std::snprintf(answer, sizeof answer, "%s", find_pattern.text);
    const int n = prompt_line("String to find: ", disp.message_line, answer, sizeof answer, history(History::Search));
    // An empty or cancelled answer keeps the old pattern and searches nothing.
    if (n <= 0) return -1;
    set_find_pattern(answer, n);
  }
  return search(w, backward ? SEARCH_BACKWARD : 0);
}

void install_search() {
  using namespace cmd;
  // As a fresh process has them (the editor can be started again in one process).
  find_pattern = SearchPattern{};
  grep_pattern = SearchPattern{};
  match = MatchState{};
  reset_replace_dialog();
  reset_search_dialog();
  forget_result_changes();
}

// Patterns and the match are kept here; only the dialogs are reset.
void release_search() {
  reset_replace_dialog();
  reset_search_dialog();
}

}  // namespace wyr
