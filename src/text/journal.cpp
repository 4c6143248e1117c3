#include "text/journal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "text/line_changes.h"
#include "text/line_ends.h"
#include "text/lines.h"

namespace wyr {

namespace {

enum class Kind : uint8_t { Set, Insert, Remove };

// A piece of a step's text store.
struct Piece {
  uint32_t at = 0, len = 0;
};

// One change: line `line` got new text (text: what it had; other: what it got, known once the
// step is undone), was linked in as number `line` (text: its text, known once undone), or was
// taken out as number `line` (text: what it held). The texts are pieces of the step's store, so
// that a change costs no allocation of its own.
struct Entry {
  Kind kind;
  int32_t line;
  Piece text;
  Piece other;
  bool odd_end = false;  // a line taken out ended with the other style than the file's
};

// The texts of a step's entries, one after another, in blocks that never move: a step that
// changes every line of a big file would otherwise copy all it had kept each time its store
// doubled. Blocks grow with the step, so that a step of one line stays small.
class TextStore {
 public:
  TextStore() = default;
  TextStore(TextStore&&) noexcept = default;
  TextStore& operator=(TextStore&&) noexcept = default;
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  Piece keep(const char* text, int len) {
    Piece p{static_cast<uint32_t>(size_), static_cast<uint32_t>(len > 0 ? len : 0)};
    if (len <= 0) return p;
    const auto n = static_cast<size_t>(len);
    if (blocks_.empty() || blocks_.back().used + n > blocks_.back().room) {
      const size_t room = std::max(n, blocks_.empty() ? kFirst : std::min(2 * blocks_.back().room, kLargest));
      blocks_.push_back(Block{size_, 0, room, std::unique_ptr<char[]>(new char[room])});
    }
    Block& b = blocks_.back();
    std::memcpy(b.data.get() + b.used, text, n);
    b.used += n;
    size_ += n;
    return p;
  }
  std::string_view view(Piece p) const {
    if (p.len == 0) return {};
    // The block where the piece begins (a piece never spans two).
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), size_t{p.at},
                                        [](size_t at, const Block& b) { return at < b.start; });
    const Block& b = *(after - 1);
    return std::string_view(b.data.get() + (p.at - b.start), p.len);
  }

 private:
  static constexpr size_t kFirst = 256;
  static constexpr size_t kLargest = size_t{1} << 20;
  struct Block {
    size_t start;  // the offset of its first byte in the store
    size_t used, room;
    std::unique_ptr<char[]> data;
  };
  std::vector<Block> blocks_;
  size_t size_ = 0;
};

struct Step {
  uint64_t serial = 0;
  uint64_t text = 0;            // which text the file has after it: its serial, or an earlier
                                // step's text that it brought back
  uint32_t command_serial = 0;  // the last command that added to it
  int32_t command = 0;
  int commands = 1;             // commands grouped into it
  bool continued = true;        // a later command may still join it (a played macro never)
  int32_t line_before = 0, line_after = 0;
  int32_t col_before = 0, col_after = 0;
  std::deque<Entry> entries;  // (a deque: growing it never copies what it holds)
  TextStore store;
  size_t bytes = 0;

  Piece keep(const char* text, int len) { return store.keep(text, len); }
  std::string_view view(Piece p) const { return store.view(p); }
};

}  // namespace

struct Journal {
  std::deque<Step> done;
  std::vector<Step> undone;
  uint64_t base = 0;     // the text before the oldest step kept
  uint64_t saved = 0;    // the text as last saved (or loaded)
  uint64_t buffer_step = 0;  // the step the line buffer's unwritten changes belong to
  size_t bytes = 0;
  // The line noted last and its number: where the next search for a line starts.
  const TextLine* at = nullptr;
  int32_t at_n = 0;
};

