// Incremental search: the pattern grows as it is typed, the cursor follows its first match, and
// Backspace walks back through the matches found on the way.
#include <algorithm>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/keymap.h"
#include "core/chars.h"
#include "core/state.h"
#include "edit/markers.h"
#include "edit/movement.h"
#include "edit/toggles.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "search/search.h"
#include "text/lines.h"

namespace wyr {

namespace {

// Where the pattern is shown, how much of it, and where "- not found" goes on an 80-column row.
constexpr int PATTERN_COL = 18;
constexpr int SHOWN_MAX = 48;
constexpr int NOT_FOUND_LONG_COL = 67;

// The keys that act the same whatever they are bound to.
constexpr int CTRL = 2, SHIFT_CTRL = 3;  // modifier groups
constexpr Stroke CTRL_S = make_key(CTRL, key_index(key::A + 1));
constexpr Stroke CTRL_R = make_key(CTRL, key_index(key::Q + 3));
constexpr Stroke CTRL_W = make_key(CTRL, key_index(key::Q + 1));
constexpr Stroke SHIFT_CTRL_W = make_key(SHIFT_CTRL, key_index(key::Q + 1));
constexpr Stroke CTRL_G = make_key(CTRL, key_index(key::A + 4));

// A match: its line number, byte column and length; line_no 0 for none.
struct Found {
  int32_t line_no = 0;
  int col = 0;
  int len = 0;
};

// A place to return to: the cursor and the match shown there.
struct Step {
  Marker cursor;
  Found shown;
};

class IncrementalSearch {
 public:
  IncrementalSearch(WindowRecord* w, bool backward) : w_(w), backward_(backward), case_at_start_(mode.search_case) {
    set_marker(w_, &start_.cursor);
    if (HistoryEntry* newest = history(History::Search)->head.older; newest->len > 0) {
      pattern_.assign(newest->text, static_cast<size_t>(newest->len));
      entry_ = newest;
    }
    pattern_.resize(std::min<size_t>(pattern_.size(), PATTERN_MAX));
  }

  // Run until the search ends: 0, or -1 when it was abandoned (the cursor is back at the start).
  int run() {
    row_ = disp.message_line;
    save_row(row_, saved_row_);
    const int result = loop();
    restore_row(row_, saved_row_);
    clear_match_highlight();
    w_->file_info->dirty |= DIRTY_CURRENT;
    if (!pattern_.empty()) history_add(pattern_, history(History::Search));
    if (mode.search_case != case_at_start_) {
      // The switch stays, with everything that goes with it.
      mode.search_case = case_at_start_;
      toggle_search_case(w_, cmd::ToggleSearchCase);
    }
    if (result == 0) w_->file_info->marker[0] = start_.cursor;
    return result;
  }

 private:
  int loop() {
    for (;;) {
      update_screen(w_);
      show();
      const Stroke key = next_prompt_key();
      if (key == 0) return 0;  // no key will come: as Esc
      show_status_word(STATUS_NONE);
      not_found_shown_ = false;
      const int id = is_character(key) ? cmd::Null : lookup_key(key);
      if (is_character(key)) {
        type(std::string(1, static_cast<char>(key)));
      } else if (key == key::Backspace || id == cmd::BackSpace) {
        back_up();
      } else if (key == CTRL_S || id == cmd::ISearchForward) {
        repeat(false);
      } else if (key == CTRL_R || id == cmd::ISearchBackward) {
        repeat(true);
      } else if (key == CTRL_W || id == cmd::CopyWord || id == cmd::WordRight || id == cmd::WordEndRight) {
        copy_word(false);
      } else if (key == SHIFT_CTRL_W || id == cmd::CopyString || id == cmd::StringRight || id == cmd::StringEndRight) {
        copy_word(true);
      } else if (id == cmd::LineUp || id == cmd::LineDown) {
        walk_history(id == cmd::LineUp ? -1 : 1);
      } else if (id == cmd::ToggleSearchCase) {
        mode.search_case = mode.search_case == 2 ? 1 : 2;
      } else if (key == key::Enter || key == key::PadEnter || id == cmd::Rturn) {
        if (from_history_ && !pattern_.empty()) repeat(backward_);
        return 0;
      } else if (key == key::Esc) {
        return 0;
      } else if (key == CTRL_G || id == cmd::AbortCommand) {
        return_to(start_);
        return -1;
      }
    }
  }

