// Dialogs: drawing, moving between fields, check boxes, the callback and abandoning.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "config/macro_record.h"
#include "screen/prompt_fixture.h"
#include "core/state.h"

namespace wyr::testing {
namespace {

// What the callback was told, as "index:text" ("-" for no text).
std::vector<std::string> calls;
// Answers to Enter, taken in turn (0 once they run out); answer for leaving a field.
std::vector<int> enter_answers;
int leave_answer;

int record_call(int index, const char* text) {
  calls.push_back(std::to_string(index) + ":" + (text ? text : "-"));
  if (index == 0) {
    if (enter_answers.empty()) return 0;
    int a = enter_answers.front();
    enter_answers.erase(enter_answers.begin());
    return a;
  }
  return index > 0 && text ? leave_answer : 0;
}

class DialogTest : public PromptFixture {
 protected:
  void SetUp() override {
    PromptFixture::SetUp();
    calls.clear();
    enter_answers.clear();
    leave_answer = 0;
    items_ = {{
        {45, 11, 0, nullptr, nullptr, false, nullptr},
        {3, 2, ITEM_LABEL, "Pattern:", nullptr, false, nullptr},
        {3, 4, ITEM_LABEL, "Files:", nullptr, false, nullptr},
        {13, 2, 30, nullptr, history(History::Search), false, nullptr},
        {13, 4, 30, nullptr, nullptr, false, nullptr},
        {3, 6, ITEM_UNCHECKED, "RegX", nullptr, false, nullptr},
        {3, 7, ITEM_UNCHECKED, "Results", nullptr, false, nullptr},
        {24, 6, ITEM_UNCHECKED, "Load all", nullptr, true, nullptr},
        {24, 7, ITEM_CHECKED, "Binary", nullptr, false, nullptr},
        {0, 0, 0, nullptr, nullptr, false, nullptr},
    }};
  }
  void TearDown() override {
    free_dialog_values(items_.data());
    PromptFixture::TearDown();
  }
  int run(DialogCallback cb = nullptr) { return run_dialog(items_.data(), cb); }
  std::string value(int i) const { return dialog_text(items_.data(), i); }

