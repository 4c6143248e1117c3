// ContextHelp: the word under the cursor looked up in the context-help file, which opens
// read-only in a window of its own.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "core/state.h"
#include "core/warning.h"
#include "core/window_walk.h"
#include "platform/files.h"
#include "screen/display.h"
#include "screen/prompt.h"
#include "search/search.h"
#include "text/lines.h"
#include "text/load.h"
#include "text/tabs.h"
#include "tools/status.h"
#include "windows/windows.h"

namespace wyr {

// Looks up the word under the cursor in the context-help file. context_help_pattern builds a
// regular expression from mode.help_topic: each '~' becomes the word with its regex specials
// escaped. For example, topic "^~:" with word "a.b" gives "^a\.b:". context_help_command brings up
// the help file's window, reusing one already showing it or loading it read-only, and then runs
// the search there.
std::string context_help_pattern(std::string_view topic, std::string_view word) {
  static constexpr std::string_view kSpecial = "\\.,<>^$[]*+?|()";
  std::string escaped;
  for (char c : word) {
    if (kSpecial.find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  std::string out;
  for (size_t i = 0; i < topic.size(); ++i) {
    // A backslash before '~' keeps the tilde literal and drops the backslash, so "\~x" gives "~x"
    // and no word is put in.
    if (topic[i] == '\\' && i + 1 < topic.size() && topic[i + 1] == '~') {
      out += '~';
      ++i;
    } else if (topic[i] == '~') {
      out += escaped;
    } else {
      out += topic[i];
    }
  }
  return out;
}

int context_help_command(WindowRecord* w, cmd::CommandId command) {
  if (!w) return -1;
  // The line being edited goes back into the file first, and a failure there stops the command.
  if (un_copy_line(w->ll, w, true, tabs_expanded(w->file_info)) != 0) return -1;
  const char* name = mode.help_file;
  WindowRecord* help = nullptr;
  for (WindowRecord* o : all_windows())
    if (o->file_info && std::strcmp(o->file_info->file_name, name) == 0) {
      help = o;
      break;
    }
  if (help) {
    if (help != w) switch_to_window(help);
  } else {
    struct stat st;
    // Only an existing regular file is loaded, so a missing help file or a directory gives a
    // warning instead.
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) {
      show_warning(WARN_WARNING, w->bottom, std::string("Context help file '") + name + "' not available");
      return -1;
    }
    if (load_into_window(name, LOAD_REDRAW | LOAD_READ_ONLY, command) != 0) return -1;
    help = state.window;
    // Never offered for saving.
    help->file_info->read_only = 1;
    help->file_info->scratch = -1;
    draw_header_flags(help);
  }
  char word[ANSWER_MAX + 1] = "";
  // The word is read from w, the window the command started in, although the help window is now
  // current. With no word there, the help file is shown without a search.
  if (copy_word_at_cursor(w, word, 160, false) <= 0) return 0;
  const std::string pattern = context_help_pattern(mode.help_topic, word);
  if (search_regex_compile(pattern.c_str(), command) != 0) return -1;
  return search(state.window, SEARCH_REGX);
}

}  // namespace wyr
