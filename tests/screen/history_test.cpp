// Prompt histories: the lists themselves, and LineUp/LineDown/ScrollUpLine/ScrollDnLine and
// DeleteLine in a prompt.
#include <string>
#include <vector>

#include "screen/prompt_fixture.h"
#include "core/state.h"

namespace wyr::testing {
namespace {

using Texts = std::vector<std::string_view>;

class HistoryTest : public PromptFixture {
 protected:
  PromptHistory* search() { return history(History::Search); }
  void fill(std::initializer_list<const char*> oldest_first) {
    for (const char* t : oldest_first) ASSERT_EQ(history_add(t, search()), 0);
  }
};

TEST_F(HistoryTest, AddKeepsOneEntryPerTextNewestLast) {
  fill({"one", "two", "one"});
  EXPECT_EQ(history_texts(History::Search), (Texts{"two", "one"}));
  history_add("", search());
  history_add("onE", search());  // case counts for equality
  EXPECT_EQ(history_texts(History::Search), (Texts{"two", "one", "onE"}));

  // "=" is no file name worth keeping; in other lists it is an answer like any other.
  history_add("=", history(History::Files));
  history_add("==", history(History::Files));
  history_add("=", search());
  EXPECT_EQ(history_texts(History::Files), (Texts{"=="}));
  EXPECT_EQ(history_size(History::Search), 4);
  EXPECT_EQ(history_size(History::Windows), 0);

  history_clear(History::Search);
  EXPECT_EQ(history_size(History::Search), 0);
  EXPECT_EQ(history_size(History::Files), 1);
}

TEST_F(HistoryTest, FindWalksFromAnEntryByPrefixAndSearchCase) {
  fill({"apple", "Apricot", "banana", "ap"});
  PromptHistory* h = search();
  mode.search_case = 1;
  HistoryEntry* e = history_find("ap", 2, h, &h->head, -1);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->text, "ap");
  e = history_find("ap", 2, h, e, -1);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->text, "Apricot");
  e = history_find("ap", 2, h, e, -1);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->text, "apple");
  EXPECT_EQ(history_find("ap", 2, h, e, -1), nullptr);
  e = history_find("ap", 2, h, e, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->text, "Apricot");

  mode.search_case = 2;
  e = history_find("Ap", 2, h, &h->head, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->text, "Apricot");
  EXPECT_EQ(history_find("apr", 3, h, &h->head, -1), nullptr);
  EXPECT_EQ(history_find("x", 1, nullptr, nullptr, -1), nullptr);
}

TEST_F(HistoryTest, LineUpAndLineDownCycleThroughTheList) {
  fill({"a", "b", "c"});
  struct Walk {
    std::vector<Stroke> keys;
    const char* answer;
  };
  const Walk walks[] = {
      {{key::Up}, "c"},  // the newest first
      {{key::Up, key::Up}, "b"},
      {{key::Up, key::Up, key::Up}, "a"},
      {{key::Up, key::Up, key::Up, key::Up}, ""},  // past the oldest: empty once
      {{key::Up, key::Up, key::Up, key::Up, key::Up}, "c"},
      {{key::Down}, "a"},  // the oldest first
      {{key::Up, key::Up, key::Down}, "c"},
  };
  for (const Walk& w : walks) {
    SCOPED_TRACE(std::to_string(w.keys.size()) + " keys to \"" + w.answer + "\"");
    for (Stroke k : w.keys) press(k);
    press(key::Enter);
    ASSERT_EQ(ask("", search()).text, w.answer);
    history_clear(History::Search);
    fill({"a", "b", "c"});
  }

  // The entry equal to the text shown is passed over.
  press({key::Up, key::Enter});
  EXPECT_EQ(ask("c", search()).text, "b");
}

TEST_F(HistoryTest, LineUpOnAnEmptyListKeepsTheText) {
  press({key::Up, key::Down, key::Enter});
  EXPECT_EQ(ask("abc", search()).text, "abc");
  press({key::Up, key::Enter});
  EXPECT_EQ(ask("abc").text, "abc");  // no list at all
}

TEST_F(HistoryTest, AnswersGoIntoTheListOnce) {
  for (const char* answer : {"first", "second", "first"}) {
    type(answer);
    press(key::Enter);
    ask("", search());
  }
  EXPECT_EQ(history_texts(History::Search), (Texts{"second", "first"}));
  press(key::Esc);  // an abandoned prompt adds nothing
  ask("third", search());
  EXPECT_EQ(history_size(History::Search), 2);
}

TEST_F(HistoryTest, ScrollLinesFindEntriesBeginningWithTheTextBeforeTheCursor) {
  fill({"apple", "banana", "apricot"});
  // ScrollUpLine (c+w) twice, then type at the cursor, which stayed after "ap".
  type("ap");
  press({K("c+w"), K("c+w"), 'X', key::Enter});
  EXPECT_EQ(ask("", search()).text, "apXple");

  history_clear(History::Search);
  fill({"apple", "banana", "apricot"});
  type("ap");
  press({K("c+w"), K("c+w"), K("c+z"), key::Enter});  // ScrollDnLine goes back to the newer one
  EXPECT_EQ(ask("", search()).text, "apricot");

  type("zz");
  press({K("c+w"), key::Enter});  // nothing begins with it: unchanged
  EXPECT_EQ(ask("", search()).text, "zz");
}

TEST_F(HistoryTest, DeleteLineKeepsTheTextInTheList) {
  press({K("c+y"), 'n', 'e', 'w', key::Enter});
  EXPECT_EQ(ask("old", search()).text, "new");
  EXPECT_EQ(history_texts(History::Search), (Texts{"old", "new"}));
}

}  // namespace
}  // namespace wyr::testing
