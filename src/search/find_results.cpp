// The results window of a search with the results option: every matching line is copied into
// an unnamed file, one line per match, as "name:line:col: text".
#include <cstdio>
#include <cstring>
#include <string>

#include "core/line_limit.h"
#include "screen/placement.h"
#include "screen/display.h"
#include "search/search.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "text/lines.h"
#include "text/load.h"
#include "text/tabs.h"
#include "windows/windows.h"

namespace wyr {

namespace {

FileRecord* results = nullptr;
bool untouched = false;    // the results file still holds only the empty line it was made with
std::string results_name;  // the pattern the window is named after

// The results file when it is still open.
FileRecord* open_results() {
  for (FileRecord* f = state.file_list; f; f = f->next)
    if (f == results) return f;
  results = nullptr;
  return nullptr;
}

// A new unnamed file named "=" and the pattern, in a window of its own (made the way a scratch
// window is made, then renamed). The window it was made from stays current.
FileRecord* make_results() {
  WindowRecord* from = state.window;
  if (load_scratch_into_window(LOAD_REDRAW) != 0) return nullptr;
  FileRecord* f = state.file;
  --state.scratch_count;
  f->scratch = -1;
  std::snprintf(f->file_name + 1, sizeof f->file_name - 1, "=%s", results_name.c_str());
  if (from) switch_to_window(from);
  results = f;
  untouched = true;
  return f;
}

// Append one line at the end of the results file; windows whose cursor is on the end-of-file
// line stay on it.
int append_line(FileRecord* f, const char* text, int len) {
  int err = 0;
  TextLine* l = new_line_copy(text, len, 0, &err);
  if (err) return -1;
  TextLine* last = f->line_list_end->prev;
  link_line_after(f, last, l);
  if (untouched && f->length == 2 && last->len == 0) {
    // The first entry takes the place of the empty line a new file starts with.
    unlink_line(f, last);
    for (WindowRecord* w : windows_on(f))
      if (w->ll == last) w->ll = l;
    free_line(last);
  } else {
    for (WindowRecord* w : windows_on(f))
      if (w->ll == f->line_list_end) ++w->rline;
  }
  untouched = false;
  f->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
  for (WindowRecord* w : windows_on(f))
    if (w->visible) request_redraw(w);
  return 0;
}

// The name the last result's file was given, relative to the current directory: a search names
// each file once rather than once for every line it finds (a new search works it out afresh).
struct NamedFile {
  const FileRecord* f = nullptr;
  std::string file_name;
  std::string name;
} named;

}  // namespace

void set_results_pattern(const char* pattern) {
  results_name = pattern;
  named = {};
}

int add_result(const FileRecord* f, const TextLine* l, int32_t line_no, int col) {
  FileRecord* r = open_results();
  if (!r && !(r = make_results())) return -1;
  int len = 0;
  const char* text = line_text(l, &len);
  // The column as the user counts it: in UTF-8 text, characters.
  int shown_col = col;
  if (f->utf8 && text) {
    const Measure m{1, true};
    shown_col = characters_before(text, len, index_to_column(text, len, ByteOffset(col), m), m);
  }
  char head[64];
  std::snprintf(head, sizeof head, ":%*ld:%2d: ", digits(f->length), static_cast<long>(line_no), shown_col + 1);
  if (named.f != f || named.file_name != f->file_name) named = {f, f->file_name, relative_name(f, false)};
  std::string entry = named.name + head;
  entry.append(text ? text : "", static_cast<size_t>(len));
  if (entry.size() >= static_cast<size_t>(max_line())) entry.resize(static_cast<size_t>(max_line() - 1));
  return append_line(r, entry.data(), static_cast<int>(entry.size()));
}

FileRecord* results_file() { return open_results(); }

void forget_results() {
  results = nullptr;
  untouched = false;
}

int start_results_entry(WindowRecord* w) {
  named = {};
  FileRecord* r = open_results();
  if (!r) return 0;
  if (w->file_info == r) {
    show_warning(WARN_WARNING, disp.message_line, "Results window cannot append to itself");
    return -1;
  }
  if (append_line(r, "", 0) != 0) return -1;
  for (WindowRecord* v : windows_on(r)) {
    v->ll = r->line_list_end->prev;
    v->rline = r->length;
    line_at(r, v->rline, &v->bin_offset);
    v->rcol = 0;
  }
  return 0;
}

void show_results() {
  FileRecord* r = open_results();
  if (r) window_on(r);
}

}  // namespace wyr
