// Prompts on the in-memory console: a fresh screen, key map and set of histories, scripted keys,
// and a look at the rows they drew.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "config/colours.h"
#include "config/keymap.h"
#include "screen/console.h"
#include "screen/dialog.h"
#include "screen/history.h"
#include "screen/memory_console.h"
#include "screen/prompt.h"
#include "core/chars.h"
#include "core/warning.h"
#include "text/text_fixture.h"

namespace wyr::testing {

// A key by its configuration name ("c+left", "s+tabkey").
inline Stroke K(const char* name) {
  const int key = parse_key_name(name);
  EXPECT_GE(key, 0) << name;
  return key;
}

class PromptFixture : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    reset_char_tables();
    reset_key_map();
    reset_colours();
    history_clear_all();
    prompt_hooks = {};
    keymap_hooks = {};
    auto dev = std::make_unique<MemoryConsole>(25, 80);
    console_ = dev.get();
    set_console_device(std::move(dev));
    ASSERT_EQ(console_init(), 0);
    disp.mode_line = 24;
    disp.message_line = 23;
    disp.is_colour = 1;
    select_colour_set();
    clear_screen();
    prompts_install();
  }
  void TearDown() override {
    console_exit();
    set_console_device(nullptr);
    warning_screen = nullptr;
    prompt_hooks = {};
    keymap_hooks = {};
    history_clear_all();
    reset_key_map();
    TextFixture::TearDown();
  }

  // Script keys: a character string typed, or named keys.
  void type(const std::string& text) {
    for (char c : text) console_->push_code(static_cast<uint8_t>(c));
  }
  void press(Stroke key) { console_->push_code(static_cast<KeyCode>(key)); }
  void press(std::initializer_list<Stroke> keys) {
    for (Stroke k : keys) press(k);
  }

  // prompt_line on row 23 with the given default; the result and what the buffer holds after.
  struct Answer {
    int result;
    std::string text;
  };
  Answer ask(const std::string& start, PromptHistory* h = nullptr, int size = ANSWER_MAX + 1) {
    std::vector<char> buffer(static_cast<size_t>(size), 0);
    start.copy(buffer.data(), std::min(start.size(), buffer.size() - 1));
    int r = prompt_line("Answer: ", 23, buffer.data(), size, h);
    return Answer{r, std::string(buffer.data())};
  }

  static std::string row_text(int row, int from = 0, int count = -1) {
    if (count < 0) count = disp.ncols - from;
    std::string s;
    for (int c = from; c < from + count; ++c) s += static_cast<char>(cp437_of_glyph(cell_at(c, row).ch));
    return s;
  }
  // A row's text with the blanks at its end taken off.
  static std::string row_trimmed(int row) {
    std::string s = row_text(row);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

  MemoryConsole* console_ = nullptr;
};

}  // namespace wyr::testing
