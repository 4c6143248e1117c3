// TitleWindow: a window shows its title in its header instead of the file name.
#include <cstdlib>
#include <cstring>

#include "screen/display.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "core/state.h"
#include "core/warning.h"
#include "windows/windows.h"

namespace wyr {

// Prefills the prompt with the current title, or the file's shown name when there is none; an
// empty answer leaves the title null. A cancelled prompt or a failed copy returns -1 with the old
// title kept.
int title_window(WindowRecord* w, cmd::CommandId) {
  char answer[ANSWER_MAX + 1];
  const char* now = w->title ? w->title : shown_name(w->file_info);
  std::strncpy(answer, now, sizeof answer - 1);
  // strncpy leaves no terminator when the name fills the buffer.
  answer[sizeof answer - 1] = 0;
  if (prompt_line("Window title: ", w->bottom, answer, sizeof answer, history(History::Windows)) < 0) return -1;
  char* title = nullptr;
  if (answer[0]) {
    title = strdup(answer);
    if (!title) {
      show_warning(WARN_WARNING, w->bottom, "Out of memory");
      return -1;
    }
  }
  // The old title is freed only after the new copy succeeded.
  std::free(w->title);
  w->title = title;
  draw_header(w);
  return 0;
}

}  // namespace wyr
