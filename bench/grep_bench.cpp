// Runs a grep the way the command line starts one, into a results window, on an in-memory
// screen, and prints what it cost: wall time, files searched, result lines.
//
//   grep_bench -F=|-G= PATTERN NAME...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/console_device.h"
#include "screen/memory_console.h"
#include "search/search.h"
#include "startup/command_line.h"
#include "startup/startup.h"

int main(int argc, char** argv) {
  using namespace wyr;
  if (argc < 4) {
    std::fprintf(stderr, "usage: grep_bench -F=|-G= PATTERN NAME...\n");
    return 2;
  }
  // A home of its own, so that no configuration of the user's changes the run.
  char home[] = "/tmp/wyr-grep-bench-XXXXXX";
  if (!mkdtemp(home)) return 1;
  setenv("WYRHOME", home, 1);
  setenv("HOME", home, 1);
  set_console_device(std::make_unique<MemoryConsole>(25, 80, true));
  std::vector<char*> args = {const_cast<char*>("wyr")};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  if (start_editor(static_cast<int>(args.size()) - 1, args.data()) != StartResult::Run) return 1;

  const auto start = std::chrono::steady_clock::now();
  const int loaded = start_up_load();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const FileRecord* r = results_file();
  std::printf("grep %s %s: %.3f s, %ld result lines%s\n", argv[1], argv[2], seconds,
              r ? static_cast<long>(r->length) : 0L, loaded == 0 ? "" : " (nothing found)");
  end_editor();
  set_console_device(nullptr);
  rmdir(home);
  return 0;
}
