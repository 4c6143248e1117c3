// FillBlock, FillBlockDown, FillBlockPattern, NumberBlock and SumBlock: a marked box filled in
// place with a character, its first line, a pattern or a column of numbers, and the numbers in
// a box added up.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "block/block.h"
#include "block/block_lines.h"
#include "block/box_commands.h"
#include "block/box_edit.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"
#include "edit/type_text.h"
#include "screen/dialog.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "text/lines.h"

namespace wyr {

namespace {

using box_edit::Cell;

// What the commands remember from one use to the next.
struct Remembered {
  std::string pattern;
  std::string start, increment, base;
  bool left_align = false;
  bool zero_fill = false;
};
Remembered remembered;

// Every line of the box, first to last, given to write(line, index). 0, or the first -1.
template <typename Write>
int each_line(FileRecord* f, Write write) {
  box_edit::changing(f);
  const std::vector<TextLine*> lines = block_lines::of_block(f);
  int result = 0;
  for (size_t i = 0; i < lines.size() && result == 0; ++i) result = write(lines[i], static_cast<int32_t>(i));
  box_edit::finish(f);
  return result;
}

int box_width(const FileRecord* f) { return f->block_ec - f->block_bc + 1; }

}  // namespace

int fill_block(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = box_edit::begin(w, "can only fill box blocks");
  if (!f) return -1;
  const Cell c = box_edit::key_cell(f, ask_key("Enter character to fill block (ESC to exit): ", box_edit::prompt_row(w)));
  if (c.empty()) return -1;
  size_t next = 0;
  std::vector<Cell> row;
  if (!box_edit::run_of(f, {c}, &next, box_width(f), &row)) {
    box_edit::wide_does_not_fit();
    return -1;
  }
  return each_line(f, [&](TextLine* l, int32_t) { return box_edit::write(f, l, f->block_bc, row); });
}

int fill_block_down(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = box_edit::begin(w, "can only fill box blocks");
  if (!f) return -1;
  bool has_text = false;
  const std::string first = block_lines::box_slice(f, f->block_begin, f->block_bc, f->block_ec, &has_text);
  return each_line(f, [&](TextLine* l, int32_t i) { return i == 0 ? 0 : box_edit::write_text(f, l, f->block_bc, first); });
}

int fill_block_pattern(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = box_edit::begin(w, "can only fill box blocks");
  if (!f) return -1;
  char answer[ANSWER_MAX + 1];
  std::snprintf(answer, sizeof answer, "%s", remembered.pattern.c_str());
  if (prompt_line("Enter pattern to fill block (ESC to exit): ", box_edit::prompt_row(w), answer, sizeof answer,
                  history(History::Fill)) <= 0)
    return -1;
  remembered.pattern = answer;
  std::vector<Cell> pattern;
  if (!box_edit::cells_of(f, answer, &pattern) || pattern.empty()) return -1;
  // The pattern runs on through the box as one stream, line after line; every row must come out
  // whole before any line changes.
  size_t next = 0;
  std::vector<std::vector<Cell>> rows(block_lines::of_block(f).size());
  for (std::vector<Cell>& row : rows)
    if (!box_edit::run_of(f, pattern, &next, box_width(f), &row)) {
      box_edit::wide_does_not_fit();
      return -1;
    }
  return each_line(f, [&](TextLine* l, int32_t i) { return box_edit::write(f, l, f->block_bc, rows[static_cast<size_t>(i)]); });
}

// ---- NumberBlock ----

namespace {

enum NumberItem { START = 4, INCREMENT, BASE, LEFT_ALIGN, ZERO_FILL };

DialogItem number_dialog[] = {
    {31, 13, 0, nullptr, nullptr, false, nullptr},
    {3, 2, ITEM_LABEL, "Starting number:", nullptr, false, nullptr},
    {3, 4, ITEM_LABEL, "Increment:", nullptr, false, nullptr},
    {3, 6, ITEM_LABEL, "Base:", nullptr, false, nullptr},
    {20, 2, 8, nullptr, nullptr, false, nullptr},
    {20, 4, 8, nullptr, nullptr, false, nullptr},
    {20, 6, 3, nullptr, nullptr, false, nullptr},
    {3, 8, ITEM_UNCHECKED, "Left align", nullptr, false, nullptr},
    {3, 10, ITEM_UNCHECKED, "Zero fill", nullptr, false, nullptr},
    {0, 0, 0, nullptr, nullptr, false, nullptr},
};

// The start and the increment: numbers of this size keep start + line × increment well inside
// 64 bits for any number of lines.
constexpr long long NUMBER_LIMIT = 2147483647;

// A field's number: the base (2 .. 36, empty for 10), or the start or increment in that base.
// Empty when the text is one, else what is wrong with it.
std::string field_problem(int field, const char* text, int base, int64_t* value) {
  long long v = 0;
  std::string problem = field == BASE ? number_problem(text, 10, 2, 36, &v)
                                      : number_problem(text, base, -NUMBER_LIMIT, NUMBER_LIMIT, &v);
  *value = v;
  return problem;
}

// On Enter every field that holds text must hold a number it takes; the user is taken to the
// first that does not, with the reason.
int number_callback(int index, const char*) {
  if (index != 0) return 0;
  int64_t base = 10;
  for (int field : {BASE, START, INCREMENT}) {
    const char* text = dialog_text(number_dialog, field);
    int64_t value = 0;
    if (!*text) continue;
    const std::string problem = field_problem(field, text, static_cast<int>(base), &value);
    if (!problem.empty()) {
      show_warning(WARN_WARNING, disp.message_line, problem);
      return field;
    }
    if (field == BASE) base = value;
  }
  return 0;
}

// The dialog's answers: false when cancelled or out of memory.
bool ask_numbering() {
  struct FreeFields {
    ~FreeFields() { free_dialog_values(number_dialog); }
  } free_fields;
  if (set_dialog_text(number_dialog, START, remembered.start.c_str()) != 0 ||
      set_dialog_text(number_dialog, INCREMENT, remembered.increment.c_str()) != 0 ||
      set_dialog_text(number_dialog, BASE, remembered.base.c_str()) != 0) {
    show_warning(WARN_WARNING, disp.message_line, "Out of memory");
    return false;
  }
  number_dialog[LEFT_ALIGN].kind = remembered.left_align ? ITEM_CHECKED : ITEM_UNCHECKED;
  number_dialog[ZERO_FILL].kind = remembered.zero_fill ? ITEM_CHECKED : ITEM_UNCHECKED;
  if (run_dialog(number_dialog, number_callback) < 0) return false;
  remembered.start = dialog_text(number_dialog, START);
  remembered.increment = dialog_text(number_dialog, INCREMENT);
  remembered.base = dialog_text(number_dialog, BASE);
  remembered.left_align = number_dialog[LEFT_ALIGN].kind == ITEM_CHECKED;
  remembered.zero_fill = number_dialog[ZERO_FILL].kind == ITEM_CHECKED;
  return true;
}

}  // namespace

std::string number_text(int64_t value, const NumberFormat& fmt) {
  const int width = fmt.width;
  const bool negative = value < 0 && fmt.base == 10;
  uint64_t magnitude;
  if (fmt.base == 10)
    magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  else
    magnitude = value < 0 ? static_cast<uint32_t>(value) : static_cast<uint64_t>(value);
  std::string digits;
  do {
    const int d = static_cast<int>(magnitude % static_cast<uint64_t>(fmt.base));
    digits.insert(digits.begin(), static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10));
    magnitude /= static_cast<uint64_t>(fmt.base);
  } while (magnitude);

