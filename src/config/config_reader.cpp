// Reading configuration files: lines, tokens, the statement kinds, and what follows a reading.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/colours.h"
#include "config/config.h"
#include "config/config_reader.h"
#include "config/keymap.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "core/warning.h"
#include "platform/console_device.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/patterns.h"
#include "text/load.h"

namespace wyr {

ConfigHooks config_hooks;

namespace config {

// This is the reader state shared by every statement kind. begin_reading resets all of it, and
// read_lines resets the per-file fields.
Reader reader;

// In a keystroke file, only the first error is shown and the reading is marked failed. In a syntax
// file, each error is a warning with its line. Otherwise the warning names the file and line, and
// pressing Esc on it turns that file's later errors into a count.
void error(std::string_view text) {
  if (reader.keystroke) {
    // A keystroke file stops at its first error, which stays on the message line.
    std::string shown(text);
    shown += ".  line:  ";
    shown += std::to_string(reader.line);
    if (!reader.failed && load_hooks.show_message) load_hooks.show_message(shown.c_str());
    last_warning = shown;
    reader.failed = true;
    return;
  }
  // read_lines reports this count once the file is done.
  if (reader.skipping) {
    ++reader.skipped;
    return;
  }
  std::string shown;
  if (reader.syntax_file) {
    show_warning(WARN_WARNING, disp.message_line, std::string(text) + ".  line:  " + std::to_string(reader.line));
    return;
  }
  if (!reader.file.empty()) shown = reader.file + " line " + std::to_string(reader.line) + ": ";
  shown += text;
  // Esc skipping is offered only inside a file. A lone line from read_config_line has no file
  // name, so its errors are always shown.
  const int kind = reader.file.empty() ? WARN_WARNING : WARN_WARNING | WARN_ESC_SKIPS;
  if (show_warning(kind, disp.message_line, shown) == static_cast<int>(key::Esc) && !reader.file.empty())
    reader.skipping = true;
}

// Sequences and pseudo-macro pairs go into a macro file's context when one was given, and into the
// global one otherwise.
KeyContext& target_context() { return reader.target ? *reader.target : key_map.global; }

// Splits a line at spaces and tabs, and a ';' that starts a token ends the line. For example, Key
// "a""b" ;x gives Key and the quoted a"b. An unclosed quote is reported and gives false.
bool tokenize(std::string_view line, std::vector<ConfigToken>* tokens) {
  tokens->clear();
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == ';') return true;
    ConfigToken token{{}, false};
    if (line[i] == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          // A doubled quote inside a string stands for one literal quote.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            token.text += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        token.text += line[i++];
      }
      if (!closed) {
        error("Unterminated quote");
        return false;
      }
    } else {
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      // An unquoted token runs to the next blank, so it may hold quotes or ';'. After a closing
      // quote, a new token starts at once, so "ab"cd gives ab and cd.
      token.text = line.substr(start, i - start);
    }
    tokens->push_back(std::move(token));
  }
}

