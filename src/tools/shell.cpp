// Shell, Execute and UserScreen: the terminal handed to the command interpreter (interactively,
// or with a command line whose output can be captured into a window), and the user's own screen
// shown until a key.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/line_limit.h"
#include "core/state.h"
#include "core/warning.h"
#include "core/window_walk.h"
#include "edit/movement.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screen/console.h"
#include "screen/dialog.h"
#include "screen/display.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "text/load.h"
#include "files/load_commands.h"
#include "text/directory.h"
#include "files/save_commands.h"
#include "text/save.h"
#include "tools/command_text.h"
#include "tools/tools.h"
#include "windows/windows.h"

namespace wyr {

namespace {

// Runs the command interpreter for Shell and Execute, and shows the user screen for UserScreen.
// Execute shows execute_dialog, whose callback greys No echo and No pause while they cannot apply.
// It keeps the user's ticks in saved_no_echo and saved_no_pause until the boxes are released. The
// command text is then expanded with escapes_for and given to run_command. That commits the line,
// saves unless Original files is ticked, runs the child with the console suspended, reloads files
// changed on disk, and shows any captured output. These constants index execute_dialog.
constexpr int COMMAND = 2, CAPTURE = 3, NO_ECHO = 4, NO_PAUSE = 5, ORIGINAL = 6, RELOAD = 7;

// Entry 0 holds the box size and the all-zero entry ends the list. The check boxes keep their kind
// between runs until reset_execute_dialog.
DialogItem execute_dialog[] = {
    {51, 10, 0, nullptr, nullptr, false, nullptr},
    {3, 2, ITEM_LABEL, "Command:", nullptr, false, nullptr},
    {12, 2, 36, nullptr, nullptr, false, nullptr},
    {3, 5, ITEM_UNCHECKED, "Capture output", nullptr, false, nullptr},
    {3, 6, ITEM_UNCHECKED, "No echo", nullptr, false, nullptr},
    {3, 7, ITEM_UNCHECKED, "No pause", nullptr, false, nullptr},
    {27, 5, ITEM_UNCHECKED, "Original files", nullptr, false, nullptr},
    {27, 6, ITEM_UNCHECKED, "Reload files", nullptr, false, nullptr},
    {0, 0, 0, nullptr, nullptr, false, nullptr},
};

// "No echo" and "No pause" as the user left them while the dialog holds them checked; -1 when
// not held.
int saved_no_echo = -1, saved_no_pause = -1;

bool checked(int i) { return execute_dialog[i].kind == ITEM_CHECKED; }

void set_check(int i, bool on) {
  // The box is enabled just for the toggle and then given back its greyed state, so a held box can
  // still be set.
  if (checked(i) == on) return;
  const bool was_disabled = execute_dialog[i].disabled;
  enable_check(execute_dialog, i, true);
  toggle_check(execute_dialog, i);
  enable_check(execute_dialog, i, !was_disabled);
}

// Check the box and grey it, keeping the user's value.
void hold(int i, int* saved) {
  // A box already held keeps its first saved value, so the forced tick is never saved as the
  // user's own.
  if (*saved >= 0) return;
  *saved = checked(i) ? 1 : 0;
  set_check(i, true);
  enable_check(execute_dialog, i, false);
}

// Give the box back with the user's value.
void release(int i, int* saved) {
  enable_check(execute_dialog, i, true);
  // The tick is taken away only when the user had none. A box that was not held, with saved at -1,
  // is just enabled again.
  if (*saved == 0) set_check(i, false);
  *saved = -1;
}

// An empty command (the interpreter alone) never echoes or pauses; a captured one never pauses.
int execute_callback(int index, const char* text) {
  // Index -COMMAND carries the command field's text. An empty command holds both boxes; otherwise
  // No echo is released, and No pause too unless Capture is ticked.
  if (index == -COMMAND) {
    if (!text || !*text) {
      hold(NO_ECHO, &saved_no_echo);
      hold(NO_PAUSE, &saved_no_pause);
    } else {
      release(NO_ECHO, &saved_no_echo);
      if (!checked(CAPTURE)) release(NO_PAUSE, &saved_no_pause);
    }
  } else if (index == CAPTURE && saved_no_echo < 0) {
    if (checked(CAPTURE))
      hold(NO_PAUSE, &saved_no_pause);
    else if (saved_no_pause >= 0)
      release(NO_PAUSE, &saved_no_pause);
  }
  return 0;
}

// The boxes as the callback would have left them for the field's text.
void settle_dialog() {
  const char* text = dialog_text(execute_dialog, COMMAND);
  execute_callback(-COMMAND, text);
  // Settling replays the callback for the stored text. For "make" with Capture ticked, No echo is
  // released and No pause is held again.
  if (*text) execute_callback(CAPTURE, nullptr);
}

CommandEscapes escapes_for(WindowRecord* w) {
  CommandEscapes e;
  e.file_name = [w](bool full, std::string* name) {
    const FileRecord* f = w->file_info;
    // An unnamed file cannot supply a name, so the escape warns and fails.
    if (!f->file_name[0]) {
      show_warning(WARN_WARNING, disp.message_line, "Command requires a file");
      return false;
    }
    *name = full ? std::string(f->file_name) : relative_name(f, false);
    return true;
  };
  e.word = [w](bool string, size_t room) {
    // Room is limited both by the caller's room and by max_line. A negative count from
    // copy_word_at_cursor leaves the word empty.
    std::string word(std::min<size_t>(room, max_line()) + 1, '\0');
    const int n = copy_word_at_cursor(w, word.data(), static_cast<int>(word.size() - 1), string);
    word.resize(static_cast<size_t>(std::max(0, n)));
    return word;
  };
  e.parameter = [](std::string* answer) {
    char buffer[ANSWER_MAX + 1] = "";
    PromptHistory* h = history(History::Parameters);
    // The question starts with the newest parameter from the history, when the history has any.
    if (h->head.older != &h->head) std::snprintf(buffer, sizeof buffer, "%s", h->head.older->text);
    const int n = prompt_line("Enter parameter for command : ", disp.message_line, buffer, sizeof buffer, h);
    // An empty answer or a cancelled question fails the escape.
    if (n <= 0) return false;
    *answer = buffer;
    return true;
  };
  return e;
}

std::string capture_title(const std::string& command) {
  // The command "make" gives "|make". The title is cut to PATH_LEN - 1 characters so it fits in
  // file_name after the leading '\0'.
  std::string title = "|" + command;
  if (title.size() > PATH_LEN - 1) title.resize(PATH_LEN - 1);
  return title;
}

// An unnamed file shown under the title.
void show_as_capture(FileRecord* f, const std::string& title) {
  // A '\0' first byte makes the file unnamed. The title sits from the second byte, which is where
  // reload_pass compares it.
  f->file_name[0] = '\0';
  std::snprintf(f->file_name + 1, sizeof f->file_name - 1, "%s", title.c_str());
  f->base_name = f->file_name;
  f->file_attrib = 0;
  f->scratch = -1;
}

void name_as(FileRecord* f, const std::string& path) {
  std::snprintf(f->file_name, sizeof f->file_name, "%s", path.c_str());
  const char* slash = std::strrchr(f->file_name, '/');
  f->base_name = slash ? slash + 1 : f->file_name;
}

struct Run {
  std::string command;  // empty: the interpreter alone
  bool capture = false, echo = false, pause = false, save_first = false, reload_quietly = false;
};

// Every file the command changed on disk is read again (a modified one after asking, unless
// "Reload files" was checked); an earlier capture of the same command takes the new output.
// The capture window found, or null.
WindowRecord* reload_pass(const Run& run, const std::string& temp) {
  // This flag is set for the whole pass and cleared at its end, with one exception inside.
  reload_without_asking = run.reload_quietly;
  const std::string title = capture_title(run.command);
  WindowRecord* capture = nullptr;
  for (FileRecord* f = state.file_list; f; f = f->next) {
    WindowRecord* w = first_window_on(f);
    if (!w) continue;
    if (f->file_name[0]) {
      reload_if_changed(w, reload_without_asking);
    } else if (run.capture && !capture && !temp.empty() && title == f->file_name + 1) {
      const bool quietly = reload_without_asking;
      reload_without_asking = true;
      name_as(f, temp);
      const int r = reload_file(w);
      reload_without_asking = quietly;
      show_as_capture(f, title);
      capture = w;
      if (r >= 0) unlink(temp.c_str());
    }
  }
  reload_without_asking = false;
  return capture;
}

int run_command(WindowRecord* w, const Run& run) {
  if (leave_line(w) != 0) return -1;
  // Modified files are saved before the command unless the run says not to; a failed save stops
  // everything.
  if (run.save_first && save_all(w, cmd::SaveAll) != 0) return -1;
  std::string temp;
  int temp_fd = -1;
  // Capturing needs a temporary file whose descriptor becomes the child's output.
  if (run.capture && (temp_fd = make_temp_file(&temp)) < 0) {
    show_warning(WARN_WARNING, disp.message_line, "Cannot make a temporary file for the output");
    return -1;
  }
  ChildRun child;
  child.shell = command_shell();
  child.command = run.command;
  child.output_fd = temp_fd;
  // A captured "make" echoes "[|wyr] make" and an uncaptured one "[wyr] make".
  if (run.echo) child.echo = std::string("[") + (run.capture ? "|" : "") + "wyr] " + run.command + "\n";
  console_suspend();
  run_child(child);
  // The descriptor is closed after the child, and the output stays in the file for reloading.
  if (temp_fd >= 0) close(temp_fd);
  if (run.pause) write_terminal("Press any key");
  // console_resume is told whether a pause was asked for.
  console_resume(run.pause);
  redraw_all();
  track_path(w);

  WindowRecord* capture = reload_pass(run, temp);
  if (run.capture) {
    if (capture) {
      switch_to_window(capture);
    } else if (load_into_window(temp.c_str(), LOAD_REDRAW, cmd::Execute) == 0) {  // only Execute captures
      unlink(temp.c_str());
      show_as_capture(state.file, capture_title(run.command));
      state.file->read_only = 0;
      draw_header(state.window);
    }
  }
  return 0;
}

int execute(WindowRecord* w) {
  execute_dialog[COMMAND].history = history(History::Commands);
  settle_dialog();
  if (run_dialog(execute_dialog, execute_callback) < 0) return -1;
  Run run;
  // Escapes in the field are filled in through escapes_for. A failed escape has already warned or
  // been cancelled, so Failed returns at once.
  switch (expand_command(dialog_text(execute_dialog, COMMAND), escapes_for(w), &run.command)) {
    case ExpandResult::Ok:
      break;
    case ExpandResult::Failed:
      return -1;
    case ExpandResult::TooLong:
      show_warning(WARN_WARNING, disp.message_line, "Command line too long");
      return -1;
  }
  run.capture = checked(CAPTURE);
  // Modified files are saved unless Original files is ticked.
  run.save_first = !checked(ORIGINAL);
  run.reload_quietly = checked(RELOAD);
  if (!run.command.empty()) {
    run.echo = !checked(NO_ECHO);
    // A captured command never pauses, whatever the box says.
    run.pause = !checked(NO_PAUSE) && !run.capture;
  } else {
    // An empty command starts the interpreter alone: never captured, and echo and pause stay
    // false.
    run.capture = false;
  }
  return run_command(w, run);
}

}  // namespace

int shell_command(WindowRecord* w, cmd::CommandId command) {
  if (command == cmd::Execute) return execute(w);
  // Shell runs the interpreter alone, with no save, capture, echo or pause.
  return run_command(w, Run{});
}

int user_screen_command(WindowRecord*, cmd::CommandId) {
  // The user's screen stays up until any key is read, then the editor screen comes back and is
  // drawn again.
  show_screen(0);
  read_key();
  show_screen(1);
  redraw_all();
  return 0;
}

void reset_execute_dialog() {
  free_dialog_values(execute_dialog);
  // Every check box goes back to unchecked and enabled, and no user value is held any more.
  for (int i = CAPTURE; i <= RELOAD; ++i) {
    execute_dialog[i].kind = ITEM_UNCHECKED;
    execute_dialog[i].disabled = false;
  }
  saved_no_echo = saved_no_pause = -1;
}

}  // namespace wyr
