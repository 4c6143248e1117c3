// The Make window commands: split, and fill the new part with a window chosen from a menu.
#include <gtest/gtest.h>

#include "support/editor.h"
#include "windows/window_fixture.h"

namespace wyr {
namespace {

using testing::Editor;
using testing::numbered;
using testing::put_cursor;
using testing::rect;
using testing::tiles_the_area;
using testing::visible_rects;

using Rects = std::vector<std::string>;

// The screen while the menu waits for its first key.
struct MenuWatch {
  explicit MenuWatch(Editor& ed) : ed_(ed) {
    ed.console().before_key = [this] {
      if (screen.empty() && ed_.screen().find("Make window") != std::string::npos) screen = ed_.screen();
    };
  }
  ~MenuWatch() { ed_.console().before_key = nullptr; }
  std::string screen;
  Editor& ed_;
};

TEST(WindowMake, TheMenuListsTheCommandsThatMakeAWindow) {
  Editor ed({.files = {{"a.txt", numbered(30)}}, .args = {"a.txt"}});
  put_cursor(10);
  MenuWatch watch(ed);
  ed.keys("s+c+f9 esc");
  for (const char* item : {"Make window with...", "a) Next file", "b) Next hidden window", "c) Previous hidden",
                           "d) Select window", "e) Load file", "f) Select file", "g) Scratch window", "h) Grep",
                           "i) Next grep"})
    EXPECT_NE(watch.screen.find(item), std::string::npos) << item << "\n" << watch.screen;
  // Esc made nothing, and the menu is gone.
  EXPECT_EQ(state.window_count, 1);
  EXPECT_EQ(ed.screen().find("Make window"), std::string::npos) << ed.screen();
}

TEST(WindowMake, ThePickedCommandsWindowFillsTheNewPart) {
  struct Case {
    const char* keys;
    Rects rects;
    const char* made;  // base name of the made window's file
  };
  const Case cases[] = {
      {"s+c+f9 g", {"0-9 0-79", "10-23 0-79"}, "scratch"},   // MakeHorizontal, Scratch window
      {"s+c+f8 g", {"0-23 0-39", "0-23 41-79"}, "scratch"},  // MakeVertical
      {"s+c+f12 g", {"0-12 0-79", "13-23 0-79"}, "scratch"}, // MakeHalfHorizontal
      {"s+c+f9 a", {"0-9 0-79", "10-23 0-79"}, "b.txt"},     // Next file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Editor ed({.files = {{"a.txt", numbered(30)}, {"b.txt", "B\n"}}, .args = {"a.txt", "b.txt"}});
    put_cursor(10, 40);
    WindowRecord* old = state.window;
    ed.keys(c.keys);
    EXPECT_EQ(visible_rects(), c.rects);
    EXPECT_EQ(old->visible, 1);
    EXPECT_EQ(rect(old), c.rects[0]);
    EXPECT_EQ(std::string(state.file->file_name[0] ? state.file->base_name : state.file->file_name + 1), c.made);
    EXPECT_EQ(rect(state.window), c.rects[1]);
    EXPECT_TRUE(tiles_the_area()) << ed.screen();
  }
}

TEST(WindowMake, AHiddenWindowCanFillTheNewPartButAVisibleOneCannot) {
  Editor ed({.files = {{"a.txt", numbered(30)}}, .args = {"a.txt"}});
  put_cursor(10);
  ed.keys("f9 c+f9");  // 1b zoomed, 1a hidden
  put_cursor(12);
  ed.keys("s+c+f9 b");  // Next hidden window
  EXPECT_EQ(visible_rects(), (Rects{"12-23 0-79", "0-11 0-79"}));  // 1a first in the list
  EXPECT_EQ(state.window->letter, 'a');
  EXPECT_EQ(state.window->next->letter, 'b');
  EXPECT_EQ(state.window->next->visible, 1);
  // Naming a visible window is refused.
  put_cursor(16);
  last_warning.clear();
  ed.keys("s+c+f9 d \"1b\" enter");
  EXPECT_EQ(last_warning, "window '1b' is visible");
  EXPECT_EQ(visible_rects(), (Rects{"12-23 0-79", "0-11 0-79"}));
}

TEST(WindowMake, ItemsThatCanMakeNothingCannotBeChosen) {
  Editor ed({.files = {{"a.txt", numbered(30)}}, .args = {"a.txt"}});
  put_cursor(10);
  // No hidden window and no file waiting: b and a do nothing; the menu stays until Esc.
  ed.keys("s+c+f9 b a down enter esc");
  EXPECT_EQ(state.window_count, 1);
  EXPECT_EQ(visible_rects(), Rects{"0-23 0-79"});
}

}  // namespace
}  // namespace wyr
