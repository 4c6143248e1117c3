#include "startup/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "startup/command_ids.h"
#include "startup/startup.h"
#include "startup/state.h"
#include "startup/warning.h"
#include "text/lines.h"
#include "text/load.h"
#include "text/patterns.h"
#include "text/tabs.h"
#include "windows/window_create.h"

namespace wyr {

LoadOptions current_options = kInitialLoadOptions;
LoadOptions default_options = kInitialLoadOptions;
CommandLineHooks command_line_hooks;

namespace {

// A command-line grep ran: its further files come with the grep key.
bool grep_ran;

}  // namespace

void reset_load_options() {
  default_options = kInitialLoadOptions;
  current_options = default_options;
  grep_ran = false;
}

namespace {

// What an option asks of the scan besides changing the options.
enum OptionEffect { OPTION_DONE, OPTION_SCRATCH, OPTION_ALL_OFF, OPTION_GREP };

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// An option text (after its "-" or "+") that is a position: a digit, or "-", "+" or ":"
// followed by a digit.
bool is_position(const char* t) {
  return is_digit(t[0]) || ((t[0] == '-' || t[0] == '+' || t[0] == ':') && is_digit(t[1]));
}

// A whole decimal number.
bool parse_decimal(const char* s, long* value) {
  if (!*s) return false;
  char* end;
  errno = 0;
  *value = std::strtol(s, &end, 10);
  return *end == '\0' && errno == 0;
}

int16_t to_int16(long v) { return static_cast<int16_t>(v < -32767 ? -32767 : v > 32767 ? 32767 : v); }

void apply_position(const char* text) {
  // The number takes C's forms: 0x hexadecimal, a leading 0 octal, and its own sign.
  if (text[0] == '+') {
    long offset = std::strtol(text, nullptr, 0);
    state.jump_offset = static_cast<int32_t>(offset < 0 ? 0 : offset > INT32_MAX ? INT32_MAX : offset);
  } else {
    char* end;
    long line = std::strtol(text, &end, 0);
    state.jump_line = static_cast<int32_t>(line < -INT32_MAX ? -INT32_MAX : line > INT32_MAX ? INT32_MAX : line);
    if (*end == ':') state.jump_col = to_int16(std::strtol(end + 1, nullptr, 0));
  }
  if (command_line_hooks.add_position_history) command_line_hooks.add_position_history(text);
}

OptionEffect apply(const char* arg, const char* next, bool* used_next) {
  *used_next = false;
  const bool for_all = arg[0] == '-';
  const char* text = arg + 1;
  if (is_position(text)) {
    apply_position(text);
    return OPTION_DONE;
  }
  LoadOptions& o = current_options;
  const char letter = lower(text[0]);
  const char* rest = text[0] ? text + 1 : text;
  const bool plain = !*rest;
  const bool off = std::strcmp(rest, "-") == 0;  // the letter followed by "-" alone
  // The value of an option that takes one: the rest of the argument, else the next argument.
  auto value = [&]() -> const char* {
    if (*rest) return rest;
    if (next) {
      *used_next = true;
      return next;
    }
    return nullptr;
  };
  long n;
  switch (letter) {
    case 'a':
      if (plain) o.load_all = 1;
      if (off) o.load_all = 0;
      if (plain || off) return off ? OPTION_ALL_OFF : OPTION_DONE;
      break;
    case 'b':
      if (plain) {
        o.binary_mode = BINARY_FORCE;
        o.binary_len = 64;
      } else if (off) {
        o.binary_mode = BINARY_DETECT;
        if (o.binary_len < 0) o.binary_len = static_cast<int16_t>(-o.binary_len);
      } else if (std::strcmp(rest, "!") == 0) {
        o.binary_mode = BINARY_DETECT;
        o.binary_len = SKIP_BINARY;
      } else if (!parse_decimal(rest, &n) || n >= SKIP_BINARY) {
        o.binary_mode = BINARY_FORCE;
        o.binary_len = 64;
        state.exit_message = "Invalid binary length";
      } else {
        // A negative length loads binary files without asking and text files as text.
        o.binary_mode = n < 0 ? BINARY_DETECT : BINARY_FORCE;
        o.binary_len = to_int16(n);
      }
      return OPTION_DONE;
    case 'c':
      o.title = off ? nullptr : value();
      return OPTION_DONE;
    case 'e': {
      if (off) {
        if (o.macro_key && command_line_hooks.free_macro) command_line_hooks.free_macro(o.macro_key);
        o.macro_key = 0;
        return OPTION_DONE;
      }
      const char* name = value();
      if (!name || !*name) {
        state.exit_message = "Missing macro";
      } else if (!command_line_hooks.load_keystroke_file) {
        state.exit_message = "Macro files are not available";
      } else {
        const int16_t key = for_all ? MACRO_KEY_ALL : MACRO_KEY_ONE;
        if (command_line_hooks.load_keystroke_file(name, key) == 0) o.macro_key = key;
      }
      return OPTION_DONE;
    }
    case 'f':
    case 'g':
      return OPTION_GREP;
    case 'l':
      o.language = off ? nullptr : rest;
      return OPTION_DONE;
    case 'n':
      if (plain) return OPTION_SCRATCH;
      break;
    case 'r':
      if (plain || off) {
        o.read_only = off ? LOAD_WRITABLE : LOAD_READ_ONLY;
        return OPTION_DONE;
      }
      break;
    case 's':
      if (plain || off) {
        o.scratch = off ? 0 : -1;
        return OPTION_DONE;
      }
      break;
    case 't':
      if (plain)
        o.tab_size = 8;
      else if (off)
        o.tab_size = -1;
      else if (parse_decimal(rest, &n) && n >= 0 && n <= 80)
        o.tab_size = static_cast<int16_t>(n);
      else
        state.exit_message = "Invalid tab size";
      return OPTION_DONE;
    default:
      break;
  }
  state.exit_message = "Unknown option";
  return OPTION_DONE;
}

}  // namespace

void apply_option(const char* arg, const char* next, bool* used_next) {
  if (apply(arg, next, used_next) == OPTION_GREP) state.exit_message = "Unknown option";
}

}  // namespace wyr
