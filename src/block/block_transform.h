// Changes made to the marked block's text in place: character conversions, trimming, e-mail
// quoting, indenting and undenting, commenting and justifying. The block stays marked.
//
// Each handler returns -1 without a message when nothing is marked or the block's file is
// read-only, and with a warning when the block is of a kind it does not work on.
#pragma once

#include <string>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// BlockUpperCase, BlockLowerCase, BlockInvertCase, BlockCapitalise, BlockRot13, BlockStripHiBit
// and BlockFixUUE, by the command: on every kind of block.
int block_convert(WindowRecord* w, cmd::CommandId command);
// BlockTrimTrailing and BlockEmailReply: line blocks only.
int block_trim_trailing(WindowRecord* w, cmd::CommandId);
int block_email_reply(WindowRecord* w, cmd::CommandId);
// BlockIndent, BlockUndent, BlockIndentN and BlockUndentN, by the command: boxes and line blocks.
int block_indent(WindowRecord* w, cmd::CommandId command);
// BlockLineComment and BlockBlockComment, by the command; BlockUnComment.
int block_comment(WindowRecord* w, cmd::CommandId command);
int block_uncomment(WindowRecord* w, cmd::CommandId);
// BlockLeftJustify, BlockRightJustify and BlockCenterJustify: every line of a box or line block
// between the block's edges.
int block_justify(WindowRecord* w, cmd::CommandId command);

namespace block_transform {

// The start of every change in place: the line buffer written back and the block prepared.
// The block's file, or null when there is nothing to work on.
FileRecord* begin(WindowRecord* w);
// The block's kind for these commands: a stream on one line (not ending with the whole line) is
// a box.
int kind_of(const FileRecord* f);
// The file is about to change: modified, and backed up first when backups are on.
void changing(FileRecord* f);
// The end: windows, markers and syntax states in step, the file's windows redrawn.
void done(FileRecord* f);

}  // namespace block_transform

}  // namespace wyr
