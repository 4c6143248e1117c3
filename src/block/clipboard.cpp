// Text that comes whole from outside the key map: a bracketed paste from the terminal, inserted
// at the cursor as text in one step; and the clipboard: CopyToClipboard, KopyToClipboard and
// CutToClipboard keep the marked block (as UTF-8 text, with its kind) and hand its text to the
// terminal's clipboard and to a configured clipboard program; PasteFromClipboard puts it back
// as the kind of block it was, or inserts what another program put on the system's clipboard.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_limit.h"
#include "block/block.h"
#include "block/block_lines.h"
#include "block/block_text.h"
#include "core/state.h"
#include "core/utf8.h"
#include "core/warning.h"
#include "edit/edit_common.h"
#include "edit/movement.h"
#include "platform/process.h"
#include "platform/cp437.h"
#include "screen/console.h"
#include "core/command_ids.h"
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
    while (l.size() - at > static_cast<size_t>(split_line())) {
      size_t n = split_line();
      if (f->utf8) n = static_cast<size_t>(utf8::char_start(l.data() + at, static_cast<int>(l.size() - at), split_line()));
      if (n == 0) n = split_line();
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

namespace {

// With the cursor on the top or end line of a file without lines, the line text goes into,
// made as the first key typed makes it. -1 when the cursor is on those lines of a file that has
// lines.
int make_first_line(WindowRecord* w) {
  FileRecord* f = w->file_info;
  if (!is_sentinel(w->ll)) return 0;
  if (f->length != 0) return -1;
  const bool at_top = w->ll == f->line_list;
  if (block_lines::extend_to(f, 1) != 0) return -1;
  block_lines::settle(f);
  return at_top ? editing::step_down(w) : 0;
}

// Lines (in the file's encoding) inserted at the cursor as a stream: the first continues the
// cursor line's text before the cursor, the last is followed by the text after it. The cursor
// ends after the inserted text. 0, or -1 when refused.
int insert_stream(WindowRecord* w, std::vector<std::string> lines, bool* was_cut) {
  FileRecord* f = w->file_info;
  if (f->read_only) return -1;
  if (editing::write_back(w) != 0) return -1;
  if (make_first_line(w) != 0) return -1;
  // The cursor line, cut where the cursor stands (padded with blanks when it stands past the
  // end): the text goes between the two halves.
  TextLine* l = w->ll;
  std::string line = block_text::editable(f, l);
  const size_t cut = static_cast<size_t>(block_text::column_at(f, line, DisplayColumn(w->rcol), true).value());
  const std::string rest = line.substr(cut);
  lines.front().insert(0, line, 0, cut);
  lines.back() += rest;
  *was_cut = cut_long_lines(f, lines);
  // The cursor goes after the inserted text, before what followed the cursor.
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
  return 0;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t from = 0;;) {
    const size_t nl = text.find('\n', from);
    lines.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  return lines;
}

// Insert UTF-8 text with line breaks at the cursor, telling what had to change on the way.
int insert_text(WindowRecord* w, std::string_view text) {
  int untypeable = 0;
  bool was_cut = false;
  if (insert_stream(w, split_lines(in_file_encoding(w->file_info, text, &untypeable)), &was_cut) != 0) return -1;
  if (was_cut)
    show_warning(WARN_WARNING, disp.message_line,
                 "Lines longer than " + std::to_string(split_line()) + " characters were split");
  else if (untypeable)
    show_warning(WARN_WARNING, disp.message_line,
                 std::to_string(untypeable) + " characters are not available in an 8-bit file: '?' stands for them");
  return 0;
}

// ---- The clipboard ----

struct Clipboard {
  int kind = BLOCK_NONE;           // BLOCK_LINE, BLOCK_BOX or BLOCK_STREAM; none while empty
  std::vector<std::string> lines;  // UTF-8: whole lines, a box's rows, or a stream's pieces
};
Clipboard clipboard;

// A line of f as UTF-8.
std::string to_utf8(const FileRecord* f, const std::string& s) { return f->utf8 ? s : cp437_text_to_utf8(s); }

Clipboard take_block(FileRecord* s) {
  Clipboard c;
  c.kind = s->block_type;
  const int32_t br = s->block_br, er = s->block_er;
  const int bc = s->block_bc, ec = s->block_ec;
  const bool one_line_stream = c.kind == BLOCK_STREAM && br == er && ec != -1;
  TextLine* l = s->block_begin;
  for (int32_t n = br; n <= er; ++n, l = l->next) {
    if (c.kind == BLOCK_BOX) {
      bool text = false;
      c.lines.push_back(to_utf8(s, block_lines::box_slice(s, l, bc, ec, &text)));
      continue;
    }
    std::string t = block_text::editable(s, l);
    if (c.kind == BLOCK_STREAM) {
      size_t from = 0, to = t.size();
      if (n == er && ec != -1) to = static_cast<size_t>(block_text::column_at_end(s, t, DisplayColumn(ec + 1), one_line_stream).value());
      if (n == br) from = static_cast<size_t>(block_text::column_at(s, t, DisplayColumn(bc), true).value());
      t = from < to ? t.substr(from, to - from) : std::string();
    }
    c.lines.push_back(to_utf8(s, t));
  }
  // A stream that ends with its last line whole ends with that line's break.
  if (c.kind == BLOCK_STREAM && ec == -1) c.lines.emplace_back();
  return c;
}

// The clipboard as plain text for other programs: lines end in LF.
std::string plain_text(const Clipboard& c) {
  std::string out;
  for (size_t i = 0; i < c.lines.size(); ++i) {
    out += c.lines[i];
    if (c.kind != BLOCK_STREAM || i + 1 < c.lines.size()) out += '\n';
  }
  return out;
}

constexpr int kClipboardTimeoutMs = 3000;

void complain_about(const char* setting, const std::string& command, const ChildResult& r) {
  std::string why = r.timed_out ? "it did not end within 3 seconds"
                    : !r.started ? r.error
                                 : "it failed with status " + std::to_string(r.status);
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  show_warning(WARN_WARNING, disp.message_line,
               std::string(setting) + " '" + command + "': " + (why.size() > 60 ? why.substr(0, 60) : why));
}

// Rows of a box inserted at the cursor column, on the cursor line and those below it.
int insert_box(WindowRecord* w, const std::vector<std::string>& rows) {
  FileRecord* f = w->file_info;
  if (editing::write_back(w) != 0) return -1;
  if (f->read_only || make_first_line(w) != 0) return -1;
  const int32_t at = w->rline;
  const int col = w->rcol;
  std::vector<std::string> texts;
  for (const std::string& r : rows) {
    int untypeable = 0;
    texts.push_back(in_file_encoding(f, r, &untypeable));
  }
  // Every line stays within the limit.
  TextLine* d = w->ll;
  for (size_t i = 0; i < texts.size() && !is_sentinel(d); ++i, d = d->next) {
    std::string t = block_text::editable(f, d);
    const size_t cut = static_cast<size_t>(block_text::column_at(f, t, DisplayColumn(col), true).value());
    if (std::max(t.size(), cut) + texts[i].size() >= static_cast<size_t>(split_line())) {
      show_warning(WARN_ERROR, disp.message_line, "Error: line would be too long");
      return -1;
    }
  }
  if (block_lines::extend_to(f, at + static_cast<int32_t>(texts.size()) - 1) != 0) return -1;
  editing::mark_modified(w);
  d = line_at(f, at, nullptr);
  for (size_t i = 0; i < texts.size(); ++i, d = d->next) {
    std::string t = block_text::editable(f, d);
    block_lines::remember(f, d);
    const size_t cut = static_cast<size_t>(block_text::column_at(f, t, DisplayColumn(col), true).value());
    t.insert(cut, texts[i]);
    if (block_lines::put(f, d, t) != 0) return -1;
  }
  block_lines::settle(f);
  return 0;
}

// Whole lines inserted below the cursor line; the cursor stays.
int insert_lines(WindowRecord* w, const std::vector<std::string>& lines) {
  FileRecord* f = w->file_info;
  if (editing::write_back(w) != 0) return -1;
  // In a file without lines they go in at the top.
  const bool empty = is_sentinel(w->ll) && f->length == 0;
  if (w->ll == f->line_list_end && !empty) return -1;
  editing::mark_modified(w);
  TextLine* p = empty ? f->line_list : w->ll;
  const int32_t after = empty ? 0 : w->rline;
  int32_t made = 0;
  for (const std::string& l : lines) {
    int untypeable = 0;
    std::vector<std::string> pieces{in_file_encoding(f, l, &untypeable)};
    cut_long_lines(f, pieces);
    for (std::string& piece : pieces) {
      p = block_lines::add_line_after(f, p, std::move(piece));
      if (!p) {
        show_warning(WARN_WARNING, disp.message_line, "Out of memory");
        break;
      }
      ++made;
    }
    if (!p) break;
  }
  lines_changed(w, after, 0, made, LineChange::Added);
  block_lines::settle(f);
  return 0;
}

}  // namespace

int insert_paste(WindowRecord* w, std::string_view text) {
  if (!w || text.empty()) return 0;
  return insert_text(w, text);
}

int clipboard_copy(WindowRecord* w, cmd::CommandId command) {
  if (editing::write_back(w) != 0 || prepare_block(w) != 0) return -1;
  FileRecord* s = state.marked_file;
  if (!s || s->block_type < BLOCK_BOX || s->block_type > BLOCK_STREAM) return -1;
  if (command == cmd::CutToClipboard && s->read_only) return -1;
  clipboard = take_block(s);
  const std::string text = plain_text(clipboard);
  if (mode.terminal_clipboard) set_terminal_clipboard(text);
  if (*mode.clipboard_copy) {
    const ChildResult r = run_captured(command_words(mode.clipboard_copy), text, kClipboardTimeoutMs);
    if (!r.started || r.timed_out || r.status != 0) complain_about("ClipboardCopy", mode.clipboard_copy, r);
  }
  if (command == cmd::CutToClipboard) return block_operation(w, cmd::DeleteBlock);
  if (command == cmd::CopyToClipboard) {
    hide_block(s);
    block_text::redraw(s);
  }
  return 0;
}

int clipboard_paste(WindowRecord* w, cmd::CommandId) {
  if (w->file_info->read_only) return -1;
  // What another program put on the system's clipboard since is inserted as text; the editor's
  // own text goes back as the kind of block it was.
  if (*mode.clipboard_paste) {
    const ChildResult r = run_captured(command_words(mode.clipboard_paste), {}, kClipboardTimeoutMs);
    if (!r.started || r.timed_out || r.status != 0) {
      complain_about("ClipboardPaste", mode.clipboard_paste, r);
    } else if (clipboard.kind == BLOCK_NONE || r.output != plain_text(clipboard)) {
      return r.output.empty() ? 0 : insert_text(w, r.output);
    }
  }
  switch (clipboard.kind) {
    case BLOCK_LINE:
      return insert_lines(w, clipboard.lines);
    case BLOCK_BOX:
      return insert_box(w, clipboard.lines);
    case BLOCK_STREAM:
      return insert_text(w, plain_text(clipboard));
    default:
      editing::complain("The clipboard is empty");
      return -1;
  }
}

void reset_clipboard() { clipboard = Clipboard{}; }

}  // namespace wyr
