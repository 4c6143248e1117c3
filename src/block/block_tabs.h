// The tab commands of a line block: expand every tab, compress blanks into tabs, or compress only
// the indentation, with the physical tab size of the block's file. Each returns -1 without a
// message when no block is marked or its file is read-only, and with a warning for a box or a
// stream.
#pragma once

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

int block_expand_tabs(WindowRecord* w, cmd::CommandId);
int block_compress_tabs(WindowRecord* w, cmd::CommandId);
int block_indent_tabs(WindowRecord* w, cmd::CommandId);

}  // namespace wyr
