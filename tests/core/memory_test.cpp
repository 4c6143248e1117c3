#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/records.h"

namespace wyr::mem {
namespace {

#ifdef WYR_SYSTEM_HEAP
constexpr bool kArenas = false;
#else
constexpr bool kArenas = true;
#endif

// Every test starts from an allocator with nothing in it, so other tests' blocks cannot disturb
// what it looks at; the budget is lifted again at the end.
class MemoryContract : public ::testing::Test {
 protected:
  void SetUp() override {
    probe::enter_fresh_heap();
    entered_ = true;
  }
  void TearDown() override {
    if (entered_) probe::leave_fresh_heap();
  }

 private:
  bool entered_ = false;
};

// Tests that look inside the arenas; a system-heap build has none.
class MemoryArena : public MemoryContract {
 protected:
  void SetUp() override {
    if (!kArenas) GTEST_SKIP() << "every block is on the system heap in this build";
    MemoryContract::SetUp();
  }
};

bool aligned(const void* p) { return reinterpret_cast<uintptr_t>(p) % 8 == 0; }

// A recognisable content for a block: byte k of block `id` is fill_byte(id, k).
uint8_t fill_byte(unsigned id, size_t k) { return static_cast<uint8_t>(id * 31 + k * 7 + 1); }

void fill(void* p, size_t n, unsigned id) {
  for (size_t k = 0; k < n; ++k) static_cast<uint8_t*>(p)[k] = fill_byte(id, k);
}

// Index of the first byte that differs from the fill, or n.
size_t first_wrong(const void* p, size_t n, unsigned id) {
  for (size_t k = 0; k < n; ++k)
    if (static_cast<const uint8_t*>(p)[k] != fill_byte(id, k)) return k;
  return n;
}

// ---- The contract: holds in both builds ----

TEST_F(MemoryContract, ZeroSizeAndNullAreQuiet) {
  int err = 0;
  EXPECT_EQ(alloc(0, &err), nullptr);
  EXPECT_EQ(alloc_zeroed(0, &err), nullptr);
  EXPECT_EQ(err, 0);
  free(nullptr);

  void* p = realloc(nullptr, 20, &err);
  ASSERT_NE(p, nullptr);
  fill(p, 20, 1);
  EXPECT_EQ(realloc(p, 0, &err), nullptr);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(stats().heap_blocks, 0u);
  EXPECT_EQ(probe::check_heap(), "");
}

TEST_F(MemoryContract, BlocksAreAlignedSeparateAndZeroedOnRequest) {
  const size_t sizes[] = {1, 6, 7, 8, 31, 32, 33, 130, 131, 132, 1040, 70000};
  std::vector<void*> blocks;
  unsigned id = 0;
  for (size_t n : sizes) {
    void* p = alloc(n);
    ASSERT_NE(p, nullptr) << n;
    EXPECT_TRUE(aligned(p)) << n;
    fill(p, n, id++);
    blocks.push_back(p);
  }
  id = 0;
  for (size_t k = 0; k < blocks.size(); ++k, ++id) {
    EXPECT_EQ(first_wrong(blocks[k], sizes[k], id), sizes[k]) << "block of " << sizes[k];
    free(blocks[k]);
  }
  // The same sizes again reuse the dirty blocks; alloc_zeroed must clear them.
  for (size_t n : sizes) {
    auto* p = static_cast<uint8_t*>(alloc_zeroed(n));
    ASSERT_NE(p, nullptr) << n;
    EXPECT_TRUE(std::all_of(p, p + n, [](uint8_t b) { return b == 0; })) << n;
    free(p);
  }
  EXPECT_EQ(probe::check_heap(), "");
}

TEST_F(MemoryContract, ReallocKeepsTheLeadingBytes) {
  const std::pair<size_t, size_t> cases[] = {
      {10, 10}, {10, 12},  {10, 200}, {200, 10},  {131, 132},  {132, 131},
      {6, 7},   {100, 20}, {40, 131}, {500, 5000}, {5000, 20}, {3000, 300},
  };
  unsigned id = 0;
  for (auto [from, to] : cases) {
    SCOPED_TRACE(testing::Message() << from << " -> " << to);
    void* p = alloc(from);
    ASSERT_NE(p, nullptr);
    fill(p, from, ++id);
    int err = 0;
    void* q = realloc(p, to, &err);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(aligned(q));
    size_t kept = std::min(from, to);
    EXPECT_EQ(first_wrong(q, kept, id), kept);
    std::memset(q, 0x5A, to);  // the whole new size is the caller's
    free(q);
  }
  EXPECT_EQ(probe::check_heap(), "");
}

TEST_F(MemoryContract, ImpossibleSizesFailAndKeepTheOldBlock) {
  int err = 0;
  EXPECT_EQ(alloc(SIZE_MAX, &err), nullptr);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(alloc(SIZE_MAX - 4), nullptr);  // no error flag given: still no crash
  err = 0;
  EXPECT_EQ(alloc_zeroed(SIZE_MAX, &err), nullptr);
  EXPECT_EQ(err, -1);

  for (size_t n : {size_t{10}, size_t{300}}) {
    void* p = alloc(n);
    ASSERT_NE(p, nullptr);
    fill(p, n, 7);
    err = 0;
    EXPECT_EQ(realloc(p, SIZE_MAX, &err), nullptr);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(first_wrong(p, n, 7), n);
    free(p);
  }
}

TEST_F(MemoryContract, ExhaustedHeapFailsAndKeepsTheOldBlock) {
  void* small = alloc(10);
  void* big = alloc(300);
  ASSERT_TRUE(small && big);
  fill(small, 10, 1);
  fill(big, 300, 2);
  probe::set_heap_budget(0);

  int err = 0;
  EXPECT_EQ(realloc(small, 500, &err), nullptr);
  EXPECT_EQ(err, -1);
  err = 0;
  EXPECT_EQ(realloc(big, 5000, &err), nullptr);
  EXPECT_EQ(err, -1);
  err = 0;
  EXPECT_EQ(alloc(1000, &err), nullptr);
  EXPECT_EQ(err, -1);

  EXPECT_EQ(first_wrong(small, 10, 1), 10u);
  EXPECT_EQ(first_wrong(big, 300, 2), 300u);
  probe::set_heap_budget(-1);
  free(small);
  free(big);
}

TEST_F(MemoryContract, CopyBytesAllowsOverlap) {
  struct Case {
    size_t dst, src, count;
    const char* want;
  };
  const Case cases[] = {
      {2, 0, 5, "0101234789"},  // forwards over itself
      {0, 2, 5, "2345656789"},  // backwards over itself
      {5, 0, 3, "0123401289"},  // apart
      {3, 3, 4, "0123456789"},  // onto itself
      {1, 0, 0, "0123456789"},  // nothing
  };
  for (const Case& c : cases) {
    char buf[] = "0123456789";
    copy_bytes(buf + c.dst, buf + c.src, c.count);
    EXPECT_STREQ(buf, c.want) << c.dst << " " << c.src << " " << c.count;
  }
  copy_bytes(nullptr, nullptr, 0);
}

TEST_F(MemoryContract, DupTextMakesAnIndependentCopy) {
  std::string long_text(200, 'x');
  for (const char* text : {"", "hello", long_text.c_str()}) {
    char* copy = dup_text(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, text);
    free(copy);
  }
  EXPECT_EQ(dup_text(nullptr), nullptr);
}

// A "file": line nodes with their texts, allocated the way the line store does.
struct LineFile {
  std::vector<TextLine*> lines;

