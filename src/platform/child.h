// Running a helper program without a shell: its arguments split from a setting, text fed to its
// standard input, its standard output collected, a time limit that ends it. Nothing from the
// text or the setting ever reaches a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wyr {

// The words of a command setting: split at blanks, a word in double or single quotes kept
// whole (quotes removed). Empty when there is no word.
std::vector<std::string> command_words(std::string_view setting);

struct ChildResult {
  bool started = false;  // false: the program could not be run (error holds why)
  bool timed_out = false;
  int status = -1;       // its exit status when it ended by itself
  std::string output;    // what it wrote to standard output (at most max_output bytes)
  std::string error;     // why it could not be run, or what it wrote to standard error
};

// Run the program named by words[0] (looked up in PATH) with the input on its standard input;
// after timeout_ms it is killed. Standard error is collected into error.
ChildResult run_child(const std::vector<std::string>& words, std::string_view input, int timeout_ms,
                      size_t max_output = 64u << 20);

}  // namespace wyr
