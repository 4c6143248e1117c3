#include "screen/memory_console.h"

#include "platform/cp437.h"

namespace wyr {

MemoryConsole::MemoryConsole(int rows, int cols, bool colour) : rows_(rows), cols_(cols), colour_(colour) {}

void MemoryConsole::push_code(KeyCode code) {
  Item it;
  it.ev.encoded = true;
  it.ev.code = code;
  script_.push_back(it);
}

void MemoryConsole::push_event(const KeyEvent& ev) { script_.push_back(Item{ev, 0, 0, {}}); }

void MemoryConsole::push_paste(std::string text) {
  Item it;
  it.ev.paste = true;
  it.paste = std::move(text);
  script_.push_back(std::move(it));
}

std::string MemoryConsole::take_paste() { return std::move(paste_); }

void MemoryConsole::push_resize(int rows, int cols) {
  Item it;
  it.rows = rows;
  it.cols = cols;
  script_.push_back(it);
}

int MemoryConsole::open(int* rows, int* cols, bool* colour) {
  *rows = rows_;
  *cols = cols_;
  *colour = colour_;
  is_open = true;
  return 0;
}

void MemoryConsole::close() {
  is_open = false;
  shown_screen = 0;
}
void MemoryConsole::suspend() {
  shown_screen = 0;
  ++user_screen_shows;
}
void MemoryConsole::resume() {}
void MemoryConsole::show_screen(int which) {
  if (which == 0 && shown_screen != 0) ++user_screen_shows;
  shown_screen = which;
}

void MemoryConsole::present(const std::vector<Cell>& grid, int rows, int cols, int, int, int) {
  ++presents;
  shown = grid;
  shown_rows = rows;
  shown_cols = cols;
}

std::string MemoryConsole::shown_row(int row) const {
  std::string out;
  if (row < 0 || row >= shown_rows) return out;
  for (int c = 0; c < shown_cols; ++c) {
    const Cell& cell = shown[static_cast<size_t>(row) * static_cast<size_t>(shown_cols) + static_cast<size_t>(c)];
    if (cell.ch == WIDE_TAIL) continue;  // shown with the character to its left
    append_utf8(out, cell.ch);
    for (char32_t m : cell.marks)
      if (m) append_utf8(out, m);
  }
  return out;
}

bool MemoryConsole::key_waiting() {
  // One change of size at a time: the next is taken once the console has seen this one, so a
  // run of sizes is gone through size by size.
  if (!resize_pending_ && !script_.empty() && script_.front().rows > 0) {
    rows_ = script_.front().rows;
    cols_ = script_.front().cols;
    resize_pending_ = true;
    script_.pop_front();
  }
  return !script_.empty();
}

bool MemoryConsole::next_key(KeyEvent* ev) {
  if (!key_waiting() && out_of_keys) out_of_keys();
  if (!key_waiting()) {
    ran_out = true;
    return false;
  }
  if (script_.front().rows > 0) {
    // A further change of size waits behind the one the console has not taken yet.
    *ev = KeyEvent{};
    ev->resized = true;
    return true;
  }
  if (before_key) before_key();
  *ev = script_.front().ev;
  paste_ = std::move(script_.front().paste);
  script_.pop_front();
  return true;
}

bool MemoryConsole::resized(int* rows, int* cols) {
  key_waiting();  // a resize at the head of the script takes effect now
  if (!resize_pending_) return false;
  resize_pending_ = false;
  *rows = rows_;
  *cols = cols_;
  return true;
}

}  // namespace wyr
