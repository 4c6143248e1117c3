#include "platform/console_device.h"

#include <unistd.h>

#include "core/state.h"

namespace wyr {

namespace {

std::unique_ptr<ConsoleDevice> device;

}  // namespace

void ConsoleDevice::redirection(bool* input, bool* output) {
  *input = !isatty(STDIN_FILENO);
  *output = !isatty(STDOUT_FILENO);
}

void set_console_device(std::unique_ptr<ConsoleDevice> d) { device = std::move(d); }
ConsoleDevice* console_device() { return device.get(); }

int caps_lock_on() { return device && device->caps_lock() ? 1 : 0; }
int num_lock_on() { return device && device->num_lock() ? 1 : 0; }

bool console_break() {
  if (device && device->take_break()) state.control_break = 1;
  return state.control_break != 0;
}

}  // namespace wyr
