// BlockToFile and SaveTo: the marked block, or the whole current file, written to a file of
// the user's choice, which is replaced or appended to. The current file keeps its name and state.
#include <cerrno>
#include <string>
#include <vector>

#include "platform/files.h"
#include "screen/console.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"
#include "text/lines.h"
#include "text/load.h"
#include "files/save_commands.h"
#include "text/save.h"
#include "text/tabs.h"

namespace wyr {

int block_to_file(WindowRecord* w, cmd::CommandId command) {
  FileRecord* f = w->file_info;
  // The line being edited goes back into the line list first, so the write sees its latest text.
  if (un_copy_line(w->ll, w, true, tabs_expanded(f)) != 0) return -1;
  const bool block = command == cmd::BlockToFile;
  const int row = w->visible ? w->bottom : disp.message_line;

  FileRecord* source = f;
  int kind = WRITE_FILE;
  int32_t first = 1, last = f->length;
  if (block) {
    // With a prepare_block hook, the hook decides whether a block can be written; without one,
    // only a marked block will do. The block may belong to another file, so it is read from the
    // marked file.
    if (save_hooks.prepare_block ? save_hooks.prepare_block(w) != 0 : !state.marked) return -1;
    source = state.marked_file;
    if (!source || source->block_type <= 0) return -1;
    kind = source->block_type;
    first = source->block_br;
    last = source->block_er;
  }

  char answer[PATH_LEN + 1] = "";
  if (prompt_line(block ? "Save block to: " : "Save file to: ", row, answer, sizeof answer,
                  history(History::Files)) <= 0)
    return -1;
  const std::string name = answer;
  // Rejects a name ending in '/', a path that cannot exist, and a directory.
  if (name.back() == '/' || !path_can_exist(answer) || kind_of(answer) == ATTR_DIRECTORY) {
    show_warning(WARN_WARNING, row, "Invalid path or file name");
    return -1;
  }
  bool append = false;
  // Only an existing file is offered Overwrite or Append; Esc ends the command.
  if (file_attributes(answer) != -1) {
    static constexpr Choice overwrite_or_append[] = {{'O', 0}, {'A', 1}};
    const int choice = ask_choice("File exists. Overwrite or Append?", row, CHOICE_LIST | CHOICE_ESC, overwrite_or_append);
    if (choice < 0) return -1;
    append = choice == 1;
    if (write_protect_check(answer, row) != 0) return -1;
  }

  const std::string what = block ? "block" : "file";
  std::vector<Cell> saved;
  // The message line is saved before the progress message and restored afterwards.
  save_row(disp.message_line, saved);
  show_message(build_message((append ? "appending " : "writing ") + what + " to '", name, "'"), disp.message_line);
  console_flush();
  const int result = write_lines(answer, append ? WRITE_APPEND : WRITE_CREATE, source, first, last, kind);
  // errno is kept before restore_row can change it, so the warning gives the write's own reason.
  const int error = errno;
  restore_row(disp.message_line, saved);
  if (result != 0) {
    show_warning(WARN_WARNING, row, with_reason((append ? "could not append " : "could not write ") + what, error));
    return -1;
  }
  return 0;
}

}  // namespace wyr
