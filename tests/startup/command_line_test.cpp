#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "startup/command_ids.h"
#include "startup/startup.h"
#include "support/run_program.h"
#include "text/load_fixture.h"

namespace wyr {
namespace {

using Lines = std::vector<std::string>;
using testing::ProgramRun;
using testing::run_program;

std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

class CommandLine : public testing::LoadFixture {
 protected:
  void SetUp() override {
    LoadFixture::SetUp();
    put("file1", numbered(30));
    put("file2", numbered(30));
    put("file3", "three\n");
    put("bin", std::string(200, '\0'));
  }
  void TearDown() override {
    startup_hooks.show_about = nullptr;
    LoadFixture::TearDown();
  }

  // The command line: the program's name, then these.
  void args(std::vector<std::string> a) {
    args_ = std::move(a);
    ptrs_.assign(1, const_cast<char*>("wyr"));
    for (std::string& s : args_) ptrs_.push_back(s.data());
    state.argc = static_cast<int>(ptrs_.size());
    ptrs_.push_back(nullptr);
    state.argv = ptrs_.data();
    state.arg_index = 1;
  }

  // The windows in list order: "name@line:col" for the visible ones, "(name@line:col)" hidden.
  static std::vector<std::string> windows() {
    std::vector<std::string> out;
    for (WindowRecord* w = state.window_list; w; w = w->next) {
      std::string s = std::string(w->file_info->base_name[0] ? w->file_info->base_name : shown_name(w->file_info)) +
                      "@" + std::to_string(w->rline) + ":" + std::to_string(w->rcol);
      out.push_back(w->visible ? s : "(" + s + ")");
    }
    return out;
  }

  std::vector<std::string> args_;
  std::vector<char*> ptrs_;
};

TEST_F(CommandLine, OptionValues) {
  struct Case {
    const char* arg;
    LoadOptions expect;
    const char* error;
  };
  const LoadOptions d = kInitialLoadOptions;
  auto with = [&](auto change) {
    LoadOptions o = d;
    change(o);
    return o;
  };
  const Case cases[] = {
      {"-t", with([](LoadOptions& o) { o.tab_size = 8; }), nullptr},
      {"-t0", with([](LoadOptions& o) { o.tab_size = 0; }), nullptr},
      {"-T80", with([](LoadOptions& o) { o.tab_size = 80; }), nullptr},
      {"-t-", d, nullptr},
      {"-t81", d, "Invalid tab size"},
      {"-t-1", d, "Invalid tab size"},
      {"-t4x", d, "Invalid tab size"},
      {"-b", with([](LoadOptions& o) { o.binary_mode = BINARY_FORCE; }), nullptr},
      {"-b100", with([](LoadOptions& o) { o.binary_mode = BINARY_FORCE, o.binary_len = 100; }), nullptr},
      {"-b0", with([](LoadOptions& o) { o.binary_mode = BINARY_FORCE, o.binary_len = 0; }), nullptr},
      {"-b-32", with([](LoadOptions& o) { o.binary_len = -32; }), nullptr},
      {"-b!", with([](LoadOptions& o) { o.binary_len = SKIP_BINARY; }), nullptr},
      {"-b1040", with([](LoadOptions& o) { o.binary_mode = BINARY_FORCE; }), "Invalid binary length"},
      {"-lPascal", with([](LoadOptions& o) { o.language = "Pascal"; }), nullptr},
      {"-r", with([](LoadOptions& o) { o.read_only = LOAD_READ_ONLY; }), nullptr},
      {"-r-", with([](LoadOptions& o) { o.read_only = LOAD_WRITABLE; }), nullptr},
      {"-s", with([](LoadOptions& o) { o.scratch = -1; }), nullptr},
      {"-a", with([](LoadOptions& o) { o.load_all = 1; }), nullptr},
      {"-cTitle", with([](LoadOptions& o) { o.title = "Title"; }), nullptr},
      {"-z", d, "Unknown option"},
      {"-v", d, "Unknown option"},
      {"-rx", d, "Unknown option"},
      {"-", d, "Unknown option"},
      {"-e", d, "Missing macro"},
      {"-eplay.wym", d, "Macro files are not available"},
  };
  for (const Case& c : cases) {
    reset_load_options();
    state.exit_message = nullptr;
    bool used = false;
    apply_option(c.arg, nullptr, &used);
    const LoadOptions& o = current_options;
    EXPECT_EQ(o.tab_size, c.expect.tab_size) << c.arg;
    EXPECT_EQ(o.binary_mode, c.expect.binary_mode) << c.arg;
    EXPECT_EQ(o.binary_len, c.expect.binary_len) << c.arg;
    EXPECT_EQ(o.read_only, c.expect.read_only) << c.arg;
    EXPECT_EQ(o.scratch, c.expect.scratch) << c.arg;
    EXPECT_EQ(o.load_all, c.expect.load_all) << c.arg;
    EXPECT_STREQ(o.language, c.expect.language) << c.arg;
    EXPECT_STREQ(o.title, c.expect.title) << c.arg;
    EXPECT_STREQ(state.exit_message, c.error) << c.arg;
  }
  // "b-" makes a negative length positive again; "l" alone is no highlighting, "l-" by name.
  reset_load_options();
  bool used = false;
  apply_option("-b-32", nullptr, &used);
  apply_option("-b-", nullptr, &used);
  EXPECT_EQ(current_options.binary_len, 32);
  apply_option("-l", nullptr, &used);
  EXPECT_STREQ(current_options.language, "");
  apply_option("-l-", nullptr, &used);
  EXPECT_EQ(current_options.language, nullptr);
  // Titles and macros may take the next argument.
  apply_option("-c", "My title", &used);
  EXPECT_TRUE(used);
  EXPECT_STREQ(current_options.title, "My title");
  apply_option("-c-", "x", &used);
  EXPECT_FALSE(used);
  EXPECT_EQ(current_options.title, nullptr);
}

}  // namespace
}  // namespace wyr
