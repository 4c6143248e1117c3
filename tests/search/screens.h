// What the screen showed each time the editor waited for a key, for questions that are gone
// once they are answered.
#pragma once

#include <string>
#include <vector>

#include "screen/console.h"
#include "screen/memory_console.h"
#include "support/editor.h"

namespace wyr::testing {

struct Screens {
  explicit Screens(Editor& ed) {
    device()->before_key = [this, &ed] { shown.push_back(ed.screen()); };
  }
  ~Screens() { device()->before_key = nullptr; }
  static MemoryConsole* device() { return static_cast<MemoryConsole*>(console_device()); }
  std::vector<std::string> shown;
};

}  // namespace wyr::testing
