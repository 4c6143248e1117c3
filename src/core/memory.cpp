// The small-block allocator.
//
// Arena layout. An arena is one system-heap block of just under 64 KiB, so every offset inside it
// fits in 16 bits. Blocks tile the range [FIRST, end) of the arena; they start at offsets ≡ 7
// (mod 8) and their sizes are multiples of 8, so the caller's address (one past the block's first
// byte) is 8-byte aligned. Each block carries a tag byte at both ends, so the block before any
// block is found by reading the byte just before it:
//
//   used block of u units (u*8 bytes, u = 1..17):   u | caller's bytes ... | u
//   free block of u <= 126 units:          0x80|u | next | prev | ... | 0x80|u
//   free block of 127 units or more:         0xFF | next | prev | size | ... | size | 0xFF
//
// next and prev are 16-bit offsets that link the arena's free blocks into a circular list; size is
// the block's size in bytes as a 16-bit word. A used tag never has its high bit set, so it is never
// 0xFF, the byte that marks a block on the system heap.
//
// Heap blocks: 8 bytes in front of the caller's address; the last of them is 0xFF, the seven
// before it hold the caller's size.
#include "core/memory.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace wyr::mem {
namespace {

// Nobody needs a block this big; refusing it up front keeps the size arithmetic from overflowing
// and the address checker from treating the request as a fault.
constexpr size_t MAX_REQUEST = size_t{1} << 40;

// ---- The system heap, behind a budget that tests can set ----

long long heap_budget = -1;

bool take_budget(size_t n) {
  if (heap_budget < 0) return true;
  if (n > static_cast<unsigned long long>(heap_budget)) return false;
  heap_budget -= static_cast<long long>(n);
  return true;
}

void* sys_malloc(size_t n) { return take_budget(n) ? std::malloc(n) : nullptr; }
void* sys_realloc(void* p, size_t n) { return take_budget(n) ? std::realloc(p, n) : nullptr; }
void sys_free(void* p) { std::free(p); }

void* fail(int* err) {
  if (err) *err = -1;
  return nullptr;
}

}  // namespace

void copy_bytes(void* dst, const void* src, size_t count) {
  if (count > 0) std::memmove(dst, src, count);
}

void* alloc_zeroed(size_t n, int* err) {
  void* p = alloc(n, err);
  if (p) std::memset(p, 0, n);
  return p;
}

