// Grep, browsing its results and incremental search with keys as a real terminal (tmux) sends
// them.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/tmux.h"

namespace wyr {
namespace {

using testing::TempDir;
using testing::Tmux;

TEST(SmokeGrep, ResultsBrowsingAndIncrementalSearch) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("src/a.c", "int a;\n// TODO: first\n");
  dir.write("src/deep/b.c", "x\ny\n/* TODO second */ (z)\n");
  dir.write("run.sh", "cd '" + dir.path() + "'\n'" WYR_BINARY "' -F= TODO src/...\necho \"rc=$?\"\nexec sleep 600\n");
  Tmux tmux(80, 25, "sh '" + dir / "run.sh" + "'", {"TERM=screen", "WYRHOME=" + dir.path()});
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("src/deep/b.c:3: 4: /* TODO second */")) << tmux.capture();
  EXPECT_NE(tmux.capture().find("src/a.c:2: 4: // TODO: first"), std::string::npos) << tmux.capture();

  // Ctrl+F7 goes to the places one after the other.
  tmux.send_keys({"C-F7"});
  ASSERT_TRUE(tmux.wait_for("2:4")) << tmux.capture();
  EXPECT_NE(tmux.capture().find("a.c"), std::string::npos);
  tmux.send_keys({"C-F7"});
  ASSERT_TRUE(tmux.wait_for("3:4")) << tmux.capture();

  // Shift+Ctrl+S finds as it is typed; Ctrl+] goes from a bracket to its partner.
  tmux.send_keys({"Home", "C-S-s"});
  tmux.send_text("sec");
  ASSERT_TRUE(tmux.wait_for("ISearch (match):  sec")) << tmux.capture();  // -F matches case
  ASSERT_TRUE(tmux.wait_for("3:12")) << tmux.capture();
  tmux.send_keys({"Enter", "End", "Left"});
  ASSERT_TRUE(tmux.wait_for("3:21")) << tmux.capture();
  tmux.send_keys({"C-]"});
  ASSERT_TRUE(tmux.wait_for("3:19")) << tmux.capture();
  tmux.send_keys({"C-S-q"});
  ASSERT_TRUE(tmux.wait_for("rc=0")) << tmux.capture();
}

}  // namespace
}  // namespace wyr
