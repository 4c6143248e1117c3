// Questions answered with a line of text or a number.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "config/colours.h"
#include "screen/console.h"
#include "screen/dialog_run.h"
#include "screen/display.h"
#include "screen/prompt.h"
#include "screen/prompt_complete.h"
#include "core/state.h"
#include "core/warning.h"
#include "platform/keys.h"

namespace wyr {

// Shows the label on the row, edits the answer in the field after it, then puts the row and the
// outer prompt back. It returns edit_field's count, which is the expanded length when a file
// name's expansion fits in the buffer.
int prompt_line(const char* label, int row, char* buffer, int size, PromptHistory* h) {
  std::vector<Cell> saved;
  save_row(row, saved);
  // Kept so that a prompt opened while another is open gives the outer one back as open_prompt on
  // return.
  const OpenPrompt outer = open_prompt;

  show_message(label, row);
  // A label as wide as the screen still leaves a field. With 80 columns and a 90-character label,
  // col is 79 and the field is one cell wide.
  const int col = std::min(static_cast<int>(std::strlen(label)), disp.ncols - 1);
  open_prompt = OpenPrompt{label, row, col};
  uint8_t attr = colour_of(Colour::Text);
  if (state.window && state.window->syntax && display_sources.syntax_normal) attr = display_sources.syntax_normal();

  // A change of screen size: the label goes to the prompt's new row and the field after it.
  FieldPlace place{col, row, disp.ncols - col};
  // The lambda changes row and place by reference, and place is the same object handed to
  // edit_field below.
  const ScreenOverlay overlay([&] {
    row = moved_row(row);
    save_row(row, saved);
    show_message(label, row);
    place.col = std::min(static_cast<int>(std::strlen(label)), disp.ncols - 1);
    place.row = row;
    place.width = disp.ncols - place.col;
    open_prompt = OpenPrompt{label, place.row, place.col};
  });
  int n = edit_field(col, row, disp.ncols - col, attr, ' ', buffer, size, h, nullptr, &place);
  if (n > 0 && h && h->kind == History::Files) {
    const std::string expanded = expand_home(buffer);
    // The buffer must hold the expansion plus its terminator; when it doesn't, the answer stays as
    // typed.
    if (expanded.size() < static_cast<size_t>(size)) {
      std::memcpy(buffer, expanded.c_str(), expanded.size() + 1);
      n = static_cast<int>(expanded.size());
    }
  }

  // The row is restored even when the answer was cancelled or empty.
  restore_row(row, saved);
  open_prompt = outer;
  return n;
}

namespace {

enum class Reading { Number, NotANumber, TooLarge };

// Blanks around it, an optional sign, then digits of the base and nothing else. The digits are
// read until the magnitude passes what any range can hold; the rest must still be digits.
Reading read_whole_number(std::string_view text, int base, long long* value) {
  size_t i = 0, end = text.size();
  while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
  while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  bool negative = false;
  // Only a sign with no digits after it, or blanks alone, ends here as NotANumber.
  if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == end) return Reading::NotANumber;
  unsigned long long magnitude = 0;
  bool too_large = false;
  for (; i < end; ++i) {
    const char c = text[i];
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'z' ? c - 'a' + 10
                  : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                         : 99;
    if (d >= base) return Reading::NotANumber;
    // The magnitude never grows past 2^62 + base - 1, so it fits a long long and its negation is
    // exact. The later characters are still checked, so an over-long text with a stray letter is
    // NotANumber rather than TooLarge.
    if (magnitude > (1ULL << 62) / static_cast<unsigned>(base)) too_large = true;
    else magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
  }
  if (too_large) return Reading::TooLarge;
  *value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  return Reading::Number;
}

}  // namespace

// Returns an empty string and sets *value on success, or otherwise the message to show, leaving
// *value untouched; a number too large to read is reported as out of range.
std::string number_problem(std::string_view text, int base, long long min, long long max, long long* value) {
  long long v = 0;
  const Reading r = read_whole_number(text, base, &v);
  if (r == Reading::NotANumber) return base == 10 ? "not a number" : "not a number in base " + std::to_string(base);
  if (r == Reading::TooLarge || v < min || v > max)
    return "out of range " + std::to_string(min) + " - " + std::to_string(max);
  *value = v;
  return {};
}

bool is_whole_number(std::string_view text) {
  long long v = 0;
  // A number too large for any range still counts as a whole number here.
  return read_whole_number(text, 10, &v) != Reading::NotANumber;
}

// A *value of -1 starts with an empty field. The result is 0 once an answer is in range, or -1 for
// an empty or cancelled answer or Esc at a warning.
int prompt_number_in(const char* label, int row, long* value, long min, long max, PromptHistory* h) {
  char text[ANSWER_MAX + 1] = "";
  if (*value != -1) std::snprintf(text, sizeof text, "%ld", *value);
  for (;;) {
    if (prompt_line(label, row, text, sizeof text, h) <= 0) return -1;
    long long v = 0;
    const std::string problem = number_problem(text, 10, min, max, &v);
    if (problem.empty()) {
      *value = static_cast<long>(v);
      return 0;
    }
    // Said, then asked again with the answer as it was typed.
    if (show_warning(WARN_WARNING, row, problem) == key::Esc) return -1;
  }
}

int prompt_number(const char* label, int row, long* value, PromptHistory* h) {
  return prompt_number_in(label, row, value, LONG_MIN + 1, LONG_MAX, h);
}

}  // namespace wyr
