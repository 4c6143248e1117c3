// Window header rows: number, letter, flags, name, attributes, line ends, line count, position.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/files.h"
#include "screen/display_fixture.h"
#include "core/state.h"

namespace wyr {
namespace {

using testing::DisplayFixture;

class HeaderTest : public DisplayFixture {
 protected:
  // A full-width window on a three-line file, its header on row 0.
  WindowRecord* full() {
    FileRecord* f = make_file({"one", "two", "three"});
    set_path(f, "/zz/file.txt");
    return window(f, 1, {.top = 0, .bottom = 10});
  }
};

TEST_F(HeaderTest, NumberLetterAndFlags) {
  struct Case {
    int file_no;
    char letter;
    int scratch, modified, read_only;
    const char* first_five;
  } cases[] = {
      {7, 'a', 0, 0, 0, " 7a  "},  {12, 'a', 0, 0, 0, "12a  "}, {3, 'b', 0, 1, 0, " 3b *"},
      {3, 'c', -1, 1, 0, " 3c #"}, {3, 'a', 2, 0, 0, " 3a #"},  {3, 'a', 0, 0, 1, " 3a !"},
      {3, 'a', 0, 1, 1, " 3a!*"},  {3, 'a', -1, 0, 1, " 3a!#"},
  };
  for (const Case& c : cases) {
    WindowRecord* w = full();
    FileRecord* f = w->file_info;
    f->file_no = static_cast<int32_t>(c.file_no);
    w->letter = c.letter;
    f->scratch = static_cast<int32_t>(c.scratch);
    f->modified = static_cast<int32_t>(c.modified);
    f->read_only = static_cast<int32_t>(c.read_only);
    draw_header(w);
    EXPECT_EQ(text(0, 0, 5), c.first_five) << c.first_five;
    EXPECT_EQ(attr(4, 0), 0x4B);
  }
}

TEST_F(HeaderTest, FlagsAloneFollowTheFile) {
  WindowRecord* w = full();
  draw_header(w);
  put_char('x', 10, 0, 0x07);
  w->file_info->modified = 1;
  draw_header_flags(w);
  EXPECT_EQ(text(0, 3, 2), " *");
  EXPECT_EQ(text(0, 10, 1), "x");  // nothing else of the header redrawn
}

TEST_F(HeaderTest, FullWidthFields) {
  WindowRecord* w = full();
  FileRecord* f = w->file_info;
  f->file_attrib = ATTR_ARCHIVE | ATTR_READONLY;
  f->crlf = EOL_LF;
  f->length = 1234;
  draw_header(w);
  EXPECT_EQ(text(0, 51, 4), "A--R");
  EXPECT_EQ(text(0, 56, 4), "lf  ");
  EXPECT_EQ(text(0, 61, 7), "1234   ");
  EXPECT_EQ(text(0, 68, 12), "         1:1");

  f->file_attrib = ATTR_SYSTEM | ATTR_HIDDEN;
  f->crlf = EOL_CRLF;
  draw_header(w);
  EXPECT_EQ(text(0, 51, 4), "-SH-");
  EXPECT_EQ(text(0, 56, 4), "crlf");

  // A binary file shows the cursor's byte offset instead of the line count.
  f->crlf = EOL_BINARY;
  w->bin_offset = 4096;
  w->rcol = 5;
  draw_header(w);
  EXPECT_EQ(text(0, 56, 4), "BIN ");
  EXPECT_EQ(text(0, 61, 7), "4101   ");
}

TEST_F(HeaderTest, PositionField) {
  struct Case {
    int32_t rline;
    int rcol, bcol;
    const char* shown;
  } cases[] = {
      {1, 0, 0, "         1:1"},  {12, 4, 0, "        12:5"},    {3, 40, 20, "     3:41+20"},
      {1234567, 1038, 0, "1234567:1039"},
      {12345, 100, 20, "12345:101+20"},  // ten digits: the left edge still fits
      {123456, 100, 20, "  123456:101"},  // eleven: it is left out
  };
  for (const Case& c : cases) {
    WindowRecord* w = full();
    w->rline = c.rline;
    w->rcol = static_cast<int32_t>(c.rcol);
    w->bcol = static_cast<int32_t>(c.bcol);
    draw_header(w);
    EXPECT_EQ(text(0, 68, 12), c.shown);
  }
}

// Numbers longer than their fields are shown whole: the fields left of them move over and the
// name gives up the room; numbers that fit keep the usual columns.
TEST_F(HeaderTest, LongNumbersWidenTheirFields) {
  struct Case {
    int32_t length, rline;
    int rcol;
    const char* fields;  // the row from the attributes on
    int attributes_col;
  } cases[] = {
      {9999999, 9999999, 0, "A--- lf   9999999   9999999:1", 51},
      {1234567, 1234567, 12344, "A--- lf   1234567 1234567:12345", 49},
      {10000001, 1, 0, "A--- lf   10000001          1:1", 49},
      {10000001, 10000001, 999, "A--- lf   10000001  10000001:1000", 47},
      {123, 12345678, 12344, "A--- lf   123     12345678:12345", 48},
      {2147483647, 2147483647, 0, "A--- lf   2147483647 2147483647:1", 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    WindowRecord* w = full();
    FileRecord* f = w->file_info;
    f->file_attrib = ATTR_ARCHIVE;
    f->crlf = EOL_LF;
    f->length = c.length;
    w->rline = c.rline;
    w->rcol = static_cast<int32_t>(c.rcol);
    draw_header(w);
    EXPECT_EQ(text(0, c.attributes_col, 80 - c.attributes_col), c.fields);
    EXPECT_EQ(text(0, 17, c.attributes_col - 17), std::string(static_cast<size_t>(c.attributes_col - 17), ' '));
    f->length = 3;  // its real length again, for freeing it
  }
}

// Moving the cursor redraws only the position, unless a number grows past its field or comes
// back into it: then the whole row moves.
TEST_F(HeaderTest, APositionGrowingPastItsFieldMovesTheRow) {
  WindowRecord* w = full();
  FileRecord* f = w->file_info;
  f->file_attrib = ATTR_ARCHIVE;
  f->crlf = EOL_LF;
  f->length = 12345678;
  w->rline = 12345678;
  draw_header(w);
  EXPECT_EQ(text(0, 49, 31), "A--- lf   12345678   12345678:1");
  w->rcol = 1233;
  draw_position(w);
  EXPECT_EQ(text(0, 47, 33), "A--- lf   12345678  12345678:1234");
  w->rcol = 0;
  draw_position(w);
  EXPECT_EQ(text(0, 47, 33), "  A--- lf   12345678   12345678:1");
  f->length = 3;  // its real length again, for freeing it
}

TEST_F(HeaderTest, NamesInFullWindows) {
  WindowRecord* w = full();
  set_path(w->file_info, "/zz/file.txt");
  draw_header(w);
  EXPECT_EQ(text(0, 5, 14), "/zz/file.txt  ");

  set_path(w->file_info, "/zz/a/b/name.c");  // deeper: the base name first
  draw_header(w);
  EXPECT_EQ(text(0, 5, 18), "name.c - /zz/a/b/ ");

  // 45 cells for the name on an 80-column screen: longer names keep their start and end.
  set_display_name(w->file_info, "|" + std::string(30, 'a') + std::string(30, 'z'));
  draw_header(w);
  EXPECT_EQ(text(0, 5, 46), "|" + std::string(20, 'a') + "..." + std::string(21, 'z') + " ");

  w->title = strdup("A title of the window");
  draw_header(w);
  EXPECT_EQ(text(0, 5, 22), "A title of the window ");
}

TEST_F(HeaderTest, NamesInSideWindows) {
  struct Case {
    int left, right;  // N = right - left - 17 name cells
    const char* path;
    const char* title;
    const char* shown;
  } cases[] = {
      {40, 79, "/zz/file.txt", nullptr, "/zz/file.txt"},
      {40, 79, "/zz/a/quite/long/directory/file.txt", nullptr, "file.txt"},
      {40, 79, "/zz/abcdefghijklmnopqrstuvwxyz.txt", nullptr, "abcdefghij...vwxyz.txt"},
      {40, 79, "/zz/a/quite/long/directory/file.txt", "a title that is too long", "a title th... too long"},
      {40, 64, "/zz/ab.c", nullptr, "ab.c"},          // 7 cells: a base name that fits
      {40, 64, "/zz/abcdefgh.c", nullptr, ""},        // one that does not: no name
      {40, 66, "/zz/abcdefghij.c", nullptr, "abc...j.c"},  // 9 cells: shortened
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FileRecord* f = make_file({"x"});
    set_path(f, c.path);
    WindowRecord* w = window(f, 1, {.top = 0, .bottom = 10, .left = c.left, .right = c.right});
    if (c.title) w->title = strdup(c.title);
    fill('?', 80, 0, 0, 0x07);
    draw_header(w);
    const int n = c.right - c.left - 17;
    std::string want = c.shown;
    want.resize(static_cast<size_t>(n), ' ');
    EXPECT_EQ(text(0, c.left + 5, n), want);
    EXPECT_EQ(text(0, c.left - 1, 1), "?");  // nothing left of the window
    EXPECT_EQ(text(0, c.right - 11, 12), "         1:1");
  }
}

TEST_F(HeaderTest, SideWindowsHaveNoFileFields) {
  FileRecord* f = make_file({"x"});
  set_path(f, "/zz/f");
  f->file_attrib = ATTR_ARCHIVE;
  WindowRecord* w = window(f, 1, {.top = 0, .bottom = 10, .left = 0, .right = 39});
  draw_header(w);
  EXPECT_EQ(text(0, 5, 23), "/zz/f" + std::string(18, ' '));
  EXPECT_EQ(text(0, 28, 12), "         1:1");
}

}  // namespace
}  // namespace wyr
