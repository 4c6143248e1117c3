// The block commands' handlers and the hooks through which editing and saving reach the block.
#include "block/block.h"
#include "edit/editing.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "text/save.h"

namespace wyr {

void register_block_commands() {
  using namespace cmd;
  for (CommandId c : {MarkBox, MarkLine, MarkStream, MarkBegin, MarkEnd}) set_handler(c, mark_block);
  set_handler(UnMarkBlock, unmark_block);
  set_handler(MoveMark, move_mark);
  for (CommandId c : {CopyBlock, KopyBlock, MoveBlock, DeleteBlock, OverlayBlock, SwapBlock})
    set_handler(c, block_operation);
  // The clipboard commands exchange nothing: they leave the text and the block as they are.
  for (CommandId c : {CopyToClipboard, KopyToClipboard, CutToClipboard, PasteFromClipboard})
    set_handler(c, [](WindowRecord*) { return 0; });
  save_hooks.prepare_block = prepare_block;
}

}  // namespace wyr
