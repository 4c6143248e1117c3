// The whole editor in a real terminal (tmux): a loaded file with its header and mode line, a
// two-key prefix waiting for its second key, and the terminal left as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>

#include "support/run_program.h"
#include "support/tmux.h"

namespace wyr {
namespace {

using testing::TempDir;
using testing::Tmux;

TEST(SmokeEditor, ShowsAFileAndWaitsForTheSecondKeyOfASequence) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("notes.txt", "first line\nsecond line\n");
  dir.write("run.sh", "cd '" + dir.path() + "'\nprintf 'marker-before\\n'\nsh -c 'echo $$ > pid; exec \"$0\" notes.txt' '" WYR_BINARY
                      "'\nprintf 'marker-after\\n'\nexec sleep 600\n");
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path()});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("notes.txt")) << tmux.capture();
  ASSERT_TRUE(tmux.wait_for("second line")) << tmux.capture();
  std::string screen = tmux.capture();
  EXPECT_NE(screen.find(" 1a  notes.txt"), std::string::npos) << screen;
  EXPECT_NE(screen.find("End of File"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" F=1  W=1 "), std::string::npos) << screen;

  tmux.send_keys({"C-k"});
  EXPECT_TRUE(tmux.wait_for("Next Key..")) << tmux.capture();
  tmux.send_keys({"Escape"});
  EXPECT_TRUE(tmux.wait_until([&] { return tmux.capture().find("Next Key..") == std::string::npos; }))
      << tmux.capture();

  kill(std::stoi(dir.read("pid")), SIGTERM);
  ASSERT_TRUE(tmux.wait_for("marker-after")) << tmux.capture();
  screen = tmux.capture();
  EXPECT_EQ(screen.find("notes.txt"), std::string::npos) << screen;
  EXPECT_EQ(tmux.pane_format("#{alternate_on}"), "0");
}

TEST(SmokeEditor, EditsSavesAndQuitsInARealTerminal) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("crlf.txt", "first\r\nsecond\r\n");
  dir.write("run.sh", "cd '" + dir.path() + "'\n'" WYR_BINARY "' crlf.txt\necho \"rc=$?\"\nexec sleep 600\n");
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path()});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("second")) << tmux.capture();
  tmux.send_keys({"Down", "End"});
  tmux.send_text(" line");
  tmux.send_keys({"Enter"});
  tmux.send_text("third");
  tmux.send_keys({"F2"});
  ASSERT_TRUE(tmux.wait_until([&] { return dir.read("crlf.txt").find("third") != std::string::npos; }))
      << tmux.capture();
  tmux.send_keys({"F3"});
  ASSERT_TRUE(tmux.wait_for("rc=0")) << tmux.capture();
  EXPECT_EQ(dir.read("crlf.txt"), "first\r\nsecond line\r\nthird\r\n");
}

TEST(SmokeEditor, TypesUtf8CharactersIntoAUtf8File) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("u.txt", "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80\n");
  dir.write("run.sh", "cd '" + dir.path() + "'\n'" WYR_BINARY "' u.txt\necho \"rc=$?\"\nexec sleep 600\n");
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path(), "LC_ALL=C.UTF-8"});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("café 中文 😀")) << tmux.capture();
  // Past "café " and 中: the cursor steps a character (both columns of 中) at a time.
  tmux.send_keys({"Right", "Right", "Right", "Right", "Right", "Right"});
  tmux.send_text("é中");
  tmux.send_keys({"F2"});
  const std::string want = "caf\xC3\xA9 \xE4\xB8\xAD\xC3\xA9\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80\n";
  ASSERT_TRUE(tmux.wait_until([&] { return dir.read("u.txt") == want; })) << tmux.capture() << dir.read("u.txt");
  tmux.send_keys({"F3"});
  ASSERT_TRUE(tmux.wait_for("rc=0")) << tmux.capture();
}

// What a terminal user reaches for first: a 200-line indented block pasted with auto-indent on
// arrives exactly; a click moves the cursor; the wheel scrolls; leaving turns the mouse off.
TEST(SmokeEditor, PasteMouseAndClipboardInARealTerminal) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("a.txt", "\n");
  dir.write("run.sh", "cd '" + dir.path() + "'\n'" WYR_BINARY "' a.txt\necho \"rc=$?\"\nexec sleep 600\n");
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path()});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for(" 1a  a.txt")) << tmux.capture();
  std::string block;
  for (int i = 0; i < 200; ++i) block += std::string(static_cast<size_t>(i % 4) * 4, ' ') + "line " + std::to_string(i) + " {\n";
  tmux.paste(block);
  ASSERT_TRUE(tmux.wait_for("line 199 {")) << tmux.capture();
  tmux.send_keys({"F2"});
  ASSERT_TRUE(tmux.wait_until([&] { return dir.read("a.txt") == block + "\n"; })) << tmux.capture();

  // A click on the fifth row of the screen, sixth column: below the header, the ruler and the
  // top-of-file line, that is line 2, column 6.
  tmux.send_keys({"C-Home", "C-PageUp"});
  tmux.send_text("\x1b[<0;6;5M\x1b[<0;6;5m");
  ASSERT_TRUE(tmux.wait_for("2:6\n")) << tmux.capture();
  // The wheel scrolls three lines: the top of the file goes out of view.
  tmux.send_text("\x1b[<65;6;5M");
  ASSERT_TRUE(tmux.wait_until([&] { return tmux.capture().find("Top of File") == std::string::npos; })) << tmux.capture();

  EXPECT_EQ(tmux.pane_format("#{mouse_sgr_flag}"), "1");
  tmux.send_keys({"F3"});
  ASSERT_TRUE(tmux.wait_for("rc=0")) << tmux.capture();
  EXPECT_EQ(tmux.pane_format("#{mouse_any_flag}#{mouse_sgr_flag}#{alternate_on}"), "000");
}

}  // namespace
}  // namespace wyr
