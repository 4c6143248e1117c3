// Where an installed editor reads and writes its own files: the configuration home, the state
// directory for what it writes on its own, the shipped files beside the program, and never the
// program's own directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/warning.h"
#include "support/editor.h"
#include "support/run_program.h"  // TempDir
#include "support/tmux.h"

namespace wyr {
namespace {

namespace fs = std::filesystem;
using testing::Editor;
using testing::TempDir;
using testing::Tmux;

// The built program laid out as `cmake --install` lays it out: PREFIX/bin/wyr and wyv,
// PREFIX/share/wyr/wyr.shl.
struct Installed {
  explicit Installed(const std::string& prefix) : bin(prefix + "/bin/") {
    fs::create_directories(bin);
    fs::create_directories(prefix + "/share/wyr");
    fs::copy_file(WYR_BINARY, bin + "wyr");
    fs::create_symlink("wyr", bin + "wyv");
    fs::copy_file(WYR_BINARY_DIR "/../share/wyr/wyr.shl", prefix + "/share/wyr/wyr.shl");
  }
  std::set<std::string> bin_entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(bin)) names.insert(e.path().filename().string());
    return names;
  }
  std::string bin;
};

std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  if (fs::is_directory(dir))
    for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(fs::relative(e.path(), dir).string());
  return names;
}

// Runs the installed program in a terminal from DIR/WHERE with the environment given (the
// variables of the directory rule unset first), the exit status going to DIR/rc.
std::unique_ptr<Tmux> start(const TempDir& dir, const Installed& installed, const std::string& exports,
                            const std::string& args, const std::string& where = "work") {
  fs::create_directories(dir / where);
  dir.write("run.sh", "unset WYRHOME XDG_STATE_HOME XDG_CONFIG_HOME\n" + exports + "\ncd '" + dir / where +
                          "'\n'" + installed.bin + "wyr' " + args + "\necho $? > '" + dir / "rc" +
                          "'\nexec sleep 600\n");
  return std::make_unique<Tmux>(80, 25, "sh '" + dir / "run.sh" + "'", std::vector<std::string>{"TERM=screen"});
}

// Ctrl+Q saves every file and writes the workspace; each case says where that goes. Nothing
// appears beside the program, and nothing in the home but the state directory.
TEST(HomeDirectories, TheWorkspaceOfCtrlQGoesToTheStateDirectory) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* what;
    std::string exports;    // "@" stands for the test's directory
    std::string workspace;  // relative to the test's directory; empty: none written
    bool home_has_config;
  };
  const Case cases[] = {
      {"HOME only", "export HOME=@/home", "home/.local/state/wyr/wyr.wsp", false},
      {"XDG_STATE_HOME", "export HOME=@/home XDG_STATE_HOME=@/state", "state/wyr/wyr.wsp", false},
      {"a relative XDG_STATE_HOME is not used", "export HOME=@/home XDG_STATE_HOME=state",
       "home/.local/state/wyr/wyr.wsp", false},
      {"a configuration in HOME", "export HOME=@/home", "home/.local/state/wyr/wyr.wsp", true},
      {"WYRHOME holding the configuration", "export HOME=@/home WYRHOME=@/home", "home/.local/state/wyr/wyr.wsp",
       true},
      // The state directory cannot be made (a file is in the way, which stops root too): the
      // workspace is written nowhere else, and the edited file is still saved.
      {"the state directory cannot be made", "export HOME=@/home XDG_STATE_HOME=@/blocked/x", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Installed installed(dir / "prefix");
    const std::set<std::string> bin_before = installed.bin_entries();
    fs::create_directories(dir / "home");
    if (c.home_has_config) dir.write("home/wyr.cfg", "");
    dir.write("blocked", "a file, not a directory\n");
    dir.write("work/f.txt", "text\n");
    std::string exports = c.exports;
    for (size_t at; (at = exports.find('@')) != std::string::npos;) exports.replace(at, 1, dir.path());
    const std::set<std::string> home_before = entries(dir / "home");

    auto tmux = start(dir, installed, exports, "f.txt");
    ASSERT_TRUE(tmux->started());
    ASSERT_TRUE(tmux->wait_for("text")) << tmux->capture();
    tmux->send_text("x");
    tmux->send_keys({"C-q"});
    if (c.workspace.empty()) {
      ASSERT_TRUE(tmux->wait_for("cannot write to '" + dir / "blocked/x/wyr/wyr.wsp")) << tmux->capture();
      tmux->send_keys({"Escape"});
    }
    ASSERT_TRUE(tmux->wait_until([&] { return dir.read("rc") == "0\n"; })) << tmux->capture();
    EXPECT_EQ(dir.read("work/f.txt"), "xtext\n");
    EXPECT_EQ(installed.bin_entries(), bin_before);
    EXPECT_FALSE(fs::exists(dir / "work/wyr.wsp"));
    if (c.workspace.empty()) {
      EXPECT_EQ(entries(dir / "home"), home_before);
      continue;
    }
    ASSERT_TRUE(fs::exists(dir / c.workspace));
    EXPECT_NE(dir.read(c.workspace).find(dir / "work/f.txt"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat(fs::path(dir / c.workspace).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (const std::string& name : entries(dir / "home")) {
      if (!home_before.count(name)) {
        EXPECT_EQ(name.rfind(".local", 0), 0u) << name;
      }
    }
  }
}

// -w alone reads the workspace the last Ctrl+Q wrote, from wherever the editor is started.
TEST(HomeDirectories, WorkspaceOptionAloneReadsTheStateDirectorysWorkspace) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  Installed installed(dir / "prefix");
  dir.write("work/f.txt", "one\n");
  const std::string exports = "export HOME='" + dir / "home" + "'";
  {
    auto tmux = start(dir, installed, exports, "f.txt");
    ASSERT_TRUE(tmux->wait_for("one")) << tmux->capture();
    tmux->send_keys({"C-q"});
    ASSERT_TRUE(tmux->wait_until([&] { return dir.read("rc") == "0\n"; })) << tmux->capture();
  }
  ASSERT_TRUE(fs::exists(dir / "home/.local/state/wyr/wyr.wsp"));
  fs::remove(dir / "rc");
  auto tmux = start(dir, installed, exports, "-w", "elsewhere");
  ASSERT_TRUE(tmux->wait_for("one")) << tmux->capture();
  tmux->send_text("z");
  tmux->send_keys({"C-q"});
  ASSERT_TRUE(tmux->wait_until([&] { return dir.read("rc") == "0\n"; })) << tmux->capture();
  EXPECT_EQ(dir.read("work/f.txt"), "zone\n");
  EXPECT_EQ(installed.bin_entries(), (std::set<std::string>{"wyr", "wyv"}));
}

// The example configuration shipped in share/wyr/, copied into the home as the user is told to.
TEST(HomeDirectories, TheShippedExampleConfigurationReadsWithoutAnError) {
  std::ifstream in(WYR_SOURCE_DIR "/../share/wyr.cfg");
  ASSERT_TRUE(in);
  const std::string example((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  last_warning.clear();
  Editor ed({.files = {{"a.txt", "x\n"}}, .args = {"a.txt"}, .config = example});
  EXPECT_EQ(last_warning, "");
  ed.keys("c+k d f2");  // one of its macros
  EXPECT_EQ(ed.file("a.txt"), "Dear x\n");
}

}  // namespace
}  // namespace wyr
