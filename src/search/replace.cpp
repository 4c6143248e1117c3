// ReplaceString: the replace dialog, then the loop that visits every match and replaces it, with
// the question "(R)eplace  (S)kip  (E)xit" at each one or, with "No prompt", unattended.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/line_limit.h"
#include "config/colours.h"
#include "edit/markers.h"
#include "edit/movement.h"
#include "screen/placement.h"
#include "screen/console.h"
#include "screen/dialog.h"
#include "screen/display.h"
#include "screen/prompt.h"
#include "search/search.h"
#include "core/chars.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"
#include "text/lines.h"
#include "text/progress.h"
#include "text/tabs.h"
#include "windows/windows.h"

namespace wyr {

namespace {

// Item indexes of the replace dialog.
constexpr int PATTERN = 3, REPLACEMENT = 4, REGX = 5, BACKWARD = 6, BEGINNING = 7, BLOCK = 8, ALL_FILES = 9,
              NO_PROMPT = 10;

DialogItem replace_dialog[] = {
    {49, 12, 0, nullptr, nullptr, false, nullptr},
    {3, 2, ITEM_LABEL, "Pattern:", nullptr, false, nullptr},
    {3, 4, ITEM_LABEL, "Replacement:", nullptr, false, nullptr},
    {16, 2, 30, nullptr, nullptr, false, nullptr},
    {16, 4, 30, nullptr, nullptr, false, nullptr},
    {3, 7, ITEM_UNCHECKED, "RegX", nullptr, false, nullptr},
    {3, 8, ITEM_UNCHECKED, "Backward", nullptr, false, nullptr},
    {3, 9, ITEM_UNCHECKED, "Beginning", nullptr, false, nullptr},
    {25, 7, ITEM_UNCHECKED, "Block", nullptr, false, nullptr},
    {25, 8, ITEM_UNCHECKED, "All files", nullptr, false, nullptr},
    {25, 9, ITEM_UNCHECKED, "No prompt", nullptr, false, nullptr},
    {0, 0, 0, nullptr, nullptr, false, nullptr},
};

bool checked(int i) { return replace_dialog[i].kind == ITEM_CHECKED; }

int replace_callback(int index, const char* text) {
  (void)text;
  // Block and All files exclude each other.
  if (index == BLOCK && checked(BLOCK) && checked(ALL_FILES)) toggle_check(replace_dialog, ALL_FILES);
  if (index == ALL_FILES && checked(ALL_FILES) && checked(BLOCK)) toggle_check(replace_dialog, BLOCK);
  if (index == 0 && checked(REGX)) {
    if (search_regex_compile(dialog_text(replace_dialog, PATTERN), cmd::ReplaceString) != 0) return PATTERN;
  }
  return 0;
}

// The question at a match: one row above the cursor (below it on the first row), centred on the
// cursor's column. 'R', 'S' or 'E' (Enter is 'R'; Esc and no key at all are 'E').
char ask_at_match(const WindowRecord* w) {
  static constexpr std::string_view question = "(R)eplace  (S)kip  (E)xit";
  const int n = static_cast<int>(question.size());
  int row = 0;
  std::vector<Cell> saved;
  auto ask = [&] {
    row = w->cline > 0 ? w->cline - 1 : w->cline + 1;
    int col = w->ccol - n / 2;
    if (col + n > disp.ncols) col = disp.ncols - n;
    if (col < 0) col = 0;
    save_row(row, saved);
    put_string(question, row, col, colour_of(Colour::MessageLine));
    set_cursor(w->ccol, w->cline);
  };
  ask();
  const ScreenOverlay overlay(ask);  // a change of screen size: asked again by the cursor
  char answer = 'E';
  for (;;) {
    const Stroke key = next_prompt_key();
    if (key == 0 || key == key::Esc) break;
    if (key == key::Enter || key == key::PadEnter) {
      answer = 'R';
      break;
    }
    if (key < 0x100) {
      const char c = static_cast<char>(to_upper(static_cast<uint8_t>(key)));
      if (c == 'R' || c == 'S' || c == 'E') {
        answer = c;
        break;
      }
    }
  }
  restore_row(row, saved);
  return answer;
}

// A block column of line l held as the byte it shows plus how far into that byte's span it
// lies (a column inside a tab), so that it can follow the bytes of an edit.
struct HeldColumn {
  ByteOffset at;
  int into;
};

HeldColumn hold_column(const FileRecord* f, const TextLine* l, int col) {
  const ByteOffset at = shown_column_to_index(f, l, DisplayColumn(col));
  return {at, DisplayColumn(col) - index_to_shown_column(f, l, at)};
}

int column_of(const FileRecord* f, const TextLine* l, HeldColumn h) {
  return index_to_shown_column(f, l, h.at).value() + h.into;
}

// Move the block's columns on line l, number n, after the bytes col .. old_end - 1 of its text
// were replaced by delta more (or fewer); bc and ec are the block's columns held before the edit.
void shift_block(FileRecord* f, const TextLine* l, int32_t n, int col, int old_end, int delta, HeldColumn bc,
                 HeldColumn ec) {
  if (!state.marked || state.marked_file != f || n < f->block_br || n > f->block_er) return;
  if (f->block_type != BLOCK_BOX && f->block_type != BLOCK_STREAM) return;
  if (bc.at.value() > col && (f->block_type == BLOCK_BOX || n == f->block_br))
    f->block_bc = static_cast<int32_t>(column_of(f, l, {bc.at + delta, bc.into}));
  if (f->block_ec >= 0 && ec.at.value() >= old_end && (f->block_type == BLOCK_BOX || n == f->block_er))
    f->block_ec = static_cast<int32_t>(column_of(f, l, {ec.at + delta, ec.into}));
}

// Replace the match (col, len) of the cursor line with the replacement. The new length of the
// text, or -1 when the line would be too long or the replacement could not be built.
int replace_match(WindowRecord* w, int col, int len, const char* typed, bool regx) {
  std::string built;
  int rlen = 0;
  TextLine* l = w->ll;
  int old_len = 0;
  line_text(l, &old_len);
  if (regx) {
    // The replacement's groups copy parts of the match: room grows until it fits.
    int64_t room = static_cast<int64_t>(std::strlen(typed)) + len + 64;
    for (;;) {
      built.resize(static_cast<size_t>(room));
      rlen = search_regex_replacement(typed, built.data(), static_cast<int>(room));
      if (rlen >= 0 || room > max_line()) break;
      room *= 2;
    }
    if (rlen < 0) {
      show_warning(WARN_WARNING, disp.message_line, "Out of memory");
      return -1;
    }
  } else {
    built = typed;
    rlen = static_cast<int>(built.size());
  }
  if (int64_t{old_len} - len + rlen >= max_line()) {
    show_warning(WARN_WARNING, disp.message_line, "line would be too long");
    return -1;
  }
  if (leave_line(w) != 0) return -1;
  FileRecord* f = w->file_info;
  const HeldColumn bc = hold_column(f, l, f->block_bc), ec = hold_column(f, l, f->block_ec);
  copy_line(l, w, false);
  LineBuffer& b = state.lb;
  if (!b.copied || !reserve_line_buff(int64_t{b.line_buff_len} - len + rlen)) return -1;
  std::memmove(b.line_buff + col + rlen, b.line_buff + col + len, static_cast<size_t>(b.line_buff_len - col - len));
  std::memcpy(b.line_buff + col, built.data(), static_cast<size_t>(rlen));
  b.line_buff_len = static_cast<int32_t>(b.line_buff_len - len + rlen);
  if (un_copy_line(l, w, false, false) != 0) return -1;
  l->flags |= LINE_DIRTY;
  f->modified = 1;
  f->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
  shift_block(f, l, w->rline, col, col + len, rlen - len, bc, ec);
  if (f->syntax && display_sources.update_states_from) display_sources.update_states_from(l, f);
  return rlen;
}

// Put the cursor on byte index col of its line.
void cursor_to(WindowRecord* w, int col) {
  go_to_column(w, index_to_shown_column(w->file_info, w->ll, ByteOffset(col < 0 ? 0 : col)));
}

// Without questions only the line matters until the last match: the cursor's column is worked
// out once, at the end, rather than twice for every match.
void go_to_line_of_match(WindowRecord* w, int32_t line_no) {
  if (w->rline == line_no) return;
  WindowRecord p = *w;
  go_to_line(&p, line_no, false);
  apply_moved_position(w, &p);
}

}  // namespace

void reset_replace_dialog() {
  free_dialog_values(replace_dialog);
  for (int i = REGX; i <= NO_PROMPT; ++i) {
    replace_dialog[i].kind = ITEM_UNCHECKED;
    replace_dialog[i].disabled = false;
  }
}

HelpBox replace_dialog_help() {
  if (!dialog_running(replace_dialog) || !checked(REGX)) return HelpBox::None;
  return replace_dialog[0].kind == PATTERN ? HelpBox::RegularExpressions : HelpBox::Replacement;
}

int replace_string(WindowRecord* w, cmd::CommandId) {
  if (leave_line(w) != 0) return -1;
  const bool block_here = state.marked && state.marked_file == w->file_info && w->file_info->block_type > 0;
  if (!block_here && checked(BLOCK)) toggle_check(replace_dialog, BLOCK);
  enable_check(replace_dialog, BLOCK, block_here);
  if (run_dialog(replace_dialog, replace_callback) < 0) return -1;

  const bool regx = checked(REGX);
  const bool prompt = !checked(NO_PROMPT);
  int flags = (regx ? SEARCH_REGX : 0) | (checked(BACKWARD) ? SEARCH_BACKWARD : 0) |
              (checked(BEGINNING) ? SEARCH_BEGINNING : 0) | (checked(BLOCK) ? SEARCH_BLOCK : 0) |
              (checked(ALL_FILES) ? SEARCH_ALL_FILES : 0);
  const bool backward = flags & SEARCH_BACKWARD;
  const std::string pattern = dialog_text(replace_dialog, PATTERN);
  const std::string typed = dialog_text(replace_dialog, REPLACEMENT);
  if (!regx) {
    if (pattern.empty()) return -1;
    set_find_pattern(pattern.c_str(), static_cast<int>(pattern.size()));
  }
  if (!prompt) {
    show_status_word(STATUS_REPLACING);
    set_cursor(-1, -1);
  }

  int32_t n = 0;
  int col = 0, len = 0;
  int32_t wrapped = 0;
  FileRecord* in_file = nullptr;
  TextLine* found = find_next(w->file_info, flags, w->ll, w->rline, cursor_index(w), &n, &col, &len, &wrapped,
                              &in_file);
  if (!found) {
    if (!prompt) show_status_word(STATUS_NONE);
    show_warning(WARN_WARNING, disp.message_line, "string not found");
    return -1;
  }
  FileRecord* const first_file = in_file;
  const int32_t first_line = n;
  int first_col = col;
  bool passed_end = false;  // the loop has wrapped or gone through other files
  bool first = true;
  save_previous_position(w);
  flags &= ~SEARCH_BEGINNING;
  int result = 0;
  int cursor_col = -1;  // without questions: where the cursor goes at the end
  long matches = 0;
  // Replacing all without asking may run long: it shows how far it is.
  std::optional<Progress> progress;
  if (!prompt) progress.emplace("Replacing", static_cast<uint64_t>(w->file_info->length), Progress::Unit::Lines);
  for (;; first = false) {
    if (wrapped != 0) passed_end = true;
    if (!first && passed_end && in_file == first_file) {
      const bool reached = backward ? (n < first_line || (n == first_line && col <= first_col))
                                    : (n > first_line || (n == first_line && col >= first_col));
      if (reached) break;
    }
    if (wrapped == 1 && !wrap_answer()) break;
    if (in_file != w->file_info) {
      show_status_word(STATUS_CHANGED);
      w = window_on(in_file);
      if (!w) {
        result = -1;
        break;
      }
      if (!prompt) show_status_word(STATUS_REPLACING);
    }
    if (prompt) {
      go_to_match(w, found, n, col, len);
    } else {
      go_to_line_of_match(w, n);
      cursor_col = col;
    }
    char answer = 'R';
    if (prompt) {
      update_screen(w);
      answer = ask_at_match(w);
    }
    if (answer == 'E') break;
    int next = backward ? col - 1 : col + 1;
    if (answer == 'R') {
      const int rlen = replace_match(w, col, len, typed.c_str(), regx);
      if (rlen < 0) {
        result = -1;
        break;
      }
      if (w->file_info == first_file && n == first_line && col < first_col) first_col += rlen - len;
      if (!backward) {
        if (prompt) cursor_to(w, col + rlen - 1);
        else cursor_col = col + rlen - 1;
        // Past the inserted text, and one further for an empty match so it is not found again.
        next = col + rlen + (len == 0 ? 1 : 0);
      }
      if (prompt) update_screen(w);
    }
    clear_match_highlight();
    if (prompt || (++matches & 0xFF) == 0) key_ready();  // takes a waiting Control-Break out of the keyboard
    if (progress && (matches & 0xFF) == 0) progress->step(static_cast<uint64_t>(n));
    if (!state.control_break)
      found = find_next(w->file_info, flags, w->ll, w->rline, next, &n, &col, &len, &wrapped, &in_file);
    if (state.control_break) {
      state.control_break = 0;
      flush_keys();
      show_warning(WARN_WARNING, disp.message_line, "Control-Break pressed");
      break;
    }
    if (!found) break;
  }
  clear_match_highlight();
  if (cursor_col >= 0) cursor_to(w, cursor_col);
  if (!prompt) {
    show_status_word(STATUS_NONE);
    request_redraw(w, true);
  }
  w->file_info->dirty |= DIRTY_CURRENT;
  return result;
}

}  // namespace wyr