namespace {

int pause_depth = 0;
bool applying = false;  // undo or redo is changing the text itself
uint64_t next_serial = 1;
int max_steps = -1;  // -1: the undo_max setting
size_t max_bytes = JOURNAL_DEFAULT_BYTES;

Journal* journal_of(FileRecord* f) {
  if (!f->journal) f->journal = new Journal;
  return f->journal;
}

uint64_t current(const Journal* j) { return j->done.empty() ? j->base : j->done.back().text; }

// The cursor where the command running now found it: its place when the command before ended.
struct CommandStart {
  const FileRecord* file = nullptr;
  uint32_t after_command = 0;
  int32_t line = 0;
  int32_t col = 0;
};
CommandStart command_start;

// Line l's text kept in the step.
Piece keep_line(Step& s, const TextLine* l) { return s.keep(l->text, l->len); }

// The number of line l: searched from the line noted last (both ways), the top and the end at
// once, so that it costs the distance to the nearest of them.
int32_t number_of(FileRecord* f, Journal* j, const TextLine* l) {
  const TextLine* up = j->at;
  const TextLine* down = j->at;
  int32_t up_n = j->at_n, down_n = j->at_n;
  const TextLine* top = f->line_list;
  const TextLine* end = f->line_list_end;
  int32_t top_n = 0, end_n = f->length + 1;
  for (int32_t steps = 0; steps <= f->length + 2; ++steps) {
    if (top == l) return top_n;
    if (end == l) return end_n;
    if (up == l) return up_n;
    if (down == l) return down_n;
    if (top && top->next) top = top->next, ++top_n;
    if (end && end->prev) end = end->prev, --end_n;
    if (up && up->prev) up = up->prev, --up_n;
    if (down && down->next) down = down->next, ++down_n;
  }
  return 0;  // not a line of the file: never happens while every change is reported
}

// Line n of the file, walked to from the nearest known place.
TextLine* line_number(FileRecord* f, Journal* j, int32_t n) {
  TextLine* l = f->line_list;
  int32_t k = 0;
  const int32_t from_end = f->length + 1 - n;
  if (j->at && std::abs(j->at_n - n) < std::min(n, from_end)) {
    l = const_cast<TextLine*>(j->at);
    k = j->at_n;
  } else if (from_end < n) {
    l = f->line_list_end;
    k = f->length + 1;
  }
  while (k < n && l->next) l = l->next, ++k;
  while (k > n && l->prev) l = l->prev, --k;
  j->at = l;
  j->at_n = k;
  return l;
}

bool noting(const FileRecord* f) { return f && pause_depth == 0 && !applying; }

// Drop the oldest steps beyond the limits.
void trim(Journal* j) {
  const int most = max_steps >= 0 ? max_steps : mode.undo_max;
  while (!j->done.empty() && ((most > 0 && static_cast<int>(j->done.size()) > most) ||
                              (j->bytes > max_bytes && j->done.size() > 1))) {
    j->bytes -= j->done.front().bytes;
    j->base = j->done.front().text;
    j->done.pop_front();
  }
}

bool groups_with(int32_t a, int32_t b) {
  if (a != b) return false;
  switch (a) {
    case cmd::Null:
    case cmd::BackSpace:
    case cmd::DeleteChar:
    case cmd::StreamDeleteChar:
    case cmd::WordDelete:
    case cmd::WordDeleteBack:
    case cmd::Rturn:
      return true;
    default:
      return false;
  }
}

// The window whose cursor tells where a change of f happens.
const WindowRecord* window_of(const FileRecord* f) {
  if (state.window && state.window->file_info == f) return state.window;
  return first_window_on(f);
}

// Whether the running command joins step s, the one just before it, as a run of typing or
// deleting does while grouping is on. The commands a macro plays never join a step, and nothing
// joins theirs: each play is a step of its own.
bool joins(const Step& s) {
  return mode.undo_group && s.continued && !state.macro_executing && s.command_serial + 1 == state.command_serial &&
         groups_with(s.command, running_command());
}

// The step that changes of the running command go into: the newest one when the command opened
// it already (or continues a group), else a new one. Steps undone are dropped.
Step& open_step(FileRecord* f, Journal* j) {
  if (!j->done.empty()) {
    Step& s = j->done.back();
    if (s.command_serial == state.command_serial && j->undone.empty()) return s;
    if (j->undone.empty() && joins(s)) {
      s.command_serial = state.command_serial;
      ++s.commands;
      return s;
    }
  }
  j->undone.clear();
  Step s;
  s.serial = next_serial++;
  s.text = s.serial;
  s.command_serial = state.command_serial;
  s.command = running_command();
  s.continued = !state.macro_executing;
  if (command_start.file == f && command_start.after_command + 1 == state.command_serial) {
    s.line_before = s.line_after = command_start.line;
    s.col_before = s.col_after = command_start.col;
  } else if (const WindowRecord* w = window_of(f)) {
    s.line_before = s.line_after = w->rline;
    s.col_before = s.col_after = w->rcol;
  }
  j->done.push_back(std::move(s));
  return j->done.back();
}

void add(Journal* j, Step& s, Entry e) {
  const size_t n = sizeof(Entry) + e.text.len + e.other.len;
  s.bytes += n;
  j->bytes += n;
  s.entries.push_back(e);
}

}  // namespace

