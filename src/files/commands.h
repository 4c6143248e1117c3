// The rows of this folder's commands: id and name, flags, handler.
#pragma once

#include "core/dispatch.h"
#include "files/load_commands.h"
#include "text/directory.h"
#include "files/save_commands.h"

namespace wyr {

// Several ids share one handler, which then branches on the command id it is given: edit_file
// serves EditFile, InsertFile and ScratchWindow, save serves Save and SaveUntouched, and
// block_to_file serves BlockToFile and SaveTo. A new command that reuses a handler must therefore
// also be handled inside it.
inline constexpr CommandRow files_commands[] = {
    COMMAND_ROW(BlockToFile, CF_BLOCK | CF_READ_ONLY, block_to_file),
    COMMAND_ROW(EditFile, 0, edit_file),
    COMMAND_ROW(File, 0, file_command),
    COMMAND_ROW(Save, 0, save),
    COMMAND_ROW(SaveAs, 0, save_as),
    COMMAND_ROW(FileAttributes, 0, file_attributes_command),
    COMMAND_ROW(Quit, 0, quit),
    COMMAND_ROW(QuitAll, 0, quit_all),
    COMMAND_ROW(FileAll, 0, file_all),
    COMMAND_ROW(InsertFile, CF_TEXT, edit_file),
    COMMAND_ROW(SetDirectory, 0, set_directory),
    COMMAND_ROW(ScratchWindow, 0, edit_file),
    COMMAND_ROW(SaveTo, 0, block_to_file),
    COMMAND_ROW(SaveUntouched, 0, save),
    COMMAND_ROW(Revert, CF_TEXT, revert_file),
    COMMAND_ROW(SaveAll, 0, save_all),
};

}  // namespace wyr
