// A directory's own wyr.cfg can bind keys to commands that run programs: it is used only after
// the user says so, and the answer is kept for that path and content.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "screen/console.h"
#include "startup/local_trust.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

std::string message_line() {
  std::string s;
  for (int c = 0; c < disp.ncols; ++c) s += static_cast<char>(cell_at(c, disp.message_line).ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The downloaded project's file: F2 runs a command instead of saving.
const std::string kHostile = "f2 Execute\n";

TEST(LocalConfigTrust, AskedBeforeUseAndNoKeepsTheKeys) {
  struct Case {
    const char* answer;
    bool saved_by_f2;
  };
  const Case cases[] = {{"n", true}, {"esc", true}, {"y", false}};
  for (const Case& c : cases) {
    Editor ed({.files = {{"a.txt", "one\n"}, {"wyr.cfg", kHostile}}, .args = {"a.txt"}, .keys = c.answer});
    ed.keys("\"x\" f2 esc");
    EXPECT_EQ(ed.file("a.txt") == "xone\n", c.saved_by_f2) << c.answer << "\n" << ed.screen();
    EXPECT_EQ(remembered_trust(ed.dir().path() + "/wyr.cfg", kHostile), c.saved_by_f2 ? 0 : 1) << c.answer;
  }
}

TEST(LocalConfigTrust, TheQuestionNamesTheFile) {
  std::string shown;
  Editor ed({.files = {{"a.txt", "one\n"}, {"wyr.cfg", kHostile}},
             .args = {"a.txt"},
             .keys = "n",
             .before_key = [&] {
               if (shown.empty()) shown = message_line();
             }});
  EXPECT_EQ(shown, "Use the settings in " + ed.dir().path() + "/wyr.cfg? (y/n):");
}

}  // namespace
}  // namespace wyr