JournalPause::JournalPause() { ++pause_depth; }
JournalPause::~JournalPause() { --pause_depth; }

void journal_text_changing(FileRecord* f, const TextLine* l, bool from_buffer) {
  if (!noting(f) || !l || is_sentinel(l)) return;
  Journal* j = journal_of(f);
  const int32_t n = number_of(f, j, l);
  j->at = l;
  j->at_n = n;
  Step* s = nullptr;
  if (from_buffer && j->buffer_step) {
    for (auto it = j->done.rbegin(); it != j->done.rend(); ++it)
      if (it->serial == j->buffer_step) {
        s = &*it;
        break;
      }
  }
  if (from_buffer) j->buffer_step = 0;
  if (!s) s = &open_step(f, j);
  add(j, *s, Entry{Kind::Set, n, keep_line(*s, l), {}});
  trim(j);
}

void journal_linking(FileRecord* f, const TextLine* after) {
  if (!f || pause_depth > 0 || applying) {
    if (f && f->journal) f->journal->at = nullptr;
    return;
  }
  // Counted before the link, while every number is still right; the line above keeps its number.
  Journal* j = journal_of(f);
  const int32_t n = number_of(f, j, after) + 1;
  j->at = after;
  j->at_n = n - 1;
  Step& s = open_step(f, j);
  add(j, s, Entry{Kind::Insert, n, {}, {}});
  trim(j);
}

void journal_unlinking(FileRecord* f, const TextLine* l) {
  if (!f || pause_depth > 0 || applying) {
    if (f && f->journal) f->journal->at = nullptr;
    return;
  }
  Journal* j = journal_of(f);
  const int32_t n = number_of(f, j, l);
  j->at = l->prev;
  j->at_n = n - 1;
  Step& s = open_step(f, j);
  add(j, s, Entry{Kind::Remove, n, keep_line(s, l), {}, line_ends::odd(l)});
  trim(j);
}

void journal_read_in(FileRecord* f) {
  if (!noting(f)) return;
  Journal* j = journal_of(f);
  Step& s = open_step(f, j);
  for (int32_t n = 1; n <= f->length; ++n) add(j, s, Entry{Kind::Insert, n, {}, {}});
  j->at = nullptr;
  trim(j);
}

void journal_forget(FileRecord* f) {
  if (!f || !f->journal) return;
  delete f->journal;
  f->journal = nullptr;
}

bool journal_buffer_changing(FileRecord* f, bool written) {
  if (!noting(f)) return false;
  Journal* j = journal_of(f);
  const bool earlier = !written && state.lb.copied && j->buffer_step != 0 && !j->done.empty() &&
                       j->done.back().serial == j->buffer_step &&
                       j->done.back().command_serial != state.command_serial && !joins(j->done.back());
  if (earlier) return true;
  j->buffer_step = open_step(f, j).serial;
  return false;
}

void journal_buffer_copied(FileRecord* f) {
  if (!f || !f->journal || !f->journal->buffer_step) return;
  Journal* j = f->journal;
  // A step of an earlier command that claimed the buffer and left it unchanged (a command that
  // marks a file changed without editing its line): what the fresh copy is given belongs to the
  // command that changes it.
  for (const Step& s : j->done)
    if (s.serial == j->buffer_step && s.command_serial == state.command_serial) return;
  j->buffer_step = 0;
}

