// The character conversions of the block (case, Rot13, high bit, mangled uuencoding), trimming
// trailing blanks and quoting for an e-mail reply; and the steps every change in place shares.
#include <string>

#include "core/line_limit.h"
#include "block/block.h"
#include "block/block_lines.h"
#include "block/block_text.h"
#include "block/block_transform.h"
#include "core/chars.h"
#include "core/state.h"
#include "core/utf8.h"
#include "edit/edit_common.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

namespace block_transform {

FileRecord* begin(WindowRecord* w) {
  if (!state.marked || editing::write_back(w) != 0 || prepare_block(w) != 0) return nullptr;
  FileRecord* f = state.marked_file;
  if (!f || f->read_only) return nullptr;
  return f;
}

int kind_of(const FileRecord* f) {
  if (f->block_type == BLOCK_STREAM && f->block_br == f->block_er && f->block_ec != -1) return BLOCK_BOX;
  return f->block_type;
}

void changing(FileRecord* f) {
  f->modified = 1;
  if (mode.do_backups) backup_hook(block_window());
}

void done(FileRecord* f) { block_lines::settle(f); }

}  // namespace block_transform

namespace {

using block_transform::kind_of;

// What happens to each character.
enum class Conversion { Upper, Lower, Invert, Capitalise, Rot13, StripHiBit, FixUUE };

Conversion conversion_of(cmd::CommandId command) {
  switch (command) {
    case cmd::BlockUpperCase: return Conversion::Upper;
    case cmd::BlockLowerCase: return Conversion::Lower;
    case cmd::BlockInvertCase: return Conversion::Invert;
    case cmd::BlockCapitalise: return Conversion::Capitalise;
    case cmd::BlockRot13: return Conversion::Rot13;
    case cmd::BlockStripHiBit: return Conversion::StripHiBit;
    default: return Conversion::FixUUE;
  }
}

// The two cases of a letter: its upper and lower forms (both the letter itself when it has no
// case).
struct Cases {
  char32_t upper, lower;
  bool letter() const { return upper != lower; }
};

Cases cases_8bit(uint8_t c) {
  if (char_class[c] & CC_UPPER) return {c, to_lower(c)};
  if (char_class[c] & CC_LOWER) return {to_upper(c), c};
  return {c, c};
}

// Simple mappings: a title-case letter has both an upper and a lower form other than itself.
Cases cases_utf8(char32_t cp) { return {utf8::to_upper(cp), utf8::to_lower(cp)}; }

// Convert the bytes [from, to) of t; in_word carries a Capitalise word across the call.
void convert(std::string& t, int from, int to, Conversion how, bool utf8_text) {
  std::string out = t.substr(0, static_cast<size_t>(from));
  bool in_word = false;
  for (int i = from; i < to;) {
    const auto byte = static_cast<uint8_t>(t[static_cast<size_t>(i)]);
    if (how == Conversion::StripHiBit || how == Conversion::FixUUE || how == Conversion::Rot13) {
      uint8_t c = byte;
      if (how == Conversion::StripHiBit) {
        c = byte & 0x7F;
      } else if (how == Conversion::FixUUE) {
        c = byte == 0x5D ? 0x7C : byte == 0xD5 ? 0x5B : byte == 0xE5 ? 0x5D : byte;
      } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        const uint8_t base = c >= 'a' ? 'a' : 'A';
        c = static_cast<uint8_t>(base + (c - base + 13) % 26);
      }
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A character, whole: a UTF-8 sequence in a UTF-8 file, else one byte.
    char32_t cp = byte;
    int n = 1;
    Cases k{};
    bool word_char = false;  // a letter of a word Capitalise goes through
    const bool decoded = utf8_text && byte >= 0x80;
    if (decoded) {
      const utf8::Decoded d = utf8::decode(t.data(), static_cast<int>(t.size()), i);
      n = d.len;
      cp = d.cp;
      k = d.valid ? cases_utf8(cp) : Cases{cp, cp};
      // Any letter carries the word on (ß, letters without case), and so does a mark after one.
      word_char = d.valid && (utf8::is_letter(cp) || (in_word && utf8::is_mark(cp)));
    } else {
      k = utf8_text ? cases_utf8(cp) : cases_8bit(byte);
      word_char = k.letter();
    }
    char32_t to_cp = cp;
    switch (how) {
      case Conversion::Upper: to_cp = k.upper; break;
      case Conversion::Lower: to_cp = k.lower; break;
      case Conversion::Invert: to_cp = cp == k.upper ? k.lower : k.upper; break;
      default:
        to_cp = k.letter() ? (in_word ? k.lower : k.upper) : cp;
        in_word = word_char;
        break;
    }
    if (to_cp == cp || !k.letter()) {
      out.append(t, static_cast<size_t>(i), static_cast<size_t>(n));
    } else if (utf8_text) {
      char bytes[4];
      out.append(bytes, static_cast<size_t>(utf8::encode(to_cp, bytes)));
    } else {
      out += static_cast<char>(to_cp);
    }
    i += n;
  }
  out.append(t, static_cast<size_t>(to), std::string::npos);
  t = std::move(out);
}

// The byte range of a line's stored text that display columns [c0, c1) cover (c1 < 0: to the
// end); a character cut by either edge belongs to the range.
void byte_range(const FileRecord* f, const std::string& t, int c0, int c1, int* from, int* to) {
  const int len = static_cast<int>(t.size());
  const Measure m = measure_of(f);
  *from = column_to_index(t.data(), len, DisplayColumn(c0), m).value();
  if (*from > len) *from = len;
  if (c1 < 0) {
    *to = len;
    return;
  }
  int e = column_to_index(t.data(), len, DisplayColumn(c1), m).value();
  if (e < len && index_to_column(t.data(), len, ByteOffset(e), m).value() < c1) {
    int n = 1;
    if (f->utf8) utf8::width_at(t.data(), len, e, &n);
    e += n;
  }
  *to = e < len ? e : len;
}

}  // namespace