namespace {

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A configuration file's name as its errors give it: relative to the current directory when it
// is there, "~/..." in the home directory, else in full.
std::string name_for_errors(const std::string& path) {
  std::string dir = current_dir();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  // For example, with /a/b as the current directory, /a/b/wyr.cfg is shown as wyr.cfg. The
  // directory itself is never shortened to an empty name.
  if (path.size() > dir.size() && path.starts_with(dir)) return path.substr(dir.size());
  const char* home = std::getenv("HOME");
  std::string h = home ? home : "";
  if (!h.empty() && h.back() != '/') h += '/';
  // h.size() > 1 keeps a HOME of "/" from turning every absolute path into a "~/" name.
  if (h.size() > 1 && path.size() > h.size() && path.starts_with(h)) return "~/" + path.substr(h.size());
  return path;
}

// Pair1..Pair8 are accepted as statements, but statement does nothing further with them.
bool is_pair_word(std::string_view word) {
  return word.size() == 5 && compare_keywords(word.substr(0, 4), "Pair") == 0 && word[4] >= '1' &&
         word[4] <= '8';
}

// The first token must name a key, PseudoMacro, a colour line, a Pair word or a setting, and a
// value must follow it. A quoted first token is never taken as a key.
void statement(const std::vector<ConfigToken>& tokens) {
  if (tokens.empty()) return;
  const std::string& first = tokens[0].text;
  int key = tokens[0].quoted ? -1 : parse_key_name(first);
  bool known = key >= 0 || compare_keywords(first, "PseudoMacro") == 0 || is_colour_line(first) ||
               is_pair_word(first) || is_setting(first);
  if (!known) {
    error("Unrecognized editor setting");
    return;
  }
  if (tokens.size() < 2) {
    error("Setting without value");
    return;
  }
  // A key name wins over every other reading of the same word.
  if (key >= 0)
    key_line(key, tokens);
  else if (compare_keywords(first, "PseudoMacro") == 0)
    pseudo_macro_line(tokens);
  else if (is_colour_line(first))
    colour_line(tokens);
  else if (!is_pair_word(first))
    setting_line(tokens);
}

// While a definition is open, every line continues its body instead of being a statement. A line
// with an unclosed quote is dropped whole.
void interpret(std::string_view text) {
  std::vector<ConfigToken> tokens;
  if (!tokenize(text, &tokens)) return;
  if (reader.in_macro)
    macro_line(tokens);
  else
    statement(tokens);
}

// Reads the file line by line. 0, 1 when it does not exist, -1 when it cannot be opened.
int read_lines(const char* path) {
  // A missing file returns 1 without a message, so start-up readings skip absent files quietly.
  if (!exists(path)) return 1;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) {
    const int e = errno;
    show_warning(WARN_WARNING, disp.message_line,
                 with_reason("File '", path, "' not found or error loading file", e));
    return -1;
  }
  // A macro left open by an earlier file cannot swallow this file's lines.
  reader.line = 1;
  reader.in_macro = false;
  reader.file = name_for_errors(path);
  reader.skipping = false;
  reader.skipped = 0;
  std::string line;
  bool too_long = false;
  int c;
  // Each line has its trailing carriage return dropped, an overlong line is reported, and what was
  // kept is interpreted.
  auto finish_line = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (too_long) error("Line too long");
    interpret(line);
    line.clear();
    too_long = false;
    ++reader.line;
  };
  bool pending = false;
  // A console break stops the reading between characters, and the partial line is then dropped.
  while (!console_break() && (c = std::getc(f)) != EOF) {
    if (c == '\n') {
      finish_line();
      pending = false;
      continue;
    }
    pending = true;
    // Characters past CONFIG_LINE_MAX are discarded, but the kept prefix is still interpreted.
    if (line.size() < CONFIG_LINE_MAX)
      line += static_cast<char>(c);
    else
      too_long = true;
  }
  // A last line without a newline is still interpreted.
  if (pending && !console_break()) finish_line();
  std::fclose(f);
  // A definition still open at end of file is reported, then bound with the strokes it has.
  if (reader.in_macro) {
    error("Unexpected end of file");  // numbered one past the last line
    finish_macro_at_end();
  }
  if (reader.skipped > 0)
    show_warning(WARN_WARNING, disp.message_line,
                 reader.file + ": " + std::to_string(reader.skipped) + (reader.skipped == 1 ? " more error" : " more errors") +
                     " not shown");
  // With the name cleared, later errors outside a file show no file name and cannot be skipped
  // with Esc.
  reader.file.clear();
  reader.skipping = false;
  reader.skipped = 0;
  // The companion help file: the same name with "hlp" for "cfg".
  std::string name = path;
  // For example, wyr.cfg leads to wyr.hlp. This runs only after the file was opened, and only when
  // the hook is set and that file exists.
  if (config_hooks.read_help_file && name.size() >= 3 &&
      compare_keywords(std::string_view(name).substr(name.size() - 3), "cfg") == 0) {
    name.replace(name.size() - 3, 3, "hlp");
    if (exists(name)) config_hooks.read_help_file(name.c_str());
  }
  return 0;
}