char* dup_text(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(alloc(n));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

void probe::set_heap_budget(long long bytes) { heap_budget = bytes; }

#ifdef WYR_SYSTEM_HEAP

// Every block is its own system-heap block, so that memory checkers see each one.

namespace {
size_t live_blocks = 0;
size_t saved_live_blocks = 0;
}  // namespace

int memory_init() { return 0; }
void memory_exit() {}

void* alloc(size_t n, int* err) {
  if (n == 0) return nullptr;
  void* p = n <= MAX_REQUEST ? sys_malloc(n) : nullptr;
  if (!p) return fail(err);
  ++live_blocks;
  return p;
}

void* realloc(void* p, size_t n, int* err) {
  if (!p) return alloc(n, err);
  if (n == 0) {
    free(p);
    return nullptr;
  }
  void* q = n <= MAX_REQUEST ? sys_realloc(p, n) : nullptr;
  return q ? q : fail(err);
}

void free(void* p) {
  if (!p) return;
  --live_blocks;
  sys_free(p);
}

void batch_free_begin() {}
void batch_free_end() {}

Stats stats() { return {0, 0, live_blocks}; }

size_t probe::block_size(const void*) { return 0; }
bool probe::is_heap_block(const void*) { return true; }
probe::Where probe::where(const void*) { return {-1, 0}; }
std::vector<probe::Block> probe::arena_blocks(size_t) { return {}; }
std::vector<probe::Block> probe::free_list(size_t) { return {}; }
std::string probe::check_heap() { return {}; }

void probe::enter_fresh_heap() {
  saved_live_blocks = live_blocks;
  live_blocks = 0;
}

void probe::leave_fresh_heap() {
  live_blocks = saved_live_blocks;
  heap_budget = -1;
}

#else  // the arenas

namespace {

constexpr uint8_t HEAP_TAG = 0xFF;
constexpr size_t HEAP_HEADER = 8;

constexpr size_t GRAIN = 8;           // block sizes are multiples of this
constexpr uint16_t FIRST = 7;         // offset of an arena's first block
constexpr uint8_t FREE_BIT = 0x80;    // set in the tags of free blocks
constexpr size_t SHORT_FREE_UNITS = 126;  // larger free blocks keep their size in a word
// The biggest block a small request takes: an arena with a free block this big serves anything.
constexpr size_t BIG_BLOCK = (SMALL_MAX + 2 + GRAIN - 1) / GRAIN * GRAIN;

// 2^16 - 1: the arena ends exactly where its last block does, and every offset fits in 16 bits.
constexpr size_t ARENA_BYTES = 65535;
constexpr size_t MIN_ARENA_BYTES = 1000;
constexpr uint32_t INITIAL_ARENAS = 10;
constexpr uint32_t NONE = UINT32_MAX;

// The block size that holds n caller bytes between the two tags.
size_t block_for(size_t n) { return (n + 2 + GRAIN - 1) / GRAIN * GRAIN; }

struct Arena {
  uint8_t* start;
  uint16_t size;     // bytes in the system-heap block
  uint16_t largest;  // see refresh_largest
  uint16_t rover;    // free block where the next search starts; 0 when none is free
  bool pending;      // holds blocks freed in the current batch, not yet merged or listed
  uint32_t pos;      // this arena's position in the index
};

struct State {
  Arena* arenas = nullptr;    // ordered by address
  uint32_t* index = nullptr;  // arena numbers in ascending order of largest; same block as arenas
  uint32_t count = 0;
  uint32_t capacity = 0;
  uint32_t last = NONE;  // arena used by the last small allocation
  uint32_t found = NONE;  // arena found by the last search for an address: frees come in runs
  int batch_depth = 0;
  size_t arena_bytes = 0;
  size_t heap_blocks = 0;
};

State st;
State saved_state;

// ---- Bytes and words inside an arena ----

uint16_t get16(const uint8_t* at) {
  uint16_t v;
  std::memcpy(&v, at, 2);
  return v;
}

void put16(uint8_t* at, size_t v) {
  auto w = static_cast<uint16_t>(v);
  std::memcpy(at, &w, 2);
}

bool is_free_tag(uint8_t tag) { return tag & FREE_BIT; }

uint16_t region_end(const Arena& ar) {
  return static_cast<uint16_t>(FIRST + (ar.size - FIRST) / GRAIN * GRAIN);
}

// Size of the block starting at o, read from its first tag.
size_t size_at(const uint8_t* a, size_t o) {
  uint8_t tag = a[o];
  if (!is_free_tag(tag)) return tag * GRAIN;
  if (tag == 0xFF) return get16(a + o + 5);
  return (tag & ~FREE_BIT) * GRAIN;
}

// Size of the free block that ends just before o, read from its last tag.
size_t free_size_before(const uint8_t* a, size_t o) {
  uint8_t tag = a[o - 1];
  if (tag == 0xFF) return get16(a + o - 3);
  return (tag & ~FREE_BIT) * GRAIN;
}

void tag_used(uint8_t* a, size_t o, size_t t) {
  a[o] = a[o + t - 1] = static_cast<uint8_t>(t / GRAIN);
}

void tag_free(uint8_t* a, size_t o, size_t t) {
  if (t / GRAIN <= SHORT_FREE_UNITS) {
    a[o] = a[o + t - 1] = static_cast<uint8_t>(FREE_BIT | t / GRAIN);
    return;
  }
  a[o] = a[o + t - 1] = 0xFF;
  put16(a + o + 5, t);
  put16(a + o + t - 3, t);
}

uint16_t next_of(const uint8_t* a, size_t o) { return get16(a + o + 1); }
uint16_t prev_of(const uint8_t* a, size_t o) { return get16(a + o + 3); }
void set_next(uint8_t* a, size_t o, size_t to) { put16(a + o + 1, to); }
void set_prev(uint8_t* a, size_t o, size_t to) { put16(a + o + 3, to); }

// ---- The free list of one arena ----

void link_alone(uint8_t* a, size_t o) {
  set_next(a, o, o);
  set_prev(a, o, o);
}

void link_after(uint8_t* a, size_t at, size_t o) {
  uint16_t n = next_of(a, at);
  set_next(a, at, o);
  set_prev(a, o, at);
  set_next(a, o, n);
  set_prev(a, n, o);
}

// Unlinks o, which must not be the only block in the list.
void unlink(uint8_t* a, size_t o) {
  uint16_t n = next_of(a, o), p = prev_of(a, o);
  set_next(a, p, n);
  set_prev(a, n, p);
}

// The free block at o takes the list place of the free block at old.
void replace(uint8_t* a, size_t old, size_t o) {
  uint16_t n = next_of(a, old), p = prev_of(a, old);
  if (n == old) {
    link_alone(a, o);
    return;
  }
  set_next(a, p, o);
  set_prev(a, n, o);
  set_next(a, o, n);
  set_prev(a, o, p);
}

// ---- The arena table and its index ----

// Moves arena i to its place in the index after its largest changed.
void place_in_index(uint32_t i) {
  Arena* ar = st.arenas;
  uint32_t* ix = st.index;
  uint16_t v = ar[i].largest;
  uint32_t p = ar[i].pos;
  while (p > 0 && ar[ix[p - 1]].largest > v) {
    ix[p] = ix[p - 1];
    ar[ix[p]].pos = p;
    --p;
  }
  while (p + 1 < st.count && ar[ix[p + 1]].largest < v) {
    ix[p] = ix[p + 1];
    ar[ix[p]].pos = p;
    ++p;
  }
  ix[p] = i;
  ar[i].pos = p;
}

// `largest` is either the exact size of the arena's biggest free block, or, when that is BIG_BLOCK
// or more, at least the size of one free block of BIG_BLOCK or more: any arena whose largest is
// at least L then has a block of L. The walk stops at the first such block, which becomes the rover.
void refresh_largest(uint32_t i) {
  Arena& ar = st.arenas[i];
  size_t best = 0;
  if (ar.rover) {
    size_t o = ar.rover;
    do {
      size_t t = size_at(ar.start, o);
      if (t >= BIG_BLOCK) {
        ar.rover = static_cast<uint16_t>(o);
        best = t;
        break;
      }
      if (t > best) best = t;
      o = next_of(ar.start, o);
    } while (o != ar.rover);
  }
  ar.largest = static_cast<uint16_t>(best);
  place_in_index(i);
}

bool grow_table() {
  uint32_t cap = st.capacity + (st.capacity / 2 > INITIAL_ARENAS ? st.capacity / 2 : INITIAL_ARENAS);
  void* block = sys_malloc(cap * (sizeof(Arena) + sizeof(uint32_t)));
  if (!block) return false;
  auto* arenas = static_cast<Arena*>(block);
  auto* index = reinterpret_cast<uint32_t*>(arenas + cap);
  if (st.count) {
    std::memcpy(arenas, st.arenas, st.count * sizeof(Arena));
    std::memcpy(index, st.index, st.count * sizeof(uint32_t));
  }
  sys_free(st.arenas);
  st.arenas = arenas;
  st.index = index;
  st.capacity = cap;
  return true;
}

// Position of the last arena starting at or below address p, or NONE.
uint32_t arena_below(const void* p) {
  auto* at = static_cast<const uint8_t*>(p);
  uint32_t lo = 0, hi = st.count;  // arenas [0, lo) start at or below p
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (st.arenas[mid].start <= at) lo = mid + 1;
    else hi = mid;
  }
  return lo == 0 ? NONE : lo - 1;
}

bool holds(const Arena& ar, const void* p) {
  auto* at = static_cast<const uint8_t*>(p);
  return ar.start <= at && at < ar.start + ar.size;
}

uint32_t find_arena(const void* p) {
  if (st.found != NONE && holds(st.arenas[st.found], p)) return st.found;
  uint32_t i = arena_below(p);
  if (i == NONE || !holds(st.arenas[i], p)) return NONE;
  st.found = i;
  return i;
}

// Makes a new arena, as big as can be had, and enters it; its table position, or NONE.
uint32_t make_arena() {
  if (st.count == st.capacity && !grow_table()) return NONE;
  uint8_t* mem = nullptr;
  size_t size = ARENA_BYTES;
  for (; size >= MIN_ARENA_BYTES; size /= 2) {
    mem = static_cast<uint8_t*>(sys_malloc(size));
    if (mem) break;
  }
  if (!mem) return NONE;

  uint32_t below = arena_below(mem);
  uint32_t i = below == NONE ? 0 : below + 1;
  std::memmove(st.arenas + i + 1, st.arenas + i, (st.count - i) * sizeof(Arena));
  for (uint32_t k = 0; k < st.count; ++k)
    if (st.index[k] >= i) ++st.index[k];
  if (st.last != NONE && st.last >= i) ++st.last;
  if (st.found != NONE && st.found >= i) ++st.found;

  Arena& ar = st.arenas[i];
  ar = Arena{mem, static_cast<uint16_t>(size), 0, FIRST, false, st.count};
  size_t end = region_end(ar);
  tag_free(mem, FIRST, end - FIRST);
  link_alone(mem, FIRST);
  ar.largest = static_cast<uint16_t>(end - FIRST);
  st.index[st.count] = i;
  ++st.count;
  st.arena_bytes += size;
  place_in_index(i);
  return i;
}

// An arena with a free block of L bytes: the last one used when it has one, else the one with
// the smallest such largest, else a new one. NONE when no arena can be had.
uint32_t pick_arena(size_t L) {
  if (st.last != NONE && st.arenas[st.last].largest >= L) return st.last;
  uint32_t lo = 0, hi = st.count;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (st.arenas[st.index[mid]].largest < L) lo = mid + 1;
    else hi = mid;
  }
  return lo < st.count ? st.index[lo] : make_arena();
}

