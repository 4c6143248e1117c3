// File-name completion with Tab in file-name and command prompts.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/temp_dir.h"
#include "screen/prompt_complete.h"
#include "screen/prompt_fixture.h"

namespace wyr::testing {
namespace {

class CompletionTest : public PromptFixture {
 protected:
  void SetUp() override {
    PromptFixture::SetUp();
    dir_ = std::make_unique<test::TempDir>();
    test::TempDir::file("Main.c");
    test::TempDir::file("make.txt");
    test::TempDir::file("sub/deep.txt");
    test::TempDir::dir("sub/inner");
  }
  void TearDown() override {
    dir_.reset();
    PromptFixture::TearDown();
  }

  // The answer after typing the text and pressing the keys, in a prompt of the given list.
  std::string complete(const std::string& typed, std::vector<Stroke> keys, History kind = History::Files,
                       int size = PATH_LEN + 1) {
    type(typed);
    for (Stroke k : keys) press(k);
    press(key::Enter);
    std::vector<char> buffer(static_cast<size_t>(size), 0);
    EXPECT_GE(prompt_line("File: ", 23, buffer.data(), size, history(kind)), 0);
    return buffer.data();
  }

  std::unique_ptr<test::TempDir> dir_;
};

TEST_F(CompletionTest, RepeatedTabsGoThroughTheMatchesAndBack) {
  const Stroke tab = key::Tab, back = K("s+tabkey");
  struct Case {
    const char* typed;
    std::vector<Stroke> keys;
    const char* answer;
  };
  const Case cases[] = {
      {"ma", {tab}, "Ma"},  // the common beginning, spelled as in the first match
      {"ma", {tab, tab}, "Main.c"},
      {"ma", {tab, tab, tab}, "make.txt"},
      {"ma", {tab, tab, tab, tab}, "Ma"},
      {"ma", {tab, tab, tab, tab, tab}, "Main.c"},
      {"ma", {tab, back}, "make.txt"},
      {"Mai", {tab}, "Main.c"},  // one match: the whole name
      {"zz", {tab}, "zz"},       // none: unchanged
      {"*.txt", {tab}, "make.txt"},
      {"*.txt", {tab, tab}, "*.txt"},
      {"?a*", {tab, tab}, "make.txt"},
      {"ma", {tab, 'i', tab}, "Main.c"},  // typing starts afresh
      {"sub/d", {tab}, "sub/deep.txt"},
      {"sub/i", {tab}, "sub/inner/"},     // directories end in "/"
      {"sub/inner/", {tab}, "sub/inner/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " with " + std::to_string(c.keys.size()) + " keys");
    EXPECT_EQ(complete(c.typed, c.keys), c.answer);
  }
}

TEST_F(CompletionTest, WhereCompletionApplies) {
  // Command lines complete their last word.
  EXPECT_EQ(complete("cc -c Mai", {key::Tab}, History::Commands), "cc -c Main.c");
  // Other questions do not complete.
  EXPECT_EQ(complete("Mai", {key::Tab}, History::Search), "Mai");
  // A completed name that does not fit in the caller's buffer is not taken.
  EXPECT_EQ(complete("Mai", {key::Tab}, History::Files, 6), "Mai");

  // "~/" looks in the home directory and stays as typed until the answer is given.
  const char* old = std::getenv("HOME");
  const std::string saved = old ? old : "";
  setenv("HOME", dir_->path().c_str(), 1);
  EXPECT_EQ(complete("~/sub/de", {key::Tab}), dir_->path() + "/sub/deep.txt");
  if (old)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(CompletionTest, MatchingNamesAreInListOrder) {
  EXPECT_EQ(matching_names("", "*"), (std::vector<std::string>{"sub/", "Main.c", "make.txt"}));
  EXPECT_EQ(matching_names("sub/", "*"), (std::vector<std::string>{"inner/", "deep.txt"}));
  EXPECT_TRUE(matching_names("nowhere/", "*").empty());
}

}  // namespace
}  // namespace wyr::testing
