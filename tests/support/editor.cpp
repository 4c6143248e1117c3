#include "support/editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "config/keymap_names.h"
#include "core/utf8.h"
#include "platform/cp437.h"
#include "screen/console.h"
#include "platform/key_decoder.h"
#include "startup/command_line.h"
#include "startup/main_loop.h"
#include "startup/startup.h"
#include "core/state.h"

namespace wyr::testing {

namespace {

// The character a typing key gives with and without Shift, by its written name.
char typed_char(std::string_view name, bool shift) {
  static constexpr std::string_view plain = "1234567890-=[];'`\\,./";
  static constexpr std::string_view shifted = "!@#$%^&*()_+{}:\"~|<>?";
  if (name == "space") return ' ';
  if (name == "semicolon") return shift ? ':' : ';';
  if (name.size() != 1) return 0;
  char c = name[0];
  if (c >= 'a' && c <= 'z') return shift ? static_cast<char>(c - 32) : c;
  size_t i = plain.find(c);
  if (i == std::string_view::npos) return 0;
  return shift ? shifted[i] : c;
}

// A named key as the terminal would report it: the key, the character it types, the modifiers.
KeyEvent key_event(std::string_view name) {
  const int v = parse_key_name(name);
  if (v < 0) {
    ADD_FAILURE() << "no such key name: " << name;
    return {};
  }
  KeyEvent ev;
  ev.key = static_cast<KeyCode>(v & 0x1FF);
  ev.mods = static_cast<uint16_t>(v & (KEY_SHIFT | KEY_CTRL | KEY_ALT));
  ev.ch = static_cast<uint8_t>(typed_char(written_key_name(ev.key - KEY_NAMED), ev.mods & KEY_SHIFT));
  ev.grey = ev.key >= key::Home && ev.key <= key::Del && ev.key != key::PadMinus &&
            ev.key != key::Center && ev.key != key::PadPlus;
  return ev;
}

}  // namespace

Editor::Editor(EditorSetup setup) {
  old_cwd_ = std::filesystem::current_path().string();
  std::filesystem::create_directories(home());
  for (const auto& [name, content] : setup.files) dir_.write(name, content);
  if (!setup.config.empty()) dir_.write(".wyrhome/wyr.cfg", setup.config);
  for (const char* name : {"WYRHOME", "HOME", "LC_ALL", "XDG_STATE_HOME", "XDG_CONFIG_HOME"}) {
    const char* v = std::getenv(name);
    old_env_.emplace_back(name, v ? v : std::string("\x01"));
  }
  setenv("WYRHOME", home().c_str(), 1);
  setenv("HOME", home().c_str(), 1);
  // Answers about trusting a directory's own configuration are kept under the home.
  setenv("XDG_STATE_HOME", (home() + "/.local/state").c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");  // the configuration directory is the home's own too
  setenv("LC_ALL", setup.locale.c_str(), 1);
  std::filesystem::current_path(dir_.path());

  auto device = std::make_unique<MemoryConsole>(setup.rows, setup.cols, setup.colour);
  console_ = device.get();
  console_->before_key = setup.before_key;
  set_console_device(std::move(device));

  queue(setup.keys);

  arg_storage_.push_back(setup.program);
  for (const std::string& a : setup.args) arg_storage_.push_back(a);
  for (std::string& a : arg_storage_) argv_.push_back(a.data());
  argv_.push_back(nullptr);

  if (start_editor(static_cast<int>(arg_storage_.size()), argv_.data()) != StartResult::Run) {
    ended_ = true;
    return;
  }
  running_ = true;
  // The main loop's first action, then a turn that brings the screen up to date.
  if (start_up_load() != 0) ended_ = true;
  run();
}

Editor::~Editor() {
  if (running_) end_editor();
  set_console_device(nullptr);
  std::filesystem::current_path(old_cwd_);
  for (const auto& [name, value] : old_env_) {
    if (value == "\x01")
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
}

Editor& Editor::keys(std::string_view script) {
  queue(script);
  run();
  return *this;
}

Editor& Editor::queue(std::string_view script) {
  size_t i = 0;
  while (i < script.size()) {
    if (script[i] == ' ' || script[i] == '\t' || script[i] == '\n') {
      ++i;
      continue;
    }
    const bool paste = script.substr(i, 6) == "paste\"";
    const bool bytes = script.substr(i, 6) == "bytes\"";
    if (paste || bytes) i += 5;
    if (script[i] == '"') {
      std::string text;
      for (++i; i < script.size() && script[i] != '"'; ++i) {
        if (script[i] == '\\' && i + 1 < script.size()) ++i;
        text += script[i];
      }
      ++i;  // the closing quote
      if (paste || bytes) {
        // As a terminal sends it: a paste is one event of its text, line breaks as '\n'; bytes
        // are whatever they decode to (mouse reports, say).
        KeyDecoder decoder;
        decoder.feed(paste ? "\x1b[200~" + text + "\x1b[201~" : text);
        decoder.settle();
        KeyEvent ev;
        while (decoder.next(&ev)) {
          if (ev.paste)
            console_->push_paste(decoder.take_paste());
          else
            console_->push_event(ev);
        }
        continue;
      }
      KeyDecoder decoder;
      for (size_t k = 0; k < text.size();) {
        // Text is typed, not pasted: a line feed is the Enter key. A UTF-8 character arrives whole.
        const int n = text[k] == '\n' ? 1 : utf8::decode(text.data(), static_cast<int>(text.size()), static_cast<int>(k)).len;
        decoder.feed(text[k] == '\n' ? std::string_view("\r") : std::string_view(text).substr(k, static_cast<size_t>(n)));
        k += static_cast<size_t>(n);
        decoder.settle();
        KeyEvent ev;
        while (decoder.next(&ev)) console_->push_event(ev);
      }
      continue;
    }
    size_t end = i;
    while (end < script.size() && script[end] != ' ' && script[end] != '\t' && script[end] != '\n') {
      // "c+ " and "s+ " name the key with a blank: a '+' just before a blank belongs to the name.
      ++end;
    }
    console_->push_event(key_event(script.substr(i, end - i)));
    i = end;
  }
  return *this;
}

Editor& Editor::resize(int rows, int cols) {
  console_->push_resize(rows, cols);
  return *this;
}

void Editor::run() {
  if (!running_ || ended_) return;
  while (!state.stop) main_loop_turn();
  if (console_->ran_out) {
    console_->ran_out = false;
    state.stop = 0;  // the script ran out: the editor waits for more keys
  } else {
    ended_ = true;  // a command asked the editor to end
  }
}

int Editor::disp_rows() const { return disp.nlines; }

std::string Editor::row(int r) const {
  std::string out;
  for (int c = 0; c < disp.ncols; ++c) {
    const Cell& cell = cell_at(c, r);
    if (cell.ch == WIDE_TAIL) continue;
    append_utf8(out, cell.ch);
    for (char32_t m : cell.marks)
      if (m) append_utf8(out, m);
  }
  return out;
}

std::string Editor::line(int r) const {
  std::string s = row(r);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

uint8_t Editor::attr(int col, int r) const { return cell_at(col, r).attr; }
uint8_t Editor::ch(int col, int r) const {
  const int c = cp437_of_glyph(cell_at(col, r).ch);
  return static_cast<uint8_t>(c < 0 ? '?' : c);
}
int Editor::cursor_col() const { return wyr::cursor_col(); }
int Editor::cursor_row() const { return wyr::cursor_row(); }

std::string Editor::screen() const {
  std::string s;
  for (int r = 0; r < disp.nlines; ++r) s += line(r) + "\n";
  return s;
}

std::string Editor::window_area() const {
  std::string s;
  for (int r = 0; r < disp.nlines - 1; ++r) s += line(r) + "\n";
  return s;
}

std::string Editor::exit_message() const { return state.exit_message ? state.exit_message : ""; }

bool Editor::exists(const std::string& name) const {
  return std::filesystem::exists(std::filesystem::path(dir_.path()) / name);
}

}  // namespace wyr::testing
