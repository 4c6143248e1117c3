// Work that may run long (loading, saving, searching, replacing, grep) tells the user how far it
// is and can be stopped. Once it has run half a second the message row shows what it does and
// how much of the whole is done, again at most five times a second; each step polls the
// keyboard for a Control-Break (Ctrl+C), which the work answers by stopping.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace wyr {

class Progress {
 public:
  enum class Unit { Bytes, Lines };
  // what: the message's start ("Loading 'big.txt'"); total: the size of the whole in unit, 0
  // when it is not known (the row then shows only what is done).
  Progress(std::string what, uint64_t total, Unit unit);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // done of the total is done: shows it when it is time. False when Control-Break was pressed
  // (the break stays in state.control_break for the caller to report and clear).
  bool step(uint64_t done);
  // Whether the row shows (or showed) the progress.
  bool shown() const { return shown_; }

  // The row's text for done of the whole.
  std::string text(uint64_t done) const;

 private:
  using Clock = std::chrono::steady_clock;
  std::string what_;
  uint64_t total_;
  Unit unit_;
  Clock::time_point start_;
  Clock::time_point last_shown_;
  bool started_ = false;
  bool shown_ = false;
};

// How the row is shown: the text, or null when the work has ended and the row goes back to what
// it showed before. Set by the screen layer; without it nothing shows.
extern void (*progress_screen)(const char* text);

}  // namespace wyr
