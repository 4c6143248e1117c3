#include "block/box_edit.h"

#include "block/block.h"
#include "block/block_lines.h"
#include "block/block_text.h"
#include "core/state.h"
#include "core/utf8.h"
#include "edit/edit_common.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "screen/console.h"
#include "text/load.h"

namespace wyr::box_edit {

FileRecord* begin(WindowRecord* w, std::string_view refusal, bool changes) {
  if (editing::write_back(w) != 0 || prepare_block(w) != 0) return nullptr;
  FileRecord* f = state.marked_file;
  if (!f || f->block_type <= BLOCK_NONE) return nullptr;
  if (f->block_type != BLOCK_BOX) {
    editing::complain(refusal);
    return nullptr;
  }
  if (changes && f->read_only) return nullptr;
  return f;
}

namespace {

Cell from_unicode(const FileRecord* f, char32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return {};
  if (cp < 0x80) return Cell(1, static_cast<char>(cp));
  if (f->utf8) {
    if (utf8::char_width(cp) != 1) return {};
    Cell c;
    append_utf8(c, cp);
    return c;
  }
  const int b = unicode_to_cp437(cp);
  return b > 0 ? Cell(1, static_cast<char>(b)) : Cell{};
}

}  // namespace

Cell glyph(const FileRecord* f, unsigned char cp437) { return cp437_char_text(cp437, f->utf8 != 0); }

Cell key_cell(const FileRecord* f, int key) {
  if (key == KEY_TEXT) return from_unicode(f, typed_text());
  if (key < 0x20 || key > 0xFF || key == 0x7F) return {};
  return glyph(f, static_cast<unsigned char>(key));
}

std::vector<Cell> cells_of(const FileRecord* f, std::string_view answer) {
  std::vector<Cell> out;
  const int len = static_cast<int>(answer.size());
  const bool utf8_answer = text_is_utf8(ENCODING_AUTO);
  for (int i = 0; i < len;) {
    const unsigned char b = static_cast<unsigned char>(answer[static_cast<size_t>(i)]);
    Cell c;
    if (utf8_answer && b >= 0x80) {
      const utf8::Decoded d = utf8::decode(answer.data(), len, i);
      i += d.len;
      c = d.valid ? from_unicode(f, d.cp) : glyph(f, b);
    } else {
      ++i;
      c = b >= 0x20 ? glyph(f, b) : Cell{};
    }
    out.push_back(c.empty() ? Cell("?") : c);
  }
  return out;
}

int write_text(FileRecord* f, TextLine* l, int col, std::string_view text) {
  std::string t = block_text::editable(f, l);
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
  WindowRecord* on = block_window();
  if (on && on->file_info == f) editing::mark_modified(on);
  else f->modified = 1;
}

void finish(FileRecord* f) { block_lines::settle(f); }

}  // namespace wyr::box_edit
