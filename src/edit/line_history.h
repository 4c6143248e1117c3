// The line history of a file: copies of lines that commands removed, cut or joined away, newest
// first, so that they can be brought back.
#pragma once

#include "core/records.h"

namespace wyr {

// Push a copy of the text on the file's history. When the history already holds history_max
// entries (0: no limit) the oldest one makes room. When memory runs out nothing is saved and
// nothing is said: the caller goes on.
void save_line(FileRecord* f, const char* text, int len);

}  // namespace wyr
