// File names relative to the current directory, plain and in header form.
#include <gtest/gtest.h>

#include "core/message_text.h"

#include "platform/files.h"
#include "screen/display.h"
#include "text/file_records.h"

namespace wyr {
namespace {

TEST(RelativeNameTest, PlainAndHeaderForms) {
  struct Case {
    const char* path;
    const char* dir;
    const char* plain;
    const char* header;
  } cases[] = {
      {"/work/src/foo.c", "/work/", "src/foo.c", "src/foo.c"},
      {"/work/src/lib/foo.c", "/work/", "src/lib/foo.c", "foo.c - src/lib/"},
      {"/work/foo.c", "/work/", "foo.c", "foo.c"},
      {"/other/foo.c", "/work/", "/other/foo.c", "/other/foo.c"},  // the parent is the root
      {"/other/x/foo.c", "/work/", "/other/x/foo.c", "foo.c - /other/x/"},
      {"/workshop/a.c", "/work/", "/workshop/a.c", "/workshop/a.c"},  // a name that only begins alike
      {"/work/x/y.c", "/work/sub/", "../x/y.c", "../x/y.c"},
      {"/work/x/y/z.c", "/work/sub/", "../x/y/z.c", "z.c - ../x/y/"},
      {"/work/sub/deep/a.c", "/work/sub/", "deep/a.c", "deep/a.c"},
      {"/a/b/c.c", "/work/sub/", "/a/b/c.c", "c.c - /a/b/"},  // one level up only
      {"/work/x/y.c", "/work/sub", "../x/y.c", "../x/y.c"},   // a directory without its '/'
      {"/a.c", "/", "a.c", "a.c"},
      {"/a/b/c.c", "", "/a/b/c.c", "c.c - /a/b/"},  // the current directory cannot be read
      {"/c.c", "", "/c.c", "c.c - /"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(relative_path(c.path, c.dir, false), c.plain) << c.path << " in " << c.dir;
    EXPECT_EQ(relative_path(c.path, c.dir, true), c.header) << c.path << " in " << c.dir;
  }
}

TEST(RelativeNameTest, FilesUseTheCurrentDirectory) {
  FileRecord* f = alloc_file_record();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(relative_name(f, false), "");  // no path: nothing, whatever the display name
  std::string dir = current_dir();
  snprintf(f->file_name, sizeof f->file_name, "%ssub/name.txt", dir.c_str());
  EXPECT_EQ(relative_name(f, false), "sub/name.txt");
  EXPECT_EQ(relative_name(f, true), "sub/name.txt");
  free_file_record(f);
}

TEST(RelativeNameTest, ShortenKeepsStartAndEnd) {
  EXPECT_EQ(shorten_middle("abcdefghij", 10), "abcdefghij");
  EXPECT_EQ(shorten_middle("abcdefghij", 9), "abc...hij");
  EXPECT_EQ(shorten_middle("abcdefghij", 8), "abc...ij");
  EXPECT_EQ(shorten_middle("abcdefghij", 3), "abc");
  EXPECT_EQ(shorten_middle("abcdefghij", 0), "");
}

// Names are cut by the cells they take, never inside a character, and a mark stays with its
// letter.
TEST(RelativeNameTest, ShortenCountsCellsNotBytes) {
  struct Case {
    std::string text;
    int cells;
    std::string middle;  // shorten_middle
    std::string end;     // shorten, keeping the end
    std::string start;   // shorten, keeping the start
  };
  const Case cases[] = {
      {"ünïcode-ñame.txt", 16, "ünïcode-ñame.txt", "ünïcode-ñame.txt", "ünïcode-ñame.txt"},
      {"ünïcode-ñame.txt", 9, "ünï...txt", "...me.txt", "ünïcod..."},
      {"中文中文中文", 9, "中...文", "...文中文", "中文中..."},  // a wide character that would be cut
      {"cafe\xCC\x81-au-lait", 8, "caf...it", "...-lait", "cafe\xCC\x81-..."},
      {"ab\xCC\x81" "cdefgh", 7, "ab\xCC\x81...gh", "...efgh", "ab\xCC\x81" "cd..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shorten_middle(c.text, c.cells), c.middle) << c.text << " " << c.cells;
    EXPECT_EQ(shorten(c.text, c.cells, KEEP_END), c.end) << c.text << " " << c.cells;
    EXPECT_EQ(shorten(c.text, c.cells, KEEP_START), c.start) << c.text << " " << c.cells;
  }
}

}  // namespace
}  // namespace wyr
