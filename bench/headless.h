// The editor's state for a benchmark that loads and works on files without a screen: a fresh
// state of an 80x25 screen that is never shown, and the allocator. False when memory cannot be
// had.
#pragma once

#include "core/memory.h"
#include "core/state.h"
#include "startup/command_line.h"

namespace wyr::bench {

inline bool start_headless() {
  reset_state();
  reset_load_options();
  disp.nlines = 25;
  disp.ncols = 80;
  disp.mode_line = 24;
  disp.message_line = 23;
  return mem::memory_init() == 0;
}

}  // namespace wyr::bench