// Everything returns to its defaults here, including the background and the flags gathered for
// finish_reading.
void begin_reading(WindowRecord* w) {
  reader = Reader{};
  reader.window = w;
}

// After a reading: the colour set, the ruler, the settings kept for the end, the redraw.
void finish_reading() {
  // Settings gathered while reading take effect once, here. The line-number and directory displays
  // are toggled only for a window, and only when they differ from the current mode.
  if (reader.colours_changed) select_colour_set();
  if (config_hooks.build_ruler) config_hooks.build_ruler();
  WindowRecord* w = reader.window;
  if (w) {
    if (reader.line_numbers >= 0 && reader.line_numbers != mode.line_numbers) run_command(w, cmd::ToggleLineNumbers);
    if (reader.display_cwd >= 0 && reader.display_cwd != mode.display_cwd) run_command(w, cmd::ToggleCWD);
    if (config_hooks.redraw_all) config_hooks.redraw_all();
  }
  // The deferred values are cleared, so the next file of a start-up reading starts with none
  // pending.
  reader.line_numbers = reader.display_cwd = -1;
  reader.colours_changed = reader.redraw_all = reader.mode_line = reader.margins = false;
  if (config_hooks.menus_finished) config_hooks.menus_finished();
}

}  // namespace
}  // namespace config

using namespace config;

// The window is swapped in for this one line only, so a line fed in during a reading leaves that
// reading's window in place.
void read_config_line(std::string_view text, WindowRecord* w) {
  WindowRecord* saved = reader.window;
  reader.window = w;
  interpret(text);
  reader.window = saved;
}

// Only the home directory's file resets the reader, so state such as the background carries over
// to the later start-up files.
void read_startup_config(const char* path) {
  // The home directory's file is always the first of the start-up reading.
  if (std::string(state.home_dir) + "wyr.cfg" == path) begin_reading(nullptr);
  read_lines(path);
  finish_reading();
}

int read_config_file(const char* path, WindowRecord* w) {
  begin_reading(w);
  int r = read_lines(path);
  finish_reading();
  // A missing file (1) and an unopenable one (-1) both become -1.
  return r == 0 ? 0 : -1;
}

int read_macro_file(const char* path, WindowRecord* w, KeyContext* target) {
  begin_reading(w);
  // The target is set after begin_reading, which would clear it, and cleared afterwards so later
  // readings bind globally.
  reader.target = target;
  int r = read_lines(path);
  finish_reading();
  reader.target = nullptr;
  return r == 0 ? 0 : -1;
}

int read_config_command(WindowRecord* w, cmd::CommandId) {
  // wyr.cfg is the default the prompt shows, and the hook may overwrite the buffer.
  char buffer[PATH_LEN + 1] = "wyr.cfg";
  if (!config_hooks.ask_file_name) return -1;
  int n = config_hooks.ask_file_name("Search path or file name for config file : ", buffer, sizeof buffer);
  if (n <= 0) return -1;
  std::string name = buffer;
  // A name that needs expansion is replaced by the file the pick hook gives. A missing hook or a
  // non-zero result cancels the command.
  if (needs_expansion(name.c_str())) {
    std::string picked;
    if (!load_hooks.pick_file || load_hooks.pick_file(name.c_str(), &picked) != 0) return -1;
    name = picked;
  }
  // read_config_file is silent about a missing file, so it is reported here, with the errno left
  // by the check.
  if (!exists(name)) {
    const int e = errno;
    show_warning(WARN_WARNING, disp.message_line,
                 with_reason("File '", name, "' not found or error loading file", e));
    return -1;
  }
  return read_config_file(name.c_str(), w);
}


}  // namespace wyr
