#include "startup/main_loop.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "block/block.h"
#include "config/colours.h"
#include "config/keymap.h"
#include "macro/macro.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/prompt.h"
#include "startup/batch_script.h"
#include "startup/command_line.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "text/disk_change.h"
#include "text/emergency.h"
#include "text/journal.h"
#include "text/line_changes.h"
#include "files/load_commands.h"
#include "core/state.h"

namespace wyr {

namespace {

// What every turn does before it reads a key: the screen brought up to date and the error flag
// of the last disk operation forgotten.
void before_key(WindowRecord* w) {
  settle_places();  // results windows show their entries as the files now stand
  if (w) update_screen(w);
  ceh_flag = 0;
}

// What every turn does after the key: a transient indicator and a search highlight go.
void after_key(WindowRecord* w) {
  if (state.status_flag) {
    state.status_flag = 0;
    show_status_word(0);
  }
  if (clear_match_highlight() && w && w->visible) draw_cursor_line(w);
}

// The terminal's window title: the current file's name.
std::string terminal_title(const WindowRecord* w) {
  const FileRecord* f = w ? w->file_info : nullptr;
  const char* name = f && f->base_name && *f->base_name ? f->base_name : nullptr;
  return name ? std::string(name) + " - wyr" : std::string("wyr");
}

// The window current when the last key was read, and its file.
const WindowRecord* last_current = nullptr;
const FileRecord* last_current_file = nullptr;

// A window that has become current shows its file as it is on disk now, unless the user's
// changes stand in the way (then the user is asked).
void on_becoming_current() {
  WindowRecord* w = state.window;
  if (!w || (w == last_current && w->file_info == last_current_file)) return;
  last_current = w;
  last_current_file = w->file_info;
  const DiskChange change = disk_change(w->file_info);
  if (change != DiskChange::Changed && change != DiskChange::Replaced) return;
  update_screen(w);  // a question about the file is asked over the window as it now is
  reload_if_changed(w, false);
}

// A note for the user on the message row while the next key is awaited; when the key comes, what
// was under it comes back.
class PassingNote {
 public:
  explicit PassingNote(std::string text) : text_(std::move(text)) { show(); }
  ~PassingNote() { restore_row(row_, under_); }
  PassingNote(const PassingNote&) = delete;
  PassingNote& operator=(const PassingNote&) = delete;

 private:
  void show() {
    row_ = disp.message_line;
    save_row(row_, under_);
    const int n = put_text(text_, row_, 0, colour_of(Colour::MessageLine), std::max(0, disp.ncols - 1));
    fill(' ', disp.ncols - n, n, row_, colour_of(Colour::Text));
  }

  std::string text_;
  int row_ = 0;
  std::vector<Cell> under_;
  ScreenOverlay overlay_{[this] { show(); }};  // shown again after a change of size
};

}  // namespace

void main_loop_turn() {
  on_becoming_current();
  WindowRecord* w = state.window;
  end_macro_pause();  // a pause in the last command's prompts is over
  std::optional<PassingNote> note;
  if (frame_can_wait()) {
    ceh_flag = 0;  // keys are waiting: the screen catches up after them
  } else {
    before_key(w);
    set_console_mouse(mode.mouse != 0);
    set_console_title(terminal_title(w));
    if (std::string text = take_reload_note(); !text.empty()) note.emplace(std::move(text));
    if (std::string text = take_script_note(); !text.empty() && !note) note.emplace(std::move(text));
  }
  state.keys_only = 1;
  state.key_pressed = static_cast<int32_t>(read_key());
  note.reset();
  if (state.stop) return;  // no key will come
  state.command = static_cast<int32_t>(lookup_key(state.key_pressed));
  after_key(w);
  console_break();  // a break from before this command is spent with it
  state.control_break = 0;
  if (state.key_pressed == KEY_MOUSE) {
    mouse_report(mouse_event());
  } else if (state.key_pressed == KEY_PASTE) {
    // Pasted text goes in as text, in one step of its own (never grouped with typing); it is
    // not a keystroke to record.
    state.command = cmd::PasteFromClipboard;
    ++state.command_serial;
    insert_paste(w, pasted_text());
    state.last_command = state.command;
  } else {
    record_stroke(state.key_pressed, state.command);
    dispatch(w);
  }
  journal_command_done(state.window);
}

int repeat_command(WindowRecord* w, cmd::CommandId) {
  const int row = w ? w->bottom : disp.message_line;
  long count = -1;
  if (prompt_number("Repeat count: ", row, &count, nullptr) != 0) return -1;
  if (count < 0) {
    // -N: as many times as there are lines between the cursor line and line N (maybe none).
    const long line = w ? w->rline : 0;
    count = line > -count ? line + count : -count - line;
  } else if (count == 0) {
    count = -1;  // until the command fails: only ever decremented from here, never 0
  }
  const bool until_failure = count < 0;

  state.keys_only = 1;
  const Stroke stroke = ask_key("Press the key to be repeated.", row);
  if (state.stop) return -1;
  const int repeated = lookup_key(stroke);
  if (repeated < 0 || repeated > LAST_DISPATCHABLE) return -1;
  MacroRecord* macro = key_map.current_macro;
  // A macro that ends by playing itself plays once per repetition.
  if (repeated == cmd::Macro) begin_repeat(macro, stroke);

  int result = 0;
  while (count != 0 && result == 0) {
    WindowRecord* cur = state.window;
    before_key(cur);
    after_key(cur);
    if (until_failure && cur && cur->file_info->breakpoint && cur->rline == cur->file_info->breakpoint) {
      result = -1;
      break;
    }
    state.key_pressed = stroke;
    state.command = static_cast<int32_t>(repeated);
    key_map.current_macro = macro;
    result = dispatch(cur);
    journal_command_done(state.window);
    if (console_break() || state.stop) result = -1;
    --count;
  }
  if (repeated == cmd::Macro) end_repeat();
  return 0;
}

void main_loop() {
  // The first action: the files of the command line, or the fallbacks when there are none.
  if (start_up_load() != 0) state.stop = 1;
  // Copies of unnamed windows from ended sessions belong to no file that could offer them.
  if (!state.stop) {
    const std::string kept = unnamed_copies_note();
    if (!kept.empty()) show_message(kept, disp.message_line);
  }
  for (;;) {
    while (!state.stop) main_loop_turn();
    // A keystroke file closed the last window: the next file of the command line.
    if (!take_deferred_file()) break;
    state.stop = 0;
    edit_next_file(nullptr);
    if (!state.window_list) state.stop = 1;
  }
}

}  // namespace wyr
