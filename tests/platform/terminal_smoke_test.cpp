// The real program in a real terminal (tmux): the editor's screen comes and goes, keys arrive
// as key codes, and the terminal is left as it was, however the program ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/tmux.h"

namespace wyr {
namespace {

using testing::TempDir;
using testing::Tmux;

class SmokeTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Start the editor in an 80x25 pane, between two marker lines, with the key echo test aid.
  // redirect is added to the editor's command line (e.g. "< in > out").
  void start(const std::string& redirect = "") {
    dir_.write("run.sh",
               "cd '" + dir_.path() + "'\n"
               "printf 'marker-before\\n'\n"
               "stty -g > stty-before\n"
               "sh -c 'echo $$ > pid; exec \"$0\" " + redirect + "' '" WYR_BINARY "'\n"
               "echo \"rc=$?\"\n"
               "stty -g > stty-after\n"
               "printf 'marker-after\\n'\n"
               "exec sleep 600\n");
    tmux_ = std::make_unique<Tmux>(80, 25, "sh '" + dir_ / "run.sh" + "'",
                                   std::vector<std::string>{"WYR_TEST_KEY_ECHO=1", "TERM=screen", "WYRHOME=" + dir_.path()});
    ASSERT_TRUE(tmux_->started());
    ASSERT_TRUE(tmux_->wait_for("wyr key echo")) << tmux_->capture();
    EXPECT_EQ(tmux_->pane_format("#{alternate_on}"), "1");
    const std::string screen = tmux_->capture();
    EXPECT_EQ(screen.find("marker-before"), std::string::npos) << "the user's screen is not written";
    EXPECT_NE(screen.find("\u263A\u263B\u2665"), std::string::npos) << screen;  // glyphs, not control codes
    EXPECT_NE(screen.find("\u2591\u2592\u2593\u2502\u2524"), std::string::npos) << screen;
  }

  int editor_pid() { return std::stoi(dir_.read("pid")); }

  // After the editor ended: the user's screen is back as it was and every mode is undone.
  void expect_clean(const std::string& rc) {
    ASSERT_TRUE(tmux_->wait_for("marker-after")) << tmux_->capture();
    const std::string screen = tmux_->capture();
    // The shell may say why the program ended between the two.
    const size_t before = screen.find("marker-before\n"), end = screen.find("\nrc=" + rc + "\nmarker-after");
    EXPECT_EQ(before, 0u) << screen;
    EXPECT_NE(end, std::string::npos) << screen;
    EXPECT_EQ(screen.find("wyr key echo"), std::string::npos) << screen;
    EXPECT_EQ(tmux_->pane_format("#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag} #{wrap_flag}"),
              "0 1 0 0 1");
    EXPECT_EQ(dir_.read("stty-after"), dir_.read("stty-before"));
  }

  TempDir dir_;
  std::unique_ptr<Tmux> tmux_;
};

TEST_F(SmokeTerminal, KeysArriveAndTheUsersScreenComesBack) {
  start();
  struct Case {
    std::string key;  // tmux's name, or text to type when literal
    bool literal;
    const char* code;
  };
  const Case cases[] = {
      {"C-s", false, "0x051E"},  {"a", false, "0x0061"},     {"A", false, "0x0041"},    {"Left", false, "0x014A"},
      {"S-Up", false, "0x0347"}, {"F1", false, "0x013A"},    {"C-F1", false, "0x053A"}, {"F12", false, "0x0157"},
      {"M-x", false, "0x092C"},  {"Home", false, "0x0146"},  {"DC", false, "0x0152"},   {"NPage", false, "0x0150"},
      {"BTab", false, "0x030E"}, {"Enter", false, "0x011B"}, {"C-c", false, "0x052D"},  {"C-Space", false, "0x0538"},
      {"\u00e9", true, "0x0082"},
  };
  int n = 0;
  for (const Case& c : cases) {
    if (c.literal)
      tmux_->send_text(c.key);
    else
      tmux_->send_keys({c.key});
    const std::string shown = "#" + std::to_string(++n) + " key " + c.code;
    EXPECT_TRUE(tmux_->wait_for(shown)) << c.key << ": " << tmux_->capture();
  }
  tmux_->send_keys({"Escape"});
  expect_clean("0");
}

TEST_F(SmokeTerminal, TerminatedWhileWaitingForAKey) {
  start();
  ASSERT_EQ(kill(editor_pid(), SIGTERM), 0);
  expect_clean("143");
}

TEST_F(SmokeTerminal, FilterUseTalksToTheTerminal) {
  dir_.write("in", "piped text\n");
  start("< in > out");
  tmux_->send_keys({"x"});
  EXPECT_TRUE(tmux_->wait_for("#1 key 0x0078")) << tmux_->capture();
  tmux_->send_keys({"Escape"});
  expect_clean("0");
  EXPECT_EQ(dir_.read("out"), "");  // nothing of the screen went to the redirected output
}

}  // namespace
}  // namespace wyr
