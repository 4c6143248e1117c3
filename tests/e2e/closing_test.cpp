// No way of closing windows or files lets a changed file go without saving it or asking first:
// Quit, File, CloseWindow, QuitAll and FileAll by each of their keys, with the file's other
// windows shown, hidden or zoomed away, and with several windows on the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

// What the keys do with the changed a.txt.
enum class Outcome {
  Asks,   // a question comes first; answered No, the changes stay in memory
  Saves,  // the changes are written to a.txt
  Keeps,  // nothing is asked or written: another window still holds the file
};

// The windows before the closing keys. a.txt and b.txt have 30 lines each; a.txt's first line
// has been typed into, and b.txt waits on the command line until Alt+F4 loads it.
struct Layout {
  const char* keys;
  int a_shown, a_hidden;  // a.txt's visible and hidden windows afterwards
};
constexpr Layout kOnly = {"", 1, 0};                                  // a's one window
constexpr Layout kSplit = {"down down down down f9", 2, 0};           // a over a, the lower current
constexpr Layout kSplitSide = {"s+a+f11", 2, 0};                      // a beside a, the right current
constexpr Layout kZoomed = {"down down down down f9 c+f9", 1, 1};     // the lower zoomed, the upper hidden
constexpr Layout kThree = {"s+a+f12 s+a+f12 c+f9", 1, 2};             // one zoomed, two hidden
constexpr Layout kHidden = {"down down down down down down down down f9 a+f4 f10", 1, 1};  // a over b, a's second window hidden under b
constexpr Layout kBesideB = {"s+a+f11 a+f4 f10", 1, 1};               // a beside b, the same
constexpr Layout kOnlyOverB = {"a+f4 c+f10", 1, 0};                   // a's one window shown, b's hidden
constexpr Layout kUnderB = {"a+f4", 0, 1};                            // a's one window hidden under b

struct Case {
  const char* what;
  Layout layout;
  const char* keys;  // the closing command; every question it asks is answered "n"
  Outcome outcome;
};

const Case kCases[] = {
    // Quit: F3 and Alt+Q.
    {"Quit, the file's only window", kOnly, "f3", Outcome::Asks},
    {"Quit by Alt+Q", kOnly, "a+q", Outcome::Asks},
    {"Quit, a hidden window of the file goes too", kHidden, "f3", Outcome::Asks},
    {"Quit, zoomed: the file's other window is hidden", kZoomed, "f3", Outcome::Asks},
    {"Quit, zoomed over two hidden windows of the file", kThree, "f3", Outcome::Asks},
    {"Quit, the only window of a, b hidden", kOnlyOverB, "f3", Outcome::Asks},
    {"Quit, another window shows the file", kSplit, "f3", Outcome::Keeps},
    {"Quit, another window beside shows the file", kSplitSide, "f3", Outcome::Keeps},
    {"Quit, both windows of the file in turn", kSplit, "f3 f3", Outcome::Asks},
    {"Quit b, the file shown only in a hidden window", kUnderB, "f3", Outcome::Keeps},
    {"Quit b and then a", kUnderB, "f3 f3", Outcome::Asks},
    // File: F4 saves whatever the layout.
    {"File, the file's only window", kOnly, "f4", Outcome::Saves},
    {"File, a hidden window of the file goes too", kHidden, "f4", Outcome::Saves},
    {"File, zoomed", kZoomed, "f4", Outcome::Saves},
    {"File, another window shows the file", kSplit, "f4", Outcome::Saves},
    // CloseWindow: Shift+Ctrl+F3. A window that is only hidden keeps the file.
    {"CloseWindow, the file's only window", kOnly, "s+c+f3", Outcome::Asks},
    {"CloseWindow, the only window of a, b hidden", kOnlyOverB, "s+c+f3", Outcome::Asks},
    {"CloseWindow, split: the window is hidden", kSplit, "s+c+f3", Outcome::Keeps},
    {"CloseWindow, a hidden window of the file stays", kHidden, "s+c+f3", Outcome::Keeps},
    {"CloseWindow, zoomed: the hidden window takes its place", kZoomed, "s+c+f3", Outcome::Keeps},
    {"CloseWindow, zoomed, then every window of the file", kZoomed, "s+c+f3 s+c+f3", Outcome::Asks},
    {"CloseWindow, a window beside b", kBesideB, "s+c+f3", Outcome::Keeps},
    {"CloseWindow, then Quit the window that took its place", kSplit, "s+c+f3 f3", Outcome::Asks},
    {"CloseWindow, then close what is left", kSplit, "s+c+f3 s+c+f3 s+c+f3", Outcome::Asks},
    // QuitAll: Shift+Ctrl+Q.
    {"QuitAll", kOnly, "s+c+q", Outcome::Asks},
    {"QuitAll, the file only in a hidden window", kUnderB, "s+c+q", Outcome::Asks},
    {"QuitAll, zoomed", kZoomed, "s+c+q", Outcome::Asks},
    // FileAll: Ctrl+Q saves, the changed file hidden or not.
    {"FileAll", kOnly, "c+q", Outcome::Saves},
    {"FileAll, the file only in a hidden window", kUnderB, "c+q", Outcome::Saves},
    {"FileAll, zoomed", kZoomed, "c+q", Outcome::Saves},
};

bool a_txt_changed_in_memory() {
  for (FileRecord* f = state.file_list; f; f = f->next)
    if (std::string(f->file_name).ends_with("/a.txt") && f->modified) return true;
  return false;
}

TEST(Closing, AChangedFileIsSavedOrAskedAboutFirst) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", numbered(30)}, {"b.txt", numbered(30)}}, .args = {"a.txt", "b.txt"}});
    ed.keys("\"EDIT\"");
    ed.keys(c.layout.keys);
    ASSERT_TRUE(a_txt_changed_in_memory()) << ed.screen();
    int shown = 0, hidden = 0;
    for (WindowRecord* w = state.window_list; w; w = w->next)
      if (std::string(w->file_info->file_name).ends_with("/a.txt")) ++(w->visible ? shown : hidden);
    ASSERT_EQ(shown, c.layout.a_shown) << ed.screen();
    ASSERT_EQ(hidden, c.layout.a_hidden) << ed.screen();
    // The closing keys; each question they ask is answered "n".
    int asked = 0;
    ed.console().out_of_keys = [&] {
      if (ed.screen().find("? (y/n):") == std::string::npos || asked > 10) return;
      ++asked;
      ed.queue("n");
    };
    ed.keys(c.keys);
    ed.console().out_of_keys = nullptr;
    const bool saved = ed.file("a.txt").starts_with("EDIT");
    switch (c.outcome) {
      case Outcome::Asks:
        EXPECT_GT(asked, 0) << ed.screen();
        EXPECT_FALSE(saved);
        break;
      case Outcome::Saves:
        EXPECT_TRUE(saved) << ed.screen();
        break;
      case Outcome::Keeps:
        EXPECT_EQ(asked, 0) << ed.screen();
        EXPECT_FALSE(saved);
        break;
    }
    // Saved, or still in memory with its changes.
    if (!saved) {
      EXPECT_TRUE(a_txt_changed_in_memory()) << ed.screen();
      EXPECT_FALSE(ed.ended()) << ed.screen();
      EXPECT_EQ(ed.file("a.txt"), numbered(30));
    }
  }
}

}  // namespace
}  // namespace wyr
