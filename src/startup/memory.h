// The small-block allocator. Requests of up to SMALL_MAX bytes are carved out of large arenas
// with a one-byte tag at each end of a block; larger requests go to the system heap. Every
// address handed out is 8-byte aligned. Lines, line texts and other small records come from here.
//
// Built with WYR_SYSTEM_HEAP every request goes to the system heap instead, so that memory
// checkers see each block as its own allocation.
#pragma once

#include <cstddef>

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

}  // namespace wyr::mem
