// A macro file as LoadMacro reads it, and the same bytes as a keystroke file (the "e" option).
// What the reading made is written out as SaveMacro would and read back: the second writing
// must give the same bytes (a saved macro file loads to the same macros), else the target
// stops with the two texts. A file that takes a two-key leader (Ctrl+K and the like) for
// something else is left out of that check: a body recorded with the leader's sequences
// names them in a notation that only reads back while the leader leads.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "config/config.h"
#include "config/keymap.h"
#include "config/keymap_names.h"
#include "core/chars.h"
#include "core/state.h"
#include "core/warning.h"
#include "macro/macro.h"
#include "text/load_options.h"
#include "startup/wiring.h"

namespace {

std::string file_name() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/wyr-macro-fuzz-" + std::to_string(getpid()) + ".wym";
}

bool write_file(const std::string& path, const void* data, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
  ::close(fd);
  return written;
}

void fresh() {
  wyr::reset_macros();
  wyr::reset_key_map();
  wyr::reset_key_labels();
  wyr::reset_char_tables();
}

// Whether every key that leads two-key sequences in a fresh key map still does.
bool leaders_kept() {
  static const std::vector<std::pair<int, int>> leaders = [] {
    std::vector<std::pair<int, int>> found;
    for (int m = 0; m < wyr::MODIFIER_GROUPS; ++m)
      for (int i = 0; i < wyr::KEY_POSITIONS; ++i)
        if (wyr::key_map.commands[static_cast<size_t>(m)][static_cast<size_t>(i)] == wyr::cmd::TwoCharKey)
          found.emplace_back(m, i);
    return found;
  }();
  for (auto [m, i] : leaders)
    if (wyr::key_map.commands[static_cast<size_t>(m)][static_cast<size_t>(i)] != wyr::cmd::TwoCharKey) return false;
  return true;
}

// Read the file as a macro file and write what it made as SaveMacro writes the global macros.
std::string load_and_save(const std::string& path) {
  fresh();
  wyr::read_macro_file(path.c_str(), nullptr, nullptr);
  return wyr::macro_file_text(wyr::key_map.global, true, nullptr, "date");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wyr::install_subsystems();
  fresh();
  leaders_kept();  // notes the leaders of the fresh map
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = file_name();
  if (!write_file(path, data, size)) return 0;
  wyr::reset_state();
  wyr::disp.ncols = 80;
  wyr::disp.nlines = 25;
  // Warnings are only kept: there is no screen to show them on, nor a key to answer them.
  wyr::warning_screen = nullptr;

  const std::string first = load_and_save(path);
  if (leaders_kept() && write_file(path, first.data(), first.size())) {
    const std::string second = load_and_save(path);
    if (second != first) {
      std::fprintf(stderr, "saved:\n%s\nsaved again after loading:\n%s\n", first.c_str(), second.c_str());
      std::abort();
    }
  }

  write_file(path, data, size);
  fresh();
  wyr::load_keystroke_file(path.c_str(), wyr::MACRO_KEY_ONE);
  wyr::free_keystroke_macro(wyr::MACRO_KEY_ONE);
  fresh();
  ::unlink(path.c_str());
  return 0;
}
