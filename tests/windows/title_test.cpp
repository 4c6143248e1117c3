// TitleWindow: a title in place of the file name in the window's header.
#include <gtest/gtest.h>

#include "support/editor.h"
#include "windows/window_fixture.h"

namespace wyr {
namespace {

using testing::Editor;
using testing::numbered;

TEST(TitleWindow, SetReplaceKeepAndClear) {
  Editor ed({.files = {{"a.txt", numbered(30)}}, .args = {"a.txt"}});
  const std::string path = state.file->file_name;
  std::string asked;
  // The hook captures the prompt from row 23 the first time it appears. The prompt's default
  // answer is the file's full path.
  ed.console().before_key = [&] {
    if (asked.empty() && ed.line(23).starts_with("Window title")) asked = ed.line(23);
  };
  ed.keys("c+` \"notes\" enter");
  EXPECT_EQ(asked, "Window title: " + path);
  EXPECT_STREQ(state.window->title, "notes");
  EXPECT_EQ(ed.line(0).substr(0, 11), " 1a  notes ");

  // The steps run in order on one editor, so each one starts from the title the step before left.
  struct Step {
    const char* keys;
    const char* title;  // null: none
    const char* header;
  };
  const Step steps[] = {
      {"c+` esc", "notes", " 1a  notes "},              // Esc changes nothing
      {"c+` \"plan\" enter", "plan", " 1a  plan "},       // typing replaces the default
      {"c+` del enter", nullptr, " 1a  a.txt "},          // an empty answer removes the title
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.keys);
    ed.keys(s.keys);
    // A null expected title means the window has none, and its header falls back to the file's
    // base name.
    if (s.title)
      EXPECT_STREQ(state.window->title, s.title);
    else
      EXPECT_EQ(state.window->title, nullptr);
    EXPECT_EQ(ed.line(0).substr(0, std::string(s.header).size()), s.header);
  }
  ed.console().before_key = nullptr;
}

TEST(TitleWindow, ASplitCopiesTheTitle) {
  Editor ed({.files = {{"a.txt", numbered(30)}}, .args = {"a.txt"}});
  ed.keys("c+` \"notes\" enter s+a+f12");
  EXPECT_STREQ(state.window->title, "notes");
  EXPECT_STREQ(state.window->prev->title, "notes");
  // Equal text at different addresses means the split gave the new window its own copy of the
  // title string.
  EXPECT_NE(state.window->title, state.window->prev->title);
}

}  // namespace
}  // namespace wyr
