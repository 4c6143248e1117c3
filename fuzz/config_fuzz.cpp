// A configuration file as the editor reads it at start-up: settings, key bindings, macros,
// colours and character tables, from whatever bytes the file holds. Each input starts from the
// settings a fresh editor has, and everything the reading made is given back afterwards.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/colours.h"
#include "config/config.h"
#include "config/keymap.h"
#include "config/keymap_names.h"
#include "core/chars.h"
#include "core/state.h"
#include "core/warning.h"
#include "startup/wiring.h"

namespace {

std::string file_name() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/wyr-config-fuzz-" + std::to_string(getpid()) + ".cfg";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wyr::install_subsystems();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = file_name();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
  ::close(fd);
  if (!written) return 0;

  wyr::reset_state();
  wyr::disp.ncols = 80;
  wyr::disp.nlines = 25;
  wyr::reset_char_tables();
  wyr::reset_key_map();
  wyr::reset_key_labels();
  wyr::reset_colours();
  // Warnings are only kept: there is no screen to show them on, nor a key to answer them.
  wyr::warning_screen = nullptr;
  wyr::read_config_file(path.c_str(), nullptr);
  wyr::reset_key_map();
  wyr::reset_key_labels();
  wyr::reset_colours();
  wyr::reset_char_tables();
  ::unlink(path.c_str());
  return 0;
}