  void build(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    for (size_t k = 0; k < count; ++k) {
      auto* l = static_cast<TextLine*>(alloc_zeroed(sizeof(TextLine)));
      ASSERT_NE(l, nullptr);
      l->len = static_cast<int32_t>(rng() % 101);
      if (l->len) {
        l->text = static_cast<char*>(alloc(l->len));
        ASSERT_NE(l->text, nullptr);
        fill(l->text, l->len, static_cast<unsigned>(lines.size()));
      }
      lines.push_back(l);
    }
  }

  bool intact() const {
    for (size_t k = 0; k < lines.size(); ++k)
      if (lines[k]->len && first_wrong(lines[k]->text, lines[k]->len, static_cast<unsigned>(k)) !=
                               static_cast<size_t>(lines[k]->len))
        return false;
    return true;
  }

  void release() {
    for (TextLine* l : lines) {
      free(l->text);
      free(l);
    }
    lines.clear();
  }
};

TEST_F(MemoryContract, BatchFreeLeavesOtherBlocksAlone) {
  LineFile closing, staying;
  closing.build(3000, 1);
  staying.build(500, 2);
  ASSERT_FALSE(HasFatalFailure());

  batch_free_begin();
  batch_free_begin();  // brackets may nest; only the outermost end merges
  closing.release();
  batch_free_end();
  void* during = alloc(50);  // allocating inside a batch is allowed
  ASSERT_NE(during, nullptr);
  fill(during, 50, 9);
  batch_free_end();
  batch_free_end();  // an unmatched end does nothing

  EXPECT_TRUE(staying.intact());
  EXPECT_EQ(first_wrong(during, 50, 9), 50u);
  EXPECT_EQ(probe::check_heap(), "");
  closing.build(3000, 3);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(staying.intact());
  EXPECT_TRUE(closing.intact());
  closing.release();
  staying.release();
  free(during);
  EXPECT_EQ(probe::check_heap(), "");
}

// Random allocations, frees and reallocations of random sizes, some frees in batches; every
// block's content is checked before it goes, and the arenas are checked as a whole now and then.
TEST_F(MemoryContract, RandomWorkloadKeepsEveryBlockIntact) {
  struct Live {
    void* p;
    size_t n;
    unsigned id;
  };
  std::vector<Live> live;
  std::mt19937 rng(12345);
  unsigned next_id = 0;
  auto random_size = [&]() -> size_t {
    unsigned r = rng() % 100;
    if (r < 75) return 1 + rng() % SMALL_MAX;
    if (r < 95) return SMALL_MAX + 1 + rng() % 1000;
    return 0;
  };
  auto take = [&](size_t k) {
    Live b = live[k];
    live[k] = live.back();
    live.pop_back();
    return b;
  };

  // The live set grows to about 3000 blocks, then hovers there.
  for (int step = 0; step < 60000; ++step) {
    unsigned op = rng() % 100;
    if (live.empty() || op < (live.size() < 3000 ? 60u : 40u)) {
      size_t n = random_size();
      int err = 0;
      void* p = alloc(n, &err);
      ASSERT_EQ(err, 0);
      if (n == 0) {
        ASSERT_EQ(p, nullptr);
        continue;
      }
      ASSERT_NE(p, nullptr);
      ASSERT_TRUE(aligned(p));
      fill(p, n, next_id);
      live.push_back({p, n, next_id++});
    } else if (op < 88) {
      Live b = take(rng() % live.size());
      ASSERT_EQ(first_wrong(b.p, b.n, b.id), b.n) << "step " << step;
      free(b.p);
    } else if (op < 99) {
      Live b = take(rng() % live.size());
      size_t n = random_size();
      void* q = realloc(b.p, n);
      if (n == 0) {
        ASSERT_EQ(q, nullptr);
        continue;
      }
      ASSERT_NE(q, nullptr);
      size_t kept = std::min(b.n, n);
      ASSERT_EQ(first_wrong(q, kept, b.id), kept) << "step " << step;
      fill(q, n, next_id);
      live.push_back({q, n, next_id++});
    } else {
      batch_free_begin();
      for (int k = 0; k < 10 && !live.empty(); ++k) {
        Live b = take(rng() % live.size());
        ASSERT_EQ(first_wrong(b.p, b.n, b.id), b.n) << "step " << step;
        free(b.p);
      }
      batch_free_end();
    }
    if (step % 1000 == 0) {
      ASSERT_EQ(probe::check_heap(), "") << "step " << step;
    }
  }
  if (kArenas) {
    EXPECT_GT(stats().arenas, 1u);  // the workload spans several arenas
  }

  for (Live& b : live) {
    ASSERT_EQ(first_wrong(b.p, b.n, b.id), b.n);
    free(b.p);
  }
  EXPECT_EQ(stats().heap_blocks, 0u);
  EXPECT_EQ(probe::check_heap(), "");
  for (size_t i = 0; i < stats().arenas; ++i)
    EXPECT_EQ(probe::arena_blocks(i).size(), 1u) << "arena " << i << " is not one free block";
}

// ---- Inside the arenas ----

TEST_F(MemoryArena, RequestSizesMapToBlocks) {
  const std::pair<size_t, size_t> cases[] = {
      {1, 8},   {2, 8},   {6, 8},    {7, 16},   {14, 16},  {15, 24},
      {sizeof(TextLine), 40}, {126, 128}, {127, 136}, {131, 136},
  };
  for (auto [n, block] : cases) {
    void* p = alloc(n);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(probe::is_heap_block(p)) << n;
    EXPECT_EQ(probe::block_size(p), block) << n;
    free(p);
  }
  void* p = alloc(SMALL_MAX + 1);
  EXPECT_TRUE(probe::is_heap_block(p));
  EXPECT_EQ(stats().heap_blocks, 1u);
  free(p);
  EXPECT_EQ(stats().heap_blocks, 0u);
}

TEST_F(MemoryArena, FreeingNeighboursInAnyOrderLeavesOneBlock) {
  const size_t sizes[3] = {10, 20, 131};  // blocks of 16, 24 and 136 bytes
  int order[3] = {0, 1, 2};
  do {
    SCOPED_TRACE(testing::Message() << "order " << order[0] << order[1] << order[2]);
    void* b[3];
    for (int k = 0; k < 3; ++k) b[k] = alloc(sizes[k]);
    void* fence = alloc(10);  // keeps the three apart from the arena's free rest
    probe::Where first = probe::where(b[0]);
    ASSERT_GE(first.arena, 0);
    for (int k : order) {
      free(b[k]);
      ASSERT_EQ(probe::check_heap(), "");
    }
    auto blocks = probe::arena_blocks(first.arena);
    auto at = std::find_if(blocks.begin(), blocks.end(),
                           [&](const probe::Block& x) { return x.offset == first.offset; });
    ASSERT_NE(at, blocks.end());
    EXPECT_TRUE(at->free);
    EXPECT_EQ(at->size, 16u + 24u + 136u);
    ASSERT_NE(at + 1, blocks.end());
    EXPECT_FALSE((at + 1)->free);  // the fence
    free(fence);
  } while (std::next_permutation(order, order + 3));
  EXPECT_EQ(probe::arena_blocks(0).size(), 1u);
}

TEST_F(MemoryArena, ReallocChoosesTheBlock) {
  enum Expect { SAME, ARENA, HEAP };
  struct Case {
    size_t from, to;
    Expect expect;
  };
  const Case cases[] = {
      {10, 10, SAME},  {10, 14, SAME},   {10, 15, ARENA},   {10, 1, ARENA},
      {10, 200, HEAP}, {200, 10, ARENA}, {200, 131, ARENA}, {131, 132, HEAP},
      {300, 400, HEAP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    void* p = alloc(c.from);
    fill(p, c.from, 3);
    void* q = realloc(p, c.to);
    ASSERT_NE(q, nullptr);
    if (c.expect == SAME) {
      EXPECT_EQ(q, p);
    }
    EXPECT_EQ(probe::is_heap_block(q), c.expect == HEAP);
    size_t kept = std::min(c.from, c.to);
    EXPECT_EQ(first_wrong(q, kept, 3), kept);
    free(q);
  }
  EXPECT_EQ(stats().heap_blocks, 0u);
  EXPECT_EQ(probe::check_heap(), "");
}

TEST_F(MemoryArena, BatchFreeMergesEachRunIntoOneBlock) {
  // A 10,000-line file, with blocks of other owners between every thousand lines.
  LineFile file;
  std::vector<void*> others;
  for (int chunk = 0; chunk < 10; ++chunk) {
    file.build(1000, chunk);
    others.push_back(alloc(1 + chunk * 13));
  }
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GT(stats().arenas, 1u);
  size_t arenas = stats().arenas;

  batch_free_begin();
  file.release();
  batch_free_end();

  // check_heap finds no two free blocks side by side, and all that is used is the others'.
  EXPECT_EQ(probe::check_heap(), "");
  size_t used = 0;
  for (size_t i = 0; i < arenas; ++i)
    for (const probe::Block& b : probe::arena_blocks(i)) used += !b.free;
  EXPECT_EQ(used, others.size());
  for (void* p : others) {
    probe::Where w = probe::where(p);
    auto blocks = probe::arena_blocks(w.arena);
    EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(),
                            [&](const probe::Block& b) { return b.offset == w.offset && !b.free; }));
  }
  for (void* p : others) free(p);
  for (size_t i = 0; i < arenas; ++i) EXPECT_EQ(probe::arena_blocks(i).size(), 1u) << "arena " << i;

