#include "core/line_limit.h"
#include "block/block_tabs.h"

#include <cstring>
#include <string>

#include "block/block.h"
#include "edit/edit_common.h"
#include "core/memory.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

namespace {

enum class TabWork { Expand, Compress, Indent };

// Give line l, number n of f, new text. The other windows below it keep their byte offsets right.
int replace_text(FileRecord* f, TextLine* l, int32_t n, const char* text, int len) {
  const int old_len = l->len;
  if (set_line_text(f, l, text, len) != 0) return -1;
  for (WindowRecord* o : windows_on(f))
    if (o->rline > n) o->bin_offset += len - old_len;
  return 0;
}

// The new text of a line, in out; false when the line stays as it is.
bool rework(TabWork work, const TextLine* l, int tab, std::string& out, int* out_len) {
  if (l->len <= 0) return false;
  if (work != TabWork::Expand) {
    // A line whose blanks already stand as they would be written is left alone.
    out.resize(static_cast<size_t>(l->len));
    return compress_tabs(l->text, l->len, tab, work == TabWork::Indent, out.data(), out_len) &&
           (*out_len != l->len || std::memcmp(out.data(), l->text, static_cast<size_t>(l->len)) != 0);
  }
  if (!std::memchr(l->text, '\t', static_cast<size_t>(l->len))) return false;
  // A line that would grow past the limit keeps its tabs rather than lose its end.
  const int64_t wide = expanded_length(l->text, l->len, tab);
  if (wide >= max_line()) return false;
  out.resize(static_cast<size_t>(wide));
  *out_len = expand_tabs(l->text, l->len, tab, out.data(), static_cast<int>(wide));
  return true;
}

int block_tabs(WindowRecord* w, TabWork work) {
  FileRecord* f = state.marked_file;
  if (!state.marked || !f || f->block_type <= BLOCK_NONE || f->read_only) return -1;
  if (f->block_type != BLOCK_LINE) {
    editing::complain(work == TabWork::Expand ? "can only expand tabs in line blocks"
                                              : "can only compress tabs in line blocks");
    return -1;
  }
  if (editing::write_back(w) != 0) return -1;

  if (prepare_block(w) != 0) return -1;
  WindowRecord* on = block_window();

  const int tab = f->ptab_size;
  bool changed = false;
  TextLine* l = line_at(f, f->block_br, nullptr);
  std::string out;
  for (int32_t n = f->block_br; n <= f->block_er && !is_sentinel(l); ++n, l = l->next) {
    int len = 0;
    if (!rework(work, l, tab, out, &len)) continue;
    if (!changed) editing::mark_modified(on);  // a backup first keeps the text before the change
    changed = true;
    if (replace_text(f, l, n, out.data(), len) != 0) break;
  }
  if (changed) f->dirty = static_cast<int32_t>(f->dirty | DIRTY_CURRENT | DIRTY_OTHERS);
  return 0;
}

}  // namespace

int block_expand_tabs(WindowRecord* w, cmd::CommandId) { return block_tabs(w, TabWork::Expand); }
int block_compress_tabs(WindowRecord* w, cmd::CommandId) { return block_tabs(w, TabWork::Compress); }
int block_indent_tabs(WindowRecord* w, cmd::CommandId) { return block_tabs(w, TabWork::Indent); }

}  // namespace wyr
