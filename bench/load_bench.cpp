// Loads one file the way the command line does and prints what it cost: wall time, peak
// resident memory, and memory per line.
//
//   load_bench FILE
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "headless.h"
#include "startup/command_line.h"
#include "core/memory.h"
#include "core/state.h"
#include "text/load.h"

namespace {

long peak_kib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace wyr;
  if (argc != 2) {
    std::fprintf(stderr, "usage: load_bench FILE\n");
    return 2;
  }
  if (!wyr::bench::start_headless()) return 1;

  const long before = peak_kib();
  const auto start = std::chrono::steady_clock::now();
  const int result = load_into_window(argv[1], LOAD_FIRST | LOAD_COMMAND_LINE, cmd::Null);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long after = peak_kib();
  if (result != 0) {
    std::fprintf(stderr, "load_bench: '%s' was not loaded\n", argv[1]);
    return 1;
  }
  const double lines = state.file->length;
  std::printf("lines %.0f  load %.3f s  peak RSS %.1f MiB  (%.1f MiB for the text)  %.1f bytes/line\n", lines,
              seconds, after / 1024.0, (after - before) / 1024.0, (after - before) * 1024.0 / lines);
  return 0;
}
