// The line store: creating and linking lines, the line buffer protocol, keeping windows and
// markers in step when lines come and go, and small line measurements.
#pragma once

#include <cstdint>

#include "core/state.h"
#include "core/records.h"

namespace wyr {

// An empty line with the given flags (low half flags, high half flags2); on failure null and
// *err = -1.
TextLine* new_line(uint32_t flags, int* err);
// A line holding a private copy of the bytes; on failure nothing is kept and *err = -1.
TextLine* new_line_copy(const char* bytes, int len, uint32_t flags, int* err);
// Free a line node and its text (the line must be unlinked).
void free_line(TextLine* l);
// Link n after p (before the end-of-file line when p is it); length grows by one.
void link_line_after(FileRecord* f, TextLine* p, TextLine* n);
// Unlink l from its list; length shrinks by one. The line is not freed.
void unlink_line(FileRecord* f, TextLine* l);

// Give a new file its top-of-file and end-of-file lines and the line-history sentinel.
// 0, or -1 when memory runs out (nothing is kept).
int create_file_lines(FileRecord* f);
// Free every line of the file, its history and its sentinels, in one batch.
void free_file_lines(FileRecord* f);
// The lines of a big file (kDeferredLines or more) are not freed at once: they wait for a
// moment when the editor waits for a key (or for the end), so that quitting a big file is
// instant.
constexpr int32_t kDeferredLines = 50000;
// Free up to about `lines` of the lines waiting to be freed; whether any are still waiting.
bool free_deferred_lines(int32_t lines);
// The process is about to end: from now on free_file_lines only forgets the lines, which go
// with the allocator's arenas in one piece. Builds on the system heap (for leak checkers) still
// free every line.
void lines_end_with_process();

// Make room in the line buffer for a line of len bytes (and LINE_SLACK more). false when memory
// runs out ("Out of memory" is shown; the buffer is as it was) or len passes LONGEST_LINE.
bool reserve_line_buff(int64_t len);
// Move a line into the line buffer (nothing for a sentinel; nothing when one is copied already).
// When memory runs out the line is not copied and "Out of memory" is shown.
void copy_line(TextLine* l, WindowRecord* w, bool expand);
// Write the line buffer back into its line. 0, or -1 when memory runs out (the buffer is dropped).
int un_copy_line(TextLine* l, WindowRecord* w, bool trim, bool compress);
// The text of a line as it stands now: the line buffer when it holds the line.
inline const char* line_text(const TextLine* l, int* len) {
  if (state.lb.copied && state.lb.buff_node == l) {
    *len = state.lb.line_buff_len;
    return state.lb.line_buff;
  }
  *len = l->len < 0 ? 0 : l->len;
  return l->text;
}

// Give a line new stored text (a private copy) and mark it DIRTY. 0, or -1 with "Out of memory"
// shown on the message row and the line left as it was.
int set_line_text(FileRecord* f, TextLine* l, const char* text, int len);

void copy_window(WindowRecord* dst, const WindowRecord* src);

// The line with number n (0 the top-of-file line, length + 1 the end-of-file line), walked
// from the top; *offset gets the sum of the lengths of the lines above it.
TextLine* line_at(const FileRecord* f, int32_t n, int64_t* offset);

// Bring other windows, the markers, the breakpoint and the gutter into step after change lines
// were added below or removed at the window's line (ref_line, when given, replaces it).
void adjust_for_line_count(WindowRecord* w, int32_t change, int32_t ref_line = -1);

// Writes the backup copy before the first change of a file. Always 0.
int backup_hook(WindowRecord* w);

int first_non_blank(const char* text, int len, bool tabs, int tab_size);
bool is_blank_line(const char* text, int len, bool tabs);
int digits(int32_t n);

// The name with its extension replaced by ".bak" (appended when the base name has none). A
// leading dot of the base name does not start an extension.
void make_backup_name(const char* file_name, char* out, int size);

// The letter of the window with the given index: a..z, A..Z, then "+".
char window_letter(int index);

// Display hooks: the screen layer fills these in; until then changes are only recorded in dirty.
struct DisplayHooks {
  void (*repaint_line)(WindowRecord* w);  // repaint the window's cursor line
  void (*file_changed)(WindowRecord* w);  // the file's text changed
};
extern DisplayHooks display_hooks;

}  // namespace wyr
