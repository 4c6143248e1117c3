// GotoWindow: by number and letter, by file name, and from the window list.
#include <gtest/gtest.h>

#include "support/editor.h"
#include "windows/window_fixture.h"

namespace wyr {
namespace {

using testing::Editor;
using testing::numbered;
using testing::put_cursor;

const testing::EditorSetup kTwoFiles = {.files = {{"a.txt", numbered(30)}, {"b.txt", numbered(30)}},
                                        .args = {"a.txt", "b.txt"}};

// 1a hidden; 2a and 2b (current) on b.txt.
void two_files(Editor& ed) {
  ed.keys("a+f4");
  put_cursor(10);
  ed.keys("f9");
}

std::string name_of(const WindowRecord* w) {
  return std::to_string(w->file_info->file_no) + static_cast<char>(w->letter);
}

TEST(GotoWindow, ByNumberAndLetterOrByTheStartOfAFileName) {
  struct Case {
    const char* answer;
    const char* window;   // the window current afterwards
    const char* warning;  // or the refusal
  };
  const Case cases[] = {
      {"2a", "2a", ""},
      {"2b", "2b", ""},
      {"1", "1a", ""},     // a file's first window
      {"A.T", "1a", ""},   // case does not matter
      {"b", "2a", ""},
      {"3", "2b", "window '3' does not exist"},
      {"2c", "2b", "window '2c' does not exist"},
      {"zz", "2b", "file name 'zz' not matched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Editor ed(kTwoFiles);
    two_files(ed);
    last_warning.clear();
    ed.keys(std::string("c+f11 \"") + c.answer + "\" enter");
    EXPECT_EQ(name_of(state.window), c.window);
    EXPECT_EQ(last_warning, c.warning);
    EXPECT_EQ(state.window->visible, 1);
  }
}

TEST(GotoWindow, AHiddenWindowShowsInPlaceOfTheCurrentOne) {
  Editor ed(kTwoFiles);
    two_files(ed);
  WindowRecord* from = state.window;
  ed.keys("c+f11 \"1a\" enter");
  EXPECT_EQ(name_of(state.window), "1a");
  EXPECT_EQ(state.window->top, 10);
  EXPECT_EQ(from->visible, 0);
  EXPECT_EQ(ed.line(10).substr(0, 10), " 1a  a.txt");
}

// The window list as the picker shows it: the box's inner rows, while a key is awaited.
struct ListWatch {
  explicit ListWatch(Editor& ed) : ed_(ed) {
    ed.console().before_key = [this] {
      if (!shown.empty()) return;
      for (int r = 0; r < 25; ++r) {
        const std::string line = ed_.line(r);
        const size_t mark = line.find("║ ");
        if (mark != std::string::npos && line.find("a.txt") != std::string::npos)
          for (int k = r; k < 25 && ed_.line(k).find("║ ") != std::string::npos; ++k) {
            std::string inner = ed_.line(k);
            inner = inner.substr(inner.find("║ ") + std::string("║ ").size());
            inner = inner.substr(0, inner.find(" ║"));
            while (!inner.empty() && inner.back() == ' ') inner.pop_back();
            shown.push_back(inner);
          }
        if (!shown.empty()) return;
      }
    };
  }
  ~ListWatch() { ed_.console().before_key = nullptr; }
  std::vector<std::string> shown;
  Editor& ed_;
};

TEST(GotoWindow, AnEmptyAnswerOpensTheWindowListInItsOwnOrder) {
  Editor ed({.files = {{"a.txt", "A\n"}, {"sub/deep.txt", "D\n"}, {"b.txt", "B\n"}},
             .args = {"a.txt", "sub/deep.txt", "b.txt"}});
  ed.keys("a+f4 a+f4");
  {
    ListWatch watch(ed);
    ed.keys("c+f11 enter up enter");
    // Names with fewer directories first, then by name; '!' marks the current window, '-' the
    // hidden ones.
    EXPECT_EQ(watch.shown, (std::vector<std::string>{"- 1a     a.txt", "! 3a     b.txt", "- 2a     sub/deep.txt"}));
  }
  // The list opened on the current window; up picked the one above it.
  EXPECT_EQ(name_of(state.window), "1a");
  // The screen was redrawn: no trace of the box.
  EXPECT_EQ(ed.screen().find("║"), std::string::npos) << ed.screen();
}

TEST(GotoWindow, TypingInTheListFindsAWindowByNumberOrName) {
  Editor ed({.files = {{"a.txt", "A\n"}, {"sub/deep.txt", "D\n"}, {"b.txt", "B\n"}},
             .args = {"a.txt", "sub/deep.txt", "b.txt"}});
  ed.keys("a+f4 a+f4");
  struct Case {
    const char* typed;
    const char* window;
  };
  const Case cases[] = {{"2", "2a"}, {"1a", "1a"}, {"sub", "2a"}, {"b", "3a"}, {"x", "3a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ed.keys("c+f11 \"3\" enter");  // back to b.txt
    ed.keys(std::string("c+f11 enter \"") + c.typed + "\" enter");
    EXPECT_EQ(name_of(state.window), c.window);
  }
  ed.keys("c+f11 enter esc");
  EXPECT_EQ(name_of(state.window), "3a");
  EXPECT_EQ(ed.screen().find("║"), std::string::npos) << ed.screen();
}

}  // namespace
}  // namespace wyr
