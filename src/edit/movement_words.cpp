// Word and string moves. A word is a run of word characters; a string is a run of anything but
// blanks. The start moves stop on a run's first character, the end moves just after its last;
// line ends separate runs, and the moves go on across lines.
#include "edit/movement.h"
#include "screen/placement.h"
#include "core/chars.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "syntax/syntax.h"
#include "text/lines.h"

namespace wyr {

namespace {

// The text of the line a position is on, as a byte string with a separator test.
// With highlighting on in the window, its language says what a word character is.
struct Scan {
  bool words;
  bool utf8 = false;
  const WindowRecord* language = nullptr;
  const char* text = nullptr;
  int len = 0;

  void load(const TextLine* l) { text = line_text(l, &len); }
  bool sep(int i) const {
    if (!words) return is_space(static_cast<uint8_t>(text[i]));
    if (language) return !language_word_char(language, static_cast<uint8_t>(text[i]));
    return !word_char_at(text, len, i, utf8);
  }
};

const WindowRecord* language_of(const WindowRecord* w) {
  return w->syntax && w->file_info->syntax ? w : nullptr;
}

}  // namespace

bool find_word_right(const WindowRecord* from, bool words, bool end, WindowRecord* to) {
  const FileRecord* f = from->file_info;
  if (from->rline > f->length) return false;
  WindowRecord p = *from;
  Scan s{words, f->utf8 != 0, language_of(from)};
  s.load(p.ll);
  int i = shown_column_to_index(f, p.ll, DisplayColumn(p.rcol)).value();
  if (i > s.len) i = s.len;
  if (!(end && i < s.len && !s.sep(i))) {
    // Past the rest of this run, then past separators; a line end is a separator.
    while (i < s.len && !s.sep(i)) ++i;
    for (;;) {
      while (i < s.len && s.sep(i)) ++i;
      if (i < s.len) break;
      if (!line_step_down(&p, false)) return false;
      s.load(p.ll);
      i = 0;
    }
  }
  if (end)
    while (i < s.len && !s.sep(i)) ++i;
  p.rcol = static_cast<int32_t>(index_to_shown_column(f, p.ll, ByteOffset(i)).value());
  *to = p;
  return true;
}

bool find_word_left(const WindowRecord* from, bool words, bool end, WindowRecord* to) {
  const FileRecord* f = from->file_info;
  if (from->rline <= 0) return false;
  WindowRecord p = *from;
  Scan s{words, f->utf8 != 0, language_of(from)};
  s.load(p.ll);
  const int at = shown_column_to_index(f, p.ll, DisplayColumn(p.rcol)).value();
  const bool beyond = at >= s.len;
  int i = beyond ? s.len - 1 : at;  // -1 on an empty line
  bool found = false;
  if (!end) {
    // Inside a run (or after the run that ends the line): its start is the answer.
    found = i >= 0 && !s.sep(i) && (beyond || (i > 0 && !s.sep(i - 1)));
  } else if (!beyond && i > 0 && s.sep(i) && !s.sep(i - 1)) {
    i -= 1;  // just after a run: that run's end is where the cursor is, look further back
  } else if (at > s.len && s.len > 0 && !s.sep(s.len - 1)) {
    i = s.len - 1;  // past a line that ends in a run: that run's end is the answer
    found = true;
  }
  if (!found) {
    // Back past this run, then back past separators; a line start is a separator.
    while (i >= 0 && !s.sep(i)) --i;
    for (;;) {
      while (i >= 0 && s.sep(i)) --i;
      if (i >= 0) break;
      if (!line_step_up(&p, false)) return false;
      s.load(p.ll);
      i = s.len - 1;
    }
  }
  if (end) {
    ++i;
  } else {
    while (i > 0 && !s.sep(i - 1)) --i;
  }
  p.rcol = static_cast<int32_t>(index_to_shown_column(f, p.ll, ByteOffset(i)).value());
  *to = p;
  return true;
}

namespace {

// The journal sees a word move as a jump, unless it repeats the one given just before.
int word_kind(int back) { return state.command_count > 0 ? back : 0; }

}  // namespace

int word_right(WindowRecord* w, cmd::CommandId command) {
  const int c = command;
  const bool words = c == cmd::WordRight || c == cmd::WordEndRight;
  const bool end = c == cmd::WordEndRight || c == cmd::StringEndRight;
  if (leave_line(w) != 0) return -1;
  WindowRecord to;
  if (!find_word_right(w, words, end, &to)) return -1;
  note_move(w, word_kind(cmd::WordLeft));
  apply_moved_position(w, &to);
  return 0;
}

int word_left(WindowRecord* w, cmd::CommandId command) {
  const int c = command;
  const bool words = c == cmd::WordLeft || c == cmd::WordEndLeft;
  const bool end = c == cmd::WordEndLeft || c == cmd::StringEndLeft;
  if (leave_line(w) != 0) return -1;
  WindowRecord to;
  if (!find_word_left(w, words, end, &to)) return -1;
  note_move(w, word_kind(cmd::WordRight));
  apply_moved_position(w, &to);
  return 0;
}

}  // namespace wyr
