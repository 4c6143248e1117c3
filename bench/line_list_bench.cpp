// The line list of a large file, held by the editor's allocator and by malloc/new.
//
// Builds 2,000,000 lines of 20..90 bytes (the same pseudo-random lengths every run), each a
// TextLine node plus its text, and prints side by side: the memory each line costs beyond its
// text, the time to build the list and the time to release it. Each variant runs in a child
// process of its own so that none inherits another's heap; the variants take turns for a few
// rounds and the best times are shown, since other work on the machine only ever adds time.
//
// Memory is the growth of the C heap's bytes in use (mallinfo2: in-use chunks with their
// headers, plus mapped blocks) and, as a cross-check, of the resident set size. For the editor's
// allocator the heap figure includes its arenas whole, unused tails included, and its table.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "core/records.h"

namespace {

constexpr long LINES = 2'000'000;
constexpr int MIN_LEN = 20;
constexpr int MAX_LEN = 90;
constexpr int ROUNDS = 3;

using wyr::TextLine;

// Line lengths from a fixed xorshift sequence.
struct Lengths {
  uint32_t state = 2463534242u;
  int next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return MIN_LEN + static_cast<int>(state % (MAX_LEN - MIN_LEN + 1));
  }
};

// The text lines are cut from.
char source[256];

size_t heap_in_use() {
  struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
}

size_t rss_bytes() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  size_t kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmRSS: %zu kB", &kb) == 1) break;
  std::fclose(f);
  return kb * 1024;
}

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// How a variant gets and releases nodes and texts.
struct Variant {
  const char* name;
  void (*setup)();
  TextLine* (*new_node)();
  char* (*new_text)(size_t n);
  void (*release_begin)();
  void (*release_node)(TextLine* l);
  void (*release_end)();
};

void nothing() {}

void editor_setup() {
  if (wyr::mem::memory_init() != 0) std::abort();
}
TextLine* editor_node() { return static_cast<TextLine*>(wyr::mem::alloc_zeroed(sizeof(TextLine))); }
char* editor_text(size_t n) { return static_cast<char*>(wyr::mem::alloc(n)); }
void editor_release(TextLine* l) {
  wyr::mem::free(l->text);
  wyr::mem::free(l);
}

TextLine* system_node() { return new TextLine{}; }
char* system_text(size_t n) { return static_cast<char*>(std::malloc(n)); }
void system_release(TextLine* l) {
  std::free(l->text);
  delete l;
}

const Variant variants[] = {
    {"wyr::mem, batch free", editor_setup, editor_node, editor_text, wyr::mem::batch_free_begin,
     editor_release, wyr::mem::batch_free_end},
    {"wyr::mem, one by one", editor_setup, editor_node, editor_text, nothing, editor_release, nothing},
    {"malloc/new", nothing, system_node, system_text, nothing, system_release, nothing},
};

struct Result {
  double heap_per_line, rss_per_line, build_ms, free_ms;
  size_t arenas, arena_bytes;
};

Result run(const Variant& v) {
  size_t heap0 = heap_in_use(), rss0 = rss_bytes();
  auto t0 = std::chrono::steady_clock::now();
  v.setup();
  Lengths lengths;
  TextLine* head = nullptr;
  TextLine* tail = nullptr;
  size_t text_bytes = 0;
  for (long k = 0; k < LINES; ++k) {
    TextLine* l = v.new_node();
    if (!l) std::abort();
    int len = lengths.next();
    l->text = v.new_text(len);
    if (!l->text) std::abort();
    std::memcpy(l->text, source + k % 128, len);
    l->len = static_cast<int32_t>(len);
    l->prev = tail;
    if (tail) tail->next = l;
    else head = l;
    tail = l;
    text_bytes += len;
  }
  double build_ms = ms_since(t0);
  size_t heap = heap_in_use() - heap0, rss = rss_bytes() - rss0;
  auto stats = wyr::mem::stats();

  t0 = std::chrono::steady_clock::now();
  v.release_begin();
  for (TextLine* l = head; l;) {
    TextLine* next = l->next;
    v.release_node(l);
    l = next;
  }
  v.release_end();
  double free_ms = ms_since(t0);

  double over = static_cast<double>(text_bytes);
  return {(static_cast<double>(heap) - over) / LINES, (static_cast<double>(rss) - over) / LINES,
          build_ms, free_ms, stats.arenas, stats.arena_bytes};
}

// Runs v in a child process; false when the child failed.
bool run_apart(const Variant& v, Result* out) {
  int fd[2];
  if (pipe(fd) != 0) return false;
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(fd[0]);
    Result r = run(v);
    _exit(write(fd[1], &r, sizeof r) == sizeof r ? 0 : 1);
  }
  close(fd[1]);
  bool ok = read(fd[0], out, sizeof *out) == sizeof *out;
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
  for (size_t k = 0; k < sizeof source; ++k) source[k] = static_cast<char>('a' + k % 26);
  std::printf("%ld lines of %d..%d bytes, %zu-byte line nodes\n\n", LINES, MIN_LEN, MAX_LEN,
              sizeof(TextLine));
  std::printf("%-22s %14s %14s %10s %10s\n", "", "bytes/line", "bytes/line", "build", "free");
  std::printf("%-22s %14s %14s %10s %10s\n", "allocator", "over text", "over text", "ms", "ms");
  std::printf("%-22s %14s %14s %10s %10s\n", "", "(heap)", "(RSS)", "(best)", "(best)");
  constexpr int N = sizeof variants / sizeof variants[0];
  Result best[N];
  for (int round = 0; round < ROUNDS; ++round)
    for (int k = 0; k < N; ++k) {
      Result r;
      if (!run_apart(variants[k], &r)) {
        std::printf("%s: failed\n", variants[k].name);
        return 1;
      }
      if (round == 0) best[k] = r;
      best[k].build_ms = std::min(best[k].build_ms, r.build_ms);
      best[k].free_ms = std::min(best[k].free_ms, r.free_ms);
    }
  for (int k = 0; k < N; ++k) {
    const Result& r = best[k];
    std::printf("%-22s %14.1f %14.1f %10.0f %10.0f", variants[k].name, r.heap_per_line,
                r.rss_per_line, r.build_ms, r.free_ms);
    if (r.arenas) std::printf("   (%zu arenas, %.1f MiB)", r.arenas, r.arena_bytes / 1048576.0);
    std::printf("\n");
  }
  return 0;
}
