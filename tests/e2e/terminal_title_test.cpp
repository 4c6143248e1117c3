// The terminal's window title names the current file while the editor runs.
#include <gtest/gtest.h>

#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

TEST(TerminalTitle, NamesTheCurrentFile) {
  Editor ed({.files = {{"a.txt", "one\n"}, {"b.txt", "two\n"}}, .args = {"-a", "a.txt", "b.txt"}});
  ed.keys("down");
  const std::string first = ed.console().title;
  EXPECT_TRUE(first == "a.txt - wyr" || first == "b.txt - wyr") << first;
  ed.keys("c+f10");  // the next hidden window
  EXPECT_NE(ed.console().title, first);
}

}  // namespace
}  // namespace wyr
