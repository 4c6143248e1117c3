// File-name completion in prompts: Tab completes the name at the end of the answer, repeated Tabs
// go through the names that match.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wyr {

class NameCompletion {
 public:
  // One Tab (direction 1) or Shift+Tab (-1) on the text; false when nothing changed. In a command
  // line the name starts after the last blank as well as after the last "/".
  bool step(std::string& text, int max, int direction, bool command_line);
  // Forget the names found (the text was changed otherwise).
  void reset();

 private:
  enum class Cycle { None, Pattern, Common };
  bool show(std::string& text, int max);

  Cycle cycle_ = Cycle::None;
  std::string base_;    // the text before the name
  std::string origin_;  // the pattern typed, or the common beginning of the names found
  std::vector<std::string> names_;
  int index_ = -1;      // the name shown; -1 the origin
  std::string shown_;   // the text as the last step left it
};

// The names in the directory part of the path that match the pattern (files and directories,
// directories with a trailing "/"), in the directory list's order.
std::vector<std::string> matching_names(std::string_view directory, std::string_view pattern);

// "~/..." with the "~" replaced by $HOME; any other name as it is.
std::string expand_home(std::string_view name);

}  // namespace wyr
