#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dispatch.h"
#include "core/state.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

// Repeat with the real LineDown, on files whose lines hold their numbers.
std::vector<std::pair<std::string, std::string>> lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += std::to_string(i) + "\n";
  return {{"a.txt", text}};
}

TEST(Repeat, CountsAndTheirMeanings) {
  struct Case {
    int start_line;
    const char* count;
    int end_line;
  };
  const Case cases[] = {
      {1, "3", 4},
      {1, "0", 61},    // until the command fails: on the end-of-file line of 60 lines
      {4, "-10", 10},  // as many times as lines between the cursor and line 10
      {10, "-10", 10},
  };
  for (const Case& c : cases) {
    Editor ed({.files = lines(60), .args = {"-" + std::to_string(c.start_line), "a.txt"}});
    ASSERT_EQ(state.window->rline, c.start_line);
    ed.keys(std::string("s+a+r \"") + c.count + "\" enter down");
    EXPECT_EQ(state.window->rline, c.end_line) << c.count;
  }
}

TEST(Repeat, UntilFailureStopsAtTheBreakpoint) {
  Editor ed({.files = lines(60), .args = {"a.txt"}});
  state.window->file_info->breakpoint = 50;
  ed.keys("s+a+r \"0\" enter down");
  EXPECT_EQ(state.window->rline, 50);
}

TEST(Repeat, EscapeAtTheCountChangesNothing) {
  Editor ed({.files = lines(5), .args = {"a.txt"}});
  ed.keys("s+a+r esc down");
  EXPECT_EQ(state.window->rline, 2);  // the down key was an ordinary key after the abandoned prompt
}

TEST(RepeatLineDown, UntilItFailsEndsOnTheEndOfFileLine) {
  Editor ed({.files = {{"a.txt", "1\n2\n3\n4\n5\n"}}, .args = {"a.txt"}});
  ed.keys("s+a+r \"0\" enter down");
  EXPECT_EQ(state.window->rline, 6);
  EXPECT_EQ(state.window->ll, state.file->line_list_end);
}

}  // namespace
}  // namespace wyr
