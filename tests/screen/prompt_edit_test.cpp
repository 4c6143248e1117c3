// The line editor's keys, its first-key rule, its limits and the field it draws.
#include <string>
#include <vector>

#include "config/macro_record.h"
#include "screen/prompt_fixture.h"
#include "core/command_ids.h"
#include "core/state.h"

namespace wyr::testing {
namespace {

// Each test gets a fresh screen, key map and histories from PromptFixture, so keys scripted by one
// test never carry into the next.
class PromptEditTest : public PromptFixture {};

// One script of keys: characters as their byte, named keys by their configuration name.
struct Step {
  Stroke key;
  // The char goes through uint8_t so that bytes above 127 become key codes 128 to 255 and not
  // negative values; the two implicit constructors let a brace list mix plain characters with key
  // names.
  Step(char c) : key(static_cast<uint8_t>(c)) {}
  Step(const char* name) : key(K(name)) {}
};

// `start` is the default already in the buffer when the prompt opens, `keys` are fed in order
// before Enter, and `answer` is what the buffer must hold afterwards.
struct EditCase {
  const char* what;
  const char* start;
  std::vector<Step> keys;
  const char* answer;
};

TEST_F(PromptEditTest, EditingKeys) {
  const EditCase cases[] = {
      {"a character first replaces the default", "abc", {'x'}, "x"},
      {"End first keeps the default, typing appends", "abc", {"end", 'x'}, "abcx"},
      {"a movement first keeps the default", "abc", {"left", "left", 'X'}, "aXbc"},
      {"CharRight stops at the end", "abc", {"home", "right", "right", "right", "right", 'X'}, "abcX"},
      {"BegOfLine", "abc", {"home", 'X'}, "Xabc"},
      {"WordLeft to the start of the word", "one two three", {"c+left", 'X'}, "one two Xthree"},
      {"WordLeft twice", "one two three", {"c+left", "c+left", 'X'}, "one Xtwo three"},
      {"WordRight to the next word", "one two,three", {"home", "c+right", 'X'}, "one Xtwo,three"},
      {"punctuation separates words", "one two,three", {"home", "c+right", "c+right", 'X'}, "one two,Xthree"},
      {"underscore joins words", "snake_case word", {"home", "c+right", 'X'}, "snake_case Xword"},
      {"WordRight at the end stays", "ab", {"c+right", 'X'}, "abX"},
      {"WordDelete deletes the word", "one two", {"home", "c+t"}, " two"},
      {"WordDelete deletes the run of blanks", "one two", {"home", "c+t", "c+t"}, "two"},
      {"WordDeleteBack deletes the word before", "one two", {"c+bkspace"}, "one "},
      {"WordDeleteBack then the blanks", "one two", {"c+bkspace", "c+bkspace"}, "one"},
      {"BackSpace first deletes one character", "abc", {"bkspace"}, "ab"},
      {"BackSpace at the start does nothing", "abc", {"home", "bkspace"}, "abc"},
      {"DeleteChar first erases everything", "abc", {"del"}, ""},
      {"DeleteChar later deletes under the cursor", "abc", {"home", "del"}, "bc"},
      {"DeleteChar at the end does nothing", "abc", {"left", "right", "del"}, "abc"},
      {"DelEndOfLine", "abcdef", {"home", "right", "right", "a+-"}, "ab"},
      {"DelBegOfLine", "abcdef", {"left", "left", "s+a+-"}, "ef"},
      {"Transpose in the middle", "abcd", {"home", "right", "right", "s+c+t"}, "acbd"},
      {"Transpose at the start takes the first two", "abcd", {"home", "s+c+t"}, "bacd"},
      {"Transpose at the end takes the last two", "abcd", {"s+c+t"}, "abdc"},
      {"Transpose keeps the cursor", "abcd", {"home", "right", "s+c+t", 'X'}, "bXacd"},
      {"Transpose of one character", "a", {"s+c+t"}, "a"},
      {"overwrite replaces, then appends", "abc", {"ins", "home", 'X', "end", 'Y'}, "XbcY"},
      {"commands with no meaning here are ignored", "abc", {"c+f6", "a+g", 'X'}, "abcX"},
  };
  // All keys of a case, and the closing Enter, are queued on the memory console before ask runs;
  // prompt_line then reads them one by one from that queue.
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The overwrite case presses Ins, which leaves insert mode off, so each case starts again in
    // insert mode.
    mode.insert = 1;
    for (const Step& s : c.keys) press(s.key);
    press(key::Enter);
    Answer a = ask(c.start);
    EXPECT_EQ(a.text, c.answer);
    // On Enter the result is the length of the accepted text, checked here for every case.
    EXPECT_EQ(a.result, static_cast<int>(a.text.size()));
  }
}

// Esc ends the prompt with -1 and leaves the caller's default as it was, but does not set
// state.stop.
TEST_F(PromptEditTest, EscAndAnEndedScriptLeaveTheBufferAlone) {
  type("other");
  press(key::Esc);
  Answer a = ask("keep");
  EXPECT_EQ(a.result, -1);
  EXPECT_EQ(a.text, "keep");
  EXPECT_FALSE(state.stop);

  press(K("c+["));  // AbortCommand
  EXPECT_EQ(ask("keep").result, -1);

  // With no Enter queued, the key read fails once the queue is empty: the prompt returns -1, the
  // buffer keeps "keep" and state.stop is set.
  type("half typed");  // then the script runs out
  a = ask("keep");
  EXPECT_EQ(a.result, -1);
  EXPECT_EQ(a.text, "keep");
  EXPECT_TRUE(state.stop);
}

TEST_F(PromptEditTest, InputStopsAtTheLimit) {
  // The caller's buffer holds 5 characters.
  type("abcdefgh");
  press(key::Enter);
  // A size of 6 leaves room for 5 characters and the terminator, so "fgh" is dropped.
  EXPECT_EQ(ask("", nullptr, 6).text, "abcde");

  // Full: inserting is refused, overwriting is not.
  press({key::Home, 'X', key::Ins, key::Home, 'Y', key::Enter});
  // Ins toggles the mode, so the sequence runs Home, a refused 'X' in insert mode, then overwrite
  // mode where 'Y' replaces the 'a'.
  mode.insert = 1;
  Answer a = ask("abcde", nullptr, 6);
  EXPECT_EQ(a.text, "Ybcde");
  // Ins left overwrite on; insert mode is put back for the later steps.
  mode.insert = 1;

  // Other questions take 159 characters, file names a whole path.
  type(std::string(300, 'q'));
  press(key::Enter);
  // With no history, ask uses a buffer of ANSWER_MAX + 1, and 300 typed characters stop at
  // ANSWER_MAX.
  EXPECT_EQ(ask("").result, ANSWER_MAX);

  type(std::string(300, 'f'));
  press(key::Enter);
  std::vector<char> name(PATH_LEN + 1, 0);
  // The file-name history allows a whole path, so all 300 characters are taken when the buffer
  // holds PATH_LEN + 1 bytes.
  EXPECT_EQ(prompt_line("File: ", 23, name.data(), PATH_LEN + 1, history(History::Files)), 300);

  // A default longer than the limit is cut to it.
  press(key::Enter);
  // ask copies at most size - 1 bytes of the default, so the buffer opens with ANSWER_MAX 'd's and
  // Enter returns that length.
  EXPECT_EQ(ask(std::string(200, 'd')).result, ANSWER_MAX);
}

TEST_F(PromptEditTest, FieldShowsTheLabelTheTextAndScrolls) {
  // before_key runs before each key read and clears itself, so these checks see the field once as
  // first drawn: cursor at 8 + 3 = 11, the text in the message-line colour and the cell past it in
  // the text colour.
  console_->before_key = [&] {
    console_->before_key = nullptr;
    EXPECT_EQ(row_trimmed(23), "Answer: abc");
    EXPECT_EQ(cursor_col(), 11);
    EXPECT_EQ(cursor_row(), 23);
    EXPECT_EQ(cell_at(8, 23).attr, colour_of(Colour::MessageLine));
    EXPECT_EQ(cell_at(11, 23).attr, colour_of(Colour::Text));
  };
  put_string(std::string(80, '#'), 23, 0, 0x07);
  press(key::Enter);
  ask("abc");
  // After the prompt ends, the row of '#' drawn before it is back.
  EXPECT_EQ(row_text(23), std::string(80, '#'));  // the row comes back

  // In a field of 10 cells a long text scrolls so that the cursor stays in it.
  std::string text = "0123456789abcdefghij";
  std::vector<char> buffer(text.begin(), text.end());
  buffer.resize(40, 0);
  std::vector<std::string> seen;
  console_->before_key = [&] { seen.push_back(row_text(5, 0, 10) + "|" + std::to_string(cursor_col())); };
  press({key::Home, key::End, key::Enter});
  // A 20-character text in a 10-cell field on row 5; the returned 20 is its length on Enter.
  EXPECT_EQ(edit_line(0, 5, 10, 0x07, '_', buffer.data(), 40, nullptr), 20);
  ASSERT_EQ(seen.size(), 3u);
  // At the end the last 9 characters fit with the cursor on the fill cell at column 9; Home
  // scrolls back to the start, End scrolls forward again.
  EXPECT_EQ(seen[0], "bcdefghij_|9");  // the end and the cursor cell after it
  EXPECT_EQ(seen[1], "0123456789|0");
  EXPECT_EQ(seen[2], "bcdefghij_|9");

  // The fill character fills the rest of the field.
  seen.clear();
  console_->before_key = [&] { seen.push_back(row_text(6, 0, 10)); };
  char small[10] = "ab";
  press(key::Esc);
  // The field is 8 cells, so "ab" plus six '_' fill it, and the two cells past it stay blank; Esc
  // returns -1.
  EXPECT_EQ(edit_line(0, 6, 8, 0x07, '_', small, 10, nullptr), -1);
  EXPECT_EQ(seen.at(0), "ab______  ");
}

TEST_F(PromptEditTest, HelpKeyCallsTheHookAndTheLabelComesBack) {
  // A static local is reachable from a captureless lambda, which the hook takes.
  static int helped;
  helped = 0;
  prompt_hooks.help = [] {
    ++helped;
    clear_screen();
  };
  // F1 and s+h each call the help hook, which clears the screen; End and 'x' then append to the
  // default, so the label must have been redrawn.
  press({key::F1, K("s+h"), key::End, 'x'});
  bool looked = false;
  console_->before_key = [&] {
    if (helped == 2 && !looked) {
      looked = true;
      EXPECT_EQ(row_trimmed(23), "Answer: abc");
    }
  };
  press(key::Enter);
  EXPECT_EQ(ask("abc").text, "abcx");
  EXPECT_EQ(helped, 2);
  EXPECT_TRUE(looked);
}

TEST_F(PromptEditTest, TogglesInsidePrompts) {
  mode.search_case = 1;
  // c+f5 moves search_case from 1 to 2 and c+v turns insert off, so the 'X' after Home overwrites
  // the 'a'; the mode line's last cell shows it.
  press({K("c+f5"), K("c+v"), key::Home, 'X', key::Enter});
  EXPECT_EQ(ask("abc").text, "Xbc");
  EXPECT_EQ(mode.search_case, 2);
  EXPECT_EQ(mode.insert, 0);
  EXPECT_EQ(row_text(24, 79, 1), "o");

  // ToggleCWD shows the directory as an error on the row above the prompt.
  warning_screen = [](int, int row, const std::string& text) {
    last_warning = std::to_string(row) + ":" + text;
    return 0;
  };
  // The directory is shown on row 22, one above the prompt's row 23, as the captured warning
  // shows.
  press({K("c+/"), key::Enter});
  ask("x");
  EXPECT_EQ(last_warning.substr(0, 3), "22:");
  // c+v left overwrite on; insert mode is restored.
  mode.insert = 1;
}

TEST_F(PromptEditTest, MacroKeyFeedsItsStrokes) {
  MacroRecord* m = new_macro();
  // Traced on the default "old": 'h' as the first key replaces it, 'i' gives "hi", BegOfLine moves
  // to the start and '>' is inserted there, giving ">hi".
  const Stroke strokes[] = {'h', 'i', command_stroke(cmd::BegOfLine), '>'};
  ASSERT_EQ(set_macro_strokes(m, strokes, 4), 0);
  ASSERT_EQ(bind_key_macro(K("a+f11"), m), 0);
  press({K("a+f11"), key::Enter});
  EXPECT_EQ(ask("old").text, ">hi");

  // A macro that plays itself stops feeding instead of running forever.
  MacroRecord* loop = new_macro();
  const Stroke again[] = {'z', K("a+f12")};
  ASSERT_EQ(set_macro_strokes(loop, again, 2), 0);
  ASSERT_EQ(bind_key_macro(K("a+f12"), loop), 0);
  press({K("a+f12"), key::Enter});
  // The answer ends full, ANSWER_MAX 'z's, and the queued Enter then accepts it.
  Answer a = ask("");
  EXPECT_EQ(a.result, ANSWER_MAX);
  EXPECT_EQ(a.text, std::string(ANSWER_MAX, 'z'));
}

}  // namespace
}  // namespace wyr::testing
