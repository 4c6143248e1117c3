// GotoWindow: name a window to switch to, or pick it from the list of all windows.
#include <cstdio>
#include <string>
#include <vector>

#include "screen/display.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "text/lines.h"
#include "screen/picker.h"
#include "windows/windows.h"

namespace wyr {

namespace {

// One line of the window list: a mark ('!' the current window, '+' visible, '-' hidden), the
// file number and letter, the read-only, scratch and modified flags, and the name.
PickEntry list_entry(const WindowRecord* o, int number_width) {
  const FileRecord* f = o->file_info;
  std::string name;
  if (o->title)
    name = o->title;
  else if (f->file_name[0])
    name = relative_name(f, false);
  else
    name = shown_name(f);
  name = shorten_middle(name, disp.ncols - number_width - 16);
  const char mark = o == state.window ? '!' : o->visible ? '+' : '-';
  char head[64];
  std::snprintf(head, sizeof head, "%c %*d%c %c%c%c ", mark, number_width, f->file_no, static_cast<char>(o->letter),
                f->read_only ? '!' : ' ', f->scratch ? '#' : ' ', f->modified ? '*' : ' ');
  PickEntry e;
  e.name = head + name;
  e.path = name;
  e.keys = {std::to_string(f->file_no) + static_cast<char>(o->letter), name};
  return e;
}

int pick_from_list() {
  std::vector<const WindowRecord*> windows;
  for (const WindowRecord* o : all_windows()) windows.push_back(o);
  const int number_width = digits(state.window_count);
  std::vector<PickEntry> entries;
  for (size_t i = 0; i < windows.size(); ++i) {
    entries.push_back(list_entry(windows[i], number_width));
    entries.back().tag = static_cast<int>(i);
  }
  sort_entries(entries, PickList::Windows);
  int index = 0;
  for (size_t i = 0; i < entries.size(); ++i)
    if (windows[static_cast<size_t>(entries[i].tag)] == state.window) index = static_cast<int>(i);
  const PickerLayout layout = window_list_layout(entries);
  const int picked = run_picker(entries, "", layout, &index);
  redraw_all();
  if (picked != 0) return -1;
  WindowRecord* target = const_cast<WindowRecord*>(windows[static_cast<size_t>(entries[static_cast<size_t>(index)].tag)]);
  if (target->visible && target != state.window && placing_window()) {
    // A window being placed must come from hiding.
    const std::string named = std::to_string(target->file_info->file_no) + static_cast<char>(target->letter);
    show_warning(WARN_WARNING, state.window->bottom, build_message("window '", named, "' is visible"));
    return -1;
  }
  switch_to_window(target);
  return 0;
}

}  // namespace

int goto_window(WindowRecord* w, cmd::CommandId) {
  char answer[ANSWER_MAX + 1] = "";
  if (prompt_line("Goto window: ", w->bottom, answer, sizeof answer, history(History::Windows)) < 0) return -1;
  if (!answer[0]) return pick_from_list();
  WindowRecord* target = find_window(answer, w->bottom);
  if (!target) return -1;
  switch_to_window(target);
  return 0;
}

}  // namespace wyr
