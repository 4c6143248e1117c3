// Random keys that record and play macros among editing keys: recordings start and stop at any
// point, macros play inside recordings, loops and nesting come and go, keys are rebound by
// recordings and cleared, prompts meet macro keys. The editor must not crash, must keep its
// cursor in its window and its lines within the limit, and must always leave recording and
// playback behind when it waits for a key.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/state.h"
#include "macro/macro.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

const std::vector<std::string> kKeys = {
    "\"a\"", "\"xy \"", "enter", "bkspace", "del", "up", "down", "left", "right", "home", "end", "c+right",
    "c+y", "ins", "a+f3", "a+f3 c+a+f5", "a+f3 c+a+f6", "a+f3 c+k x", "\"zz\" a+f3 c+space",
    "a+f3 c+a+f5 y", "a+f3 c+a+f6 n", "c+a+f5", "c+a+f6", "c+k x", "\"zz\" c+space", "c+space",
    "s+a+m", "c+p x", "c+p esc", "s+esc", "c+esc", "s+a+r \"2\" enter c+a+f5", "s+a+r \"3\" enter c+a+f6",
    "s+a+j \"3\" enter", "s+a+j c+p \"4\" enter", "s+f5 \"zz\" enter", "f5", "a+l", "a+u", "esc",
    "c+a+f7", "c+a+f8", "f9", "f10", "c+f9"};

TEST(MacroMonkey, RandomRecordingAndPlaybackNeverBreakTheEditor) {
  for (unsigned seed : {11u, 12u, 13u, 14u}) {
    std::mt19937 rng(seed);
    std::string text;
    for (int i = 0; i < 25; ++i) text += "line " + std::to_string(i) + " zz text\n";
    Editor ed({.files = {{"a.txt", text}},
               .args = {"a.txt"},
               // The two macros call each other; a line reaching the limit stops them.
               .config = "LineLimit 1024\nc+a+f7 Macro NoWarn \"q\" down c+a+f8\nc+a+f8 Macro NoWrap f5 \"r\" c+a+f7\n",
               .rows = 14,
               .cols = 50});
    int steps = 0;
    for (int step = 0; step < 800 && !ed.ended(); ++step, ++steps) {
      const std::string& k = kKeys[rng() % kKeys.size()];
      ed.keys(k);
      if (ed.ended()) break;
      ASSERT_FALSE(macro_playing()) << "seed " << seed << " step " << step << " key " << k;
      const WindowRecord* w = state.window;
      ASSERT_NE(w, nullptr) << "seed " << seed << " step " << step << " key " << k;
      ASSERT_GE(w->cline, w->first_row) << k << "\n" << ed.screen();
      ASSERT_LE(w->cline, w->bottom) << k << "\n" << ed.screen();
      for (const FileRecord* f = state.file_list; f; f = f->next)
        for (const TextLine* l = f->line_list->next; l != f->line_list_end; l = l->next) ASSERT_LT(l->len, 1040);
    }
    EXPECT_GT(steps, 100) << "seed " << seed << ": the editor ended early";
  }
}

}  // namespace
}  // namespace wyr