int block_convert(WindowRecord* w, cmd::CommandId command) {
  FileRecord* f = block_transform::begin(w);
  if (!f) return -1;
  const Conversion how = conversion_of(command);
  const int kind = kind_of(f);
  const int32_t br = f->block_br, er = f->block_er;
  const int bc = f->block_bc, ec = f->block_ec;
  bool changed = false;
  TextLine* l = f->block_begin;
  for (int32_t n = br; n <= er && !is_sentinel(l) && !state.control_break; ++n, l = l->next) {
    // The columns of this line inside the block.
    int c0 = 0;
    int c1 = -1;
    if (kind == BLOCK_BOX) {
      c0 = bc;
      c1 = ec + 1;
    } else if (kind == BLOCK_STREAM) {
      if (n == br) c0 = bc;
      if (n == er && ec >= 0) c1 = ec + 1;
    }
    std::string t = l->len > 0 ? std::string(l->text, static_cast<size_t>(l->len)) : std::string();
    int from = 0;
    int to = 0;
    byte_range(f, t, c0, c1, &from, &to);
    if (from >= to) continue;
    const std::string before = t;
    convert(t, from, to, how, f->utf8 != 0);
    if (t == before || static_cast<int>(t.size()) >= max_line()) continue;
    if (!changed) block_transform::changing(f);
    changed = true;
    if (set_line_text(f, l, t.data(), static_cast<int>(t.size())) != 0) break;
  }
  block_transform::done(f);
  return 0;
}

int block_trim_trailing(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = block_transform::begin(w);
  if (!f) return -1;
  if (f->block_type != BLOCK_LINE) {
    editing::complain("can only trim trailing space in line blocks");
    return -1;
  }
  bool changed = false;
  TextLine* l = f->block_begin;
  for (int32_t n = f->block_br; n <= f->block_er && !is_sentinel(l) && !state.control_break; ++n, l = l->next) {
    // A line that ends in a space (or a tab where the file expands tabs) loses all its trailing
    // blanks.
    int len = l->len;
    if (len <= 0 || !(l->text[len - 1] == ' ' || (l->text[len - 1] == '\t' && f->inflate_tabs != 0))) continue;
    while (len > 0 && (l->text[len - 1] == ' ' || l->text[len - 1] == '\t')) --len;
    if (!changed) block_transform::changing(f);
    changed = true;
    if (set_line_text(f, l, l->text, len) != 0) break;
  }
  block_transform::done(f);
  return 0;
}

int block_email_reply(WindowRecord* w, cmd::CommandId) {
  if (!state.marked) return 0;
  FileRecord* f = block_transform::begin(w);
  if (!f) return -1;
  if (f->block_type != BLOCK_LINE) {
    editing::complain("can only e-mail reply in line blocks");
    return -1;
  }
  block_transform::changing(f);
  TextLine* l = f->block_begin;
  for (int32_t n = f->block_br; n <= f->block_er && !is_sentinel(l) && !state.control_break; ++n, l = l->next) {
    std::string t = block_text::editable(f, l);
    t.insert(0, !t.empty() && t[0] == '>' ? ">" : "> ");
    if (static_cast<int>(t.size()) >= max_line()) continue;
    if (block_text::store(f, l, t.data(), static_cast<int>(t.size())) != 0) break;
  }
  block_transform::done(f);
  return 0;
}

}  // namespace wyr