void journal_command_done(const WindowRecord* w) {
  command_start = CommandStart{};
  if (w && w->file_info) command_start = CommandStart{w->file_info, state.command_serial, w->rline, w->rcol};
  if (!w || !w->file_info || !w->file_info->journal) return;
  Journal* j = w->file_info->journal;
  if (j->done.empty() || j->done.back().command_serial != state.command_serial) return;
  j->done.back().line_after = w->rline;
  j->done.back().col_after = w->rcol;
}

namespace {

// Take line n out of the file as a change of the undo, the windows on it moving to the next line.
void remove_number(WindowRecord* w, Journal* j, int32_t n, Step* s, Piece* text, bool* odd_end) {
  FileRecord* f = w->file_info;
  TextLine* l = line_number(f, j, n);
  if (is_sentinel(l)) return;
  if (text) *text = keep_line(*s, l);
  if (odd_end) *odd_end = line_ends::odd(l);
  for (WindowRecord* o : windows_on(f))
    if (o->ll == l) o->ll = l->next;
  if (state.lb.buff_node == l) {
    state.lb.copied = 0;
    state.lb.buff_node = nullptr;
  }
  j->at = l->prev;
  j->at_n = n - 1;
  TextLine* after = l->next;
  unlink_line(f, l);
  free_line(l);
  adjust_for_line_count(w, -1, n);
  lines_changed(w, n, 0, -1, LineChange::Deleted);
  syntax_changed(f, after, 1);  // it follows another line now
}

// Put a line with the text in as number n.
bool insert_number(WindowRecord* w, Journal* j, int32_t n, std::string_view text, bool odd_end) {
  FileRecord* f = w->file_info;
  int err = 0;
  TextLine* l = new_line_copy(text.data(), static_cast<int>(text.size()), 0, &err);
  if (!l || err) return false;
  line_ends::set_odd(f, l, odd_end && line_ends::mixed(f));
  l->flags |= LINE_DIRTY;
  TextLine* p = line_number(f, j, n - 1);
  link_line_after(f, p, l);
  j->at = l;
  j->at_n = n;
  adjust_for_line_count(w, 1, n - 1);
  lines_changed(w, n - 1, 0, 1, LineChange::Added);
  syntax_changed(f, l, 1);
  return true;
}

void set_number(WindowRecord* w, Journal* j, int32_t n, std::string_view text, Step* s, Piece* old) {
  FileRecord* f = w->file_info;
  TextLine* l = line_number(f, j, n);
  if (is_sentinel(l)) return;
  if (old) *old = keep_line(*s, l);
  set_line_text(f, l, text.data(), static_cast<int>(text.size()));
  syntax_changed(f, l, 1);
}

// The text before the newest step.
uint64_t before_newest(const Journal* j) {
  return j->done.size() > 1 ? j->done[j->done.size() - 2].text : j->base;
}

// Steps that changed nothing (a command that marked the file changed and then left its text as
// it was) are not steps to take back: they go, so that an Undo always changes the text and a
// Redo never marks a file changed that it did not change. The step whose changes the line
// buffer still holds stays.
void drop_empty(Journal* j) {
  while (!j->done.empty() && j->done.back().entries.empty()) {
    const Step& s = j->done.back();
    if (s.serial == j->buffer_step && state.lb.copied) return;
    if (j->saved == s.text) j->saved = before_newest(j);
    if (j->buffer_step == s.serial) j->buffer_step = 0;
    j->bytes -= s.bytes;
    j->done.pop_back();
  }
}

void settle(FileRecord* f, Journal* j) {
  f->modified = current(j) != j->saved;
  f->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
  // The windows' line numbers and offsets as the text now stands. A window keeps its line on the
  // row it had: lines that came or went above it move the line down or up the window, not the
  // view.
  for (WindowRecord* o : windows_on(f)) {
    if (!o->ll) continue;
    const int32_t was = o->rline;
    o->rline = number_of(f, j, o->ll);
    line_at(f, o->rline, &o->bin_offset);
    const int64_t row = std::clamp<int64_t>(int64_t{o->cline} + o->rline - was, o->first_row, o->bottom);
    o->cline = static_cast<int32_t>(std::min<int64_t>(row, int64_t{o->first_row} + o->rline));
  }
}

}  // namespace

