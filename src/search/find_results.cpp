// The results window of a search with the results option: every matching line is copied into
// an unnamed file, one line per match, as "name:line:col: text". The line numbers follow the
// lines that come and go in the files they name, so that each entry keeps leading to its match.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_limit.h"
#include "platform/files.h"
#include "text/journal.h"
#include "text/line_changes.h"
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

// Where the numbers of a results line are: "name:" then the line and the column, each a field
// of blanks and digits ending at ':'.
struct Head {
  size_t name_end = 0;    // the ':' after the name
  size_t line_end = 0;    // the ':' after the line number
  size_t col_end = 0;     // the ':' after the column
  long line = 0, col = 0;
};

// The end of a number field starting at i (blanks, then 1 to 9 digits, then ':'), or npos.
size_t number_field(std::string_view t, size_t i, long* value) {
  while (i < t.size() && t[i] == ' ') ++i;
  const size_t digits_at = i;
  long v = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - digits_at < 9) v = v * 10 + (t[i++] - '0');
  if (i == digits_at || i >= t.size() || t[i] != ':') return std::string_view::npos;
  *value = v;
  return i;
}

// The first ':' that is followed by a line and a column field ends the name (a name may hold
// a ':' of its own).
bool read_head(std::string_view t, Head* h) {
  for (size_t i = t.find(':'); i != std::string_view::npos; i = t.find(':', i + 1)) {
    if (i == 0) continue;
    const size_t line_end = number_field(t, i + 1, &h->line);
    if (line_end == std::string_view::npos) continue;
    const size_t col_end = number_field(t, line_end + 1, &h->col);
    if (col_end == std::string_view::npos) continue;
    h->name_end = i;
    h->line_end = line_end;
    h->col_end = col_end;
    return h->line > 0;
  }
  return false;
}

// Where a match at `at`, 1-based column `col`, is after the change (columns as the line shows
// them: with tabs or wide characters before the match a column that moves is near, the line
// exact).
void move_place(long* at, long* col, int32_t line, int change_col, int32_t count, LineChange why) {
  switch (why) {
    case LineChange::Added:
      if (*at > line) *at += count;
      break;
    case LineChange::Split:
      if (*at > line) {
        *at += count;
      } else if (*at == line && *col - 1 >= change_col) {
        // The match went down with the rest of its line (after a paste of several lines its
        // column is not known: it is kept).
        *at += count;
        if (count == 1) *col -= change_col;
      }
      break;
    case LineChange::Deleted: {
      const long last = line - count - 1;  // the lines line..last are gone
      if (*at > last)
        *at += count;
      else if (*at >= line)
        *at = line;  // its line went: the one that took its place
      break;
    }
    case LineChange::Joined: {
      // Lines line..last went into the line above: the text of the last follows it at
      // change_col, the lines between are gone (a block command joins several at once).
      const long last = line - count - 1;
      if (*at > last) {
        *at += count;
      } else if (*at >= line) {
        if (*at == last) *col += change_col;
        *at = line - 1;
      }
      break;
    }
  }
}

// A number right-aligned in a field as wide as it was (wider when it has to be).
void put_number(std::string* out, long value, size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width) out->append(width - digits.size(), ' ');
  *out += digits;
}

// A change of lines not yet applied to the entries: lines came or went (as the line store
// reports them), or a block command moved lines first .. first + count - 1 below `after`.
struct Change {
  int32_t line;
  int col;
  int32_t count;
  LineChange why;
  bool moved;
  int32_t after;
};

// The changes of one file, in order, with the file's length after the last of them.
struct Pending {
  std::string path;
  int32_t length;
  std::vector<Change> changes;
};

// Changes wait here until the entries are read next (the screen drawn, a browse command, a new
// result added): a command that changes many lines one by one (an undo putting a block back)
// then costs one pass over the results rather than one for every line.
std::vector<Pending> pending;

// Two changes in a row that act on the entries as one: lines added just below the ones added
// before (or at the same place), lines deleted at the same place or just above.
bool merge(Change& last, const Change& c) {
  if (last.moved || c.moved || last.why != c.why) return false;
  if (c.why == LineChange::Added && (c.line == last.line + last.count || c.line == last.line)) {
    last.count += c.count;
    return true;
  }
  if (c.why == LineChange::Deleted && (c.line == last.line || c.line - c.count == last.line)) {
    last.line = std::min(last.line, c.line);
    last.count += c.count;
    return true;
  }
  return false;
}

