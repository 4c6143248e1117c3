// ParenBalance: from a bracket, quote or comment delimiter to the one that matches it, counting
// nesting across lines; in a file with a language, brackets in its strings and comments do not
// count.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "core/utf8.h"
#include "platform/console_device.h"
#include "edit/markers.h"
#include "edit/movement.h"
#include "screen/placement.h"
#include "screen/prompt.h"
#include "search/search.h"
#include "syntax/syntax.h"
#include "text/lines.h"

namespace wyr {

BracketHooks bracket_hooks;

namespace {

// The pairs every file has, opening member first.
constexpr char kFixedPairs[] = "()[]{}<>\"\"";

// A place in the file: the line, its number and a byte index (in UTF-8 text always the first
// byte of a character).
struct Place {
  const TextLine* line;
  int32_t line_no;
  int col;
  bool utf8 = false;
};

// The character at a place, or -1 on an empty line. In UTF-8 text a character beyond ASCII is
// its code point, and a malformed byte is no character any pair can name (-2).
int char_at(const Place& p) {
  int len = 0;
  const char* text = line_text(p.line, &len);
  if (p.col < 0 || p.col >= len) return -1;
  const auto c = static_cast<uint8_t>(text[p.col]);
  if (!p.utf8 || c < 0x80) return c;
  const utf8::Decoded d = utf8::decode(text, len, p.col);
  return d.valid ? static_cast<int>(d.cp) : -2;
}

// The bytes of the character at a place (1 in 8-bit text).
int char_len(const Place& p) {
  int len = 0;
  const char* text = line_text(p.line, &len);
  if (!p.utf8 || p.col < 0 || p.col >= len) return 1;
  return utf8::decode(text, len, p.col).len;
}

// The start of the character holding byte i of the place's line.
int start_of(const Place& p, int i) {
  if (!p.utf8) return i;
  int len = 0;
  const char* text = line_text(p.line, &len);
  return utf8::char_start(text, len, i);
}

// One character forward or backward over the text, across line ends; false at the end of the
// file.
bool step(Place* p, bool backward) {
  int len = 0;
  line_text(p->line, &len);
  if (!backward) {
    if ((p->col += char_len(*p)) < len) return true;
    do {
      p->line = p->line->next;
      ++p->line_no;
      if (is_sentinel(p->line)) return false;
      line_text(p->line, &len);
    } while (len == 0);
    p->col = 0;
    return true;
  }
  if (--p->col >= 0) {
    p->col = start_of(*p, p->col);
    return true;
  }
  do {
    p->line = p->line->prev;
    --p->line_no;
    if (is_sentinel(p->line)) return false;
    line_text(p->line, &len);
  } while (len == 0);
  p->col = start_of(*p, len - 1);
  return true;
}

// Whether the text at a place starts with s.
bool starts_with(const Place& p, const std::string& s) {
  int len = 0;
  const char* text = line_text(p.line, &len);
  return p.col >= 0 && p.col + static_cast<int>(s.size()) <= len && std::string_view(text + p.col, s.size()) == s;
}

// The place where a delimiter d would begin that ends with the character at p.
Place begin_of_ending(Place p, const std::string& d) {
  p.col += char_len(p) - static_cast<int>(d.size());
  return p;
}

// Which characters of a file with a language lie in its comments and literals, line by line as
// the search reaches them.
class Regions {
 public:
  explicit Regions(const FileRecord* f) : language_(f->syntax), utf8_(f->utf8 != 0) {}

  bool quoted(const Place& p) {
    if (p.line != line_) {
      line_ = p.line;
      int len = 0;
      const char* text = line_text(p.line, &len);
      ensure_state(const_cast<TextLine*>(p.line), language_, utf8_);
      classes_.assign(static_cast<size_t>(len) + 1, 0);
      classify_line(text, len, p.line->flags, p.line->flags2, language_, utf8_, classes_.data());
    }
    if (p.col < 0 || static_cast<size_t>(p.col) >= classes_.size()) return false;
    const auto c = static_cast<SyntaxColour>(classes_[static_cast<size_t>(p.col)]);
    return c == SyntaxColour::Comment || c == SyntaxColour::String || c == SyntaxColour::Character;
  }

