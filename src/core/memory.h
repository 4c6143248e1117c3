// The small-block allocator. Requests of up to SMALL_MAX bytes are carved out of large arenas
// with a one-byte tag at each end of a block; larger requests go to the system heap. Every
// address handed out is 8-byte aligned. Lines, line texts and other small records come from here.
//
// Built with WYR_SYSTEM_HEAP every request goes to the system heap instead, so that memory
// checkers see each block as its own allocation.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace wyr::mem {

constexpr size_t SMALL_MAX = 131;

// Make the arena table and the first arena. 0, or -1 when memory cannot be had.
int memory_init();
// Release every arena and the table (at program end).
void memory_exit();

// Size 0 gives null without error; failure gives null and sets *err to -1 (err may be null).
void* alloc(size_t n, int* err = nullptr);
void* alloc_zeroed(size_t n, int* err = nullptr);
// Null p behaves as alloc; size 0 frees p and gives null. Failure keeps p and sets *err to -1.
void* realloc(void* p, size_t n, int* err = nullptr);
// Null is ignored.
void free(void* p);
// A copy of a zero-terminated text, or null.
char* dup_text(const char* text);
// Copy count bytes; the ranges may overlap.
void copy_bytes(void* dst, const void* src, size_t count);

// Bracket a run of frees whose coalescing is done once, at the end.
void batch_free_begin();
void batch_free_end();

// Figures for tests and benchmarks.
struct Stats {
  size_t arenas;       // arenas made so far
  size_t arena_bytes;  // bytes held in arenas
  size_t heap_blocks;  // live blocks on the system heap
};
Stats stats();

// ---- Introspection and fault injection: for tests and benchmarks only ----
// In a WYR_SYSTEM_HEAP build there are no arenas: every block counts as a heap block, the arena
// queries find nothing and check_heap always passes.
namespace probe {

// Total size of the arena block behind p, both tags included; 0 for a heap block.
size_t block_size(const void* p);
bool is_heap_block(const void* p);
// Where an arena block lies: the table position of its arena (-1 for a heap block) and the
// offset of the block's first byte from the arena's start.
struct Where {
  long arena;
  size_t offset;
};
Where where(const void* p);

struct Block {
  size_t offset;  // from the arena's start
  size_t size;    // tags included
  bool free;
};
// Every block of arena i, in address order.
std::vector<Block> arena_blocks(size_t i);
// The free list of arena i, starting at its rover.
std::vector<Block> free_list(size_t i);
// Empty when the arenas, their free lists, the arena table and its index all agree;
// otherwise a description of the first fault found.
std::string check_heap();

// From now on the allocator's requests to the system heap fail once they would take more than
// `bytes` in total (freed bytes are not given back); -1 lifts the limit.
void set_heap_budget(long long bytes);

// Set the allocator's state aside and start from nothing, as at program start; leaving releases
// every arena made meanwhile and brings the old state back (with no budget). Blocks of the old
// state must not be freed in between. Does not nest.
void enter_fresh_heap();
void leave_fresh_heap();

}  // namespace probe

}  // namespace wyr::mem
