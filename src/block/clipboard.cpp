// Text that comes whole from outside the key map: a bracketed paste from the terminal, inserted
// at the cursor as text in one step.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "block/block.h"
#include "block/block_lines.h"
#include "block/block_text.h"
#include "core/state.h"
#include "core/utf8.h"
#include "core/warning.h"
#include "edit/edit_common.h"
#include "edit/movement.h"
#include "platform/cp437.h"
#include "text/line_changes.h"
#include "text/lines.h"

namespace wyr {

namespace {

// The text in the file's encoding: UTF-8 as it came, or each character as its code-page-437
// byte ('?' for one that has none). untypeable counts those.
std::string in_file_encoding(const FileRecord* f, std::string_view text, int* untypeable) {
  if (f->utf8) return std::string(text);
  std::string out;
  out.reserve(text.size());
  const int len = static_cast<int>(text.size());
  for (int i = 0; i < len;) {
    const utf8::Decoded d = utf8::decode(text.data(), len, i);
    i += d.len;
    if (d.cp < 0x80) {
      out += static_cast<char>(d.cp);
      continue;
    }
    const int c = d.valid ? unicode_to_cp437(d.cp) : -1;
    if (c > 0) {
      out += static_cast<char>(c);
    } else {
      out += '?';
      ++*untypeable;
    }
  }
  return out;
}

// Lines longer than the editor keeps are cut into pieces as loading cuts them (never inside a
// UTF-8 character). Returns whether any was cut.
bool cut_long_lines(const FileRecord* f, std::vector<std::string>& lines) {
  bool cut = false;
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (std::string& l : lines) {
    size_t at = 0;
    while (l.size() - at > static_cast<size_t>(SPLIT_LINE)) {
      size_t n = SPLIT_LINE;
      if (f->utf8) n = static_cast<size_t>(utf8::char_start(l.data() + at, static_cast<int>(l.size() - at), SPLIT_LINE));
      if (n == 0) n = SPLIT_LINE;
      out.push_back(l.substr(at, n));
      at += n;
      cut = true;
    }
    out.push_back(at ? l.substr(at) : std::move(l));
  }
  lines = std::move(out);
  return cut;
}

}  // namespace

int insert_paste(WindowRecord* w, std::string_view text) {
  if (!w || text.empty()) return 0;
  FileRecord* f = w->file_info;
  if (f->read_only) return -1;
  if (editing::write_back(w) != 0) return -1;
  if (w->ll == f->line_list_end) return -1;
  if (w->ll == f->line_list) {
    // A file without lines: the paste makes the first one.
    if (f->length != 0 || block_lines::extend_to(f, 1) != 0) return -1;
    block_lines::settle(f);
    if (editing::step_down(w) != 0) return -1;
  }

  int untypeable = 0;
  const std::string bytes = in_file_encoding(f, text, &untypeable);
  std::vector<std::string> lines;
  for (size_t from = 0;;) {
    const size_t nl = bytes.find('\n', from);
    lines.push_back(bytes.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    if (nl == std::string::npos) break;
    from = nl + 1;
  }

  // The cursor line, cut where the cursor stands (padded with blanks when it stands past the
  // end): the paste goes between the two halves.
  TextLine* l = w->ll;
  std::string line = block_text::editable(f, l);
  const size_t cut = static_cast<size_t>(block_text::column_at(f, line, DisplayColumn(w->rcol), true).value());
  const std::string rest = line.substr(cut);
  lines.front().insert(0, line, 0, cut);
  lines.back() += rest;
  const bool was_cut = cut_long_lines(f, lines);
  // The cursor goes after the pasted text, before what followed the cursor.
  const size_t cursor_at = lines.back().size() > rest.size() ? lines.back().size() - rest.size() : 0;

  editing::mark_modified(w);
  block_lines::remember(f, l);
  if (block_lines::put(f, l, lines.front()) != 0) return -1;
  TextLine* p = l;
  for (size_t i = 1; i < lines.size(); ++i) {
    p = block_lines::add_line_after(f, p, std::move(lines[i]));
    if (!p) {
      show_warning(WARN_WARNING, disp.message_line, "Out of memory");
      break;
    }
  }
  const auto added = static_cast<int32_t>(lines.size() - 1);
  lines_changed(w, w->rline, w->rcol, added, LineChange::Split);
  block_lines::settle(f);

  for (int32_t i = 0; i < added; ++i) editing::step_down(w);
  const std::string last = block_text::editable(f, w->ll);
  go_to_column(w, block_text::column_of(f, last, ByteOffset(static_cast<int>(std::min(cursor_at, last.size())))));

  if (was_cut)
    show_warning(WARN_WARNING, disp.message_line,
                 "Pasted lines longer than " + std::to_string(SPLIT_LINE) + " characters were split");
  else if (untypeable)
    show_warning(WARN_WARNING, disp.message_line,
                 std::to_string(untypeable) + " pasted characters are not available in an 8-bit file: '?' stands for them");
  return 0;
}

}  // namespace wyr
