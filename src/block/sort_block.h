// SortBoxBlock: the lines of a marked box or line block put in order by the text in the box's
// display columns (the whole line for a line block), ascending or descending, equal keys keeping
// the order they had. The lines themselves are relinked; their texts are not copied.
#pragma once

#include <cstdint>

#include "core/line_limit.h"
#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

struct SortKey {
  int first_col = 0;    // the key's first display column
  int width = max_line();  // its width in columns
  bool descending = false;
  const uint8_t* table = nullptr;  // the comparison value of each byte (the case setting's map)
  // UTF-8 files: whether characters beyond ASCII are compared after simple case folding (ASCII
  // goes through the table); they are compared by code point either way.
  bool fold = false;
};

// Sort lines first..last of f by the key (tabs expanded as the file shows them). Stable; the
// lines are relinked in their new order (an undoable change).
void sort_lines(FileRecord* f, int32_t first, int32_t last, const SortKey& key);

int sort_block(WindowRecord* w, cmd::CommandId);  // SortBoxBlock

}  // namespace wyr
