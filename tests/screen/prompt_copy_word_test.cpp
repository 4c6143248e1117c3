// CopyWord and CopyString: the word under the current window's cursor copied into a prompt.
#include <cstring>
#include <string>

#include "screen/prompt_fixture.h"
#include "core/state.h"

namespace wyr::testing {
namespace {

class PromptCopyWordTest : public PromptFixture {
 protected:
  // The text after copying from the cursor at column col into "ab|cd" at the bar.
  std::string copied(int col, bool string, int room = 50, const char* into = "abcd", int at = 2) {
    w_->rcol = static_cast<int32_t>(col);
    char buffer[64] = {};
    std::strcpy(buffer, into);
    copy_word_at_cursor(w_, buffer + at, room, string);
    return buffer;
  }
  void SetUp() override {
    PromptFixture::SetUp();
    f_ = make_file({"  hello world_x, foo", "\tfoo bar"});
    w_ = make_window(f_, 1);
    mode.insert = 1;
  }
  FileRecord* f_ = nullptr;
  WindowRecord* w_ = nullptr;
};

TEST_F(PromptCopyWordTest, CopiesTheWholeWordAroundTheCursor) {
  struct Case {
    int col;
    bool string;
    int room;
    const char* result;
  };
  const Case cases[] = {
      {4, false, 50, "abhellocd"},      // from the word's first character
      {2, false, 50, "abhellocd"},
      {10, false, 50, "abworld_xcd"},   // '_' belongs to words
      {10, true, 50, "abworld_x,cd"},   // a string runs to the blanks
      {15, false, 50, "abcd"},          // on a delimiter: nothing
      {15, true, 50, "abworld_x,cd"},
      {7, true, 50, "abcd"},            // on a blank: nothing either way
      {20, false, 50, "abcd"},          // at the end of the line
      {99, false, 50, "abcd"},
      {10, false, 3, "abworcd"},        // cut to the room left
      {10, false, 0, "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    EXPECT_EQ(copied(c.col, c.string, c.room), c.result);
  }

  char buffer[16] = "";
  w_->rcol = 4;
  EXPECT_EQ(copy_word_at_cursor(w_, buffer, 16, false), 5);
  EXPECT_EQ(copy_word_at_cursor(w_, buffer, 2, false), 2);
  EXPECT_STREQ(buffer, "hehello");

  // Overwriting: over the rest of the text, and past its end.
  mode.insert = 0;
  EXPECT_EQ(copied(18, false, 50, "abcdefgh", 2), "abfoofgh");
  EXPECT_EQ(copied(4, false, 50, "abcd", 2), "abhello");
  mode.insert = 1;
}

TEST_F(PromptCopyWordTest, TabsAndTheLineBuffer) {
  w_->ll = w_->ll->next;  // "\tfoo bar"
  EXPECT_EQ(copied(1, false), "abfoocd");  // tabs kept: the column is the byte index
  f_->inflate_tabs = 1;
  EXPECT_EQ(copied(9, false), "abfoocd");  // tabs shown expanded: the column is a screen column
  EXPECT_EQ(copied(12, false), "abbarcd");

  // The line buffer, when it holds the line, is the line's true text.
  ASSERT_TRUE(reserve_line_buff(14));
  state.lb.copied = 1;
  state.lb.buff_node = w_->ll;
  std::strcpy(state.lb.line_buff, "        edited");
  state.lb.line_buff_len = 14;
  EXPECT_EQ(copied(9, false), "abeditedcd");
  state.lb.copied = 0;
  state.lb.buff_node = nullptr;

  w_->ll = f_->line_list;  // the top-of-file line has no text
  EXPECT_EQ(copied(0, false), "abcd");
}

TEST_F(PromptCopyWordTest, Utf8WordsByCharacter) {
  // Columns: 日 2-3, 本 4-5, 語 6-7, straße 9-14 (ß at 13), the comma 15; é is e and a mark.
  FileRecord* f = make_file({"  \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E stra\xC3\x9F" "e, cafe\xCC\x81!"});
  f->utf8 = 1;
  w_ = make_window(f, 1);
  struct Case {
    int col;
    bool string;
    const char* result;
  };
  const Case cases[] = {
      {2, false, "ab\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E" "cd"},
      {5, false, "ab\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E" "cd"},  // the second column of 本
      {13, false, "abstra\xC3\x9F" "ecd"},
      {9, true, "abstra\xC3\x9F" "e,cd"},
      {15, false, "abcd"},
      {17, false, "abcafe\xCC\x81" "cd"},  // the mark goes with its e
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    EXPECT_EQ(copied(c.col, c.string), c.result);
  }
}

TEST_F(PromptCopyWordTest, CopyKeysInAPrompt) {
  w_->rcol = 10;
  press({K("s+enter"), key::Enter});  // CopyWord as the first key replaces the default
  EXPECT_EQ(ask("old").text, "world_x");
  press({key::Home, K("c+enter"), key::Enter});  // CopyString at the cursor
  EXPECT_EQ(ask("old").text, "world_x,old");
  press({key::Enter});
  EXPECT_EQ(ask("").text, "");
}

}  // namespace
}  // namespace wyr::testing