  // The label, the pattern and the failure, on the message row.
  void show() {
    const uint8_t label_attr = colour_of(Colour::HelpScreen);
    fill(' ', disp.ncols, 0, row_, colour_of(Colour::MessageLine));
    put_text(mode.search_case == 2 ? "ISearch (match):  " : "ISearch (ignore): ", row_, 0, label_attr, disp.ncols);
    const int room = std::max(0, std::min(SHOWN_MAX, disp.ncols - PATTERN_COL - 1));
    std::string_view p = pattern_;
    if (static_cast<int>(p.size()) > room)
      p = typing_ ? p.substr(p.size() - static_cast<size_t>(room)) : p.substr(0, static_cast<size_t>(room));
    const int n = put_text(p, row_, PATTERN_COL, colour_of(Colour::MessageLine), room);
    if (not_found_shown_) {
      const int at = static_cast<int>(pattern_.size()) > SHOWN_MAX ? NOT_FOUND_LONG_COL : PATTERN_COL + n + 1;
      put_text("- not found", row_, std::min(at, std::max(0, disp.ncols - 12)), colour_of(Colour::MessageLine), 11);
    }
  }

  // Look for the pattern from a column (forward the first column a match may start at, backward
  // the last); on success go there.
  bool find(int32_t line_no, int col) {
    set_find_pattern(pattern_.data(), static_cast<int>(pattern_.size()));
    FileRecord* f = w_->file_info;
    TextLine* l = line_at(f, line_no, nullptr);
    int32_t n = 0;
    int at = 0, len = 0;
    int32_t wrapped = 0;
    FileRecord* in_file = nullptr;
    const int flags = SEARCH_INCREMENTAL | (backward_ ? SEARCH_BACKWARD : 0);
    TextLine* found = find_next(f, flags, l, line_no, col, &n, &at, &len, &wrapped, &in_file);
    if (!found) {
      state.control_break = 0;
      failed_ = true;
      not_found_shown_ = true;
      return false;
    }
    go_to_match(w_, found, n, at, len, !backward_);
    current_ = Found{n, at, len};
    if (wrapped == 1) show_status_word(STATUS_WRAPPED);
    return true;
  }

  // Where the cursor is as a search start.
  int cursor_col() const { return cursor_index(w_); }

  // A typed character (or copied text): the pattern grows and is looked for again where the
  // current match starts, so that the match only moves on when it has to.
  void type(const std::string& text) {
    if (from_history_ || first_key_) {
      if (first_key_) pattern_.clear();
      first_key_ = false;
      from_history_ = false;
    }
    if (failed_ || pattern_.size() >= PATTERN_MAX) return;
    const size_t room = PATTERN_MAX - pattern_.size();
    const Step before = here();
    pattern_ += text.substr(0, room);
    typing_ = true;
    int32_t line_no = w_->rline;
    int col = backward_ ? cursor_col() - 1 : cursor_col();
    if (current_.line_no) {
      line_no = current_.line_no;
      col = current_.col;
    }
    failed_by_typing_ = true;
    if (find(line_no, col)) steps_.push_back(before);
  }

  // Backspace: the last character goes; a failure is only cleared, a success returns to the
  // match before it.
  void back_up() {
    first_key_ = false;
    from_history_ = false;
    if (failed_) {
      failed_ = false;
      if (failed_by_typing_ && !pattern_.empty()) pattern_.pop_back();
      failed_by_typing_ = false;
      return;
    }
    if (pattern_.empty()) return;
    pattern_.pop_back();
    if (!steps_.empty()) {
      return_to(steps_.back());
      steps_.pop_back();
    }
  }

