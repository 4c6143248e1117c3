// The line editor of prompts and dialog fields.
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

#include "config/colours.h"
#include "config/keymap.h"
#include "config/macro_record.h"
#include "platform/files.h"
#include "screen/console.h"
#include "screen/dialog_run.h"
#include "screen/display.h"
#include "screen/prompt.h"
#include "text/directory.h"
#include "screen/prompt_complete.h"
#include "core/chars.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "core/utf8.h"
#include "core/warning.h"
#include "platform/cp437.h"
#include "text/load.h"
#include "text/tabs.h"

namespace wyr {

namespace {

// Strokes a macro key may feed into one prompt; a macro that plays itself stops here.
constexpr int MACRO_FEED_LIMIT = 4096;
// How far past the edge of the field a word jump scrolls.
constexpr int JUMP_SCROLL = 8;

// Continue reads the next key, Accept makes run store the text and return its length, and Abandon
// makes run return -1 with the buffer untouched.
enum class Outcome { Continue, Accept, Abandon };

// Holds the answer as bytes in text_, with pos_ the cursor and view_ the first byte shown, both
// byte offsets; run draws, reads a key, has handle act on it, and scrolls to the cursor until a
// key accepts or abandons.
class LineEditor {
 public:
  // A width below 1 becomes 1, so the field always has a cell for the cursor.
  LineEditor(int col, int row, int width, uint8_t attr, char fill, PromptHistory* h, int max, DialogRun* dialog,
             const FieldPlace* place)
      : col_(col), row_(row), width_(std::max(1, width)), attr_(attr), fill_(fill), history_(h), max_(max),
        dialog_(dialog), place_(place) {}

  int run(char* buffer, int size);

 private:
  Stroke next_key();
  Outcome handle(Stroke key);
  Outcome command(int id);
  Outcome leave(int move);
  Outcome accept();
  void type(uint8_t c);
  void type_text(const char* bytes, int n);
  void paste(std::string_view text);
  // Byte positions of neighbouring characters (a UTF-8 character with its combining marks).
  int next_pos(int p) const;
  int prev_pos(int p) const;
  void erase_default();
  void walk_history(int direction);
  void scroll_history(int direction);
  void copy_word(bool string);
  void feed_macro();
  void show_directory();
  void keep_cursor_visible(bool jump);
  void draw();
  void follow_place();
  bool completes_names() const {
    return history_ && (history_->kind == History::Files || history_->kind == History::Commands);
  }
  bool several_fields() const { return dialog_ && dialog_->fields > 1; }
  int len() const { return static_cast<int>(text_.size()); }
  // Answers are UTF-8 where the editor's text is; else a byte is a character.
  const bool utf8_ = text_is_utf8(ENCODING_AUTO);

  int col_, row_, width_;  // from place_ again after a change of screen size
  const uint8_t attr_;
  const char fill_;
  PromptHistory* const history_;
  const int max_;
  DialogRun* const dialog_;
  const FieldPlace* const place_;

