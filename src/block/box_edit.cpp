/*
 * Shared helpers for the in-place box commands: begin checks and prepares the marked box,
 * key_cell, cells_of and glyph turn keys and prompt answers into cells in the file's own encoding
 * (a code-page-437 byte, or UTF-8), and run_of, head_of and tail_of cut runs of cells to an exact
 * column count. write and write_text overwrite columns of a line through block_text's editable
 * text, keeping the old text with block_lines::remember before put. A command calls begin, then
 * changing before its first write, and finish after its last.
 */
#include "block/box_edit.h"

#include "block/block.h"
#include "block/block_lines.h"
#include "block/block_text.h"
#include "core/state.h"
#include "core/utf8.h"
#include "core/warning.h"
#include "edit/edit_common.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "screen/console.h"
#include "text/load.h"

namespace wyr::box_edit {

FileRecord* begin(WindowRecord* w, std::string_view refusal, bool changes) {
  // The line buffer goes back before the block is prepared; if either fails, the command stops
  // with no message here.
  if (editing::write_back(w) != 0 || prepare_block(w) != 0) return nullptr;
  FileRecord* f = state.marked_file;
  if (!f || f->block_type <= BLOCK_NONE) return nullptr;
  if (f->block_type != BLOCK_BOX) {
    editing::complain(refusal);
    return nullptr;
  }
  // Read-only is checked after the kind, so a block that is not a box still has its refusal shown
  // even in a read-only file.
  if (changes && f->read_only) return nullptr;
  return f;
}

namespace {

void refuse(std::string_view why) { show_warning(WARN_WARNING, disp.message_line, why); }

// A character as a cell of f; empty, with the reason shown, when f cannot hold it.
Cell from_unicode(const FileRecord* f, char32_t cp) {
  // Control characters and DEL give an empty cell with no message.
  if (cp < 0x20 || cp == 0x7F) return {};
  if (cp < 0x80) return Cell(1, static_cast<char>(cp));
  if (f->utf8) {
    if (utf8::char_width(cp) == 0) {
      refuse("character takes no column");
      return {};
    }
    Cell c;
    append_utf8(c, cp);
    return c;
  }
  // A result of 0 or below means the code page has no byte for the character.
  const int b = unicode_to_cp437(cp);
  if (b <= 0) {
    refuse("character not in the file's code page");
    return {};
  }
  return Cell(1, static_cast<char>(b));
}

}  // namespace

Cell glyph(const FileRecord* f, unsigned char cp437) { return cp437_char_text(cp437, f->utf8 != 0); }

Cell key_cell(const FileRecord* f, int key) {
  if (key == KEY_TEXT) return from_unicode(f, typed_text());
  if (key < 0x20 || key > 0xFF || key == 0x7F) return {};
  return glyph(f, static_cast<unsigned char>(key));
}

bool cells_of(const FileRecord* f, std::string_view answer, Cells* out) {
  out->clear();
  const int len = static_cast<int>(answer.size());
  // This is decided once for the whole answer; when it is false, every byte is taken as a
  // code-page-437 character.
  const bool utf8_answer = text_is_utf8(ENCODING_AUTO);
  for (int i = 0; i < len;) {
    const unsigned char b = static_cast<unsigned char>(answer[static_cast<size_t>(i)]);
    Cell c;
    if (utf8_answer && b >= 0x80) {
      const utf8::Decoded d = utf8::decode(answer.data(), len, i);
      i += d.len;
      // An invalid UTF-8 sequence falls back to its first byte read as code-page-437, and reading
      // goes on after the d.len bytes.
      c = d.valid ? from_unicode(f, d.cp) : glyph(f, b);
    } else {
      ++i;
      // A control byte gives an empty cell; the next line reports it, and the whole answer is then
      // refused.
      c = b >= 0x20 ? glyph(f, b) : Cell{};
      if (c.empty()) refuse("character not in the file's code page");
    }
    if (c.empty()) return false;
    out->push_back(std::move(c));
  }
  return true;
}

int columns(const FileRecord* f, const Cell& c) {
  // In an 8-bit file, and for any one-byte cell, a cell is one column; a longer UTF-8 cell is two
  // only when its first character is wide.
  if (!f->utf8 || c.size() < 2) return 1;
  return utf8::char_width(utf8::decode(c.data(), static_cast<int>(c.size()), 0).cp) == 2 ? 2 : 1;
}

int columns(const FileRecord* f, const Cells& cells) {
  int n = 0;
  for (const Cell& c : cells) n += columns(f, c);
  return n;
}

bool run_of(const FileRecord* f, const Cells& pattern, size_t* next, int n, Cells* out) {
  out->clear();
  // An empty pattern can only make a run of zero columns.
  if (pattern.empty()) return n == 0;
  int cols = 0;
  while (cols < n) {
    const Cell& c = pattern[*next];
    cols += columns(f, c);
    // With n = 3 and a pattern of one wide cell, the second cell brings cols to 4, so this is
    // false; *next has already moved past the first cell.
    if (cols > n) return false;
    out->push_back(c);
    *next = (*next + 1) % pattern.size();
  }
  return true;
}

bool head_of(const FileRecord* f, const Cells& cells, int n, Cells* out) {
  out->clear();
  int cols = 0;
  for (const Cell& c : cells) {
    if (cols >= n) break;
    cols += columns(f, c);
    // With n = 3, cells of widths 1, 2, 1 give the first two; widths 2, 2 give cols = 4 and false.
    if (cols > n) return false;
    out->push_back(c);
  }
  return true;
}

bool tail_of(const FileRecord* f, const Cells& cells, int n, Cells* out) {
  out->clear();
  int cols = 0;
  for (auto it = cells.rbegin(); it != cells.rend() && cols < n; ++it) {
    cols += columns(f, *it);
    if (cols > n) return false;
    // Cells come from the right and go in at the front, so out stays in left-to-right order.
    out->insert(out->begin(), *it);
  }
  return true;
}

void wide_does_not_fit() { refuse("wide character does not fit the box"); }

int write_text(FileRecord* f, TextLine* l, int col, std::string_view text) {
  std::string t = block_text::editable(f, l);
  // The text's own width sets the span replaced, so text right of the box keeps its columns; both
  // ends pad a short line with spaces.
  const int width = block_text::width_of(f, std::string(text)).value();
  const ByteOffset from = block_text::column_at(f, t, DisplayColumn(col), true);
  const ByteOffset to = block_text::column_at_end(f, t, DisplayColumn(col + width), true);
  t.replace(static_cast<size_t>(from.value()), static_cast<size_t>(to - from), text);
  block_lines::remember(f, l);
  return block_lines::put(f, l, std::move(t));
}

int write(FileRecord* f, TextLine* l, int col, const std::vector<Cell>& cells) {
  std::string text;
  for (const Cell& c : cells) text += c;
  return write_text(f, l, col, text);
}

int prompt_row(const WindowRecord* w) { return w->visible ? w->bottom : disp.message_line; }

void changing(FileRecord* f) {
  // Only when the block's window shows f does marking go through editing::mark_modified; otherwise
  // just the file's flag is set.
  WindowRecord* on = block_window();
  if (on && on->file_info == f) editing::mark_modified(on);
  else f->modified = 1;
}

void finish(FileRecord* f) { block_lines::settle(f); }

}  // namespace wyr::box_edit