 private:
  const SyntaxLanguage* language_;
  bool utf8_;
  const TextLine* line_ = nullptr;
  std::vector<uint8_t> classes_;
};

// The matching character: target at depth 1; nest (when not the target itself) opens a level.
// With regions, only the characters on the same side of the quotes and comments as the one the
// search started from count.
bool find_match(Place* p, int target, int nest, bool backward, Regions* regions = nullptr) {
  const bool quoted = regions && regions->quoted(*p);
  int depth = 1;
  while (step(p, backward)) {
    if ((p->line_no & 0xFF) == 0 && console_break()) return false;
    const int c = char_at(*p);
    if ((c == target || c == nest) && regions && regions->quoted(*p) != quoted) continue;
    if (c == target) {
      if (depth == 1) return true;
      --depth;
    } else if (c == nest && nest != target) {
      ++depth;
    }
  }
  return false;
}

// The closing (forward) or opening (backward) comment delimiter; comments do not nest. The place
// found is the delimiter's last character forward, its first backward.
bool find_delimiter(Place* p, const std::string& d, bool backward) {
  while (step(p, backward)) {
    if ((p->line_no & 0xFF) == 0 && console_break()) return false;
    if (!backward) {
      if (starts_with(begin_of_ending(*p, d), d)) return true;
    } else if (starts_with(*p, d)) {
      return true;
    }
  }
  return false;
}

}  // namespace

int paren_balance(WindowRecord* w, cmd::CommandId) {
  if (leave_line(w) != 0) return -1;
  if (is_sentinel(w->ll)) return -1;
  Place p{w->ll, w->rline, cursor_index(w), w->file_info->utf8 != 0};
  p.col = start_of(p, p.col);
  const int c = char_at(p);
  if (c < 0) return -1;

  std::string pairs = kFixedPairs;
  std::vector<CommentDelimiters> comments;
  if (w->syntax && bracket_hooks.language_pairs) bracket_hooks.language_pairs(w, &pairs, &comments);

  bool found = false;
  bool known = false;
  for (size_t i = 0; i + 1 < pairs.size() && !known; i += 2) {
    const int open = static_cast<uint8_t>(pairs[i]);
    const int close = static_cast<uint8_t>(pairs[i + 1]);
    if (c != open && c != close) continue;
    known = true;
    if (open == close) {
      static constexpr Choice forward_or_backward[] = {{'F', 0}, {'B', 1}};
      const int way = ask_choice("Search forward or backward?", disp.message_line,
                                 CHOICE_LIST | CHOICE_MACRO | CHOICE_ENTER | CHOICE_ESC,
                                 forward_or_backward);
      if (way < 0) return -1;
      found = find_match(&p, c, c, way == 1);
    } else {
      // In a file with a language, brackets in its strings and comments are passed over.
      std::optional<Regions> regions;
      if (w->syntax && w->file_info->syntax) regions.emplace(w->file_info);
      Regions* r = regions ? &*regions : nullptr;
      found = c == open ? find_match(&p, close, open, false, r) : find_match(&p, open, close, true, r);
    }
  }
  for (const CommentDelimiters& d : comments) {
    if (known || d.open.empty() || d.close.empty()) break;
    // On the first character of an opening delimiter, or the last of a closing one.
    if (starts_with(p, d.open)) {
      known = true;
      Place from = p;
      from.col = start_of(p, p.col + static_cast<int>(d.open.size()) - 1);
      found = find_delimiter(&from, d.close, false);
      p = from;
    } else {
      Place first = begin_of_ending(p, d.close);
      if (starts_with(first, d.close)) {
        known = true;
        found = find_delimiter(&first, d.open, true);
        p = first;
      }
    }
  }
  state.control_break = 0;
  if (!found) return -1;

  note_move(w, 0);
  save_previous_position(w);
  WindowRecord moved = *w;
  go_to_line(&moved, p.line_no, false);
  moved.rcol = static_cast<int32_t>(index_to_shown_column(w->file_info, p.line, ByteOffset(p.col)).value());
  apply_moved_position(w, &moved);
  return 0;
}

}  // namespace wyr