// Takes a block of L bytes from arena i, which has one: the first fit from the rover.
void* carve(uint32_t i, size_t L) {
  Arena& ar = st.arenas[i];
  uint8_t* a = ar.start;
  size_t o = ar.rover, g;
  while ((g = size_at(a, o)) < L) {
    o = next_of(a, o);
    assert(o != ar.rover && "largest promised a block that is not there");
  }
  if (g == L) {
    uint16_t n = next_of(a, o);
    if (n == o) {
      ar.rover = 0;
    } else {
      unlink(a, o);
      ar.rover = n;
    }
  } else {
    // The rest stays free in the block's place, and the next search starts there.
    size_t rest = o + L;
    replace(a, o, rest);
    tag_free(a, rest, g - L);
    ar.rover = static_cast<uint16_t>(rest);
  }
  tag_used(a, o, L);
  if (g >= ar.largest) refresh_largest(i);
  return a + o + 1;
}

// ---- Heap blocks ----

void* heap_alloc(size_t n) {
  auto* base = static_cast<uint8_t*>(sys_malloc(n + HEAP_HEADER));
  if (!base) return nullptr;
  for (size_t k = 0; k < HEAP_HEADER - 1; ++k) base[k] = static_cast<uint8_t>(n >> (8 * k));
  base[HEAP_HEADER - 1] = HEAP_TAG;
  ++st.heap_blocks;
  return base + HEAP_HEADER;
}

