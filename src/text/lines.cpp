#include "text/lines.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/window_walk.h"
#include "platform/files.h"
#include "core/command_ids.h"
#include "core/memory.h"
#include "core/line_limit.h"
#include "core/warning.h"
#include "text/journal.h"
#include "text/line_chunks.h"
#include "text/line_ends.h"
#include "text/save.h"
#include "text/tabs.h"

namespace wyr {

DisplayHooks display_hooks;

TextLine* new_line(uint32_t flags, int* err) {
  auto* l = static_cast<TextLine*>(mem::alloc_zeroed(sizeof(TextLine), err));
  if (!l) return nullptr;
  l->flags = static_cast<uint16_t>(flags);
  l->flags2 = static_cast<uint16_t>(flags >> 16);
  return l;
}

TextLine* new_line_copy(const char* bytes, int len, uint32_t flags, int* err) {
  TextLine* l = new_line(flags, err);
  if (!l || len <= 0) return l;
  auto* text = static_cast<char*>(mem::alloc(static_cast<size_t>(len), err));
  if (!text) {
    mem::free(l);
    return nullptr;
  }
  std::memcpy(text, bytes, static_cast<size_t>(len));
  l->text = text;
  l->len = static_cast<int32_t>(len);
  return l;
}

namespace {
// A node or a text back where it came from: a chunk of loaded lines, or the allocator.
void give_back(void* p) {
  if (line_chunks::owns(p))
    line_chunks::release(p);
  else
    mem::free(p);
}
}  // namespace

void free_line(TextLine* l) {
  if (!l) return;
  line_ends::line_freed(l);
  give_back(l->text);
  give_back(l);
}

void link_line_after(FileRecord* f, TextLine* p, TextLine* n) {
  if (!p->next) p = p->prev;  // the end-of-file line: link before it
  journal_linking(f, p);
  n->prev = p;
  n->next = p->next;
  p->next->prev = n;
  p->next = n;
  ++f->length;
  if (n->len > 0) f->text_bytes += n->len;
}

void unlink_line(FileRecord* f, TextLine* l) {
  journal_unlinking(f, l);
  l->prev->next = l->next;
  l->next->prev = l->prev;
  l->next = l->prev = nullptr;
  --f->length;
  if (l->len > 0) f->text_bytes -= l->len;
}

int create_file_lines(FileRecord* f) {
  int err = 0;
  TextLine* top = new_line(0, &err);
  TextLine* end = new_line(0, &err);
  TextLine* hist = new_line(0, &err);
  if (err) {
    mem::free(top);
    mem::free(end);
    mem::free(hist);
    return -1;
  }
  top->len = end->len = hist->len = -1;
  top->next = end;
  end->prev = top;
  f->line_list = top;
  f->line_list_end = end;
  f->history_top = f->history_bottom = hist;
  f->length = 0;
  f->text_bytes = 0;
  return 0;
}

namespace {
bool ending_process = false;
// Chains of lines (each from its first node to the end of its list) waiting to be freed.
std::vector<TextLine*> deferred;

// The lines may simply be forgotten: the process ends and they go with the allocator's arenas.
// Builds on the system heap free every line, for leak checkers.
bool forget_lines() {
#ifdef WYR_SYSTEM_HEAP
  return false;
#else
  return ending_process;
#endif
}

// Free up to `lines` lines from head on (head moves past them, lines counts down). The buffer
// never refers to a freed line (nor keeps set-aside edits for one).
void free_some(TextLine*& head, int32_t& lines) {
  while (head && lines > 0) {
    TextLine* next = head->next;
    if (head == state.lb.buff_node) {
      state.lb.copied = 0;
      state.lb.buff_node = nullptr;
    }
    free_line(head);
    head = next;
    --lines;
  }
}
}  // namespace

void lines_end_with_process() { ending_process = true; }

bool free_deferred_lines(int32_t lines) {
  if (forget_lines()) {
    deferred.clear();
    return false;
  }
  mem::batch_free_begin();
  while (!deferred.empty() && lines > 0) {
    free_some(deferred.back(), lines);
    if (!deferred.back()) deferred.pop_back();
  }
  mem::batch_free_end();
  return !deferred.empty();
}

void free_file_lines(FileRecord* f) {
  journal_forget(f);
  line_ends::file_freed(f);
  if (forget_lines()) {
    state.lb.copied = 0;
    state.lb.buff_node = nullptr;
    deferred.clear();
  } else if (f->length >= kDeferredLines) {
    if (f->line_list) deferred.push_back(f->line_list);
    if (f->history_top) deferred.push_back(f->history_top);
  } else {
    int32_t all = INT32_MAX;
    mem::batch_free_begin();
    free_some(f->line_list, all);
    // The history runs from its newest entry down to its sentinel.
    free_some(f->history_top, all);
    mem::batch_free_end();
  }
  f->line_list = f->line_list_end = nullptr;
  f->history_top = f->history_bottom = nullptr;
  f->history_count = 0;
  f->length = 0;
  f->text_bytes = 0;
}

bool reserve_line_buff(int64_t len) {
  LineBuffer& b = state.lb;
  const int64_t need = std::max<int64_t>(len, 0) + LINE_SLACK;
  if (b.line_buff && need <= b.line_buff_cap) return true;
  if (len > LONGEST_LINE) return false;
  // Grow by half again, so that a line typed into byte by byte is not copied at every key.
  int64_t cap = std::max<int64_t>(need, b.line_buff ? b.line_buff_cap + b.line_buff_cap / 2 : 0);
  cap = std::min<int64_t>(std::max<int64_t>(cap, need), INT32_MAX / 2);
  auto* grown = static_cast<char*>(std::realloc(b.line_buff, static_cast<size_t>(cap)));
  if (!grown) {
    show_warning(WARN_WARNING, disp.message_line, "Out of memory");
    return false;
  }
  b.line_buff = grown;
  b.line_buff_cap = static_cast<int32_t>(cap);
  return true;
}

void copy_line(TextLine* l, WindowRecord* w, bool expand) {
  if (!l || is_sentinel(l)) return;
  LineBuffer& b = state.lb;
  if (!b.copied) {
    if (!reserve_line_buff(l->len)) {
      b.line_buff_len = 0;
      return;
    }
    if (l->len > 0) std::memcpy(b.line_buff, l->text, static_cast<size_t>(l->len));
    b.line_buff_len = l->len;
    b.copied = 1;
    b.buff_node = l;
    b.saved_rcol = w ? w->rcol : 0;
    b.saved_modified = w ? w->file_info->modified : 0;
    b.saved_dirty = l->flags & LINE_DIRTY;
    if (w) journal_buffer_copied(w->file_info);
  }
  if (expand && w) expand_line_buffer(w->file_info);
}

int un_copy_line(TextLine* l, WindowRecord* w, bool trim, bool compress) {
  LineBuffer& b = state.lb;
  if (mode.do_backups) backup_hook(w);
  if (!b.copied || !l || is_sentinel(l)) {
    b.copied = 0;
    b.buff_node = nullptr;
    return 0;
  }
  FileRecord* f = w->file_info;
  if (compress) compress_line_buffer(f);
  if (trim && mode.trailing && f->crlf != EOL_BINARY) {
    int n = b.line_buff_len;
    while (n > 0 && (b.line_buff[n - 1] == ' ' || (f->inflate_tabs && b.line_buff[n - 1] == '\t')))
      --n;
    b.line_buff_len = static_cast<int32_t>(n);
    f->dirty = DIRTY_CURRENT | DIRTY_OTHERS;
    if (w->visible && display_hooks.repaint_line) display_hooks.repaint_line(w);
  }
  int old_len = l->len;
  int new_len = b.line_buff_len;
  if (new_len != old_len || (new_len > 0 && std::memcmp(l->text, b.line_buff, static_cast<size_t>(new_len)) != 0))
    journal_text_changing(f, l, true);
  if (new_len != old_len) {
    int err = 0;
    char* text = new_len > 0 ? static_cast<char*>(mem::alloc(static_cast<size_t>(new_len), &err)) : nullptr;
    if (err) {
      // The line keeps its old text and the edit is lost; the caller stops with ERROR.
      show_warning(WARN_WARNING, w->bottom, "Out of memory");
      b.copied = 0;
      b.buff_node = nullptr;
      return -1;
    }
    give_back(l->text);
    l->text = text;
  }
  if (new_len > 0) std::memcpy(l->text, b.line_buff, static_cast<size_t>(new_len));
  l->len = static_cast<int32_t>(new_len);
  f->text_bytes += new_len - std::max(old_len, 0);
  if (new_len != old_len) {
    for (WindowRecord* o : windows_on(f))
      if (o != w && o->rline > w->rline) o->bin_offset += new_len - old_len;
  }
  // The headers show the change once: the mark stays while the file stays changed.
  const bool newly_modified = !f->modified;
  f->modified = 1;
  if (newly_modified && w->visible && display_hooks.file_changed) display_hooks.file_changed(w);
  b.copied = 0;
  b.buff_node = nullptr;
  return 0;
}

int set_line_text(FileRecord* f, TextLine* l, const char* text, int len) {
  journal_text_changing(f, l, false);
  int err = 0;
  char* copy = len > 0 ? static_cast<char*>(mem::alloc(static_cast<size_t>(len), &err)) : nullptr;
  if (err) {
    show_warning(WARN_WARNING, disp.message_line, "Out of memory");
    return -1;
  }
  if (len > 0) std::memcpy(copy, text, static_cast<size_t>(len));
  give_back(l->text);
  l->text = copy;
  f->text_bytes += len - std::max<int>(l->len, 0);
  l->len = static_cast<int32_t>(len);
  l->flags |= LINE_DIRTY;
  return 0;
}

void copy_window(WindowRecord* dst, const WindowRecord* src) { *dst = *src; }

TextLine* line_at(const FileRecord* f, int32_t n, int64_t* offset) {
#ifndef NDEBUG
  if (f->length < 5000) {  // the running total agrees with the lines (checked in test builds)
    int64_t sum = 0;
    for (const TextLine* k = f->line_list->next; k && k->next; k = k->next) sum += std::max<int>(k->len, 0);
    assert(sum == f->text_bytes);
  }
#endif
  if (n > f->length / 2 && f->line_list_end) {
    // From the end: the lines from n down to the end are taken off the total.
    int64_t below = 0;
    TextLine* l = f->line_list_end;
    for (int32_t i = f->length + 1; i > n && l->prev; --i) {
      l = l->prev;
      if (l->len > 0) below += l->len;
    }
    if (offset) *offset = f->text_bytes - below;
    return l;
  }
  int64_t off = 0;
  TextLine* l = f->line_list;
  for (int32_t i = 0; i < n && l->next; ++i) {
    if (l->len > 0) off += l->len;
    l = l->next;
  }
  if (offset) *offset = off;
  return l;
}

void adjust_for_line_count(WindowRecord* w, int32_t change, int32_t ref_line) {
  FileRecord* f = w->file_info;
  int32_t r = ref_line >= 0 ? ref_line : w->rline;
  for (WindowRecord* o : windows_on(f)) {
    if (o == w || o->rline <= r) continue;
    int32_t target = o->rline + change;
    if (target > f->length + 1) target = f->length + 1;
    if (target < 0) target = 0;
    o->rline = target;
    o->ll = line_at(f, target, &o->bin_offset);
    if (o->cline > o->bottom) o->cline = o->bottom;
    if (o->cline < o->first_row) o->cline = o->first_row;
    f->dirty |= DIRTY_OTHERS;
  }
  // Markers and the breakpoint below the change move with their lines. One that was on a removed
  // line at the end of the file would otherwise be left past the end: it goes to the last line
  // (the breakpoint is cleared).
  for (Marker& m : f->marker) {
    if (m.rline == 0) continue;
    int32_t v = m.rline > r ? m.rline + change : m.rline;
    if (v < 1) v = 1;
    if (v > f->length) v = f->length;
    m.rline = v;
  }
  if (f->breakpoint) {
    int32_t v = f->breakpoint > r ? f->breakpoint + change : f->breakpoint;
    f->breakpoint = v <= 0 || v > f->length ? 0 : v;
  }
  if (mode.line_numbers) {
    int32_t width = static_cast<int32_t>(digits(f->length) + 1);
    if (width != f->lnum_width) {
      int32_t diff = static_cast<int32_t>(width - f->lnum_width);
      f->lnum_width = width;
      for (WindowRecord* o : windows_on(f)) {
        o->start_col = static_cast<int32_t>(o->start_col + diff);
        int ccol = o->ccol + diff;
        o->ccol = static_cast<int32_t>(ccol > o->right ? o->right : ccol);
      }
      f->dirty = DIRTY_CURRENT | DIRTY_OTHERS;
    }
  }
}

int backup_hook(WindowRecord* w) {
  if (!w) return 0;
  FileRecord* f = w->file_info;
  if (f->backed_up || !f->modified) return 0;
  {
    // The writer may use the line buffer; keep the edited line aside meanwhile (the writer gets
    // a buffer of its own).
    const LineBuffer saved = state.lb;
    state.lb = LineBuffer{};
    if (save_hooks.save_to && save_hooks.save_to(w, f->backup_name) == 0) {
      // The backup keeps the time stamp of the file it copies.
      set_file_time(f->backup_name, f->ftime);
    }
    std::free(state.lb.line_buff);
    state.lb = saved;
  }
  f->backed_up = 1;
  return 0;
}

int first_non_blank(const char* text, int len, bool tabs, int tab_size) {
  if (len <= 0) return 0;
  int col = 0;
  for (int i = 0; i < len; ++i) {
    if (text[i] == ' ') {
      ++col;
    } else if (tabs && text[i] == '\t') {
      col = (col / tab_size + 1) * tab_size;
    } else {
      return tabs ? col : i;
    }
  }
  return tabs ? col : len - 1;
}

bool is_blank_line(const char* text, int len, bool tabs) {
  for (int i = 0; i < len; ++i)
    if (text[i] != ' ' && !(tabs && text[i] == '\t')) return false;
  return true;
}

int digits(int32_t n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

void make_backup_name(const char* file_name, char* out, int size) {
  int n = static_cast<int>(std::strlen(file_name));
  int base = n;
  while (base > 0 && file_name[base - 1] != '/') --base;
  int dot = -1;
  for (int i = n - 1; i > base; --i)  // a dot at the very start of the base name is no extension
    if (file_name[i] == '.') {
      dot = i;
      break;
    }
  int keep = dot >= 0 ? dot : n;
  if (keep > size - 5) keep = size - 5;
  std::memcpy(out, file_name, static_cast<size_t>(keep));
  std::memcpy(out + keep, ".bak", 5);
}

char window_letter(int index) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return index >= 0 && index < 52 ? letters[index] : '+';
}

}  // namespace wyr
