// The whole screen as it stood each time the editor waited for a key: what a menu, a box or a
// question showed while it was open (it is gone again once the keys are used up).
#pragma once

#include <string>
#include <vector>

#include "support/editor.h"

namespace wyr::testing {

struct ScreenWatch {
  explicit ScreenWatch(Editor& ed) {
    ed.console().before_key = [this, &ed] { seen.push_back(ed.screen()); };
  }
  // Whether some screen showed the text.
  bool saw(const std::string& text) const {
    for (const std::string& s : seen)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  const std::string& last() const { return seen.back(); }
  std::vector<std::string> seen;
};

}  // namespace wyr::testing