  // Everything freed is found again: loading the file once more needs no new arena.
  for (int chunk = 0; chunk < 10; ++chunk) file.build(1000, chunk);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(stats().arenas, arenas);
  batch_free_begin();
  file.release();
  batch_free_end();
  EXPECT_EQ(probe::check_heap(), "");
}

TEST_F(MemoryArena, BatchFreeListsRunsInAddressOrder) {
  // Free every other line: the runs stay apart, one free block each.
  LineFile file;
  file.build(2000, 9);
  ASSERT_FALSE(HasFatalFailure());
  batch_free_begin();
  for (size_t k = 0; k < file.lines.size(); k += 2) {
    free(file.lines[k]->text);
    free(file.lines[k]);
    file.lines[k] = nullptr;
  }
  batch_free_end();
  EXPECT_EQ(probe::check_heap(), "");
  for (size_t i = 0; i < stats().arenas; ++i) {
    auto list = probe::free_list(i);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const probe::Block& a, const probe::Block& b) { return a.offset < b.offset; }))
        << "arena " << i;
  }
  for (TextLine* l : file.lines)
    if (l) {
      free(l->text);
      free(l);
    }
}

TEST_F(MemoryArena, FullArenaFallsBackToTheHeap) {
  ASSERT_EQ(memory_init(), 0);
  ASSERT_EQ(stats().arenas, 1u);
  probe::set_heap_budget(0);  // no new arena, no heap block

  std::vector<void*> blocks;
  int err = 0;
  while (void* p = alloc(SMALL_MAX, &err)) blocks.push_back(p);
  EXPECT_EQ(err, -1);
  ASSERT_GT(blocks.size(), 400u);
  // A smaller request still fits in the arena's rest.
  void* rest = alloc(100);
  ASSERT_NE(rest, nullptr);
  EXPECT_FALSE(probe::is_heap_block(rest));
  EXPECT_EQ(alloc(100), nullptr);

  probe::set_heap_budget(200);  // a heap block, but still no arena
  void* p = alloc(SMALL_MAX);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(probe::is_heap_block(p));
  EXPECT_EQ(stats().arenas, 1u);

  free(blocks.back());  // room again in the arena: it is used before the heap
  blocks.back() = alloc(SMALL_MAX);
  ASSERT_NE(blocks.back(), nullptr);
  EXPECT_FALSE(probe::is_heap_block(blocks.back()));

  free(p);
  free(rest);
  for (void* b : blocks) free(b);
  EXPECT_EQ(probe::check_heap(), "");
}

