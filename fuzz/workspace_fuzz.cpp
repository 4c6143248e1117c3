// A workspace file as the editor reads it at start-up, from whatever bytes the file holds: the
// editor is started on an in-memory screen with the workspace named by -w, reads it (making the
// windows and files it describes and filling the histories) and is ended again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console_device.h"
#include "screen/memory_console.h"
#include "startup/command_line.h"
#include "startup/startup.h"

namespace {

std::string dir;

// Files a seed names: one of text, one binary, one whose name has blanks.
void make_files() {
  const char* tmp = std::getenv("TMPDIR");
  dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/wyr-workspace-fuzz-" + std::to_string(getpid());
  ::mkdir(dir.c_str(), 0700);
  const std::pair<const char*, std::string_view> files[] = {
      {"/a.txt", "one\ntwo\nthree\n"}, {"/b.bin", std::string_view("\x01\x02\x00\x03\x04", 5)}, {"/c d.txt", "x\n"}};
  for (const auto& [name, text] : files) {
    const std::string path = dir + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) continue;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) ::unlink(path.c_str());
  }
  const std::string home = dir + "/home";
  ::mkdir(home.c_str(), 0700);
  setenv("WYRHOME", home.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_files();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Kernel files (such as /proc/kcore) would have the loader read without end.
  for (std::string_view outside : {"/dev", "/proc", "/sys"})
    if (text.find(outside) != std::string_view::npos) return 0;
  const std::string path = dir + "/w.wsp";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
  ::close(fd);
  if (!written) return 0;

  wyr::set_console_device(std::make_unique<wyr::MemoryConsole>(25, 80, true));
  std::vector<std::string> args = {"wyr", "-w", path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (wyr::start_editor(static_cast<int>(args.size()), argv.data()) == wyr::StartResult::Run) {
    wyr::start_up_load();
    wyr::end_editor();
  }
  wyr::set_console_device(nullptr);
  return 0;
}