  std::string text_;
  int pos_ = 0;
  int view_ = 0;  // the first character shown
  // While true, the first key that types, pastes, copies a word or uses DeleteChar replaces the
  // whole default instead of editing it.
  bool first_key_ = true;
  HistoryEntry* walk_ = nullptr;  // the entry last shown from the history; its head before any
  NameCompletion completion_;
  std::deque<Stroke> fed_;  // strokes of a macro key, taken before the keyboard
  // Strokes fed over the whole prompt, checked against MACRO_FEED_LIMIT.
  int fed_total_ = 0;
  // Set by feed_macro for the key being handled, so the macro key itself does not count as the
  // first key.
  bool fed_now_ = false;
};

int LineEditor::run(char* buffer, int size) {
  // strnlen keeps the read within size bytes even without a terminator, and a default longer than
  // max_ is cut.
  text_.assign(buffer, strnlen(buffer, static_cast<size_t>(size)));
  if (len() > max_) text_.resize(static_cast<size_t>(max_));
  pos_ = len();
  keep_cursor_visible(false);
  if (history_) walk_ = &history_->head;
  const ScreenOverlay overlay([this] { follow_place(); });

  for (;;) {
    draw();
    const Stroke key = next_key();
    if (key == 0) return -1;  // no key will ever come
    const bool was_empty = text_.empty();
    const Outcome outcome = handle(key);
    // The strokes a macro key feeds count as the first keys, not the macro key itself.
    if (!fed_now_) first_key_ = false;
    fed_now_ = false;
    if (outcome == Outcome::Abandon) return -1;
    if (outcome == Outcome::Accept) {
      // The copy fits, because edit_field made max_ at most size - 1, which leaves room for the
      // terminator.
      std::memcpy(buffer, text_.data(), text_.size());
      buffer[text_.size()] = 0;
      history_add(text_, history_);
      return len();
    }
    keep_cursor_visible(false);
    // A dialog hears when the field turns empty or non-empty, told with the field's index negated
    // (field 2 gets -2).
    if (dialog_ && dialog_->callback && was_empty != text_.empty())
      dialog_->callback(-dialog_->current, text_.c_str());
  }
}

Stroke LineEditor::next_key() {
  // Strokes fed by a macro key come before any prompt key; zero strokes among them are skipped
  // rather than ending the prompt.
  while (!fed_.empty()) {
    const Stroke s = fed_.front();
    fed_.pop_front();
    if (s != 0) return s;
  }
  return next_prompt_key();
}

Outcome LineEditor::handle(Stroke key) {
  // Esc and Enter are tested on the raw key before the key map, so no binding changes them.
  if (key == key::Esc) return Outcome::Abandon;
  if (key == key::Enter || key == key::PadEnter) return accept();
  // In a dialog, F1 to F9 toggle check boxes 1 to 9 (F3 the third); a key that has a box is used
  // up even when the box is disabled, and F1 with no box falls through to help.
  if (dialog_ && key >= key::F1 && key < key::F1 + 9) {
    const int box = check_box_item(dialog_->items, key - key::F1 + 1);
    if (box >= 0) {
      if (!dialog_->items[box].disabled) {
        toggle_check(dialog_->items, box);
        if (dialog_->callback) dialog_->callback(box, nullptr);
      }
      return Outcome::Continue;
    }
  }
  const int id = key == key::F1 ? cmd::Help : is_character(key) ? cmd::Null : lookup_key(key);
  // Any key but Tab and Shift+Tab ends a completion cycle, so the next Tab searches afresh.
  if (id != cmd::Tab && id != cmd::BackTab) completion_.reset();
  if (is_character(key)) {
    type(static_cast<uint8_t>(key));
    return Outcome::Continue;
  }
  if (key == KEY_TEXT) {
    // Typed Unicode text goes in only when answers are UTF-8; otherwise it is dropped.
    if (utf8_) {
      char bytes[4];
      type_text(bytes, utf8::encode(typed_text(), bytes));
    }
    return Outcome::Continue;
  }
  if (key == KEY_PASTE) {
    paste(pasted_text());
    return Outcome::Continue;
  }
  return command(id);
}

Outcome LineEditor::command(int id) {
  switch (id) {
    case cmd::Rturn:
      return accept();
    case cmd::AbortCommand:
      return Outcome::Abandon;
    case cmd::Help:
      // A line prompt's label is put back after help, as it is after SetDirectory; in a dialog
      // nothing is redrawn here.
      if (prompt_hooks.help) {
        prompt_hooks.help();
        if (!dialog_) redraw_prompt_label();
      }
      break;
    case cmd::CharLeft:
    case cmd::StreamCharLeft:
      if (pos_ > 0) pos_ = prev_pos(pos_);
      break;
    case cmd::CharRight:
    case cmd::StreamCharRight:
      if (pos_ < len()) pos_ = next_pos(pos_);
      break;
    case cmd::BegOfLine:
      pos_ = 0;
      break;
    case cmd::EndOfLine:
      pos_ = len();
      break;
    // Back over any non-word characters, then over the word, ending at its start; word jumps
    // scroll with slack so that text beyond the cursor shows.
    case cmd::WordLeft:
      while (pos_ > 0 && !word_char_at(text_.data(), len(), pos_ - 1, utf8_)) --pos_;
      while (pos_ > 0 && word_char_at(text_.data(), len(), pos_ - 1, utf8_)) --pos_;
      keep_cursor_visible(true);
      break;
    // Forward over the rest of the word and the gap after it, ending at the next word's start.
    case cmd::WordRight:
      while (pos_ < len() && word_char_at(text_.data(), len(), pos_, utf8_)) ++pos_;
      while (pos_ < len() && !word_char_at(text_.data(), len(), pos_, utf8_)) ++pos_;
      keep_cursor_visible(true);
      break;
    // Deletes the run of the same kind at the cursor: in "foo  bar" at 0 it takes "foo", at 3 the
    // two blanks.
    case cmd::WordDelete:
      if (pos_ < len()) {
        const bool word = word_char_at(text_.data(), len(), pos_, utf8_);
        int end = pos_;
        while (end < len() && word_char_at(text_.data(), len(), end, utf8_) == word) ++end;
        text_.erase(static_cast<size_t>(pos_), static_cast<size_t>(end - pos_));
      }
      break;
    case cmd::WordDeleteBack:
      if (pos_ > 0) {
        const bool word = word_char_at(text_.data(), len(), pos_ - 1, utf8_);
        int begin = pos_;
        while (begin > 0 && word_char_at(text_.data(), len(), begin - 1, utf8_) == word) --begin;
        text_.erase(static_cast<size_t>(begin), static_cast<size_t>(pos_ - begin));
        pos_ = begin;
      }
      break;
    case cmd::BackSpace:
      if (pos_ > 0) {
        const int from = prev_pos(pos_);
        text_.erase(static_cast<size_t>(from), static_cast<size_t>(pos_ - from));
        pos_ = from;
      }
      break;
    case cmd::DeleteChar:
    case cmd::StreamDeleteChar:
      // As the first key this erases the whole default; later it deletes the character under the
      // cursor, with its combining marks.
      if (first_key_)
        erase_default();
      else if (pos_ < len())
        text_.erase(static_cast<size_t>(pos_), static_cast<size_t>(next_pos(pos_) - pos_));
      break;
    case cmd::DelEndOfLine:
      text_.resize(static_cast<size_t>(pos_));
      break;
    case cmd::DelBegOfLine:
      text_.erase(0, static_cast<size_t>(pos_));
      pos_ = 0;
      break;
    case cmd::DeleteLine:
      // The text goes into the history before it is cleared, so it can be got back from there.
      history_add(text_, history_);
      erase_default();
      break;
    case cmd::Transpose:
      if (len() >= 2) {
        // The characters before and under the cursor (the last two at the end).
        const int i = pos_ >= len() ? prev_pos(len()) : pos_ == 0 ? next_pos(0) : pos_;
        // The rotate swaps the two characters. Example: "abc" with the cursor at the end gives i
        // 2, a 1, b 3 and "acb"; at 0 it gives "bac".
        const int a = prev_pos(i), b = next_pos(i);
        if (a >= 0 && i < len())
          std::rotate(text_.begin() + a, text_.begin() + i, text_.begin() + b);
      }
      break;
    case cmd::LineUp:
      walk_history(-1);
      break;
    case cmd::LineDown:
      walk_history(1);
      break;
    case cmd::ScrollUpLine:
      scroll_history(-1);
      break;
    case cmd::ScrollDnLine:
      scroll_history(1);
      break;
    case cmd::CopyWord:
      copy_word(false);
      break;
    case cmd::CopyString:
      copy_word(true);
      break;
    case cmd::Tab:
    case cmd::BackTab:
      // File and command histories complete names, a command line from its last blank, and the
      // cursor goes to the end when the text changed; otherwise, in a dialog with several fields,
      // Tab and Shift+Tab move between fields.
      if (completes_names()) {
        if (completion_.step(text_, max_, id == cmd::Tab ? 1 : -1, history_->kind == History::Commands))
          pos_ = len();
      } else if (several_fields()) {
        return leave(id == cmd::Tab ? MOVE_NEXT : MOVE_PREVIOUS);
      }
      break;
    case cmd::ScreenDown:
    case cmd::ScreenUp:
      if (several_fields()) return leave(id == cmd::ScreenDown ? MOVE_NEXT : MOVE_PREVIOUS);
      break;
    case cmd::GotoMark1:
    case cmd::GotoMark2:
    case cmd::GotoMark3:
      // GotoMark1 to GotoMark3 jump to fields 0 to 2, when the dialog has that many.
      if (several_fields() && id - cmd::GotoMark1 < dialog_->fields) return leave(MOVE_TO_FIELD + id - cmd::GotoMark1);
      break;
    case cmd::ToggleOverWrite:
      mode.insert = !mode.insert;
      draw_insert_field();
      break;
    case cmd::ToggleSearchCase:
      // The command itself, so that the search pattern is prepared again too.
      if (command_row(cmd::ToggleSearchCase)) {
        run_command(state.window, cmd::ToggleSearchCase);
      } else {
        // Flips between 2 and 1; any value other than 2 becomes 2.
        mode.search_case = mode.search_case == 2 ? 1 : 2;
        draw_case_field();
      }
      break;
    case cmd::SetDirectory:
      if (state.window) {
        set_directory(state.window, cmd::SetDirectory);
        if (!dialog_) redraw_prompt_label();
      }
      break;
    case cmd::ToggleCWD:
      show_directory();
      break;
    case cmd::Macro:
      feed_macro();
      break;
    default:
      break;  // other commands mean nothing here
  }
  return Outcome::Continue;
}

Outcome LineEditor::accept() {
  // A dialog callback that returns non-zero refuses the answer, and editing goes on with the text
  // as it is.
  if (dialog_ && dialog_->callback && dialog_->callback(dialog_->current, text_.c_str()) != 0)
    return Outcome::Continue;
  return Outcome::Accept;
}

Outcome LineEditor::leave(int move) {
  if (dialog_->callback && dialog_->callback(dialog_->current, text_.c_str()) != 0) return Outcome::Continue;
  // The move is recorded for the dialog, and the field is accepted as with Enter after the same
  // callback check.
  dialog_->move = move;
  return Outcome::Accept;
}

void LineEditor::erase_default() {
  text_.clear();
  pos_ = 0;
  view_ = 0;
}

void LineEditor::type(uint8_t c) {
  // In UTF-8 answers, a typed byte from 0x80 up is taken as a code page 437 character and stored
  // as its UTF-8 bytes.
  if (utf8_ && c >= 0x80) {
    // A character typed in its code-page-437 form: its UTF-8 bytes.
    char bytes[4];
    type_text(bytes, utf8::encode(cp437_to_unicode(c), bytes));
    return;
  }
  const char ch = static_cast<char>(c);
  type_text(&ch, 1);
}

void LineEditor::paste(std::string_view text) {
  // A prompt holds one line: the paste's first.
  text = text.substr(0, text.find('\n'));
  const int len = static_cast<int>(text.size());
  if (len == 0) return;
  // The whole paste is one key: it replaces the default as typing does, once, and then goes
  // in at the cursor character by character.
  if (first_key_) erase_default();
  first_key_ = false;
  for (int i = 0; i < len;) {
    const utf8::Decoded d = utf8::decode(text.data(), len, i);
    // Tabs become blanks; in byte answers a character goes in as its code page 437 byte, and one
    // without such a byte, or an invalid sequence, is dropped.
    if (d.cp < 0x80) {
      type(static_cast<uint8_t>(d.cp == '\t' ? ' ' : d.cp));
    } else if (utf8_) {
      type_text(text.data() + i, d.len);
    } else if (const int c = d.valid ? unicode_to_cp437(d.cp) : -1; c > 0) {
      type(static_cast<uint8_t>(c));
    }
    i += d.len;
  }
}

void LineEditor::type_text(const char* bytes, int n) {
  if (first_key_) erase_default();
  // Overwrite replaces the character under the cursor and insert replaces nothing; an edit that
  // would pass max_ is refused whole, so with max 10 and 10 bytes an insert is dropped, but
  // overwriting one byte with one byte goes in.
  const int end = !mode.insert && pos_ < len() ? next_pos(pos_) : pos_;
  if (len() - (end - pos_) + n > max_) return;
  text_.replace(static_cast<size_t>(pos_), static_cast<size_t>(end - pos_), bytes, static_cast<size_t>(n));
  pos_ += n;
}

int LineEditor::next_pos(int p) const {
  // Byte answers and the end step one byte; in UTF-8 the character is skipped, then any following
  // non-ASCII characters of width zero, so combining marks move with their base.
  if (!utf8_ || p >= len()) return p + 1;
  int n = 0;
  utf8::width_at(text_.data(), len(), p, &n);
  p += n;
  while (p < len() && static_cast<unsigned char>(text_[static_cast<size_t>(p)]) >= 0x80 &&
         utf8::width_at(text_.data(), len(), p, &n) == 0)
    p += n;
  return p;
}

int LineEditor::prev_pos(int p) const {
  // Mirrors next_pos: back to a character start, and on back while that character is a non-ASCII
  // one of width zero.
  if (!utf8_ || p <= 0) return p - 1;
  int n = 0;
  do {
    p = utf8::char_start(text_.data(), len(), p - 1);
  } while (p > 0 && static_cast<unsigned char>(text_[static_cast<size_t>(p)]) >= 0x80 &&
           utf8::width_at(text_.data(), len(), p, &n) == 0);
  return p;
}

void LineEditor::walk_history(int direction) {
  // An empty history, whose head points at itself, leaves the text alone.
  if (!history_ || history_->head.older == &history_->head) return;
  HistoryEntry* e = walk_;
  for (;;) {
    e = direction < 0 ? e->older : e->newer;
    // Reaching the head again clears the text, so walking past either end comes back to an empty
    // answer.
    if (e == &history_->head) {
      text_.clear();
      break;
    }
    // An entry equal to the text shown is skipped, so each key changes the text.
    if (static_cast<size_t>(e->len) == text_.size() && std::memcmp(e->text, text_.data(), text_.size()) == 0)
      continue;
    // Entries longer than max_ are cut to fit.
    text_.assign(e->text, static_cast<size_t>(std::min<int>(e->len, max_)));
    break;
  }
  walk_ = e;
  pos_ = len();
}

void LineEditor::scroll_history(int direction) {
  if (!history_) return;
  HistoryEntry* e = history_find(text_.data(), pos_, history_, walk_, direction);
  if (!e) return;
  text_.assign(e->text, static_cast<size_t>(std::min<int>(e->len, max_)));
  walk_ = e;
  // The cursor keeps its place, pulled back to the end when the entry is shorter.
  pos_ = std::min(pos_, len());
}

void LineEditor::copy_word(bool string) {
  if (first_key_) erase_default();
  // Room is what max_ leaves: insert mode counts the whole text, overwrite only the part before
  // the cursor. Example: max 20, text "ab", cursor 2 gives 18 either way.
  const int room = mode.insert ? max_ - len() : max_ - pos_;
  std::string buffer = text_;
  // Zero padding to max_ + 1 bytes gives copy_word_at_cursor a terminated text to write into, and
  // c_str then reads back up to the first zero.
  buffer.resize(static_cast<size_t>(max_) + 1, 0);
  const int n = copy_word_at_cursor(state.window, buffer.data() + pos_, room, string);
  if (n <= 0) return;
  text_.assign(buffer.c_str());
  pos_ += n;
}

void LineEditor::feed_macro() {
  const MacroRecord* m = key_map.current_macro;
  // Nothing is fed when no macro is current, it is empty, or its strokes would bring the prompt's
  // total past MACRO_FEED_LIMIT, which stops a macro that keeps feeding itself.
  if (!m || m->count <= 0 || fed_total_ + m->count > MACRO_FEED_LIMIT) return;
  fed_total_ += m->count;
  fed_now_ = true;
  // Pushed to the front from last to first, the strokes come out in order, ahead of any left from
  // an earlier feed.
  for (int i = m->count - 1; i >= 0; --i) fed_.push_front(macro_stroke(*m, i));
}

void LineEditor::show_directory() {
  // Shown on the message line in a dialog, else on the row above the prompt, or on row 1 for a
  // prompt on row 0.
  const int row = dialog_ ? disp.message_line : row_ == 0 ? 1 : row_ - 1;
  show_warning(WARN_ERROR, row, shorten(current_dir(), disp.ncols - 1, KEEP_BOTH));
}

void LineEditor::keep_cursor_visible(bool jump) {
  // No blank stretch at the end of the field while text is hidden on the left.
  view_ = std::max(0, std::min(view_, len() - width_ + 1));
  // Example: with width 10 and pos 30 past a view at 0, a plain move gives view 21 and a word jump
  // with slack 8 gives 29.
  const int slack = jump ? std::min(JUMP_SCROLL, width_ - 1) : 0;
  if (pos_ < view_)
    view_ = std::max(0, pos_ - slack);
  else if (pos_ >= view_ + width_)
    view_ = std::min(pos_, pos_ - width_ + 1 + slack);
  // In UTF-8 the view is moved back to a character start, so no character is cut in half.
  if (utf8_) view_ = utf8::char_start(text_.data(), len(), view_);
}

void LineEditor::draw() {
  const uint8_t text_attr = colour_of(Colour::MessageLine);
  if (utf8_) {
    const std::string_view rest = std::string_view(text_).substr(static_cast<size_t>(std::min(view_, len())));
    const int shown = put_text(rest, row_, col_, text_attr, width_);
    if (shown < width_) fill(static_cast<uint8_t>(fill_), width_ - shown, col_ + shown, row_, attr_);
    // The cursor column is the display width of the bytes from view_ to pos_, so wide characters
    // take their cells.
    const int before = text_width(rest.data(), std::clamp(pos_ - view_, 0, static_cast<int>(rest.size())), Measure{1, true});
    set_cursor(col_ + before + std::max(0, pos_ - len()), row_);
    return;
  }
  // Byte answers show one byte per cell, and the cursor sits pos_ - view_ cells in.
  const int shown = std::clamp(len() - view_, 0, width_);
  for (int i = 0; i < shown; ++i)
    put_char(static_cast<uint8_t>(text_[static_cast<size_t>(view_ + i)]), col_ + i, row_, text_attr);
  if (shown < width_) fill(static_cast<uint8_t>(fill_), width_ - shown, col_ + shown, row_, attr_);
  set_cursor(col_ + pos_ - view_, row_);
}

// The screen changed size: the field is drawn again where its owner put it.
void LineEditor::follow_place() {
  // Without a place, as from edit_line, the field keeps its column, row and width and is only
  // drawn again.
  if (place_) {
    col_ = place_->col;
    row_ = place_->row;
    width_ = std::max(1, place_->width);
  }
  keep_cursor_visible(false);
  draw();
}

}  // namespace

int edit_field(int col, int row, int width, uint8_t attr, char fill, char* buffer, int size, PromptHistory* h,
               DialogRun* dialog, const FieldPlace* place) {
  // No buffer, or no byte for the terminator, abandons at once with -1.
  if (!buffer || size < 1) return -1;
  // One byte of size is kept for the terminator: size 80 with a larger answer limit allows 79
  // bytes.
  const int max = std::min(answer_limit(h), size - 1);
  LineEditor editor(col, row, width, attr, fill, h, max, dialog, place);
  return editor.run(buffer, size);
}

int edit_line(int col, int row, int width, uint8_t attr, char fill, char* buffer, int size, PromptHistory* h) {
  return edit_field(col, row, width, attr, fill, buffer, size, h, nullptr);
}

}  // namespace wyr