int journal_undo(WindowRecord* w, StepPlace* place) {
  FileRecord* f = w->file_info;
  Journal* j = f->journal;
  if (!j) return -1;
  drop_empty(j);
  if (j->done.empty()) return -1;
  Step s = std::move(j->done.back());
  j->done.pop_back();
  j->bytes -= s.bytes;
  j->buffer_step = 0;
  applying = true;
  for (auto e = s.entries.rbegin(); e != s.entries.rend(); ++e) {
    switch (e->kind) {
      case Kind::Set: set_number(w, j, e->line, s.view(e->text), &s, &e->other); break;  // (kept texts stay put)
      case Kind::Insert: remove_number(w, j, e->line, &s, &e->text, &e->odd_end); break;
      case Kind::Remove: insert_number(w, j, e->line, s.view(e->text), e->odd_end); break;
    }
  }
  applying = false;
  *place = StepPlace{s.line_before, s.col_before, s.commands > 1};
  j->undone.push_back(std::move(s));
  settle(f, j);
  return static_cast<int>(j->done.size());
}

int journal_redo(WindowRecord* w, StepPlace* place) {
  FileRecord* f = w->file_info;
  Journal* j = f->journal;
  if (!j || j->undone.empty()) return -1;
  Step s = std::move(j->undone.back());
  j->undone.pop_back();
  applying = true;
  for (Entry& e : s.entries) {
    switch (e.kind) {
      case Kind::Set: set_number(w, j, e.line, s.view(e.other), nullptr, nullptr); break;
      case Kind::Insert: insert_number(w, j, e.line, s.view(e.text), e.odd_end); break;
      case Kind::Remove: remove_number(w, j, e.line, nullptr, nullptr, nullptr); break;
    }
  }
  applying = false;
  *place = StepPlace{s.line_after, s.col_after, s.commands > 1};
  j->bytes += s.bytes;
  s.command_serial = 0;  // a later command never continues it
  j->done.push_back(std::move(s));
  settle(f, j);
  return static_cast<int>(j->undone.size());
}

bool journal_newest_place(FileRecord* f, int32_t* line, int32_t* col, uint64_t* serial) {
  Journal* j = f->journal;
  if (!j) return false;
  drop_empty(j);
  if (j->done.empty()) return false;
  *line = j->done.back().line_after;
  *col = j->done.back().col_after;
  *serial = j->done.back().serial;
  return true;
}

void journal_line_returned(FileRecord* f, const TextLine* l) {
  if (!noting(f) || !f->journal || !l || is_sentinel(l)) return;
  Journal* j = f->journal;
  if (j->done.empty()) return;
  const int32_t n = number_of(f, j, l);
  const auto only_this_line = [n](const Step& s) {
    return std::all_of(s.entries.begin(), s.entries.end(),
                       [n](const Entry& e) { return e.kind == Kind::Set && e.line == n; });
  };
  Step& newest = j->done.back();
  if (!only_this_line(newest)) return;
  const std::string_view now(l->text, static_cast<size_t>(std::max<int>(l->len, 0)));
  // Back through the steps that changed only this line, to the one that found it with this text.
  for (size_t i = j->done.size(); i-- > 0;) {
    const Step& s = j->done[i];
    if (!only_this_line(s)) return;
    if (!s.entries.empty() && s.view(s.entries.front().text) == now) {
      newest.text = i > 0 ? j->done[i - 1].text : j->base;
      return;
    }
  }
}

bool journal_at_saved(const FileRecord* f) { return f && f->journal && current(f->journal) == f->journal->saved; }

void journal_saved(FileRecord* f) {
  if (!f) return;
  Journal* j = journal_of(f);
  j->saved = current(j);
  // A step that goes on after the save is a new step.
  if (!j->done.empty()) j->done.back().command_serial = 0;
}

void journal_limits(int steps, size_t bytes) {
  max_steps = steps;
  max_bytes = bytes;
}

uint64_t journal_serial() { return next_serial++; }

}  // namespace wyr
