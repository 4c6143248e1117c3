// A results window keeps leading to its matches while their files are edited: lines that come
// and go above, below and at a match renumber its entry, in the window's text and for browsing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "search/search.h"
#include "e2e/edit_support.h"
#include "support/editor.h"
#include "text/lines.h"

namespace wyr {
namespace {

using testing::current_name;
using testing::Editor;

std::vector<std::string> lines_of(const FileRecord* f) {
  std::vector<std::string> out;
  if (!f) return out;
  for (const TextLine* l = f->line_list->next; l != f->line_list_end; l = l->next) {
    int len = 0;
    const char* text = line_text(l, &len);
    out.emplace_back(text ? text : "", static_cast<size_t>(len));
  }
  return out;
}

// The matches: "needle" on line 2 of b.txt (column 5) and on line 3 of c.txt (column 3).
testing::EditorSetup setup() {
  testing::EditorSetup s;
  s.files = {{"b.txt", "one\ntwo needle\nthree\n"}, {"c.txt", "x\ny\nz needle\n"}};
  s.args = {"-F=", "needle", "b.txt", "c.txt"};
  return s;
}

TEST(ResultsFollowEdits, EntriesAndBrowsingFollowLinesThatComeAndGo) {
  struct Case {
    const char* name;
    const char* keys;  // typed in b.txt with the cursor on its match (line 2, on "needle")
    const char* b_entry;
    const char* c_entry;
    int32_t b_line;  // where browsing then puts the cursor (the column is 0-based)
    int b_col;
    int32_t c_line;
  } cases[] = {
      {"three lines inserted above", "up home enter enter enter", "b.txt:5: 5: two needle", "c.txt:3: 3: z needle", 5, 4, 3},
      {"ten above widen the number", "up home enter enter enter enter enter enter enter enter enter enter",
       "b.txt:12: 5: two needle", "c.txt:3: 3: z needle", 12, 4, 3},
      {"three lines pasted above", "up home paste\"a\nb\nc\n\"", "b.txt:5: 5: two needle", "c.txt:3: 3: z needle", 5,
       4, 3},
      {"a line block copied above", "down a+l up up a+c", "b.txt:3: 5: two needle", "c.txt:3: 3: z needle", 3, 4, 3},
      {"a line block deleted above", "up a+l a+g", "b.txt:1: 5: two needle", "c.txt:3: 3: z needle", 1, 4, 3},
      {"a line moved from above to below", "up a+l down down a+m", "b.txt:1: 5: two needle", "c.txt:3: 3: z needle", 1,
       4, 3},
      {"its own line moved down", "a+l down a+m", "b.txt:3: 5: two needle", "c.txt:3: 3: z needle", 3, 4, 3},
      {"its line copied into the other file", "a+l c+f7 a+c", "b.txt:2: 5: two needle", "c.txt:3: 3: z needle", 2, 4,
       3},
      {"a line moved from above the other's match to above it", "c+f7 c+home a+l c+f7 up a+m",
       "b.txt:3: 5: two needle", "c.txt:2: 3: z needle", 3, 4, 2},
      {"a stream over two lines copied above", "home a+x down right right a+x up up home a+c", "b.txt:3: 5: two needle",
       "c.txt:3: 3: z needle", 3, 4, 3},
      // "ne\ntw" goes: the match is on line 1 after "oo ".
      {"a stream ending before it deleted", "up home right a+x down home right a+x a+g", "b.txt:1: 4: two needle",
       "c.txt:3: 3: z needle", 1, 3, 3},
      // Its line went whole: the entry keeps its column on the line that took its place.
      {"a stream from above it to below it deleted", "up home a+x down down a+x a+g", "b.txt:1: 5: two needle",
       "c.txt:3: 3: z needle", 1, 4, 3},
      {"a line added above", "up a+a", "b.txt:3: 5: two needle", "c.txt:3: 3: z needle", 3, 4, 3},
      {"lines added below", "down a+a a+a", "b.txt:2: 5: two needle", "c.txt:3: 3: z needle", 2, 4, 3},
      {"a line deleted above", "up a+d", "b.txt:1: 5: two needle", "c.txt:3: 3: z needle", 1, 4, 3},
      {"a line deleted below", "down a+d", "b.txt:2: 5: two needle", "c.txt:3: 3: z needle", 2, 4, 3},
      {"its line split before it", "home enter", "b.txt:3: 5: two needle", "c.txt:3: 3: z needle", 3, 4, 3},
      {"its line split at it", "enter", "b.txt:3: 1: two needle", "c.txt:3: 3: z needle", 3, 0, 3},
      {"its line split after it", "end enter", "b.txt:2: 5: two needle", "c.txt:3: 3: z needle", 2, 4, 3},
      {"its line joined onto the one above", "home bkspace", "b.txt:1: 8: two needle", "c.txt:3: 3: z needle", 1, 7,
       3},
      {"its line deleted: the next takes its place", "a+d", "b.txt:2: 5: two needle", "c.txt:3: 3: z needle", 2, 4, 3},
      {"an insert above taken back", "up home enter a+bkspace", "b.txt:2: 5: two needle", "c.txt:3: 3: z needle", 2, 4,
       3},
      {"a block of lines deleted above and taken back", "up a+l a+g a+bkspace", "b.txt:2: 5: two needle",
       "c.txt:3: 3: z needle", 2, 4, 3},
      {"lines below deleted and taken back", "down a+l a+g a+bkspace a+d a+bkspace", "b.txt:2: 5: two needle",
       "c.txt:3: 3: z needle", 2, 4, 3},
      {"the other file edited", "c+f7 c+home a+a a+a", "b.txt:2: 5: two needle", "c.txt:5: 3: z needle", 2, 4, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor ed(setup());
    ASSERT_EQ(current_name(), "=needle") << ed.screen();
    const FileRecord* results = state.window->file_info;
    ed.keys("c+f7");
    ASSERT_EQ(current_name(), "b.txt");
    ed.keys(c.keys);
    ed.keys("c+home");  // leaves the edited line, as moving off it does
    EXPECT_EQ(lines_of(results), (std::vector<std::string>{c.b_entry, c.c_entry})) << ed.screen();
    // Browsing goes round both entries; each leads to its match as it stands now.
    std::map<std::string, std::pair<int32_t, int>> went;
    for (int i = 0; i < 2; ++i) {
      ed.keys("c+f7");
      went[current_name()] = {state.window->rline, static_cast<int>(state.window->rcol)};
    }
    EXPECT_EQ(went["b.txt"], std::make_pair(c.b_line, c.b_col)) << ed.screen();
    EXPECT_EQ(went["c.txt"].first, c.c_line);
  }
}

TEST(ResultsFollowEdits, EveryResultsWindowNamingTheFileFollows) {
  // Two searches give two results windows; an entry of the window itself edited stays as typed.
  Editor ed(setup());
  const FileRecord* first = state.window->file_info;
  ed.keys("c+f7");  // b.txt, line 2
  // A second list: a search of all files for "o" with results.
  ed.keys("s+c+f5 \"o\" f5 f6 enter");
  const FileRecord* second = results_file();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  const std::vector<std::string> before = lines_of(second);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.front().substr(0, 8), "b.txt:1:") << before.front();
  // Back in b.txt, a line above everything.
  ed.keys("c+f7");
  ASSERT_EQ(current_name(), "b.txt") << ed.screen();
  ed.keys("c+home enter c+home");
  EXPECT_EQ(lines_of(first).front(), "b.txt:3: 5: two needle");
  for (const std::string& l : lines_of(second)) {
    if (l.rfind("b.txt:", 0) == 0) {
      EXPECT_NE(l.substr(0, 8), "b.txt:1:") << l;
    }
  }
}

}  // namespace
}  // namespace wyr
