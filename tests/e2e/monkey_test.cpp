// Random keys from the default key map on a small file and a small screen: whatever they do,
// the editor must not crash, must keep its cursor inside the current window, and must keep
// every line within the length limit.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/line_limit.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

const std::vector<std::string> kKeys = {
    "\"a\"", "\"xyz \"", "\"\\t\"", "enter", "bkspace", "del", "tabkey", "s+tabkey", "up", "down",
    "left", "right", "home", "end", "pgup", "pgdn", "c+home", "c+end", "c+left", "c+right",
    "s+left", "s+right", "c+y", "c+t", "c+bkspace", "a+-", "s+a+-", "a+j", "a+=", "c+n", "c+-",
    "s+c+t", "ins", "f9", "f8", "f10", "s+f10", "c+f9", "c+f10", "c+f11 esc", "a+1", "s+a+1",
    "a+i", "a+r", "c+f2", "c+f3", "s+a+t", "a+v", "c+f1", "a+\\", "c+w", "c+z", "a+up", "a+down",
    "a+left", "a+right", "c+k esc", "s+a+r \"3\" enter down", "c+= right down enter", "esc",
    "c+g", "s+c+enter", "c+/", "a+b", "a+l", "a+x", "a+u", "a+c", "a+k", "a+m", "a+g", "a+o",
    "s+a+[", "s+a+]", "c+a+[", "c+u", "a+bkspace", "s+f5 \"line\" enter", "s+f6 \"of\" enter",
    "f5", "f6", "s+f8 \"text\" enter \"TEXT\" enter r s e", "s+f7 \"l[a-z]+ (\\d)?\" enter", "a+f12", "a+f7",
    "c+f5"};

TEST(Monkey, RandomKeysNeverBreakTheEditor) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    std::mt19937 rng(seed);
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\tof\ttext  \n";
    Editor ed({.files = {{"a.txt", text}, {"b.txt", "short\n"}}, .args = {"-a", "a.txt", "b.txt"},
               .rows = 12, .cols = 44});
    int steps = 0;
    for (int step = 0; step < 1500 && !ed.ended(); ++step, ++steps) {
      const std::string& k = kKeys[rng() % kKeys.size()];
      // Now and then the terminal changes size too, down to the smallest supported.
      if (step % 97 == 96) ed.resize(10 + static_cast<int>(rng() % 20), 40 + static_cast<int>(rng() % 60));
      ed.keys(k);
      if (ed.ended()) break;
      const WindowRecord* w = state.window;
      ASSERT_NE(w, nullptr) << "seed " << seed << " step " << step << " key " << k;
      ASSERT_GE(w->cline, w->first_row) << k << "\n" << ed.screen();
      ASSERT_LE(w->cline, w->bottom) << k << "\n" << ed.screen();
      ASSERT_GE(w->ccol, w->start_col) << k << "\n" << ed.screen();
      ASSERT_LE(w->ccol, w->right) << k << "\n" << ed.screen();
      ASSERT_LT(w->rcol, max_line());
      for (const FileRecord* f = state.file_list; f; f = f->next)
        for (const TextLine* l = f->line_list->next; l != f->line_list_end; l = l->next)
          ASSERT_LT(l->len, max_line());
    }
    EXPECT_GT(steps, 100) << "seed " << seed << ": the editor ended early";
  }
}

}  // namespace
}  // namespace wyr
