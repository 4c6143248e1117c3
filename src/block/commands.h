// The rows of this folder's commands: id and name, flags, handler.
#pragma once

#include "core/dispatch.h"
#include "block/block.h"
#include "block/block_tabs.h"
#include "block/block_transform.h"
#include "block/box_commands.h"
#include "block/print_block.h"
#include "block/sort_block.h"

namespace wyr {

// Each row gives a command its flags and handler. Several commands share one handler, which tells
// them apart by the id it receives: mark_block serves five marking commands, block_convert seven
// conversions, block_operation six block operations, block_indent four, block_justify three and
// clipboard_copy three. CF_READ_ONLY is on MoveMark, CopyToClipboard and KopyToClipboard, but not
// on CutToClipboard, which ends by deleting the block. FillBlock through BorderBlockEx carry only
// CF_BOX, matching box_edit::begin's refusal of any other kind. PrintBlock and the four marking
// commands carry no flags.
inline constexpr CommandRow block_commands[] = {
    COMMAND_ROW(MarkBox, 0, mark_block),
    COMMAND_ROW(MarkLine, 0, mark_block),
    COMMAND_ROW(MarkStream, 0, mark_block),
    COMMAND_ROW(UnMarkBlock, 0, unmark_block),
    COMMAND_ROW(CopyBlock, CF_TEXT | CF_BLOCK, block_operation),
    COMMAND_ROW(KopyBlock, CF_TEXT | CF_BLOCK, block_operation),
    COMMAND_ROW(MoveBlock, CF_TEXT | CF_BLOCK, block_operation),
    COMMAND_ROW(OverlayBlock, CF_TEXT | CF_BOX | CF_LINE, block_operation),
    COMMAND_ROW(DeleteBlock, CF_BLOCK, block_operation),
    COMMAND_ROW(SwapBlock, CF_TEXT | CF_BOX | CF_LINE, block_operation),
    COMMAND_ROW(BlockExpandTabs, CF_LINE, block_expand_tabs),
    COMMAND_ROW(BlockCompressTabs, CF_LINE, block_compress_tabs),
    COMMAND_ROW(BlockIndentTabs, CF_LINE, block_indent_tabs),
    COMMAND_ROW(MarkBegin, 0, mark_block),
    COMMAND_ROW(MarkEnd, 0, mark_block),
    COMMAND_ROW(MoveMark, CF_BLOCK | CF_READ_ONLY, move_mark),
    COMMAND_ROW(CopyToClipboard, CF_BLOCK | CF_READ_ONLY, clipboard_copy),
    COMMAND_ROW(KopyToClipboard, CF_BLOCK | CF_READ_ONLY, clipboard_copy),
    COMMAND_ROW(CutToClipboard, CF_BLOCK, clipboard_copy),
    COMMAND_ROW(PasteFromClipboard, CF_TEXT, clipboard_paste),
    // Changes in place.
    COMMAND_ROW(BlockTrimTrailing, CF_LINE, block_trim_trailing),
    COMMAND_ROW(BlockUpperCase, CF_BLOCK, block_convert),
    COMMAND_ROW(BlockLowerCase, CF_BLOCK, block_convert),
    COMMAND_ROW(BlockRot13, CF_BLOCK, block_convert),
    COMMAND_ROW(BlockFixUUE, CF_BLOCK, block_convert),
    COMMAND_ROW(BlockEmailReply, CF_LINE, block_email_reply),
    COMMAND_ROW(BlockStripHiBit, CF_BLOCK, block_convert),
    COMMAND_ROW(BlockLeftJustify, CF_BOX | CF_LINE, block_justify),
    COMMAND_ROW(BlockRightJustify, CF_BOX | CF_LINE, block_justify),
    COMMAND_ROW(BlockCenterJustify, CF_BOX | CF_LINE, block_justify),
    COMMAND_ROW(BlockIndentN, CF_BOX | CF_LINE, block_indent),
    COMMAND_ROW(BlockUndentN, CF_BOX | CF_LINE, block_indent),
    COMMAND_ROW(BlockIndent, CF_BOX | CF_LINE, block_indent),
    COMMAND_ROW(BlockUndent, CF_BOX | CF_LINE, block_indent),
    COMMAND_ROW(BlockInvertCase, CF_BLOCK, block_convert),
    COMMAND_ROW(BlockCapitalise, CF_BLOCK, block_convert),
    COMMAND_ROW(BlockBlockComment, CF_BLOCK, block_comment),
    COMMAND_ROW(BlockLineComment, CF_BLOCK, block_comment),
    COMMAND_ROW(BlockUnComment, CF_BLOCK, block_uncomment),
    COMMAND_ROW(FillBlock, CF_BOX, fill_block),
    COMMAND_ROW(FillBlockDown, CF_BOX, fill_block_down),
    COMMAND_ROW(FillBlockPattern, CF_BOX, fill_block_pattern),
    COMMAND_ROW(NumberBlock, CF_BOX, number_block),
    COMMAND_ROW(SumBlock, CF_BOX, sum_block),
    COMMAND_ROW(BorderBlock, CF_BOX, border_block),
    COMMAND_ROW(BorderBlockEx, CF_BOX, border_block_ex),
    COMMAND_ROW(SortBoxBlock, CF_BOX | CF_LINE, sort_block),
    COMMAND_ROW(PrintBlock, 0, print_block),
};

}  // namespace wyr