  // The same pattern again in a direction: forward from the end of the current match, backward
  // from before its start.
  void repeat(bool backward) {
    backward_ = backward;
    first_key_ = false;
    from_history_ = false;
    failed_ = false;
    if (pattern_.empty()) return;
    int32_t line_no = w_->rline;
    int col = backward ? cursor_col() - 1 : cursor_col();
    if (current_.line_no) {
      line_no = current_.line_no;
      col = backward ? current_.col - 1 : current_.col + std::max(1, current_.len);
    }
    failed_by_typing_ = false;
    find(line_no, col);
  }

  // The next word (or blank-delimited string) of the text at the cursor joins the pattern.
  void copy_word(bool string) {
    if (failed_) return;
    if (first_key_) {
      pattern_.clear();
      first_key_ = false;
    }
    from_history_ = false;
    int len = 0;
    const TextLine* l = w_->ll;
    if (is_sentinel(l)) return;
    const char* text = line_text(l, &len);
    int i = cursor_col();
    if (backward_ && current_.line_no == w_->rline) i = current_.col + current_.len;
    const bool utf8_text = w_->file_info->utf8;
    auto part_of_word = [&](int at) {
      if (string) return !is_space(static_cast<uint8_t>(text[at]));
      return word_char_at(text, len, at, utf8_text);
    };
    int from = i;
    if (pattern_.empty()) {
      while (i < len && !part_of_word(i)) ++i;
      while (i > 0 && part_of_word(i - 1)) --i;
      from = i;
    } else {
      while (i < len && !part_of_word(i)) ++i;
    }
    while (i < len && part_of_word(i)) ++i;
    if (i <= from) return;
    const bool empty = pattern_.empty();
    if (empty && !current_.line_no) current_ = Found{w_->rline, backward_ ? from + 1 : from, 0};
    type(std::string(text + from, static_cast<size_t>(i - from)));
    if (empty && failed_) current_ = Found{};
  }

  // LineUp and LineDown: an older or newer entry of the search history replaces the pattern.
  void walk_history(int direction) {
    PromptHistory* h = history(History::Search);
    HistoryEntry* start = entry_ ? entry_ : &h->head;
    HistoryEntry* next = direction < 0 ? start->older : start->newer;
    if (next == &h->head) return;
    entry_ = next;
    pattern_.assign(next->text, static_cast<size_t>(next->len));
    pattern_.resize(std::min<size_t>(pattern_.size(), PATTERN_MAX));
    failed_ = false;
    first_key_ = false;
    from_history_ = true;
    typing_ = false;
  }

  Step here() const {
    Step s;
    set_marker(w_, &s.cursor);
    s.shown = current_;
    return s;
  }

  void return_to(Step s) {
    go_to_marker(w_, &s.cursor, 0, false);
    current_ = s.shown;
    clear_match_highlight();
    if (current_.line_no) {
      const FileRecord* f = w_->file_info;
      const TextLine* l = line_at(f, current_.line_no, nullptr);
      const DisplayColumn first = index_to_shown_column(f, l, ByteOffset(current_.col));
      const DisplayColumn end = index_to_shown_column(f, l, ByteOffset(current_.col + current_.len));
      set_match_highlight(l, first.value(), end - first);
    }
    w_->file_info->dirty |= DIRTY_CURRENT;
  }

  WindowRecord* w_;
  bool backward_;
  const int32_t case_at_start_;
  std::string pattern_;
  Step start_;
  std::vector<Step> steps_;
  Found current_;
  bool failed_ = false;
  bool not_found_shown_ = false;  // the last key's search failed: "- not found" is shown
  bool failed_by_typing_ = true;
  bool first_key_ = true;
  bool from_history_ = false;
  bool typing_ = false;
  HistoryEntry* entry_ = nullptr;
  int row_ = 0;
  std::vector<Cell> saved_row_;
};

}  // namespace

int isearch_command(WindowRecord* w, cmd::CommandId command) {
  if (leave_line(w) != 0) return -1;
  IncrementalSearch search(w, command == cmd::ISearchBackward);
  return search.run();
}

}  // namespace wyr
