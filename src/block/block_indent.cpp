// Indenting, undenting and justifying the lines of a box or line block.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/line_limit.h"
#include "block/block.h"
#include "block/block_lines.h"
#include "block/block_text.h"
#include "block/block_transform.h"
#include "core/state.h"
#include "edit/edit_common.h"
#include "edit/editing.h"
#include "edit/word_wrap.h"
#include "screen/prompt.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

namespace {

using block_transform::kind_of;

// The first non-blank column of the shown line at or after `edge`, -1 when there is none.
int text_from(const FileRecord* f, const std::string& s, int edge) {
  const bool utf8 = f->utf8 != 0;
  for (size_t i = static_cast<size_t>(wrap_text::index_of(s, std::max(edge, 0), utf8)); i < s.size(); ++i)
    if (s[i] != ' ' && s[i] != '\t') return wrap_text::column_of(s, static_cast<int>(i), utf8);
  return -1;
}

// Where the file keeps real tabs, a line's leading blanks become spaces, so that the columns put
// in or taken out at its start are columns of text. True when they held a tab.
bool expand_indentation(const FileRecord* f, std::string& t) {
  if (!tabs_kept(f)) return false;
  const size_t i = std::min(t.find_first_not_of(" \t"), t.size());
  const bool had_tab = t.find('\t') < i;
  const int cols = block_text::column_of(f, t, ByteOffset(static_cast<int>(i))).value();
  t.replace(0, i, static_cast<size_t>(cols), ' ');
  return had_tab;
}

// A line indented with tabs gets tabs again in its new indentation, so that an indent and an
// undent give back the very same text.
void compress_indentation(const FileRecord* f, std::string& t) {
  std::string out(t.size(), '\0');
  int len = 0;
  if (!compress_tabs(t.data(), static_cast<int>(t.size()), f->ptab_size, true, out.data(), &len)) return;
  out.resize(static_cast<size_t>(len));
  t = std::move(out);
}

int logical_tab(const FileRecord* f) { return f->ltab_size < 1 ? 1 : f->ltab_size; }

// The answer to "Indentation level: ", kept as the default of the next question.
long indentation_level = 0;

// The block's file for a command on boxes and line blocks, its kind in *kind; a stream is
// refused with the warning.
FileRecord* begin_box_or_lines(WindowRecord* w, const char* refusal, int* kind) {
  FileRecord* f = block_transform::begin(w);
  if (!f) return nullptr;
  *kind = kind_of(f);
  if (*kind != BLOCK_STREAM) return f;
  editing::complain(refusal);
  return nullptr;
}

}  // namespace