bool is_heap(const void* p) { return static_cast<const uint8_t*>(p)[-1] == HEAP_TAG; }

uint8_t* heap_base(void* p) { return static_cast<uint8_t*>(p) - HEAP_HEADER; }

size_t heap_size(const void* p) {
  auto* base = static_cast<const uint8_t*>(p) - HEAP_HEADER;
  size_t n = 0;
  for (size_t k = 0; k < HEAP_HEADER - 1; ++k) n |= size_t{base[k]} << (8 * k);
  return n;
}

void heap_free(void* p) {
  --st.heap_blocks;
  sys_free(heap_base(p));
}

// ---- Small blocks ----

void* small_alloc(size_t n) {
  size_t L = block_for(n);
  uint32_t i = pick_arena(L);
  if (i == NONE) return heap_alloc(n);  // no arena to be had: the heap may still have room
  st.last = i;
  return carve(i, L);
}

// Frees the used block at offset o of arena i, merging it with free neighbours.
void arena_free(uint32_t i, size_t o) {
  Arena& ar = st.arenas[i];
  uint8_t* a = ar.start;
  size_t t = size_at(a, o);
  if (st.batch_depth > 0) {
    // Only retagged: batch_free_end merges and lists the whole arena in one pass.
    a[o] = a[o + t - 1] = static_cast<uint8_t>(FREE_BIT | t / GRAIN);
    ar.pending = true;
    return;
  }
  size_t start = o, size = t;
  if (!ar.rover) {
    link_alone(a, o);
  } else {
    bool prev_free = o > FIRST && is_free_tag(a[o - 1]);
    bool next_free = o + t < region_end(ar) && is_free_tag(a[o + t]);
    if (prev_free) {  // the block before stays in its list place and grows
      size_t ps = free_size_before(a, o);
      start -= ps;
      size += ps;
    }
    if (next_free) {
      size_t n = o + t;
      size += size_at(a, n);
      if (prev_free) unlink(a, n);
      else replace(a, n, o);
    }
    if (!prev_free && !next_free) link_after(a, ar.rover, o);
  }
  tag_free(a, start, size);
  ar.rover = static_cast<uint16_t>(start);
  if (size > ar.largest) {
    ar.largest = static_cast<uint16_t>(size);
    place_in_index(i);
  }
}

