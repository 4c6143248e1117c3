// Loads a file the way the command line does, sorts all its lines as SortBoxBlock does (a line
// block, or a box over columns FIRST..LAST), and prints what the sort cost.
//
//   sort_bench FILE [FIRST LAST]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "headless.h"
#include "block/sort_block.h"
#include "core/chars.h"
#include "core/memory.h"
#include "core/state.h"
#include "startup/command_line.h"
#include "text/load.h"

int main(int argc, char** argv) {
  using namespace wyr;
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: sort_bench FILE [FIRST LAST]\n");
    return 2;
  }
  if (!wyr::bench::start_headless()) return 1;
  if (load_into_window(argv[1], LOAD_FIRST | LOAD_COMMAND_LINE, cmd::Null) != 0) {
    std::fprintf(stderr, "sort_bench: '%s' was not loaded\n", argv[1]);
    return 1;
  }
  FileRecord* f = state.file;
  SortKey key;
  if (argc == 4) {
    key.first_col = std::atoi(argv[2]);
    key.width = std::atoi(argv[3]) - key.first_col + 1;
  }
  key.table = match_case_map;
  const auto start = std::chrono::steady_clock::now();
  sort_lines(f, 1, f->length, key);
  const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  std::printf("lines %d  sort %.3f s  peak RSS %.1f MiB\n", f->length, t, u.ru_maxrss / 1024.0);
  return 0;
}
