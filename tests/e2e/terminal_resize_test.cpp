// The editor in a real terminal (tmux) that changes size: the windows are laid out for the new
// size at once, without waiting for a key, and come back as they were.
#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/tmux.h"

namespace wyr {
namespace {

using testing::TempDir;
using testing::Tmux;

std::vector<std::string> rows_of(const std::string& screen) {
  std::vector<std::string> rows;
  std::stringstream in(screen);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// The row that starts with the text, or -1.
int row_starting(const std::string& screen, const std::string& text) {
  const std::vector<std::string> rows = rows_of(screen);
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].rfind(text, 0) == 0) return static_cast<int>(i);
  return -1;
}

TEST(ResizeInTerminal, WindowsFollowTheTerminalSize) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
  dir.write("notes.txt", text);
  dir.write("run.sh", "cd '" + dir.path() + "'\nsh -c 'echo $$ > pid; exec \"$0\" notes.txt' '" WYR_BINARY
                      "'\nexec sleep 600\n");
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path()});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for(" F=1  W=1")) << tmux.capture();

  // Split in half: 1a on rows 0-12, 1b on rows 13-23.
  tmux.send_keys({"M-S-F12"});
  ASSERT_TRUE(tmux.wait_until([&] { return row_starting(tmux.capture(), " 1b  notes.txt") == 13; })) << tmux.capture();

  tmux.resize(60, 15);
  // Rows 0-13 now, shared 8 to 6 as 13 to 11 was; the mode line on the last row.
  EXPECT_TRUE(tmux.wait_until([&] {
    const std::string s = tmux.capture();
    return row_starting(s, " 1b  notes.txt") == 8 && row_starting(s, " F=1  W=2") == 14;
  })) << tmux.capture();
  const std::vector<std::string> small = rows_of(tmux.capture());
  ASSERT_GE(small.size(), 15u);
  EXPECT_EQ(small[0].rfind(" 1a  notes.txt", 0), 0u) << tmux.capture();
  EXPECT_LE(small[0].size(), 60u);

  tmux.resize(80, 25);
  EXPECT_TRUE(tmux.wait_until([&] {
    const std::string s = tmux.capture();
    return row_starting(s, " 1b  notes.txt") == 13 && row_starting(s, " F=1  W=2") == 24;
  })) << tmux.capture();

  kill(std::stoi(dir.read("pid")), SIGTERM);
}

// A dialog open while the terminal shrinks below what it and the editor need: the terminal shows
// "terminal too small", a key typed meanwhile waits, and when the terminal has grown the dialog
// is there again and the key goes to its field.
TEST(ResizeInTerminal, ADialogWaitsWhileTheTerminalIsTooSmall) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("notes.txt", "alpha\nbeta\n");
  dir.write("run.sh", "cd '" + dir.path() + "'\nsh -c 'echo $$ > pid; exec \"$0\" notes.txt' '" WYR_BINARY
                      "'\nexec sleep 600\n");
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path()});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for(" F=1  W=1")) << tmux.capture();
  tmux.send_keys({"C-F6"});
  ASSERT_TRUE(tmux.wait_for("Margins")) << tmux.capture();
  for (const auto& [cols, rows] : std::vector<std::pair<int, int>>{{30, 6}, {20, 5}, {60, 12}}) {
    tmux.resize(cols, rows);
    EXPECT_TRUE(tmux.wait_for("terminal too small")) << cols << "x" << rows << "\n" << tmux.capture();
  }
  tmux.send_text("9");
  tmux.resize(2, 2);
  EXPECT_TRUE(tmux.wait_until([&] { return tmux.capture().starts_with("te"); })) << tmux.capture();
  tmux.resize(80, 25);
  EXPECT_TRUE(tmux.wait_for("Left:      9")) << tmux.capture();
  tmux.send_keys({"Escape"});
  EXPECT_TRUE(tmux.wait_until([&] { return tmux.capture().find("Margins") == std::string::npos; })) << tmux.capture();
  EXPECT_NE(tmux.capture().find("alpha"), std::string::npos) << tmux.capture();
  kill(std::stoi(dir.read("pid")), SIGTERM);
}

}  // namespace
}  // namespace wyr