// Merges every run of adjacent free blocks of arena i into one and relists them in address order.
// The index is left for the caller to put in order.
void merge_arena(uint32_t i) {
  Arena& ar = st.arenas[i];
  uint8_t* a = ar.start;
  size_t end = region_end(ar), o = FIRST, first = 0, tail = 0, best = 0;
  while (o < end) {
    if (!is_free_tag(a[o])) {
      o += size_at(a, o);
      continue;
    }
    size_t run = o, len = 0;
    while (o < end && is_free_tag(a[o])) {
      size_t t = size_at(a, o);
      len += t;
      o += t;
    }
    tag_free(a, run, len);
    if (first) {
      set_next(a, tail, run);
      set_prev(a, run, tail);
    } else {
      first = run;
    }
    tail = run;
    if (len > best) best = len;
  }
  if (first) {
    set_next(a, tail, first);
    set_prev(a, first, tail);
  }
  ar.rover = static_cast<uint16_t>(first);
  ar.largest = static_cast<uint16_t>(best);
  ar.pending = false;
}

// Sorts the whole index at once: after a batch, moving each merged arena into place one by one
// would cost a pass over the index per arena.
void sort_index() {
  std::stable_sort(st.index, st.index + st.count,
                   [](uint32_t x, uint32_t y) { return st.arenas[x].largest < st.arenas[y].largest; });
  for (uint32_t p = 0; p < st.count; ++p) st.arenas[st.index[p]].pos = p;
}

}  // namespace

