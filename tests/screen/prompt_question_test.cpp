// Questions on a row: numbers, letters, keys and file names, and the messages they show.
#include <cstdlib>
#include <string>
#include <vector>

#include "config/keymap.h"
#include "screen/prompt_fixture.h"
#include "core/state.h"
#include "core/warning.h"
#include "screen/prompt.h"

namespace wyr::testing {
namespace {

class PromptQuestionTest : public PromptFixture {};

// Each refused answer shows a message that waits for a key; Esc there abandons the question with
// -1 and leaves value at its preset 99.
TEST_F(PromptQuestionTest, NumbersAreWholeNumbersAndOthersAreRefusedWithTheReason) {
  struct Case {
    const char* typed;
    long value;           // 99: refused, then Esc at the message
    const char* warning;  // the message, "" when none
  };
  const Case cases[] = {
      {"-12", -12, ""},
      {"42", 42, ""},
      {" 5 ", 5, ""},
      {"7x", 99, "not a number"},
      {"x", 99, "not a number"},
      {"-", 99, "not a number"},
      {"99999999999999999999", 99, "out of range -100 - 1000"},
      {"-101", 99, "out of range -100 - 1000"},
      {"1001", 99, "out of range -100 - 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Presetting 99 shows both that an accepted number overwrites value and that a refused one
    // leaves it.
    long value = 99;
    last_warning.clear();
    type(c.typed);
    press({K("del"), key::Enter});  // as the first key DeleteChar erases the default; later it does nothing
    if (*c.warning) press(key::Esc);
    // The bounds -100 and 1000 are inclusive: -101 and 1001 are refused, and an overflowing
    // 20-digit number is reported as out of range as well.
    EXPECT_EQ(prompt_number_in("Number: ", 23, &value, -100, 1000, nullptr), *c.warning ? -1 : 0);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(last_warning, c.warning);
  }

  // After the message the question comes again with the answer as typed, to be mended.
  std::vector<std::string> rows;
  console_->before_key = [&] { rows.push_back(row_trimmed(23)); };
  long value = 99;
  type("12a");
  // The keys read are '1', '2', 'a', del and Enter (rows 0 to 4, the question), then ' ' to
  // dismiss the message (row 5), then bkspace on the question shown again (row 6) removes the 'a',
  // and Enter accepts 12.
  press({K("del"), key::Enter, ' ', K("bkspace"), key::Enter});
  EXPECT_EQ(prompt_number("Number: ", 23, &value, nullptr), 0);
  EXPECT_EQ(value, 12);
  // The rows before each key: the question, the message, the question again.
  ASSERT_GE(rows.size(), 7u);
  EXPECT_EQ(rows[5], "Warning: not a number : press a key");
  EXPECT_EQ(rows[6], "Number: 12a");

  // Esc, or an empty answer, abandons the question.
  console_->before_key = nullptr;
  value = 5;
  press(key::Esc);
  // Esc gives -1; so does del followed by Enter, which leaves an empty answer, and value stays 5
  // both times.
  EXPECT_EQ(prompt_number("Number: ", 23, &value, nullptr), -1);
  press({K("del"), key::Enter});
  EXPECT_EQ(prompt_number("Number: ", 23, &value, nullptr), -1);
  EXPECT_EQ(value, 5);
}

// number_problem returns "" and writes the value when the text is a whole number in the base and
// within the inclusive bounds; otherwise it names the problem and the value stays 0.
TEST(NumberProblem, SaysWhatIsAccepted) {
  struct Case {
    const char* text;
    int base;
    const char* problem;
    long long value;
  };
  const Case cases[] = {
      {"101", 2, "", 5},
      {"-ff", 16, "", -255},
      {"FF", 16, "", 255},
      {"5", 2, "not a number in base 2", 0},
      {"12abc", 10, "not a number", 0},
      {"", 10, "not a number", 0},
      {"+", 10, "not a number", 0},
      {"1 2", 10, "not a number", 0},
      {"-301", 10, "out of range -300 - 300", 0},
      {"301", 10, "out of range -300 - 300", 0},
      {"zzzzzzzzzzzzzzzzzzzz", 36, "out of range -300 - 300", 0},
  };
  // Hex digits are accepted in either case, and a leading '-' negates the value.
  for (const Case& c : cases) {
    long long value = 0;
    EXPECT_EQ(number_problem(c.text, c.base, -300, 300, &value), c.problem) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST_F(PromptQuestionTest, NumberDefaultIsShownUnlessItIsMinusOne) {
  std::vector<std::string> rows;
  console_->before_key = [&] { rows.push_back(row_trimmed(23)); };
  // The default 120 is shown; End keeps it and '5' is appended, so the answer is 1205.
  long value = 120;
  press({key::End, '5', key::Enter});
  EXPECT_EQ(prompt_number("Line: ", 23, &value, nullptr), 0);
  EXPECT_EQ(value, 1205);
  value = -1;
  press(key::Esc);
  prompt_number("Line: ", 23, &value, nullptr);
  // Three rows from the first question and one from the second; with -1 no digits follow "Line:",
  // and the trailing blank is trimmed.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "Line: 120");
  EXPECT_EQ(rows[3], "Line:");
}

// Each choice pairs a key letter with the value ask_choice returns for it.
constexpr Choice yes_no[] = {{'Y', 1}, {'N', 2}};

TEST_F(PromptQuestionTest, ChoiceShowsTheKeysAndTakesEitherCase) {
  put_string("the row under the question", 23, 0, 0x07);
  std::string shown;
  console_->before_key = [&] {
    shown = row_trimmed(23);
    console_->before_key = nullptr;
  };
  // With CHOICE_LIST the keys are listed in lower case; the cursor sits one blank past the
  // 23-character question, at column 24, and the row underneath comes back afterwards.
  press('y');
  EXPECT_EQ(ask_choice("Abandon changes?", 23, CHOICE_LIST | CHOICE_ESC, yes_no), 1);
  EXPECT_EQ(shown, "Abandon changes? (y/n):");
  EXPECT_EQ(cursor_col(), 24);
  EXPECT_EQ(row_trimmed(23), "the row under the question");

  struct Case {
    std::vector<Stroke> keys;
    int flags;
    int result;
  };
  // Keys that match no choice and are not allowed by a flag are skipped until a matching key
  // comes; with an empty queue the result is -1.
  const Case cases[] = {
      {{'Y'}, CHOICE_LIST, 1},
      {{'n'}, CHOICE_LIST, 2},
      {{'q', key::Left, 'N'}, 0, 2},                    // other keys are ignored
      {{key::Enter, 'y'}, CHOICE_ESC, 1},               // Enter only with its flag
      {{key::Enter}, CHOICE_ENTER, 1},                  // the first choice
      {{key::Esc, K("c+["), 'n'}, CHOICE_ENTER, 2},     // Esc only with its flag
      {{key::Esc}, CHOICE_ESC, -1},
      {{K("c+[")}, CHOICE_ESC, -1},                     // AbortCommand is Esc too
      {{}, 0, -1},                                      // no key will come
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    for (Stroke k : c.keys) press(k);
    EXPECT_EQ(ask_choice("Q?", 23, c.flags, yes_no), c.result);
  }

  // Caps Lock on: the terminal sends capitals for plain letters, and shifted letters in lower case.
  console_->caps = true;
  press('Y');
  EXPECT_EQ(ask_choice("Q?", 23, CHOICE_LIST, yes_no), 1);
  press('y');
  EXPECT_EQ(ask_choice("Q?", 23, CHOICE_LIST, yes_no), 1);
}

TEST_F(PromptQuestionTest, ChoiceReadsThroughTheMacroHookOnlyWhenAllowed) {
  static int hooked;
  hooked = 0;
  prompt_hooks.macro_key = [] {
    ++hooked;
    return Stroke{'N'};
  };
  // Without CHOICE_MACRO the queued 'y' is read and the hook is not called; with it, the hook
  // supplies 'N', so the second question gets 2 with no key queued.
  press('y');
  EXPECT_EQ(ask_choice("Q?", 23, CHOICE_LIST, yes_no), 1);
  EXPECT_EQ(hooked, 0);
  EXPECT_EQ(ask_choice("Q?", 23, CHOICE_LIST | CHOICE_MACRO, yes_no), 2);
  EXPECT_EQ(hooked, 1);
}

TEST_F(PromptQuestionTest, AskKeyReturnsTheKeyAndRefusesTheRecordingKey) {
  put_string("under", 23, 0, 0x07);
  std::string shown;
  console_->before_key = [&] { shown = row_trimmed(23); };
  press(K("a+f5"));
  EXPECT_EQ(ask_key("Press a key: ", 23), K("a+f5"));
  EXPECT_EQ(shown, "Press a key:");
  EXPECT_EQ(row_trimmed(23), "under");

  // The key the hook names as the recording key is skipped, and the next key, a+f4, is returned.
  keymap_hooks.recording_key = [] { return K("a+f3"); };
  press({K("a+f3"), K("a+f4")});
  EXPECT_EQ(ask_key("Press a key: ", 23), K("a+f4"));

  // With a playing macro giving the key, nothing is shown.
  prompt_hooks.macro_answers = [] { return true; };
  shown.clear();
  clear_screen();
  press('k');
  EXPECT_EQ(ask_key("Press a key: ", 23), 'k');
  EXPECT_EQ(shown, "");

  // With no key queued, ask_key returns Esc and sets state.stop.
  EXPECT_EQ(ask_key("Press a key: ", 23), key::Esc);  // no key will come
  EXPECT_TRUE(state.stop);
}

TEST_F(PromptQuestionTest, TildeInFileNamesMeansTheHomeDirectory) {
  // HOME is saved here and restored at the end, so other tests see the environment unchanged.
  const char* old = std::getenv("HOME");
  const std::string saved = old ? old : "";
  setenv("HOME", "/home/someone/", 1);
  struct Case {
    const char* typed;
    History kind;
    const char* answer;
  };
  // Only a leading "~/" in the file-name history is replaced by HOME; a lone "~", "~x", a "~"
  // inside the name, or any other history is kept as typed, and the returned count is the length
  // of the final text.
  const Case cases[] = {
      {"~/x", History::Files, "/home/someone/x"},
      {"~/", History::Files, "/home/someone/"},
      {"~", History::Files, "~"},
      {"~x/y", History::Files, "~x/y"},
      {"a~/b", History::Files, "a~/b"},
      {"~/x", History::Search, "~/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    type(c.typed);
    press(key::Enter);
    std::vector<char> name(PATH_LEN + 1, 0);
    const int n = prompt_line("File: ", 23, name.data(), PATH_LEN + 1, history(c.kind));
    EXPECT_EQ(std::string(name.data()), c.answer);
    EXPECT_EQ(n, static_cast<int>(std::string(c.answer).size()));
  }
  // The list keeps the answer as typed.
  EXPECT_EQ(history_texts(History::Files).front(), "~/x");

  // No room for the expansion in the caller's buffer: the answer stays as typed.
  type("~/x");
  press(key::Enter);
  char small[8] = "";
  // The expanded name, 15 characters, cannot fit in 8 bytes, so the buffer holds "~/x" and the
  // count is 3.
  EXPECT_EQ(prompt_line("File: ", 23, small, sizeof small, history(History::Files)), 3);
  EXPECT_STREQ(small, "~/x");

  if (old)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(PromptQuestionTest, MessagesAndShortenedTexts) {
  put_string(std::string(80, '#'), 10, 0, 0x07);
  // A message longer than the row is cut to 79 cells in the message-line colour; the last cell
  // takes the text colour and the cursor rests there.
  show_message(std::string(100, 'm'), 10);
  EXPECT_EQ(row_text(10), std::string(79, 'm') + " ");
  EXPECT_EQ(cell_at(0, 10).attr, colour_of(Colour::MessageLine));
  EXPECT_EQ(cell_at(79, 10).attr, colour_of(Colour::Text));
  EXPECT_EQ(cursor_col(), 79);

  struct Case {
    const char* text;
    int width, kind;
    const char* out;
  };
  // With KEEP_BOTH the end gets the extra cell when the room is uneven ("ab...hij" at 8); below
  // three cells only dots are kept, and a negative width gives "".
  const Case cases[] = {
      {"abcdefghij", 10, KEEP_END, "abcdefghij"},  {"abcdefghij", 8, KEEP_END, "...fghij"},
      {"abcdefghij", 8, KEEP_START, "abcde..."},   {"abcdefghij", 8, KEEP_BOTH, "ab...hij"},
      {"abcdefghij", 9, KEEP_BOTH, "abc...hij"},   {"abcdefghij", 3, KEEP_BOTH, "..."},
      {"abcdefghij", 1, KEEP_END, "."},            {"abcdefghij", -4, KEEP_END, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shorten(c.text, c.width, c.kind), c.out) << c.text << " " << c.width;

  const std::string name = "/a/very/long/directory/name/that/goes/on/and/on/and/on/until/it/is/too/long.txt";
  // The whole message is cut to 79 characters by shortening the name after its prefix; the fourth
  // argument false keeps the name whole.
  std::string m = build_message("File '", name, "' is marked read-only. Save anyway?");
  EXPECT_EQ(m.size(), 79u);
  EXPECT_EQ(m.substr(0, 8), "File '/a");
  EXPECT_NE(m.find("...", 6), std::string::npos);
  EXPECT_EQ(build_message("Loading ", "x.c"), "Loading x.c");
  EXPECT_EQ(build_message("File '", name, "'", false), "File '" + name + "'");
}

}  // namespace
}  // namespace wyr::testing
