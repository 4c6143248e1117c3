// Making and releasing file and window records.
#pragma once

#include "core/records.h"

namespace wyr {

// A zero-filled file record with its sentinel lines, not yet linked anywhere; null when memory
// runs out.
FileRecord* alloc_file_record();
// Link a file after the current file (or as the first one) in the file list.
// The window of standard input ("pipe"). It is marked scratch, yet its text is the filter's
// output (File writes it to standard output), so its changes matter as a file's do.
bool is_pipe_window(const FileRecord* f);

// Whether dropping the file would lose changes the user may want: a modified file that is not
// marked scratch, or the modified pipe window.
inline bool changes_would_be_lost(const FileRecord* f) { return f->modified && (!f->scratch || is_pipe_window(f)); }

void link_file(FileRecord* f);
// Unlink a file from the file list and free it with all its lines.
void free_file_record(FileRecord* f);

// A zero-filled window record, not yet linked; null when memory runs out.
WindowRecord* alloc_window_record();
// Link a window after the current window (or as the first one) in the window list.
void link_window(WindowRecord* w);
// Unlink a window from the window list and free it (its file is left alone).
void free_window_record(WindowRecord* w);

// Free every window and every file (at program end).
void release_all_files();

}  // namespace wyr
