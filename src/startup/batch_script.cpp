/*
 * Plays a keystroke macro on a loaded file and records where it stopped early. play_script clears
 * the last warning and the last command before playing, so whatever the macro leaves in them names
 * the failing step. It then closes the file's windows unchanged when there is no terminal, or
 * keeps a note for the message row. The report lines, the failed-save flag, the note and the
 * deferred-load flag stay here until the startup code takes them or calls reset_scripts.
 */
#include "startup/batch_script.h"

#include <utility>

#include "core/command_ids.h"
#include "core/command_names.h"
#include "core/state.h"
#include "core/warning.h"
#include "core/window_walk.h"
#include "macro/macro.h"
#include "screen/display.h"
#include "startup/terminal_setup.h"
#include "windows/windows.h"

namespace wyr {

namespace {

bool deferred = false;
std::string note;
std::vector<std::string> report;
bool save_failed = false;

bool saves(int command) {
  switch (command) {
    case cmd::File:
    case cmd::Save:
    case cmd::SaveAs:
    case cmd::SaveAll:
    case cmd::FileAll:
    case cmd::SaveTo:
    case cmd::SaveUntouched:
      return true;
    default:
      return false;
  }
}

bool file_is_open(const FileRecord* f) {
  for (const FileRecord* x = state.file_list; x; x = x->next)
    if (x == f) return true;
  return false;
}

}  // namespace

void play_script(WindowRecord* w, int32_t key) {
  FileRecord* f = w->file_info;
  const std::string name = relative_name(f, false);
  // The caller's value is restored on both returns, so a script started inside another gives back
  // the outer state.
  const int32_t outer = state.script_playing;
  state.script_playing = 1;
  last_warning.clear();
  // -1 stands for no command run, and then no command name goes into the report line.
  state.last_command = -1;
  const bool stopped = play_key_macro(w, key) != 0;
  // Its Quit closed the last window, QuitAll or the like ended the editor, or the file went:
  // the script did what it was written to do.
  if (!stopped || state.stop || !state.window_list || !file_is_open(f)) {
    state.script_playing = outer;
    return;
  }
  const int command = state.last_command;
  std::string line = name + ": the keystroke file stopped";
  const std::string_view command_text = command >= 0 ? command_name(command) : std::string_view();
  if (!command_text.empty()) line += " at " + std::string(command_text);
  if (!last_warning.empty()) line += " (" + last_warning + ")";
  report.push_back(line);
  // saves() lists the commands that write files; a stop at one of them marks the whole run as
  // failed.
  if (saves(command)) save_failed = true;

  if (headless_console()) {
    // Unattended: the file keeps what it had on disk, and the next file comes.
    std::vector<WindowRecord*> showing;
    for (WindowRecord* o : all_windows())
      if (o->file_info == f) showing.push_back(o);
    // The file is marked unmodified before its windows close, so the script's changes are dropped
    // and the copy on disk stands.
    f->modified = 0;
    for (WindowRecord* o : showing) close_window(o, true);
  } else {
    note = line;
  }
  state.script_playing = outer;
}

void defer_waiting_file() { deferred = true; }

bool take_deferred_file() { return std::exchange(deferred, false); }

const std::vector<std::string>& script_report() { return report; }

bool script_save_failed() { return save_failed; }

std::string take_script_note() { return std::exchange(note, std::string()); }

void reset_scripts() {
  deferred = false;
  note.clear();
  report.clear();
  save_failed = false;
}

}  // namespace wyr
