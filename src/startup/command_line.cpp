#include "startup/command_line.h"
#include "startup/local_trust.h"
#include "startup/commands.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/config.h"
#include "platform/files.h"
#include "screen/history.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "startup/startup.h"
#include "core/state.h"
#include "core/warning.h"
#include "text/lines.h"
#include "text/load.h"
#include "platform/patterns.h"
#include "text/tabs.h"
#include "windows/window_create.h"

namespace wyr {

CommandLineHooks command_line_hooks;

namespace {

// A command-line grep ran: its further files come with the grep key.
bool grep_ran;

// Arguments from this index on are names, whatever they begin with: "--" ended the options.
int names_from;

// An option at start-up was wrong: the program ends as a command line it cannot use.
bool bad_command_line;

}  // namespace

void reset_load_options() {
  default_options = kInitialLoadOptions;
  current_options = default_options;
  grep_ran = false;
  names_from = INT32_MAX;
  bad_command_line = false;
}

bool command_line_rejected() { return bad_command_line; }

namespace {

// What an option asks of the scan besides changing the options.
enum OptionEffect { OPTION_DONE, OPTION_SCRATCH, OPTION_ALL_OFF, OPTION_GREP };

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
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

int32_t to_int16(long v) { return static_cast<int32_t>(v < -32767 ? -32767 : v > 32767 ? 32767 : v); }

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
  history_add(text, history(History::Positions));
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
        if (o.binary_len < 0) o.binary_len = static_cast<int32_t>(-o.binary_len);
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
        if (o.macro_key) free_keystroke_macro(o.macro_key);
        o.macro_key = 0;
        return OPTION_DONE;
      }
      const char* name = value();
      if (!name || !*name) {
        state.exit_message = "Missing macro";
      } else {
        const int32_t key = for_all ? MACRO_KEY_ALL : MACRO_KEY_ONE;
        if (load_keystroke_file(name, key) == 0) o.macro_key = key;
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
        o.tab_size = static_cast<int32_t>(n);
      else
        state.exit_message = "Invalid tab size";
      return OPTION_DONE;
    case 'u':
      // The text's encoding: u UTF-8, u- 8-bit (code page 437), u* as the settings say.
      if (plain || off || std::strcmp(rest, "*") == 0) {
        o.encoding = plain ? ENCODING_UTF8 : off ? ENCODING_8BIT : ENCODING_AUTO;
        return OPTION_DONE;
      }
      break;
    default:
      break;
  }
  state.exit_message = "Unknown option";
  return OPTION_DONE;
}

// The next thing to load.
struct Queued {
  bool set = false;
  bool scratch = false;  // a new scratch window
  std::string name;      // empty: standard input
  void put(std::string n) {
    set = true;
    scratch = false;
    name = std::move(n);
  }
};

// A file-name argument: a directory opens the directory list, a pattern is expanded, any
// other name is taken when it exists or when only the file is missing.
void take_name(const char* arg, WindowRecord* w, Queued* q) {
  if (kind_of(arg) == ATTR_DIRECTORY) {
    std::string picked;
    if (!load_hooks.pick_file)
      show_warning(WARN_WARNING, w ? w->bottom : disp.message_line,
                   "No directory list is available");
    else if (load_hooks.pick_file(arg, &picked) == 0)
      q->put(picked);
    return;
  }
  if (needs_expansion(arg)) {
    if (std::strstr(arg, "...") && load_hooks.show_message) load_hooks.show_message("Gathering file names...");
    FileList* list = expand_pattern(arg);
    if (!list) {
      if (w) show_warning(WARN_WARNING, w->bottom, "Invalid path or file name");
      return;
    }
    q->put(list->name);
    state.pending_files = next_name(list);
    return;
  }
  if (kind_of(arg) != -1 || path_can_exist(arg)) q->put(arg);
}

// Tell about an option error: at start-up it ends the program (the message is printed at the
// end); from a window it is shown and the scan goes on.
bool option_failed(WindowRecord* w) {
  if (!state.exit_message) return false;
  if (!w) {
    bad_command_line = true;
    return true;
  }
  show_warning(WARN_WARNING, w->bottom, state.exit_message);
  state.exit_message = nullptr;
  return false;
}

}  // namespace

void apply_option(const char* arg, const char* next, bool* used_next) {
  if (apply(arg, next, used_next) == OPTION_GREP) state.exit_message = "Unknown option";
}

