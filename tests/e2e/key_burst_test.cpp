// Keys that come faster than the screen can follow: the editor handles every one of them, but
// the frame waits until it has caught up (or 50 ms have gone by), so a burst costs a frame or
// a few rather than one per key.
#include <gtest/gtest.h>

#include <string>

#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

TEST(KeyBurst, KeysTypedAheadAreAllHandledWithoutAFrameEach) {
  std::string text;
  for (int i = 1; i <= 3000; ++i) text += "line " + std::to_string(i) + "\n";
  std::string downs;
  for (int i = 0; i < 1200; ++i) downs += "down ";
  for (const bool ahead : {true, false}) {
    Editor ed({.files = {{"lines.txt", text}}, .args = {"lines.txt"}});
    ed.console().typed_ahead = ahead;
    const int before = ed.console().presents;
    ed.keys(downs + "\"x\"");
    const int frames = ed.console().presents - before;
    EXPECT_NE(ed.screen().find("xline 1201"), std::string::npos) << ed.screen();  // no key lost
    if (ahead)
      EXPECT_LT(frames, 100) << "keys typed ahead";
    else
      EXPECT_GT(frames, 1200) << "a device that cannot tell: a frame per key";
  }
}

}  // namespace
}  // namespace wyr
