// Keys reach their default commands: letters are commands only where characters are not typed
// (read-only files), two-key sequences wait for their second key, unbound keys do nothing.
#include <gtest/gtest.h>

#include "core/state.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

const std::vector<std::pair<std::string, std::string>> kFile = {{"a.txt", "one\ntwo\nthree\nfour\n"}};

TEST(Keys, LettersAreCommandsInAReadOnlyFile) {
  Editor viewer({.files = kFile, .args = {"a.txt"}, .program = "wyv"});
  EXPECT_EQ(state.file->read_only, 1);
  viewer.keys("j");  // PanDn
  EXPECT_EQ(state.window->rline, 2);
  viewer.keys("k");  // PanUp
  EXPECT_EQ(state.window->rline, 1);
  viewer.keys("q");  // Quit
  EXPECT_TRUE(viewer.ended());
  EXPECT_EQ(viewer.file("a.txt"), kFile[0].second);
}

TEST(Keys, LettersTypeInAWritableFile) {
  Editor ed({.files = kFile, .args = {"a.txt"}});
  ed.keys("j k q space");
  EXPECT_FALSE(ed.ended());
  EXPECT_EQ(ed.line(2), "jkq one");
  EXPECT_EQ(state.window->rline, 1);
}

TEST(Keys, ShiftedTypingKeysTypeTheirShiftedCharacters) {
  Editor ed({.files = kFile, .args = {"a.txt"}});
  ed.keys("s+h s+i s+1 s+semicolon s+quote space");
  EXPECT_EQ(ed.line(2), "HI!:\" one");
  ed.keys("c+x");  // Ctrl with a typing key is a command, never a character: LineDown
  EXPECT_EQ(state.window->rline, 2);
  EXPECT_EQ(ed.line(3), "two");
}

TEST(Keys, ModifiedKeysReachTheirCommandsAndUnboundKeysDoNothing) {
  Editor ed({.files = kFile, .args = {"a.txt"}});
  ed.keys("c+x c+x");  // LineDown twice
  EXPECT_EQ(state.window->rline, 3);
  ed.keys("s+a+c+f12 c+k z");  // unbound key; an unbound second key of a sequence
  EXPECT_EQ(state.window->rline, 3);
  EXPECT_EQ(ed.file("a.txt"), kFile[0].second);
  EXPECT_EQ(state.file->modified, 0);
  ed.keys("\"x\" f2");  // typing, then Save
  EXPECT_EQ(ed.file("a.txt"), "one\ntwo\nxthree\nfour\n");
}

TEST(Keys, ATwoKeySequenceShowsNextKeyUntilItsSecondKey) {
  Editor ed({.files = kFile, .args = {"a.txt"}});
  ed.keys("c+k");
  EXPECT_NE(ed.mode_line().find("Next Key.."), std::string::npos) << ed.mode_line();
  ed.keys("s+4");  // no sequence: the wait ends, nothing typed
  EXPECT_EQ(ed.mode_line().find("Next Key.."), std::string::npos);
  EXPECT_EQ(state.file->modified, 0);
}

}  // namespace
}  // namespace wyr
