// Loads one file the way the command line does and saves it again through the line writer, and
// prints what each half cost: wall time and peak resident memory.
//
//   save_bench FILE [nosync] [repeat]
//
// The file is replaced by its own text (a temporary file beside it, flushed to the disk and
// renamed over it), as Save does. With "nosync" the flush to the disk is left out, to show the
// writer's own cost beside a plain copy. With "repeat" the save is done three times and the
// best time is given.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "headless.h"
#include "startup/command_line.h"
#include "core/memory.h"
#include "core/state.h"
#include "text/load.h"
#include "text/save.h"

namespace {

long peak_kib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace wyr;
  bool sync = true, repeat = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "nosync") == 0) {
      sync = false;
    } else if (std::strcmp(argv[i], "repeat") == 0) {
      repeat = true;
    } else {
      argc = 0;
    }
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: save_bench FILE [nosync] [repeat]\n");
    return 2;
  }
  if (!sync) save_io.fsync = [](int) { return 0; };
  if (!wyr::bench::start_headless()) return 1;

  auto start = std::chrono::steady_clock::now();
  if (load_into_window(argv[1], LOAD_FIRST | LOAD_COMMAND_LINE, cmd::Null) != 0) {
    std::fprintf(stderr, "save_bench: '%s' was not loaded\n", argv[1]);
    return 1;
  }
  const double load = since(start);
  const long loaded = peak_kib();

  FileRecord* f = state.file;
  double save = 0;
  for (int i = 0; i < (repeat ? 3 : 1); ++i) {
    start = std::chrono::steady_clock::now();
    if (write_lines(f->file_name, WRITE_CREATE, f, 1, f->length, WRITE_FILE) != 0) {
      std::perror("save_bench: save");
      return 1;
    }
    const double t = since(start);
    if (i == 0 || t < save) save = t;
  }
  std::printf("lines %d  load %.3f s  save %.3f s%s%s  peak RSS %.1f MiB (%.1f MiB after loading)\n", f->length,
              load, save, repeat ? " (best of 3)" : "", sync ? "" : " (no fsync)", peak_kib() / 1024.0,
              loaded / 1024.0);
  return 0;
}