int block_indent(WindowRecord* w, cmd::CommandId command) {
  int kind = 0;
  FileRecord* f = begin_box_or_lines(w, "cannot indent stream blocks", &kind);
  if (!f) return -1;
  const bool undent = command == cmd::BlockUndent || command == cmd::BlockUndentN;
  const int edge = kind == BLOCK_BOX ? f->block_bc : 0;
  // The first line with text at or after the edge.
  TextLine* first = f->block_begin;
  int32_t n = f->block_br;
  int c = -1;
  for (; n <= f->block_er && !is_sentinel(first); ++n, first = first->next)
    if ((c = text_from(f, block_text::shown_text(f, first), edge)) >= 0) break;
  if (c < 0) return -1;
  if (undent && c == edge) return -1;  // no blank at the edge

  int step = 0;
  if (command == cmd::BlockIndentN || command == cmd::BlockUndentN) {
    long value = indentation_level;
    if (prompt_number_in("Indentation level: ", disp.message_line, &value, 1 - MAX_LINE, MAX_LINE - 1, nullptr) != 0)
      return -1;
    indentation_level = value;
    step = static_cast<int>(std::min(std::labs(value), static_cast<long>(max_line())));
  } else {
    // One indent and one undent undo each other: both move by the logical tab size, whatever
    // the smart tabs or the lines around would suggest.
    step = logical_tab(f);
  }
  if (undent) step = std::min(step, c - edge);
  const bool align = step == 0;

  block_transform::changing(f);
  TextLine* l = first;
  bool too_long = false;  // a line left as it was
  for (; n <= f->block_er && !is_sentinel(l) && !state.control_break; ++n, l = l->next) {
    std::string t = block_text::editable(f, l);
    if (block_text::width_of(f, t).value() <= edge) continue;
    const bool tabbed = kind == BLOCK_LINE && expand_indentation(f, t);
    const ByteOffset at = block_text::column_at(f, t, DisplayColumn(edge), false);
    const size_t i = static_cast<size_t>(at.value());
    if (align) {
      size_t blanks = i;
      while (blanks < t.size() && (t[blanks] == ' ' || t[blanks] == '\t')) ++blanks;
      t.replace(i, blanks - i, static_cast<size_t>(c - edge), ' ');
      if (t.size() >= static_cast<size_t>(max_line())) {
        too_long = true;
        continue;
      }
    } else if (!undent) {
      if (t.size() + static_cast<size_t>(step) >= static_cast<size_t>(max_line())) {
        too_long = true;
        continue;
      }
      t.insert(i, static_cast<size_t>(step), ' ');
    } else {
      const ByteOffset to = block_text::column_at_end(f, t, DisplayColumn(edge + step), false);
      const std::string gone = t.substr(i, static_cast<size_t>(to.value()) - i);
      if (gone.find_first_not_of(" \t") != std::string::npos) block_lines::remember(f, l);
      t.erase(i, gone.size());
    }
    if (tabbed) compress_indentation(f, t);
    if (block_lines::put(f, l, t) != 0) break;
  }
  block_transform::done(f);
  if (too_long) editing::complain("line would be too long");
  return 0;
}

int block_justify(WindowRecord* w, cmd::CommandId command) {
  int kind = 0;
  FileRecord* f = begin_box_or_lines(w, "cannot justify stream blocks", &kind);
  if (!f) return -1;
  const wrap_text::Align how = command == cmd::BlockLeftJustify    ? wrap_text::Align::Left
                               : command == cmd::BlockRightJustify ? wrap_text::Align::Right
                                                                   : wrap_text::Align::Center;
  const bool utf8 = f->utf8 != 0;
  const int bc = f->block_bc;
  const int ec = f->block_ec;
  block_transform::changing(f);
  TextLine* l = f->block_begin;
  for (int32_t n = f->block_br; n <= f->block_er && !is_sentinel(l) && !state.control_break; ++n, l = l->next) {
    int shift = 0;
    if (kind == BLOCK_LINE) {
      std::string s = block_text::shown_text(f, l);
      if (static_cast<int>(s.size()) >= max_line() ||
          !wrap_text::align(s, how, mode.left_margin, mode.right_margin, utf8, &shift)) {
        editing::complain("line would be too long");
        break;
      }
      if (shift != 0 && block_text::store(f, l, s.data(), static_cast<int>(s.size())) != 0) break;
      continue;
    }
    // A box: its slice of the line, justified within the box's width, goes back in its place.
    bool has_text = false;
    std::string slice = block_lines::box_slice(f, l, bc, ec, &has_text);
    const int width = ec - bc + 1;
    if (!wrap_text::align(slice, how, 0, width - 1, utf8, &shift) || shift == 0) continue;
    const int cells = wrap_text::width(slice, utf8);
    if (cells < width) slice.append(static_cast<size_t>(width - cells), ' ');
    if (cells > width) slice.resize(static_cast<size_t>(wrap_text::index_of(slice, width, utf8)));
    std::string t = block_text::editable(f, l);
    const ByteOffset from = block_text::column_at(f, t, DisplayColumn(bc), true);
    const ByteOffset to = block_text::column_at_end(f, t, DisplayColumn(ec + 1), true);
    block_lines::remember(f, l);
    t.replace(static_cast<size_t>(from.value()), static_cast<size_t>(to - from), slice);
    if (block_lines::put(f, l, t) != 0) break;
  }
  block_transform::done(f);
  return 0;
}

}  // namespace wyr
