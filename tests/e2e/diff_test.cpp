// Diff between two windows from its keys: the dialog, stepping through the differences, the
// refusals, and the end of diff mode when a window goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/colours.h"
#include "core/state.h"
#include "core/warning.h"
#include "core/window_walk.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

struct Spot {
  int32_t line;
  int col;
  bool operator==(const Spot&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Spot& s) { return o << s.line << ":" << s.col; }

// The cursor of the window on the named file.
Spot cursor_on(const char* name) {
  for (WindowRecord* w : all_windows()) {
    const std::string f = w->file_info->file_name;
    if (f.size() >= std::string(name).size() && f.compare(f.size() - std::string(name).size(), std::string::npos, name) == 0)
      return {w->rline, w->rcol};
  }
  return {-1, -1};
}

// Two versions of a file side by side: the first window shows old.txt, the second new.txt.
Editor two_versions(const std::string& old_text, const std::string& new_text) {
  return Editor({.files = {{"old.txt", old_text}, {"new.txt", new_text}}, .args = {"old.txt"}});
}

void open_second(Editor& ed) {
  ed.keys("s+a+f12 s+f4 \"new.txt\" enter");
  ASSERT_EQ(cursor_on("new.txt"), (Spot{1, 0})) << ed.screen();
  ASSERT_EQ(cursor_on("old.txt"), (Spot{1, 0})) << ed.screen();
}

TEST(Diff, StepsThroughTheDifferencesOfTwoWindows) {
  Editor ed({.files = {{"old.txt", "same\nold one\nsame\nold two\nend\n"},
                       {"new.txt", "same\nnew one\nsame\nnew two\nend\n"}},
             .args = {"old.txt"}});
  open_second(ed);
  ed.keys("s+f11 enter");
  EXPECT_EQ(cursor_on("old.txt"), (Spot{2, 0})) << ed.screen();
  EXPECT_EQ(cursor_on("new.txt"), (Spot{2, 0}));
  // The differing line of the upper window stands out from the difference on; line 1 does not.
  EXPECT_EQ(ed.attr(0, 3), colour_of(Colour::HelpScreen)) << ed.screen();
  EXPECT_NE(ed.attr(0, 2), colour_of(Colour::HelpScreen));
  // Both cursors move past it together, then F11 finds the next one.
  ed.keys("c+f1 down c+f1 f11");
  EXPECT_EQ(cursor_on("old.txt"), (Spot{4, 0})) << ed.screen();
  EXPECT_EQ(cursor_on("new.txt"), (Spot{4, 0}));
  ed.keys("c+f1 down c+f1 f11");
  EXPECT_EQ(last_warning, "DIFF:  Diffed until EOF(s).  No diff's were found") << ed.screen();
}

TEST(Diff, TheDialogOptionsApply) {
  Editor ed({.files = {{"old.txt", "x\n   y\na b\n\nz\n"}, {"new.txt", "x\ny\nab\nz\n"}}, .args = {"old.txt"}});
  open_second(ed);
  ed.keys("s+f11 enter");
  EXPECT_EQ(cursor_on("old.txt"), (Spot{2, 0})) << ed.screen();
  // Leading blanks ignored, from the top: a b against ab.
  ed.keys("s+f11 f2 enter");
  EXPECT_EQ(cursor_on("old.txt"), (Spot{3, 1})) << ed.screen();
  // Every blank ignored (it greys the leading-blank box): the blank line is next.
  ed.keys("s+f11 f1 enter");
  EXPECT_EQ(cursor_on("old.txt"), (Spot{4, 0})) << ed.screen();
  // And blank lines ignored too: no difference at all.
  ed.keys("s+f11 f3 enter");
  EXPECT_EQ(last_warning, "DIFF:  Diffed until EOF(s).  No diff's were found") << ed.screen();
}

TEST(Diff, Refusals) {
  {
    Editor ed({.files = {{"a.txt", "a\n"}}, .args = {"a.txt"}});
    ed.keys("f11");
    EXPECT_EQ(last_warning, "DIFF windows not defined");
    ed.keys("esc s+f11");
    EXPECT_EQ(last_warning, "Two visible windows required for diff'ing");
  }
  {
    // Both fields naming the same window keep the dialog open.
    Editor ed = two_versions("a\n", "b\n");
    open_second(ed);
    // The fields start as 2a (the current window) and 1a.
    ed.keys("s+f11 c+y \"1a\" enter");
    EXPECT_EQ(last_warning, "DIFF windows are the same") << ed.screen();
    ed.keys("esc esc");
  }
  {
    // Closing one of the windows ends diff mode and its highlight.
    Editor ed = two_versions("a\n", "b\n");
    open_second(ed);
    ed.keys("s+f11 enter");
    EXPECT_EQ(cursor_on("new.txt"), (Spot{1, 0}));
    EXPECT_EQ(ed.attr(0, 2), colour_of(Colour::HelpScreen)) << "the first window's line 1";
    ed.keys("f3");
    EXPECT_NE(ed.attr(0, 2), colour_of(Colour::HelpScreen));
    ed.keys("f11");
    EXPECT_EQ(last_warning, "DIFF windows not defined") << ed.screen();
  }
}

}  // namespace
}  // namespace wyr
