// Expanding patterns into file lists, on a directory tree made for each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/temp_dir.h"
#include "core/state.h"
#include "platform/patterns.h"

namespace wyr {
namespace {

using Names = std::vector<std::string>;

class PatternExpand : public ::testing::Test {
 protected:
  // .            A.txt b.c c.h readme .hidden.c
  // src/         a.c notes.txt z.c
  // src/alpha/   k.c
  // src/sub/     y.c
  // .git/        g.c
  void SetUp() override {
    saved_sort_ = mode.dir_sort;
    saved_case_ = mode.search_case;
    mode.dir_sort = 0;
    mode.search_case = 1;
    for (const char* f : {"A.txt", "b.c", "c.h", "readme", ".hidden.c", "src/a.c", "src/notes.txt",
                          "src/z.c", "src/alpha/k.c", "src/sub/y.c", ".git/g.c"}) {
      // The names are relative, so they are created inside tmp_, which is built before SetUp runs
      // and makes its path the current directory.
      test::TempDir::file(f);
    }
  }
  void TearDown() override {
    mode.dir_sort = saved_sort_;
    mode.search_case = saved_case_;
    // CtrlBreakStopsTheWalk leaves the break flag set, so it is cleared here to keep it from
    // stopping later walks.
    state.control_break = 0;
  }

  // The names of the list, which is freed on the way.
  static Names expand(const std::string& pattern) {
    Names names;
    // The loop ends on a null list, which is what a pattern without matches gives, so such a
    // pattern yields an empty vector.
    for (FileList* n = expand_pattern(pattern.c_str()); n; n = next_name(n)) names.push_back(n->name);
    return names;
  }

  test::TempDir tmp_;
  int32_t saved_sort_ = 0;
  int32_t saved_case_ = 1;
};

TEST_F(PatternExpand, Table) {
  struct Case {
    const char* pattern;
    Names names;
  };
  // The rows show how patterns expand. Plain patterns skip dot names and .git unless the pattern
  // names them. A directory stands for its own files, but not for those of its subdirectories. ";"
  // joins patterns and "!" removes what follows it. "..." descends through every subdirectory. A
  // pattern that is malformed, empty or misses gives nothing.
  const Case cases[] = {
      {"*", {"A.txt", "b.c", "c.h", "readme"}},
      {"*.c", {"b.c"}},
      {"./*.H", {"./c.h"}},
      {"[B-a]*", {"A.txt", "b.c"}},
      {"*.c;*.h!c*", {"b.c"}},
      {"!*.c;*.h", {"A.txt", "readme"}},
      {".*", {".hidden.c"}},
      {".git/*", {".git/g.c"}},
      {"src", {"src/a.c", "src/notes.txt", "src/z.c"}},
      {"src/", {"src/a.c", "src/notes.txt", "src/z.c"}},
      {"s*/*.c", {"src/a.c", "src/z.c"}},
      {"src/*/*", {"src/alpha/k.c", "src/sub/y.c"}},
      {".../*.c", {"b.c", "src/a.c", "src/z.c", "src/alpha/k.c", "src/sub/y.c"}},
      {"src/...", {"src/a.c", "src/notes.txt", "src/z.c", "src/alpha/k.c", "src/sub/y.c"}},
      {".../sub/*", {"src/sub/y.c"}},
      {"...", {"A.txt", "b.c", "c.h", "readme", "src/a.c", "src/notes.txt", "src/z.c", "src/alpha/k.c",
               "src/sub/y.c"}},
      {"nothing*", {}},
      {"missing/*.c", {}},
      {"*[", {}},
      {"", {}},
  };
  // The pattern is streamed into the failure message so a failing row can be identified.
  for (const Case& c : cases) EXPECT_EQ(expand(c.pattern), c.names) << "pattern \"" << c.pattern << "\"";
}

TEST_F(PatternExpand, ByExtension) {
  mode.dir_sort = 1;
  // With dir_sort set to 1, names are ordered by extension, and a name without one comes first.
  EXPECT_EQ(expand("*"), (Names{"readme", "b.c", "c.h", "A.txt"}));
  EXPECT_EQ(expand("src"), (Names{"src/a.c", "src/z.c", "src/notes.txt"}));
}

TEST_F(PatternExpand, AbsolutePattern) {
  EXPECT_EQ(expand(tmp_.path() + "/*.h"), (Names{tmp_.path() + "/c.h"}));
  // Index 2 is the first name from a subdirectory, after src/a.c and src/z.c, and it shows that
  // the absolute prefix is kept through the recursive walk.
  EXPECT_EQ(expand(tmp_.path() + "/src/.../*.c")[2], tmp_.path() + "/src/alpha/k.c");
}

TEST_F(PatternExpand, LinkLoopsEnd) {
  // Each of these three links points back up the tree, to the root, or to itself.
  std::filesystem::create_directory_symlink("..", "src/sub/up");
  std::filesystem::create_directory_symlink(tmp_.path(), "src/alpha/root");
  std::filesystem::create_directory_symlink(".", "src/self");
  // The result matches the one without the links, so the walk ends and lists no file a second time
  // through a link.
  EXPECT_EQ(expand(".../*.c"), (Names{"b.c", "src/a.c", "src/z.c", "src/alpha/k.c", "src/sub/y.c"}));
}

TEST_F(PatternExpand, ExistingNamesAreLiteral) {
  // Brackets are pattern syntax, so these names test when a name is taken literally.
  test::TempDir::file("lit/w[1].c");
  test::TempDir::file("lit/w1.c");
  test::TempDir::dir("lit/d[x]");
  test::TempDir::file("lit/d[x]/in.c");
  EXPECT_EQ(expand("lit/w[1].c"), (Names{"lit/w[1].c"}));
  // Once the name does not exist as written, the brackets act as a character class again.
  EXPECT_EQ(expand("lit/w[1]*"), (Names{"lit/w1.c"}));
  EXPECT_EQ(expand("lit/d[x]/*.c"), (Names{"lit/d[x]/in.c"}));
  EXPECT_EQ(expand("lit/d[x]"), (Names{"lit/d[x]/in.c"}));
  EXPECT_EQ(expand("B.C"), (Names{"b.c"}));  // a name that is not there is a pattern

  EXPECT_FALSE(needs_expansion("lit/w[1].c"));
  // needs_expansion is false for an existing file and for a name that does not exist yet, and true
  // for an existing directory and for wildcards.
  EXPECT_TRUE(needs_expansion("lit/d[x]"));
  EXPECT_TRUE(needs_expansion("src"));
  EXPECT_FALSE(needs_expansion("b.c"));
  EXPECT_FALSE(needs_expansion("new.c"));
  EXPECT_TRUE(needs_expansion("*.c"));
  EXPECT_TRUE(needs_expansion(".../x.c"));
}

TEST_F(PatternExpand, CtrlBreakStopsTheWalk) {
  // The break is set before the walk starts, so nothing is listed.
  state.control_break = 1;
  EXPECT_EQ(expand("..."), Names{});
}

}  // namespace
}  // namespace wyr