  // The box sits at column (80 - 45) / 2 and row (24 - 11) / 2.
  static constexpr int left = 17, top = 6;
  std::array<DialogItem, 10> items_;
};

TEST_F(DialogTest, DrawsTheBoxLabelsChecksAndFields) {
  put_string(std::string(80, '#'), top + 2, 0, 0x07);
  const std::vector<Cell> before = [] {
    std::vector<Cell> v;
    save_row(top + 2, v);
    return v;
  }();
  bool looked = false;
  console_->before_key = [&] {
    if (looked) return;
    looked = true;
    EXPECT_EQ(cp437_of_glyph(cell_at(left, top).ch), 0xC9);  // the double top-left corner of the default style
    EXPECT_EQ(row_text(top + 2, left + 3, 8), "Pattern:");
    EXPECT_EQ(cell_at(left + 3, top + 2).attr, colour_of(Colour::EditLabel));  // the current field's label
    EXPECT_EQ(cell_at(left + 3, top + 4).attr, colour_of(Colour::Dialog));
    EXPECT_EQ(row_text(top + 2, left + 13, 31), std::string(30, '_') + " ");
    EXPECT_EQ(row_text(top + 4, left + 13, 31), "*.c" + std::string(27, '_') + " ");
    EXPECT_EQ(cell_at(left + 13, top + 4).attr, colour_of(Colour::MessageLine));
    EXPECT_EQ(cell_at(left + 16, top + 4).attr, colour_of(Colour::Dialog));
    EXPECT_EQ(row_text(top + 6, left + 3, 11), "F1 [ ] RegX");
    EXPECT_EQ(row_text(top + 7, left + 3, 14), "F2 [ ] Results");
    EXPECT_EQ(row_text(top + 6, left + 24, 15), "F3 [ ] Load all");
    EXPECT_EQ(cell_at(left + 24, top + 6).attr, colour_of(Colour::Disabled));
    EXPECT_EQ(row_text(top + 7, left + 24, 13), "F4 [x] Binary");
    EXPECT_EQ(cursor_col(), left + 13);
    EXPECT_EQ(cursor_row(), top + 2);
  };
  ASSERT_EQ(set_dialog_text(items_.data(), 4, "*.c"), 0);
  press(key::Esc);
  EXPECT_EQ(run(), -1);
  EXPECT_TRUE(looked);
  std::vector<Cell> after;
  save_row(top + 2, after);
  EXPECT_EQ(after, before);  // the box is gone
}

TEST_F(DialogTest, TabMovesBetweenFieldsAndEnterEnds) {
  type("foo");
  press(key::Tab);
  type("*.h");
  press({K("s+tabkey"), key::End, 'd', K("pgdn"), key::End, 'x', K("pgdn"), 's', key::Enter});
  EXPECT_EQ(run(), 1);  // the length of the last field edited
  EXPECT_EQ(value(3), "s");  // food, then typed over as the first key of its third visit
  EXPECT_EQ(value(4), "*.hx");
  EXPECT_EQ(history_texts(History::Search), (std::vector<std::string_view>{"foo", "food", "s"}));
  EXPECT_EQ(items_[0].kind, 3);

  // GotoMark2 (s+a+2) goes to the second field; Tab from the last field wraps to the first.
  press({K("s+a+2"), key::End, '!', key::Tab, key::End, '?', key::Enter});
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(value(3), "s?");
  EXPECT_EQ(value(4), "*.hx!");
}

TEST_F(DialogTest, FunctionKeysToggleTheCheckBoxes) {
  press({key::F1 + 1, key::F1 + 2, key::F1 + 3, key::F1 + 1, key::F1 + 1, key::F1 + 8, 'a', key::Enter});
  EXPECT_EQ(run(record_call), 1);
  EXPECT_EQ(items_[6].kind, ITEM_CHECKED);    // F2 three times
  EXPECT_EQ(items_[7].kind, ITEM_UNCHECKED);  // F3: disabled
  EXPECT_EQ(items_[8].kind, ITEM_UNCHECKED);  // F4
  EXPECT_EQ(value(3), "a");
  EXPECT_EQ(calls, (std::vector<std::string>{"6:-", "8:-", "6:-", "6:-", "-3:a", "3:a", "0:-"}));

  // Outside a run the operations change the items directly.
  toggle_check(items_.data(), 5);
  EXPECT_EQ(items_[5].kind, ITEM_CHECKED);
  enable_check(items_.data(), 5, false);
  toggle_check(items_.data(), 5);
  EXPECT_EQ(items_[5].kind, ITEM_CHECKED);
  enable_check(items_.data(), 7, true);
  toggle_check(items_.data(), 7);
  EXPECT_EQ(items_[7].kind, ITEM_CHECKED);
}

TEST_F(DialogTest, CallbackMayEnableChecksWhenOneIsToggled) {
  // Checking the first box disables the third, as the diff dialog does with its space options.
  static DialogItem* items;
  items = items_.data();
  items_[7].disabled = false;
  auto cb = [](int index, const char*) {
    if (index == 5) enable_check(items, 7, items[5].kind != ITEM_CHECKED);
    return 0;
  };
  std::string shown;
  console_->before_key = [&] { shown = row_text(top + 6, left + 24, 15); };
  press({key::F1, key::F1 + 2, key::Enter});
  run(cb);
  EXPECT_EQ(items_[7].kind, ITEM_UNCHECKED);
  EXPECT_TRUE(items_[7].disabled);
  EXPECT_EQ(shown, "F3 [ ] Load all");
}

TEST_F(DialogTest, CallbackKeepsTheDialogOpenOrChoosesTheField) {
  enter_answers = {-1, 4, 0};
  type("ab");
  press(key::Enter);  // stays at the first field
  press({key::End, 'c', key::Enter});  // moves to the second
  type("zz");
  press(key::Enter);  // closes
  EXPECT_EQ(run(record_call), 2);
  EXPECT_EQ(value(3), "abc");
  EXPECT_EQ(value(4), "zz");
  EXPECT_EQ(calls, (std::vector<std::string>{"-3:a", "3:ab", "0:-", "3:abc", "0:-", "-4:z", "4:zz", "0:-"}));

  // A field the callback refuses to leave keeps the user in it.
  calls.clear();
  leave_answer = 1;
  press({key::Tab, key::Tab, 'q', key::Enter, key::Esc});
  EXPECT_EQ(run(record_call), -1);
  EXPECT_EQ(calls, (std::vector<std::string>{"3:abc", "3:abc", "3:abcq"}));
}

TEST_F(DialogTest, EscPutsEveryItemBack) {
  ASSERT_EQ(set_dialog_text(items_.data(), 3, "keep"), 0);
  type("changed");
  press({key::Tab, 'x', key::F1, key::F1 + 3, key::Esc});
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(value(3), "keep");
  EXPECT_EQ(value(4), "");
  EXPECT_EQ(items_[4].value, nullptr);
  EXPECT_EQ(items_[5].kind, ITEM_UNCHECKED);
  EXPECT_EQ(items_[8].kind, ITEM_CHECKED);

  type("half");  // the script runs out: abandoned as well
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(value(3), "keep");
  EXPECT_TRUE(state.stop);
}

TEST_F(DialogTest, RecordingStartsWithEveryBoxUnchecked) {
  mode.recording = 1;
  press(key::Enter);
  run();
  EXPECT_EQ(items_[8].kind, ITEM_UNCHECKED);
  mode.recording = 0;

  // So does playing a macro, unless it says it uses dialogs.
  static MacroRecord macro{};
  macro.count = 2;
  macro.flags = MACRO_USES_DIALOG;
  prompt_hooks.playing_macro = [] { return static_cast<const MacroRecord*>(&macro); };
  items_[8].kind = ITEM_CHECKED;
  press(key::Enter);
  run();
  EXPECT_EQ(items_[8].kind, ITEM_CHECKED);
  macro.flags = 0;
  press(key::Enter);
  run();
  EXPECT_EQ(items_[8].kind, ITEM_UNCHECKED);
}

TEST_F(DialogTest, NumbersInFields) {
  EXPECT_EQ(dialog_number(items_.data(), 3), 0);
  ASSERT_EQ(set_dialog_number(items_.data(), 3, -250), 0);
  EXPECT_STREQ(dialog_text(items_.data(), 3), "-250");
  EXPECT_EQ(dialog_number(items_.data(), 3), -250);
  ASSERT_EQ(set_dialog_text(items_.data(), 3, ""), 0);
  EXPECT_EQ(items_[3].value, nullptr);
}

}  // namespace
}  // namespace wyr::testing