int memory_init() {
  if (st.count > 0) return 0;
  return make_arena() == NONE ? -1 : 0;
}

void memory_exit() {
  for (uint32_t i = 0; i < st.count; ++i) sys_free(st.arenas[i].start);
  sys_free(st.arenas);
  size_t heap_blocks = st.heap_blocks;  // they outlive the arenas
  st = State{};
  st.heap_blocks = heap_blocks;
}

void* alloc(size_t n, int* err) {
  if (n == 0) return nullptr;
  if (n > MAX_REQUEST) return fail(err);
  void* p = n <= SMALL_MAX ? small_alloc(n) : heap_alloc(n);
  return p ? p : fail(err);
}

void free(void* p) {
  if (!p) return;
  if (is_heap(p)) {
    heap_free(p);
    return;
  }
  uint32_t i = find_arena(p);
  if (i == NONE) return;  // not ours: nothing safe to do
  arena_free(i, static_cast<uint8_t*>(p) - 1 - st.arenas[i].start);
}

void* realloc(void* p, size_t n, int* err) {
  if (!p) return alloc(n, err);
  if (n == 0) {
    free(p);
    return nullptr;
  }
  if (n > MAX_REQUEST) return fail(err);
  size_t old;
  if (is_heap(p)) {
    old = heap_size(p);
    if (n > SMALL_MAX) {
      auto* base = static_cast<uint8_t*>(sys_realloc(heap_base(p), n + HEAP_HEADER));
      if (!base) return fail(err);
      for (size_t k = 0; k < HEAP_HEADER - 1; ++k) base[k] = static_cast<uint8_t>(n >> (8 * k));
      return base + HEAP_HEADER;
    }
  } else {
    size_t t = static_cast<uint8_t*>(p)[-1] * GRAIN;
    if (n <= SMALL_MAX && block_for(n) == t) return p;
    old = t - 2;
  }
  void* q = n <= SMALL_MAX ? small_alloc(n) : heap_alloc(n);
  if (!q) return fail(err);
  std::memcpy(q, p, old < n ? old : n);
  free(p);
  return q;
}

void batch_free_begin() { ++st.batch_depth; }

void batch_free_end() {
  if (st.batch_depth == 0 || --st.batch_depth > 0) return;
  bool merged = false;
  for (uint32_t i = 0; i < st.count; ++i)
    if (st.arenas[i].pending) {
      merge_arena(i);
      merged = true;
    }
  if (merged) sort_index();
}

Stats stats() { return {st.count, st.arena_bytes, st.heap_blocks}; }

// ---- Introspection ----

size_t probe::block_size(const void* p) {
  return is_heap(p) ? 0 : static_cast<const uint8_t*>(p)[-1] * GRAIN;
}

bool probe::is_heap_block(const void* p) { return is_heap(p); }

probe::Where probe::where(const void* p) {
  uint32_t i = is_heap(p) ? NONE : find_arena(p);
  if (i == NONE) return {-1, 0};
  return {static_cast<long>(i), static_cast<size_t>(static_cast<const uint8_t*>(p) - 1 - st.arenas[i].start)};
}

std::vector<probe::Block> probe::arena_blocks(size_t i) {
  std::vector<Block> out;
  if (i >= st.count) return out;
  const Arena& ar = st.arenas[i];
  for (size_t o = FIRST, end = region_end(ar); o < end;) {
    size_t t = size_at(ar.start, o);
    if (t == 0) break;  // a broken tag; check_heap names it
    out.push_back({o, t, is_free_tag(ar.start[o])});
    o += t;
  }
  return out;
}

