/*
 * Carves line nodes and texts out of large chunks, filling one node chunk and one text chunk at a
 * time. Every chunk sits in a vector sorted by start address, so chunk_of finds a pointer's chunk
 * by binary search. Each chunk also counts what was carved from it and is still in use. A chunk is
 * freed once that count reaches zero and it is no longer being carved.
 */
#include "text/line_chunks.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/memory.h"

namespace wyr::line_chunks {

namespace {

constexpr size_t kNodesPerChunk = 1 << 16;              // 2 MiB of nodes
constexpr size_t kTextChunkBytes = size_t{4} << 20;   // 4 MiB of text

struct Chunk {
  char* start;
  size_t size;
  size_t in_use;  // nodes or texts carved from it and not yet released
};

// Every chunk, in address order.
std::vector<Chunk> chunks;
// The chunks being carved: their starts, and how far carving has got.
char* node_chunk = nullptr;
// These start full, so the first new_line opens a chunk.
size_t nodes_taken = kNodesPerChunk;
char* text_chunk = nullptr;
size_t text_taken = kTextChunkBytes;

Chunk* chunk_of(const void* p) {
  const auto* c = static_cast<const char*>(p);
  auto it = std::upper_bound(chunks.begin(), chunks.end(), c,
                             [](const char* x, const Chunk& k) { return x < k.start; });
  // upper_bound gives the first chunk starting past p, and the one before it holds p only below
  // its end: a chunk at 1000 of size 64 holds 1063 but not 1064.
  if (it == chunks.begin()) return nullptr;
  --it;
  return c < it->start + it->size ? &*it : nullptr;
}

char* new_chunk(size_t size) {
  auto* start = static_cast<char*>(mem::alloc(size));
  if (!start) return nullptr;
  try {
    const Chunk k{start, size, 0};
    chunks.insert(std::upper_bound(chunks.begin(), chunks.end(), k,
                                   [](const Chunk& a, const Chunk& b) { return a.start < b.start; }),
                  k);
  } catch (const std::bad_alloc&) {
    mem::free(start);
    return nullptr;
  }
  return start;
}

bool carving(const Chunk& k) { return k.start == node_chunk || k.start == text_chunk; }

void free_chunk(Chunk* k) {
  mem::free(k->start);
  chunks.erase(chunks.begin() + (k - chunks.data()));
}

// A chunk that is no longer carved and holds nothing in use goes.
void stop_carving(char* start) {
  if (!start) return;
  Chunk* k = chunk_of(start);
  if (k && k->in_use == 0) free_chunk(k);
}

}  // namespace

TextLine* new_line(const char* bytes, int len) {
  if (nodes_taken == kNodesPerChunk) {
    char* fresh = new_chunk(kNodesPerChunk * sizeof(TextLine));
    if (!fresh) return nullptr;
    char* old = node_chunk;
    node_chunk = fresh;
    nodes_taken = 0;
    stop_carving(old);
  }
  char* text = nullptr;
  if (len > 0) {
    const auto n = static_cast<size_t>(len);
    // Above 1 MiB, a quarter of a text chunk. That chunk has in_use 1 and is never being carved,
    // so it is freed when its text is released.
    if (n > kTextChunkBytes / 4) {
      // A long line has a chunk of its own, which goes when the line does.
      text = new_chunk(n);
      if (!text) return nullptr;
      std::memcpy(text, bytes, n);
      ++chunk_of(text)->in_use;
    } else if (kTextChunkBytes - text_taken < n) {
      char* fresh = new_chunk(kTextChunkBytes);
      if (!fresh) return nullptr;
      char* old = text_chunk;
      text_chunk = fresh;
      text_taken = 0;
      stop_carving(old);
    }
    if (!text) {
      text = text_chunk + text_taken;
      text_taken += n;
      std::memcpy(text, bytes, n);
      ++chunk_of(text)->in_use;
    }
  }
  auto* l = new (node_chunk + nodes_taken * sizeof(TextLine)) TextLine{};
  ++nodes_taken;
  ++chunk_of(l)->in_use;
  l->text = text;
  l->len = static_cast<int32_t>(len);
  return l;
}

bool owns(const void* p) { return p && !chunks.empty() && chunk_of(p) != nullptr; }

void release(const void* p) {
  Chunk* k = chunk_of(p);
  if (!k || k->in_use == 0) return;
  // A chunk still being carved stays even at zero, since more will be carved from it.
  if (--k->in_use == 0 && !carving(*k)) free_chunk(k);
}

void end() {
  node_chunk = text_chunk = nullptr;
  // Walking from the back keeps the indices still to visit valid after an erase.
  for (size_t i = chunks.size(); i-- > 0;)
    if (chunks[i].in_use == 0) free_chunk(&chunks[i]);
  nodes_taken = kNodesPerChunk;
  text_taken = kTextChunkBytes;
}

Figures figures() {
  Figures f{chunks.size(), 0};
  for (const Chunk& k : chunks) f.in_use += k.in_use;
  return f;
}

}  // namespace wyr::line_chunks
