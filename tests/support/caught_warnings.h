// Warnings kept instead of shown, for tests that read files with no screen to show a warning on
// and no key to answer it: while a CatchWarnings lives, each warning's text is added to
// caught_warnings.
#pragma once

#include <string>
#include <vector>

#include "core/warning.h"

namespace wyr::testing {

inline std::vector<std::string> caught_warnings;

class CatchWarnings {
 public:
  CatchWarnings() : saved_(warning_screen) {
    caught_warnings.clear();
    warning_screen = [](int, int, const std::string&) {
      caught_warnings.push_back(last_warning);
      return 0;
    };
  }
  ~CatchWarnings() { warning_screen = saved_; }
  CatchWarnings(const CatchWarnings&) = delete;
  CatchWarnings& operator=(const CatchWarnings&) = delete;

 private:
  int (*saved_)(int kind, int row, const std::string& shown);
};

}  // namespace wyr::testing