int edit_next_file(WindowRecord* w) {
  const int base_flags = LOAD_COMMAND_LINE | (w ? LOAD_REDRAW : LOAD_FIRST);
  if (state.arg_index >= state.argc && !state.pending_files) {
    if (!w) return 1;
    show_warning(WARN_WARNING, w->bottom, grep_ran ? "Use the <Grep> key for more files" : "No more files to load");
    return -1;
  }
  if (w && un_copy_line(w->ll, w, true, tabs_expanded(w->file_info)) != 0) return -1;

  // Names on the command line mean what they meant at start-up.
  const std::string remembered = current_dir();
  change_dir(state.start_dir);
  current_options = default_options;

  WindowRecord* first = nullptr;
  int loaded = 0;
  bool tried = false;      // something was queued for loading
  bool stdin_tried = false;
  bool failed = false;     // an option error ends the start-up load
  bool stop_all = false;
  while (!state.stop && !failed && !stop_all) {
    Queued q;
    if (state.pending_files) {
      // The next name of an expanded pattern.
      q.put(state.pending_files->name);
      state.pending_files = next_name(state.pending_files);
    } else {
      if (state.input_redir && !stdin_tried) {
        stdin_tried = true;
        q.put("");
      }
      while (state.arg_index < state.argc) {
        const char* arg = state.argv[state.arg_index];
        const bool option = state.arg_index < names_from && (arg[0] == '-' || arg[0] == '+');
        if (option && std::strcmp(arg, "--") == 0) {
          names_from = ++state.arg_index;
          continue;
        }
        if (option) {
          const char* text = arg + 1;
          const bool position = is_position(text);
          // Lower-case letters (and F, G, and "+" positions) belong to the next name; the
          // others apply to the name already queued.
          if (q.set && (position ? arg[0] == '+' : is_lower(text[0]) || text[0] == 'F' || text[0] == 'G'))
            break;
          ++state.arg_index;
          const char* next = state.arg_index < state.argc ? state.argv[state.arg_index] : nullptr;
          bool used_next = false;
          const OptionEffect effect = apply(arg, next, &used_next);
          if (used_next) ++state.arg_index;
          if (arg[0] == '-') default_options = current_options;
          if (effect == OPTION_GREP) {
            if (state.arg_index + 1 >= state.argc) {
              state.exit_message = "Missing pattern or file for grep";
            } else if (!command_line_hooks.command_line_grep) {
              state.exit_message = "Grep from the command line is not available";
            } else {
              grep_ran = true;
              const int found = command_line_hooks.command_line_grep(text, w);
              state.arg_index = state.argc;
              if (found == -2) failed = true;
              if (found == 0) {
                ++loaded;
                if (!first) first = state.window;
              }
            }
          }
          if (option_failed(w)) failed = true;
          if (failed) break;
          if (effect == OPTION_SCRATCH) {
            q.set = true;
            q.scratch = true;
          }
          if (effect == OPTION_ALL_OFF && loaded) {
            stop_all = true;
            break;
          }
          continue;
        }
        if (!*arg) {
          ++state.arg_index;
          continue;
        }
        if (q.set) break;
        ++state.arg_index;
        take_name(arg, w, &q);
      }
    }
    if (failed || !q.set) break;

    tried = true;
    const int32_t ro = current_options.read_only;
    const int flags = base_flags | (ro ? ro : state.viewer ? LOAD_READ_ONLY : 0);
    const int result = q.scratch ? load_scratch_into_window(flags) : load_into_window(q.name.c_str(), flags, running_command());
    // Options given with "+" were for this file only.
    const int32_t all = current_options.load_all;
    current_options = default_options;
    current_options.load_all = all;
    if (result == 0) {
      ++loaded;
      if (!first) first = state.window;
      if (!all) break;
    }
  }

  if (!mode.track_path) {
    change_dir(remembered.c_str());
    // (A macro of the "e" option may have closed the window it was loaded into.)
    if (loaded && state.window && load_hooks.draw_header) load_hooks.draw_header(state.window);
  }
  if (first) make_window_current(first);
  if (state.stop || failed) return -1;
  if (loaded) return 0;
  if (w) {
    show_warning(WARN_WARNING, w->bottom, grep_ran ? "Use the <Grep> key for more files" : "No more files to load");
    return -1;
  }
  return tried ? -1 : 2;
}

namespace {

// Nothing named could be loaded: ask for a name.
int ask_for_file() {
  // Without a prompt there is nothing to edit: the program ends quietly.
  if (!load_hooks.prompt_file_name) return -1;
  std::string name;
  if (load_hooks.prompt_file_name("File name, path or pattern : ", disp.message_line, &name) != 0) return -1;
  if (name.empty() || needs_expansion(name.c_str())) {
    std::string picked;
    if (!load_hooks.pick_file || load_hooks.pick_file(name.c_str(), &picked) != 0) return -1;
    return load_into_window(picked.c_str(), LOAD_FIRST, running_command());
  }
  return load_into_window(name.c_str(), LOAD_FIRST | LOAD_COMMAND_LINE | current_options.read_only, running_command());
}

}  // namespace

int start_up_load() {
  int result = edit_next_file(nullptr);
  if (result > 0) {
    if (state.input_redir) {
      result = load_into_window("", LOAD_FIRST | LOAD_COMMAND_LINE | current_options.read_only, running_command());
    } else {
      if (result == 1 && command_line_hooks.load_workspace) {
        const int found = command_line_hooks.load_workspace();
        if (found == 1) result = 0;
        if (found == -1) {
          state.exit_message = "Invalid workspace file";
          result = -1;
        }
      }
      if (result > 0) result = ask_for_file();
    }
  }
  if (result != 0) {
    state.stop = 1;
    return -1;
  }
  show_trust_note();
  return 0;
}

int edit_next_file_command(WindowRecord* w, cmd::CommandId) { return edit_next_file(w) == 0 ? 0 : -1; }

}  // namespace wyr
