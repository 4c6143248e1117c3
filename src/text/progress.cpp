#include "text/progress.h"

#include <utility>

#include "platform/console_device.h"

namespace wyr {

void (*progress_screen)(const char* text) = nullptr;

namespace {

constexpr auto kQuiet = std::chrono::milliseconds(500);     // no row for work shorter than this
constexpr auto kInterval = std::chrono::milliseconds(200);  // between two showings

std::string amount(uint64_t n, Progress::Unit unit) {
  if (unit == Progress::Unit::Lines) return std::to_string(n);
  return std::to_string(n >> 20);
}

}  // namespace

// The clock starts at the first step, so that work too short for one costs nothing but the
// label.
Progress::Progress(std::string what, uint64_t total, Unit unit) : what_(std::move(what)), total_(total), unit_(unit) {}

Progress::~Progress() {
  if (shown_ && progress_screen) progress_screen(nullptr);
}

std::string Progress::text(uint64_t done) const {
  std::string t = what_ + ": ";
  if (unit_ == Unit::Lines) t += "line ";
  t += amount(done, unit_);
  if (total_ > 0) t += " of " + amount(total_, unit_);
  if (unit_ == Unit::Bytes) t += " MB";
  if (total_ > 0) t += " (" + std::to_string(std::min<uint64_t>(done, total_) * 100 / total_) + "%)";
  return t + "   Ctrl+C stops";
}

bool Progress::step(uint64_t done) {
  // Polling takes a Ctrl+C among the waiting keys out as a break; other keys stay for later.
  if (ConsoleDevice* d = console_device()) d->key_waiting();
  if (console_break()) return false;
  const auto now = Clock::now();
  if (!started_) {
    started_ = true;
    start_ = last_shown_ = now;
  }
  if (now - start_ >= kQuiet && (!shown_ || now - last_shown_ >= kInterval)) {
    last_shown_ = now;
    shown_ = true;
    if (progress_screen) progress_screen(text(done).c_str());
  }
  return true;
}

}  // namespace wyr
