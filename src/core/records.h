// The records that hold text in memory: lines, files, windows and markers.
#pragma once

#include <climits>
#include <cstdint>

namespace wyr {

struct SyntaxLanguage;

// The classic line rules, kept for the LineLimit setting: with "LineLimit 1024" the reader splits
// longer physical lines at SPLIT_LINE bytes and no command makes a line of MAX_LINE characters or
// more (columns run 0..MAX_LINE-1). Without a limit, core/line_limit.h gives the bounds.
constexpr int MAX_LINE = 1040;
constexpr int SPLIT_LINE = 1024;
// Room the line buffer always keeps after the line it holds.
constexpr int LINE_SLACK = 2 * MAX_LINE + 16;
// Every field that holds a file name holds a full path of the platform's limit.
constexpr int PATH_LEN = PATH_MAX;

// Bit 0 of TextLine::flags: the line changed since the file was loaded or saved.
constexpr uint16_t LINE_DIRTY = 0x1;

// One line of a file. The top-of-file and end-of-file lines have len -1.
struct TextLine {
  char* text;       // the bytes, no line end, no terminator; null when len is 0
  TextLine* next;   // null after the end-of-file line
  TextLine* prev;   // null before the top-of-file line
  int32_t len;      // -1 marks a sentinel
  uint16_t flags;   // bit 0 DIRTY, bits 1..15 syntax state at the end of the line
  uint16_t flags2;  // more syntax state
};

inline bool is_sentinel(const TextLine* l) { return l->len < 0; }

// A remembered position; the layout is the window's position fields in order.
struct Marker {
  int32_t rline;  // 0 = not set
  int32_t cline;  // cursor row
  int32_t rcol;   // column in the line
  int32_t ccol;   // cursor screen column
  int32_t bcol;   // left-edge column of the window
  int32_t set;
};

// Line-end styles of a file.
constexpr int32_t EOL_CRLF = 0;
constexpr int32_t EOL_LF = 1;
constexpr int32_t EOL_BINARY = 2;
constexpr int32_t EOL_NATIVE = 4;  // the setting for new files: this system's own style

// Block kinds (a negative kind is a hidden block).
constexpr int32_t BLOCK_NONE = 0;
constexpr int32_t BLOCK_BOX = 1;
constexpr int32_t BLOCK_LINE = 2;
constexpr int32_t BLOCK_STREAM = 3;

// Redraw requests in FileRecord::dirty.
constexpr int32_t DIRTY_CURRENT = 0x1;  // the current window (its cursor line after a one-line edit)
constexpr int32_t DIRTY_OTHERS = 0x2;   // the other windows on this file
constexpr int32_t DIRTY_RULER = 0x4;    // the current window's ruler row

struct UndoRecord;
struct Journal;

// Which file on disk a name led to and how it stood: enough to tell that another program wrote
// to it, replaced it or removed it since. known is 0 when nothing was on disk.
struct DiskIdentity {
  uint64_t device;
  uint64_t inode;
  int64_t size;
  int64_t mtime;  // nanoseconds since the epoch
  int32_t known;
};

inline bool same_identity(const DiskIdentity& a, const DiskIdentity& b) {
  if (!a.known || !b.known) return a.known == b.known;
  return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtime == b.mtime;
}

// One open file. Created zero-filled; files form a doubly linked list.
struct FileRecord {
  TextLine* line_list;       // top-of-file line
  TextLine* line_list_end;   // end-of-file line
  TextLine* history_top;     // newest entry of the line history
  TextLine* history_bottom;  // the history's sentinel
  int32_t history_count;
  UndoRecord* undo_top;
  UndoRecord* undo_reserved;
  UndoRecord* undo_bottom;
  int32_t undo_count;
  Journal* journal;  // the undo journal of the text (text/journal.h); null until a change
  Marker marker[4];  // [0] previous position, [1]..[3] markers 1..3
  int32_t length;    // real lines
  int64_t text_bytes;  // the lengths of the real lines added up (the line buffer aside)
  int32_t lnum_width;  // gutter width when line numbers are on; 0 or the negated last width while off
  int32_t modified;
  int32_t dirty;
  int32_t new_file;
  int32_t backed_up;
  int32_t crlf;        // EOL_CRLF, EOL_LF or EOL_BINARY
  int32_t binary_len;  // record length when binary
  int32_t read_only;
  int32_t scratch;     // 0 normal, -1 scratch, n > 0 the n-th ScratchWindow
  // Lines longer than the reader's limit were cut into several when the file was read: saving
  // under its own name would change it.
  int32_t long_lines_split;
  // Full normalised path; empty for an unnamed file, whose display name follows the terminating zero.
  char file_name[PATH_LEN + 1];
  // The file name with ".bak" as its extension; for an unnamed file the current directory at creation.
  char backup_name[PATH_LEN + 5];
  const char* base_name;  // the name part of file_name
  int32_t file_attrib;
  int64_t ftime;  // modification time in nanoseconds since the epoch, when opened or last saved
  DiskIdentity disk;       // the file on disk as it was read or last written by us
  DiskIdentity disk_kept;  // a later state on disk the user chose not to read: not offered again
  // The block, when this file holds one.
  int32_t block_type;
  int32_t block_bc;
  int32_t block_br;
  int32_t block_ec;
  int32_t block_er;
  TextLine* block_begin;
  TextLine* block_end;
  int32_t breakpoint;  // 0 = none
  int32_t ptab_size;
  int32_t ltab_size;
  int32_t inflate_tabs;  // 0 off, 1 on, 2 real
  int32_t utf8;          // the text is UTF-8; else 8-bit code page 437 (always for binary files)
  int32_t file_no;
  int32_t ref_count;
  int32_t next_letter;
  SyntaxLanguage* syntax;
  FileRecord* next;
  FileRecord* prev;
};

// The name shown for a file: its path, or the display name of an unnamed file.
inline const char* shown_name(const FileRecord* f) {
  return f->file_name[0] ? f->file_name : f->file_name + 1;
}

// One view onto a file. Created zero-filled; windows form a doubly linked list.
struct WindowRecord {
  FileRecord* file_info;
  TextLine* ll;        // cursor line
  int32_t ccol;        // cursor screen column
  int32_t rcol;        // cursor column in the line
  int32_t bcol;        // line column at the left text edge
  int32_t cline;       // cursor screen row
  int32_t rline;       // line number of ll
  int64_t bin_offset;  // sum of the lengths of the lines above ll
  int32_t top;         // row of the header
  int32_t left;
  int32_t first_row;   // top + ruler + 1
  int32_t bottom;
  int32_t start_col;   // left, plus the gutter when line numbers are on
  int32_t right;
  int32_t vertical;    // narrower than the screen
  int32_t page;        // rows a page move covers
  int32_t visible;
  int32_t letter;
  int32_t ruler;
  int32_t syntax;
  int32_t syntax_lines;
  char* title;         // from malloc, or null: the file name is shown
  WindowRecord* next;
  WindowRecord* prev;
};

// The working copy of the one line being edited.
// line_buff grows with the line (text/lines.h reserve_line_buff); it always has LINE_SLACK bytes of
// room after line_buff_len once a line is copied.
struct LineBuffer {
  char* line_buff;  // from malloc, or null before the first line is copied
  int32_t line_buff_cap;
  int32_t line_buff_len;
  int32_t copied;  // the buffer, not the TextLine, holds the line's true text
  TextLine* buff_node;
  // As they were when the line was copied (for restoring the line).
  int32_t saved_rcol;
  int32_t saved_modified;
  int32_t saved_dirty;
};

}  // namespace wyr
