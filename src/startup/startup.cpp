#include "startup/startup.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/locale.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "startup/batch_script.h"
#include "startup/terminal_setup.h"
#include "startup/command_line.h"
#include "config/config.h"
#include "config/keymap.h"
#include "config/keymap_defaults.h"
#include "macro/macro.h"
#include "screen/console.h"
#include "screen/history.h"
#include "startup/local_trust.h"
#include "startup/main_loop.h"
#include "core/memory.h"
#include "core/state.h"
#include "screen/help.h"
#include "startup/usage.h"
#include "startup/wiring.h"
#include "search/search.h"
#include "syntax/syntax.h"
#include "platform/terminal.h"
#include "text/emergency.h"
#include "text/file_records.h"
#include "text/line_chunks.h"
#include "text/lines.h"
#include "text/save.h"
#include "windows/workspace.h"
#include "platform/patterns.h"

namespace wyr {

std::string shipped_files_dir;

namespace {

void copy_path(char* dst, std::string_view src, size_t size) {
  size_t n = src.size() < size - 1 ? src.size() : size - 1;
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

void print_box(const std::vector<std::string>& rows) {
  for (const std::string& r : rows) std::printf("%s\n", cp437_to_utf8(r).c_str());
}

std::string with_slash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The directory of the running program.
std::string program_dir(const char* argv0) {
  char buf[PATH_LEN + 1];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string(argv0 ? argv0 : "");
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// The value of an option written with or without a space before it: the rest of the argument,
// or the next argument (consumed whatever it is).
const char* option_value(const char* arg) {
  if (arg[2]) return arg + 2;
  if (state.arg_index + 1 < state.argc) return state.argv[++state.arg_index];
  return "";
}

}  // namespace

bool answer_help_request(int argc, char** argv) {
  if (argc != 2) return false;
  std::string_view a = argv[1];
  if (a == "/?" || a == "-?" || a == "--help") {
    for (const std::string& l : usage_lines()) std::printf("%s\n", l.c_str());
    std::printf("\n");
    for (const std::string& l : files_lines(argv[0])) std::printf("%s\n", terminal_safe(l).c_str());
    std::printf("\n");
  } else if (a == "--version") {
    std::printf("%s\n", usage_lines().front().c_str());
  } else if (equal_nocase(a, "-g?")) {
    print_box(regex_help_box());
  } else if (a == "-??") {
    print_box(pattern_help_box());
  } else {
    return false;
  }
  std::fflush(stdout);
  return true;
}

bool is_viewer_name(const char* argv0) {
  std::string_view p = argv0 ? argv0 : "";
  size_t slash = p.rfind('/');
  std::string_view name = slash == std::string_view::npos ? p : p.substr(slash + 1);
  return name.size() >= 3 && equal_nocase(name.substr(0, 3), "wyv");
}

std::string find_home_dir() {
  const char* env = std::getenv("WYRHOME");
  if (!env) env = std::getenv("HOME");
  std::string home;
  if (env && *env && exists(with_slash(env) + "wyr.cfg"))
    home = env;
  else
    home = config_dir();
  // With neither a home nor a configuration directory known: the current directory.
  if (home.empty()) home = current_dir();
  return with_slash(full_path(with_slash(home)));
}

std::string shipped_dir(const char* argv0) { return full_path(program_dir(argv0) + "../share/wyr/"); }

std::vector<std::string> files_lines(const char* argv0) {
  const std::string home = find_home_dir(), states = state_dir(), shipped = shipped_dir(argv0);
  return {
      "Files:",
      "   configuration (wyr.cfg, wyr.shl, *.wym)  " + home,
      "   state (wyr.wsp, trust answers, copies)   " + (states.empty() ? std::string("none: HOME is not set") : states),
      "   shipped (wyr.shl, example wyr.cfg)       " + (exists(shipped + "wyr.shl") ? shipped : "none in " + shipped),
  };
}

void read_leading_options() {
  while (state.arg_index < state.argc) {
    const char* arg = state.argv[state.arg_index];
    if (arg[0] != '-' || (arg[1] != 'v' && arg[1] != 'i' && arg[1] != 'w')) break;
    if (arg[1] == 'v') {
      state.viewer = 1;
    } else if (arg[1] == 'i') {
      state.config_name = option_value(arg);
    } else {
      const char* value = option_value(arg);
      state.workspace_path = *value ? full_path(value) : default_workspace_path();
      state.workspace_mode = 1;
    }
    ++state.arg_index;
  }
}

int initialize() {
  // Memory first: without it the editor never starts.
  state.exit_message = "Not enough base memory";
  reset_macros();
  if (mem::memory_init() != 0) return -1;

  // The console.
  bool in_redir = !isatty(STDIN_FILENO), out_redir = !isatty(STDOUT_FILENO);
  if (console_device()) console_device()->redirection(&in_redir, &out_redir);
  state.input_redir = in_redir;
  state.output_redir = out_redir;
  disp.ncols = 80;
  disp.nlines = 25;
  state.exit_message = "Cannot open the terminal";
  if (console_init() != 0) {
    // A batch run with a keystroke file does without a terminal.
    if (!wants_batch_run(state.argc, state.argv)) return -1;
    use_headless_console();
    if (console_init() != 0) return -1;
  }
  disp.mode_line = static_cast<int32_t>(disp.nlines - 1);
  disp.message_line = static_cast<int32_t>(disp.nlines - 2);
  disp.frame_space = 1;
  disp.shadow = 1;
  disp.pad = 0;

  // The editor state.
  state.last_command = -1;
  state.window = nullptr;
  state.file = nullptr;
  state.window_count = state.file_count = state.scratch_count = 0;
  state.jump_col = 1;
  state.screen_display = 1;
  state.marked = 0;
  state.marked_file = nullptr;
  state.exit_message = nullptr;
  current_options = default_options;

  history_add("%H:%0n  %D, %d %M, %Y", history(History::Stamps));
  add_default_two_key_bindings();
  start_display();

  // Configuration: the home directory's, then the current directory's, then the named one.
  {
    std::string home = state.home_dir;
    read_startup_config((home + "wyr.cfg").c_str());
    // The current directory's own file only once the user trusts it: it can bind keys to
    // commands that run programs.
    const int kind = kind_of("wyr.cfg");
    if (current_dir() != home && kind >= 0 && kind != ATTR_DIRECTORY && trusted_local_file("wyr.cfg"))
      read_startup_config("wyr.cfg");
    if (state.config_name) read_startup_config(state.config_name);
  }
  set_cursor_for_mode(mode.insert != 0);

  copy_path(state.start_dir, current_dir(), sizeof state.start_dir);
  remove_stale_temporaries("", {});  // of saves killed in this directory

  // The help file: the current directory's, else the home directory's, else the shipped one.
  std::string help = mode.help_file;
  if (exists(help))
    copy_path(mode.help_file, full_path(help), sizeof mode.help_file);
  else if (exists(std::string(state.home_dir) + help))
    copy_path(mode.help_file, std::string(state.home_dir) + help, sizeof mode.help_file);
  else if (!help.empty() && help.find('/') == std::string::npos && exists(shipped_files_dir + help))
    copy_path(mode.help_file, shipped_files_dir + help, sizeof mode.help_file);
  return 0;
}

void terminate() {
  release_all_files();
  free_deferred_lines(INT32_MAX);  // (nothing waits when the process ends: the arenas go)
  line_chunks::end();
  // Everything else that lives in the allocator's arenas goes before them.
  reset_macros();
  free_languages();  // their key contexts first: the key map's memory goes next
  reset_key_map();
  history_clear_all();
  release_search();
  free_file_list(state.pending_files);  // names of a pattern never loaded
  state.pending_files = nullptr;
  // The key map's nodes live in the memory released next; an editor started again in the same
  // process must not find them.
  mem::memory_exit();
  if (mode.track_path) change_dir(state.start_dir);
  console_exit();
}

StartResult start_editor(int argc, char** argv) {
  if (answer_help_request(argc, argv)) return StartResult::Answered;
  use_terminal_console();  // unless a console device was chosen already
  install_subsystems();
  // Everything starts as it does in a fresh process, so that the editor can also be started
  // again in one (tests do).
  reset_state();
  reset_load_options();
  reset_scripts();
  state.argc = argc;
  state.argv = argv;
  state.arg_index = 1;
  state.locale_utf8 = locale_is_utf8();

  bool viewer = is_viewer_name(argv[0]);
  copy_path(state.home_dir, find_home_dir(), sizeof state.home_dir);
  shipped_syntax_file = find_shipped_syntax_file(program_dir(argv[0]));
  shipped_files_dir = shipped_dir(argv[0]);
  argv[0] = state.home_dir;  // other subsystems build home-directory names from it
  prepare_emergency_saves();
  state.workspace_path = full_path("wyr.wsp");
  read_leading_options();
  viewer = viewer || state.viewer;
  state.viewer = 0;  // viewer mode takes effect after the configuration is read
  ceh_flag = 0;

  if (initialize() != 0) return StartResult::Failed;
  state.viewer = viewer;
  return StartResult::Run;
}

void end_editor() {
  terminate();
  if (state.exit_message && *state.exit_message)
    std::fprintf(stderr, "%s.\n", terminal_safe(state.exit_message).c_str());
}

int run_editor(int argc, char** argv) {
  StartResult r = start_editor(argc, argv);
  if (r == StartResult::Answered) return 0;
  if (r == StartResult::Run) {
    if (key_echo_requested())
      key_echo_loop();
    else
      main_loop();
  }
  // Every exit message tells of a failure.
  bool failed = state.exit_message && *state.exit_message;
  const bool misused = r == StartResult::Run && command_line_rejected();
  lines_end_with_process();  // a big file's lines need not be freed one by one
  end_editor();
  // The files whose keystroke file stopped early, and a save that failed in one.
  for (const std::string& line : script_report()) std::fprintf(stderr, "%s\n", line.c_str());
  if (script_save_failed()) failed = true;
  // As other programs do: 2 for a command line that cannot be used, 1 for any other failure.
  if (misused) return 2;
  return failed ? 1 : 0;
}

}  // namespace wyr