TEST_F(MemoryArena, ArenaShrinksToWhatTheHeapCanGive) {
  probe::set_heap_budget(5000);
  void* p = alloc(10);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(probe::is_heap_block(p));
  EXPECT_EQ(stats().arenas, 1u);
  EXPECT_GE(stats().arena_bytes, 1000u);
  EXPECT_LT(stats().arena_bytes, 5000u);
  free(p);
  memory_exit();

  probe::set_heap_budget(900);  // too little for any arena: a heap block
  p = alloc(10);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(probe::is_heap_block(p));
  EXPECT_EQ(stats().arenas, 0u);
  free(p);
}

TEST_F(MemoryArena, ExitReleasesArenasAndAllocationStartsOver) {
  EXPECT_EQ(memory_init(), 0);
  EXPECT_EQ(memory_init(), 0);  // a second call changes nothing
  EXPECT_EQ(stats().arenas, 1u);
  void* heap = alloc(500);
  fill(heap, 500, 4);

  memory_exit();
  EXPECT_EQ(stats().arenas, 0u);
  EXPECT_EQ(stats().arena_bytes, 0u);
  EXPECT_EQ(stats().heap_blocks, 1u);  // heap blocks do not live in arenas

  void* p = alloc(10);  // without memory_init, the first arena is made on demand
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(stats().arenas, 1u);
  EXPECT_EQ(first_wrong(heap, 500, 4), 500u);
  free(heap);
  free(p);
  EXPECT_EQ(probe::check_heap(), "");
}

}  // namespace
}  // namespace wyr::mem