void apply(const Change& c, long* at, long* col) {
  if (!c.moved) {
    move_place(at, col, c.line, c.col, c.count, c.why);
  } else if (*at >= c.line && *at < c.line + c.count) {
    *at = c.after + 1 + (*at - c.line);  // it went with its line
  } else {
    move_place(at, col, c.line, 0, -c.count, LineChange::Deleted);
    move_place(at, col, c.after, 0, c.count, LineChange::Added);
  }
}

bool any_results() {
  for (const FileRecord* r = state.file_list; r; r = r->next)
    if (!r->file_name[0] && r->file_name[1] == '=') return true;
  return false;
}

void note(const WindowRecord* w, const Change& c) {
  const FileRecord* f = w ? w->file_info : nullptr;
  if (!f || !f->file_name[0]) return;  // a list, a scratch file: no entry names it
  if (pending.empty() && !any_results()) return;
  Pending* p = nullptr;
  for (Pending& q : pending)
    if (q.path == f->file_name) p = &q;
  if (!p) p = &pending.emplace_back(Pending{f->file_name, 0, {}});
  p->length = f->length;
  if (p->changes.empty() || !merge(p->changes.back(), c)) p->changes.push_back(c);
}

// The entries of one results file, moved by the changes of the files they name. Entries name
// their file as the browse commands read them: relative to the directory the list was made
// in, when it keeps one, else to the current one.
void follow_in(FileRecord* r, const std::vector<Pending>& files) {
  std::string base = r->backup_name[0] ? r->backup_name : current_dir();
  if (!base.empty() && base.back() != '/') base += '/';
  std::string last_name;
  const Pending* last_file = nullptr;
  bool moved = false;
  const JournalPause pause;  // a number put right is not an edit of the list to take back
  for (TextLine* l = r->line_list->next; l && !is_sentinel(l); l = l->next) {
    if (state.lb.copied && state.lb.buff_node == l) continue;  // being edited: left as it is typed
    int len = 0;
    const char* text = line_text(l, &len);
    if (!text || len <= 0) continue;
    const std::string_view t(text, static_cast<size_t>(len));
    Head h;
    if (!read_head(t, &h)) continue;
    const std::string_view name = t.substr(0, h.name_end);
    if (name != last_name || last_name.empty()) {
      last_name = name;
      const std::string path = full_path(name[0] == '/' ? std::string(name) : base + std::string(name));
      last_file = nullptr;
      for (const Pending& p : files)
        if (p.path == path) last_file = &p;
    }
    if (!last_file) continue;
    long at = h.line, c = h.col;
    for (const Change& change : last_file->changes) apply(change, &at, &c);
    if (at > last_file->length) at = last_file->length;
    if (at < 1) at = 1;
    if (c < 1) c = 1;
    if (at == h.line && c == h.col) continue;
    std::string out(t.substr(0, h.name_end + 1));
    put_number(&out, at, h.line_end - h.name_end - 1);
    out += ':';
    put_number(&out, c, h.col_end - h.line_end - 1);
    out.append(t.substr(h.col_end));
    if (out.size() >= static_cast<size_t>(max_line())) out.resize(static_cast<size_t>(max_line() - 1));
    if (set_line_text(r, l, out.data(), static_cast<int>(out.size())) != 0) break;
    moved = true;
  }
  if (!moved) return;
  r->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
  for (WindowRecord* v : windows_on(r))
    if (v->visible) request_redraw(v);
}

}  // namespace

void results_follow_lines(WindowRecord* w, int32_t line, int col, int32_t count, LineChange why) {
  note(w, Change{line, col, count, why, false, 0});
}

void results_follow_move(WindowRecord* w, int32_t first, int32_t count, int32_t after) {
  note(w, Change{first, 0, count, LineChange::Added, true, after});
}

void forget_result_changes() { pending.clear(); }

void settle_results() {
  if (pending.empty()) return;
  std::vector<Pending> files;
  files.swap(pending);
  for (FileRecord* r = state.file_list; r; r = r->next)
    if (!r->file_name[0] && r->file_name[1] == '=') follow_in(r, files);
}

void set_results_pattern(const char* pattern) {
  results_name = pattern;
  named = {};
}

int add_result(const FileRecord* f, const TextLine* l, int32_t line_no, int col) {
  settle_results();  // the entries already there catch up first: this one is numbered as of now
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
  settle_results();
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
