// BlockToFile and SaveTo from their keys: what each block kind writes, appending, line ends.
#include <gtest/gtest.h>

#include <string>

#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

// Each case marks its block with keys, writes it with a+w to out.txt and compares the bytes
// written. In the first case nine rights from column 0 give a box over columns 0 to 9, 10 wide, so
// "ab" is padded with eight blanks. The "-u" and "-u-" arguments choose how a.txt is read.
TEST(BlockToFile, WhatIsWritten) {
  struct Case {
    const char* what;
    const char* text;
    const char* encoding;
    const char* keys;
    const char* written;
  } cases[] = {
      {"a box 10 wide pads short lines", "abcdefghijkl\nab\n", "-u-",
       "a+b down right right right right right right right right right a+b", "abcdefghij\nab        \n"},
      {"a stream from column 3 of line 2 to column 4 of line 4", "zero\n0123456\nmiddle\nabcdefg\n", "-u-",
       "down right right right a+x down down right a+x", "3456\nmiddle\nabcde\n"},
      {"a box cuts UTF-8 text at its columns", "aéb€c\nxyz\n", "-u", "right a+b down right right a+b", "éb€\nyz \n"},
      {"CR LF lines keep their ends", "one\r\ntwo\r\n", "-u-", "a+l down a+l", "one\r\ntwo\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", c.text}}, .args = {c.encoding, "a.txt"}});
    ed.keys(std::string(c.keys) + " a+w \"out.txt\" enter");
    EXPECT_EQ(ed.file("out.txt"), c.written) << ed.screen();
  }
}

// With out.txt already there, the answer "a" appends after its old line and "o" replaces the file.
// The block stays marked, so the second a+w writes the same two lines again.
TEST(BlockToFile, AppendingKeepsWhatWasThere) {
  Editor ed({.files = {{"a.txt", "one\ntwo\n"}, {"out.txt", "old\n"}}, .args = {"a.txt"}});
  ed.keys("a+l down a+l a+w \"out.txt\" enter a");
  EXPECT_EQ(ed.file("out.txt"), "old\none\ntwo\n");
  ed.keys("a+w \"out.txt\" enter o");
  EXPECT_EQ(ed.file("out.txt"), "one\ntwo\n");
}

}  // namespace
}  // namespace wyr
