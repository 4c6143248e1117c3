// Lines read from a file are carved out of large chunks instead of being allocated one by one:
// their nodes from chunks of nodes, their texts from chunks of bytes, packed with no tags and
// no padding. That saves the allocator's per-block overhead on every line of a big file and
// most of the work of loading it.
//
// A node or a text in a chunk is never handed to the allocator. Freeing one only counts it off
// its chunk, and a chunk goes back to the system once nothing in it is in use. A line whose
// text is edited gets a block of its own from the allocator, as any line's text may.
#pragma once

#include <cstddef>

#include "core/records.h"

namespace wyr::line_chunks {

// A line holding a copy of the bytes, from the chunks; null when memory runs out.
TextLine* new_line(const char* bytes, int len);
// Whether p (a node or a text) lies in a chunk.
bool owns(const void* p);
// Count p, which lies in a chunk, off it.
void release(const void* p);
// Carving stops, and the chunks no longer in use go (at the end of a run of the editor).
// Chunks still in use stay until what is in them is released.
void end();

// Figures for tests: chunks held, and the nodes and texts in them still in use.
struct Figures {
  size_t chunks;
  size_t in_use;
};
Figures figures();

}  // namespace wyr::line_chunks
