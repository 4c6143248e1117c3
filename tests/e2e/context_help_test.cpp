// ContextHelp: the word at the cursor looked up in the context-help file, opened read-only.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "core/warning.h"
#include "core/window_walk.h"
#include "support/editor.h"
#include "tools/status.h"

namespace wyr {
namespace {

using testing::Editor;

TEST(ContextHelp, TheTopicPatternTakesTheWordWithItsOperatorsEscaped) {
  struct Case {
    const char* topic;
    const char* word;
    const char* pattern;
  } cases[] = {
      {"^<~>", "a+b", "^<a\\+b>"},
      {"~:~", "x.y", "x\\.y:x\\.y"},
      {"\\~~", "w", "~w"},
      {"^~$", "(a|b)*", "^\\(a\\|b\\)\\*$"},
  };
  for (const Case& c : cases) EXPECT_EQ(context_help_pattern(c.topic, c.word), c.pattern) << c.topic << " " << c.word;
}

TEST(ContextHelp, FindsTheWordInTheHelpFileOpenedReadOnly) {
  Editor ed({.files = {{"a.txt", "use Split here\n"}, {"wyr.txt", "Contents\nSplitting\nSplit\nsplits the window\n"}},
             .args = {"a.txt"}});
  WindowRecord* start = state.window;
  ed.keys("right right right right right s+c+f1");
  WindowRecord* help = state.window;
  ASSERT_NE(help, start);
  EXPECT_EQ(std::string(help->file_info->base_name), "wyr.txt");
  EXPECT_EQ(help->rline, 3);  // the whole word at the start of a line
  EXPECT_TRUE(help->file_info->read_only);
  // From the text again: the same window, no second copy.
  ed.keys("f10 s+c+f1");
  EXPECT_EQ(state.window, help);
  int windows = 0;
  for (WindowRecord* w : all_windows()) windows += w->file_info == help->file_info;
  EXPECT_EQ(windows, 1);
}

TEST(ContextHelp, AMissingHelpFileIsReported) {
  Editor ed({.files = {{"a.txt", "word\n"}}, .args = {"a.txt"}});
  ed.keys("s+c+f1 esc");
  EXPECT_NE(last_warning.find("Context help file '"), std::string::npos) << last_warning;
  EXPECT_NE(last_warning.find("wyr.txt' not available"), std::string::npos) << last_warning;
}

}  // namespace
}  // namespace wyr