  std::string out(static_cast<size_t>(width), fmt.zero_fill ? '0' : ' ');
  if (negative && fmt.zero_fill && !fmt.left_align) {
    // The sign in the first column, the zero-filled digits after it.
    out[0] = '-';
    const size_t room = static_cast<size_t>(width) - 1;
    if (digits.size() > room) digits.erase(0, digits.size() - room);
    out.replace(static_cast<size_t>(width) - digits.size(), digits.size(), digits);
    return out;
  }
  if (negative) digits.insert(digits.begin(), '-');
  if (digits.size() > static_cast<size_t>(width)) {
    // Too many: the rightmost fit when right-aligned, the leftmost when left-aligned.
    digits = fmt.left_align ? digits.substr(0, static_cast<size_t>(width)) : digits.substr(digits.size() - static_cast<size_t>(width));
  }
  out.replace(fmt.left_align ? 0 : static_cast<size_t>(width) - digits.size(), digits.size(), digits);
  return out;
}

int number_block(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = box_edit::begin(w, "can only number box blocks");
  if (!f || !ask_numbering()) return -1;
  NumberFormat fmt;
  fmt.width = box_width(f);
  fmt.left_align = remembered.left_align;
  fmt.zero_fill = remembered.zero_fill;
  // The dialog took only numbers it could read.
  int64_t base = 10;
  if (!remembered.base.empty() && !field_problem(BASE, remembered.base.c_str(), 10, &base).empty()) return -1;
  fmt.base = static_cast<int>(base);
  int64_t start = 0, step = 1;
  if (!field_problem(START, remembered.start.c_str(), fmt.base, &start).empty()) return -1;  // (also when empty)
  if (!remembered.increment.empty() &&
      !field_problem(INCREMENT, remembered.increment.c_str(), fmt.base, &step).empty())
    return -1;
  return each_line(f, [&](TextLine* l, int32_t i) {
    return box_edit::write_text(f, l, f->block_bc, number_text(start + i * step, fmt));
  });
}

// ---- SumBlock ----

int64_t slice_value(std::string_view slice) {
  size_t i = 0;
  while (i < slice.size() && (slice[i] == ' ' || slice[i] == '\t')) ++i;
  bool negative = false;
  if (i < slice.size() && (slice[i] == '-' || slice[i] == '+')) negative = slice[i++] == '-';
  int64_t v = 0;
  for (; i < slice.size() && slice[i] >= '0' && slice[i] <= '9'; ++i)
    if (v < INT64_MAX / 100) v = v * 10 + (slice[i] - '0');
  return negative ? -v : v;
}

int sum_block(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = box_edit::begin(w, "can only sum box blocks", false);
  if (!f) return -1;
  int64_t total = 0;
  for (const TextLine* l : block_lines::of_block(f)) {
    bool has_text = false;
    total += slice_value(block_lines::box_slice(f, l, f->block_bc, f->block_ec, &has_text));
  }
  const std::string digits = std::to_string(total);
  if (w->file_info->read_only || is_sentinel(w->ll)) {
    show_warning(WARN_ERROR, box_edit::prompt_row(w), "The total is " + digits);
    return 0;
  }
  return type_text(digits, w);
}

void reset_box_commands() {
  remembered = Remembered{};
  reset_border_block();
}

}  // namespace wyr