std::vector<probe::Block> probe::free_list(size_t i) {
  std::vector<Block> out;
  if (i >= st.count || !st.arenas[i].rover) return out;
  const Arena& ar = st.arenas[i];
  size_t o = ar.rover;
  do {
    out.push_back({o, size_at(ar.start, o), true});
    o = next_of(ar.start, o);
  } while (o != ar.rover && out.size() <= ARENA_BYTES / GRAIN);
  return out;
}

namespace {

std::string arena_fault(uint32_t i) {
  const Arena& ar = st.arenas[i];
  const uint8_t* a = ar.start;
  std::string at = "arena " + std::to_string(i) + ": ";
  size_t end = region_end(ar);
  std::vector<bool> free_at(end, false);
  size_t free_blocks = 0, biggest = 0;
  bool last_free = false;
  size_t o = FIRST;
  while (o < end) {
    uint8_t tag = a[o];
    size_t t = size_at(a, o);
    std::string blk = at + "block at " + std::to_string(o) + ": ";
    if (t < GRAIN || t % GRAIN || o + t > end) return blk + "bad size " + std::to_string(t);
    if (a[o + t - 1] != tag) return blk + "end tag differs";
    bool is_free = is_free_tag(tag);
    if (!is_free && t > BIG_BLOCK) return blk + "used block too big";
    if (tag == 0xFF && (t / GRAIN <= SHORT_FREE_UNITS || get16(a + o + t - 3) != t))
      return blk + "bad long free block";
    if (is_free && last_free && !ar.pending) return blk + "two free blocks side by side";
    if (is_free) {
      free_at[o] = true;
      ++free_blocks;
      if (t > biggest) biggest = t;
    }
    last_free = is_free;
    o += t;
  }
  // The list: every member is a free block, the links agree both ways, and (outside a batch)
  // every free block is on it.
  size_t listed = 0, listed_biggest = 0;
  if (ar.rover) {
    size_t x = ar.rover;
    do {
      if (x >= end || !free_at[x]) return at + "list holds " + std::to_string(x) + ", not a free block";
      if (prev_of(a, next_of(a, x)) != x) return at + "links disagree at " + std::to_string(x);
      if (++listed > free_blocks) return at + "list does not close";
      size_t t = size_at(a, x);
      if (t > listed_biggest) listed_biggest = t;
      x = next_of(a, x);
    } while (x != ar.rover);
  }
  if (!ar.pending && listed != free_blocks) return at + "free blocks missing from the list";
  if (!ar.pending && listed_biggest != biggest) return at + "listed sizes disagree";
  if (ar.largest > listed_biggest) return at + "largest promises more than there is";
  if (ar.largest < BIG_BLOCK && ar.largest != listed_biggest) return at + "largest is stale";
  return {};
}

}  // namespace

std::string probe::check_heap() {
  for (uint32_t i = 0; i < st.count; ++i) {
    const Arena& ar = st.arenas[i];
    if (i > 0 && st.arenas[i - 1].start + st.arenas[i - 1].size > ar.start)
      return "arena table out of address order at " + std::to_string(i);
    if (ar.pending && st.batch_depth == 0) return "arena " + std::to_string(i) + " left pending";
    std::string fault = arena_fault(i);
    if (!fault.empty()) return fault;
  }
  for (uint32_t p = 0; p < st.count; ++p) {
    uint32_t i = st.index[p];
    if (i >= st.count || st.arenas[i].pos != p) return "index entry " + std::to_string(p) + " is wrong";
    if (p > 0 && st.arenas[st.index[p - 1]].largest > st.arenas[i].largest)
      return "index out of order at " + std::to_string(p);
  }
  if (st.last != NONE && st.last >= st.count) return "last arena out of range";
  if (st.found != NONE && st.found >= st.count) return "found arena out of range";
  return {};
}

void probe::enter_fresh_heap() {
  saved_state = st;
  st = State{};
}

void probe::leave_fresh_heap() {
  heap_budget = -1;
  memory_exit();
  st = saved_state;
  saved_state = State{};
}

#endif

}  // namespace wyr::mem
