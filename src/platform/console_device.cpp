/*
 * Keeps the one console device in use and answers lock-state and break queries through it. Both
 * lock states read as off when no device is set. Redirection counts a null-device input as no
 * input.
 */
#include "platform/console_device.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/state.h"

namespace wyr {

namespace {

std::unique_ptr<ConsoleDevice> device;

}  // namespace

namespace {

// Standard input is the null device: "< /dev/null" says there is no input at all.
bool input_is_null_device() {
  struct stat in, null;
  // Device numbers are compared, so any name for the null device's character device counts.
  return fstat(STDIN_FILENO, &in) == 0 && S_ISCHR(in.st_mode) && stat("/dev/null", &null) == 0 &&
         S_ISCHR(null.st_mode) && in.st_rdev == null.st_rdev;
}

}  // namespace

void ConsoleDevice::redirection(bool* input, bool* output) {
  *input = !isatty(STDIN_FILENO) && !input_is_null_device();
  *output = !isatty(STDOUT_FILENO);
}

void set_console_device(std::unique_ptr<ConsoleDevice> d) { device = std::move(d); }
ConsoleDevice* console_device() { return device.get(); }

int caps_lock_on() { return device && device->caps_lock() ? 1 : 0; }
int num_lock_on() { return device && device->num_lock() ? 1 : 0; }

bool console_break() {
  // A break the device noted is latched into state.control_break; with no device, only an earlier
  // latched break is reported.
  if (device && device->take_break()) state.control_break = 1;
  return state.control_break != 0;
}

}  // namespace wyr
