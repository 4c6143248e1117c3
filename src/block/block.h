// The marked block: the commands that mark, extend, hide and move it, the preparation every block
// operation starts with, the way the marks follow edits, and copy, move, delete, overlay and swap.
//
// The block lives in the fields of the file that holds it (FileRecord::block_*); state.marked
// and state.marked_file tell whether and where it is marked. The line numbers are what is kept
// up to date; the line pointers are looked up by prepare_block.
#pragma once

#include <cstdint>
#include <string_view>

#include "edit/editing.h"
#include "core/command_ids.h"
#include "core/records.h"
#include "platform/keys.h"

namespace wyr {

// Make the marked block ready for an operation: its end line within its file (a stream that
// then ends with the whole last line becomes a line block), its begin and end lines looked up,
// a window on its file found. 0, or -1 when nothing is marked, or when the begin line lies beyond
// the file (the block is then unmarked).
int prepare_block(WindowRecord* w);
// The window on the block's file found by the last prepare_block (w itself when it shows it).
WindowRecord* block_window();

// Hide the block of f (its kind negated); the marked flag goes when it was marked there.
void hide_block(FileRecord* f);

// The marks follow lines that came (change +1) or went (change -1) at `line` of the window's
// file; `col` is the split column or the join column.
void block_adjust_lines(WindowRecord* w, int32_t line, int col, int32_t change, LineChange why);
// The marks follow columns inserted at col (count > 0) or columns col .. col - count - 1 removed
// (count < 0) on one line of f.
void block_adjust_chars(FileRecord* f, int32_t line, int col, int count);

// Mark the block of the kind between two places of w's file (in either order); a block marked
// elsewhere is unmarked first.
void mark_range(WindowRecord* w, int kind, int32_t r1, int c1, int32_t r2, int c2);
// Mark the word under the cursor (nothing when it is not on one).
void mark_word(WindowRecord* w);

// What a mouse report does: a press places the cursor in the window under it (making that
// window current), a drag marks a stream block (a box with Alt) from where the press was, a
// double click marks the word, the wheel scrolls the window under the pointer three lines.
void mouse_report(const KeyEvent& ev);
// No button is down (as in a new process).
void reset_mouse();

// Command handlers: 0, or -1 when refused.
int mark_block(WindowRecord* w, cmd::CommandId);   // MarkBox, MarkLine, MarkStream, MarkBegin, MarkEnd
int unmark_block(WindowRecord* w, cmd::CommandId); // UnMarkBlock
int move_mark(WindowRecord* w, cmd::CommandId);    // MoveMark
// CopyBlock, KopyBlock, MoveBlock, DeleteBlock, OverlayBlock, SwapBlock, by the command.
int block_operation(WindowRecord* w, cmd::CommandId);

// A bracketed paste from the terminal (UTF-8, line breaks as '\n'): inserted at the cursor as
// text, in one step, with none of what typing does (no indent, no word wrap, no bindings); line
// breaks become lines, characters go in the file's encoding, lines over the limit are cut. The
// cursor ends after the text. 0, or -1 when refused (a read-only file).
int insert_paste(WindowRecord* w, std::string_view text);

// CopyToClipboard, KopyToClipboard, CutToClipboard, by the command; PasteFromClipboard.
int clipboard_copy(WindowRecord* w, cmd::CommandId command);
int clipboard_paste(WindowRecord* w, cmd::CommandId);
// The editor's clipboard starts empty (as in a new process).
void reset_clipboard();

}  // namespace wyr
