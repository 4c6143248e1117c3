// The answers about a directory's own configuration, as kept in the state directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "startup/local_trust.h"
#include "support/run_program.h"

namespace wyr {
namespace {

using testing::TempDir;

class TrustStore : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_STATE_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // A "\x01" value marks a variable that was unset, so TearDown unsets it again instead of
      // setting it to an empty string.
      saved_.emplace_back(name, v ? v : "\x01");
    }
    // The answers then land under the test's own temporary directory rather than the user's state
    // directory.
    setenv("XDG_STATE_HOME", (dir_.path() + "/state").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) value == "\x01" ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
  }
  TempDir dir_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(TrustStore, TheAnswerHoldsForThatPathAndContentOnly) {
  const std::string a = "/p/one/wyr.cfg", b = "/p/two/wyr.cfg";
  // -1 means no answer is remembered, so the user would be asked.
  EXPECT_EQ(remembered_trust(a, "x\n"), -1);
  ASSERT_TRUE(remember_trust(a, "x\n", true));
  ASSERT_TRUE(remember_trust(b, "x\n", false));
  struct Case {
    std::string path, content;
    int expect;
  };
  // The answer is keyed on both the path and the exact content: another content for the same path,
  // or a path never answered, gives -1.
  const Case cases[] = {
      {a, "x\n", 1},
      {b, "x\n", 0},
      {a, "x\nf2 Execute\n", -1},  // changed since: ask again
      {a, "", -1},
      {"/p/three/wyr.cfg", "x\n", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(remembered_trust(c.path, c.content), c.expect) << c.path << " " << c.content;
  // A later answer replaces the earlier one.
  ASSERT_TRUE(remember_trust(a, "x\n", false));
  EXPECT_EQ(remembered_trust(a, "x\n"), 0);
}

TEST_F(TrustStore, KeptWhereTheUserKeepsState) {
  EXPECT_EQ(trust_dir(), dir_.path() + "/state/wyr/");
  ASSERT_TRUE(remember_trust("/p/wyr.cfg", "", true));
  struct stat st;
  ASSERT_EQ(stat((dir_.path() + "/state/wyr").c_str(), &st), 0);
  // The state directory is created readable and writable by its owner only (0700).
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Without XDG_STATE_HOME: under the home directory.
  unsetenv("XDG_STATE_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(trust_dir(), "/home/someone/.local/state/wyr/");
  // A relative XDG_STATE_HOME is not used.
  setenv("XDG_STATE_HOME", "relative", 1);
  // A relative XDG_STATE_HOME is ignored, so the HOME-based directory is still used.
  EXPECT_EQ(trust_dir(), "/home/someone/.local/state/wyr/");
}

}  // namespace
}  // namespace wyr
