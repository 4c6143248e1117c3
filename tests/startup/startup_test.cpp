#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "startup/startup.h"
#include "core/state.h"
#include "startup/usage.h"
#include "support/run_program.h"

namespace wyr {
namespace {

using testing::ProgramRun;
using testing::run_program;
using testing::TempDir;

const char* const kRegexBox = R"BOX(╔══════════╤═════════════════════════════════════════════╤══════════════╗
║  c       │  any non-operator character                 │  Felis       ║
║  \c      │  c literally and C escapes (0abefnrtv)      │  catus\.     ║
║  \n      │  backreference (1 to 9)                     │  (boo)\1     ║
║  \:c     │  predefined character set                   │  \:a+.?\(    ║
║          │    a - alphanumeric d - decimal l - lower   │              ║
║          │    b - white space  h - hex.    u - upper   │              ║
║          │    c - alphabetic   Uppercase not in set    │              ║
║  .       │  any character                              │  c.t         ║
║  ,       │  space or tab characters                    │  ,cat,       ║
║  < >     │  beginning and end of word                  │  <cat>       ║
║  << >>   │  beginning and end of string                │  <<cat>>     ║
║  ^ $     │  beginning and end of line                  │  ^cat$       ║
║  [x]     │  any character in x                         │  [\:c0-9]    ║
║  [^x]    │  any character not in x                     │  [^AEIOU]    ║
║  r* r*?  │  zero or more r's, longest or shortest      │  ca*t        ║
║  r+ r+?  │  one or more r's, longest or shortest       │  ca[b-t]+    ║
║  r? r??  │  zero or one r, prefer one or zero          │  c.?t        ║
║  rs      │  r followed by s                            │  ^$          ║
║  r|s     │  either r or s                              │  kitty|cat   ║
║  (r)     │  r                                          │  (c)?(a+)t   ║
║  (?:r)   │  r, without generating a backreference      │              ║
║  r(?=s)  │  match r only if s matches                  │  label(?=:)  ║
║  r(?!s)  │  match r only if s does not match           │  kit(?!ten)  ║
╚══════════╧═════════════════════════════════════════════╧══════════════╝
)BOX";

const char* const kPatternBox = R"BOX(╔═══════════╤════════════════════════════════════════════╗
║  *        │  match zero or more characters             ║
║  ?        │  match any one character                   ║
║  [set]    │  match any character in the set            ║
║  [!set]   │  match any character not in the set        ║
║  [^set]   │  same as above                             ║
║  a;b!c;d  │  match "a" or "b" but exclude "c" and "d"  ║
║  !a;b     │  match everything except "a" and "b"       ║
║           │                                            ║
║  ...      │  enter subdirectories (eg: ".../*.c")      ║
║  dirname  │  same as "dirname/*"                       ║
╟───────────┴────────────────────────────────────────────╢
║  A set is a group ("a1.") and/or range ("a-z") of      ║
║  characters.  To include '!^]-' in the set, precede    ║
║  it with '\'.  To match ';' or '!' make it part of a   ║
║  set.  The names will be sorted according to the       ║
║  current directory list order (name or extension).     ║
╚════════════════════════════════════════════════════════╝
)BOX";

const char* const kUsageTail = R"TEXT(
wyr [-v] [-i config] [options] [filename(s)] [options] ...
wyr [-v] [-i config] [options] -f|F|g|G pattern filename(s)
wyr [-v] [-i config] -w [workspace [...]]

-v is viewer mode (everything is loaded read-only).
-i will load the specified configuration file.
-w will load files from, or save to, the given workspace.

Filenames (and directories) can include wildcards - use '-??' for help.

'F' is a text-based search; 'G' is a regular expression search.
Lowercase letter ignores case; uppercase letter matches case.
Use '-G?' for help on regular expression syntax.  Add an equal
sign after the letter to create a window containing the matching
lines from all files.

Options can be:
   a              Load all files immediately
   b[n]           Binary (default n is 64; 0 will force text; negative will
                   keep text files; ! will ignore binary files)
   c <title>      Name the window "title" ("." to use filename)
   e <macro>      Execute "macro" after loading each file
   l[lang]        Disable syntax highlighting, or use language "lang"
   n              Create a new (scratch) window
   r              Read-only
   s              Scratch
   t[n]           Use tab size n (default is 8; 0 will deflate tabs)
   u              UTF-8 text (u- 8-bit code page 437; u* as configured)
   [line][:col]   Start at the specified position (negative line number
                   will be taken from the end of the file, negative column
                   from the end of the line)
   +offset        Move to the specified offset (prefix with 0x for hex)

Options prefixed with '-' will apply to all subsequent files (except title and
movement); use a trailing '-' to restore default behavior.  Options prefixed
with '+' will only apply to one file.  If the option is uppercase, it will
apply to the previous file.  Example:

   wyr -b file1 -b- file2
   wyr file1 +B file2

will both load "file1" as binary and auto-detect the type of "file2".

WYR can also be used as a filter (eg: dir | wyr >dir.lst).

)TEXT";

TEST(HelpRequests, PrintExactTextsAndLeaveTheScreenAlone) {
  struct Case {
    const char* arg;
    std::string expected;
  };
  const std::string banner = usage_lines().front() + "\n";
  const Case cases[] = {
      {"--version", banner},
      {"--help", banner + usage_lines()[1] + "\n" + kUsageTail},
      {"-?", banner + usage_lines()[1] + "\n" + kUsageTail},
      {"/?", banner + usage_lines()[1] + "\n" + kUsageTail},
      {"-G?", kRegexBox},
      {"-g?", kRegexBox},
      {"-??", kPatternBox},
  };
  for (const Case& c : cases) {
    auto r = run_program({.args = {c.arg}});
    EXPECT_EQ(r.status, 0) << c.arg;
    EXPECT_EQ(r.out, c.expected) << c.arg;
    EXPECT_EQ(r.err, "") << c.arg;
    // Nothing written to the terminal: no escape sequences at all.
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << c.arg;
  }
}

TEST(HelpRequests, BannerNamesTheProgramAndEndsInAFullStop) {
  const std::string& banner = usage_lines().front();
  EXPECT_EQ(banner.rfind("WYR " WYR_VERSION, 0), 0u);
  EXPECT_EQ(banner.back(), '.');
}

TEST(HelpRequests, OnlyASingleArgumentIsARequest) {
  char prog[] = "wyr";
  char help[] = "--help";
  char other[] = "x";
  char* two[] = {prog, help, other, nullptr};
  EXPECT_FALSE(answer_help_request(3, two));
  char* none[] = {prog, nullptr};
  EXPECT_FALSE(answer_help_request(1, none));
  char odd[] = "-x?";
  char* one[] = {prog, odd, nullptr};
  EXPECT_FALSE(answer_help_request(2, one));
}

TEST(ProgramName, ViewerByName) {
  struct Case {
    const char* argv0;
    bool viewer;
  };
  for (Case c : {Case{"wyv", true}, Case{"/usr/bin/wyv", true}, Case{"./WYVIEW", true},
                 Case{"/opt/wyv/wyr", false}, Case{"wyr", false}, Case{"wy", false}, Case{"", false}})
    EXPECT_EQ(is_viewer_name(c.argv0), c.viewer) << c.argv0;
}

class HomeDir : public ::testing::Test {
 protected:
  void SetUp() override {
    save("WYRHOME");
    save("HOME");
  }
  void TearDown() override {
    for (auto& [name, value] : saved_)
      if (value.has_value())
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }
  void save(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(HomeDir, EnvironmentDirectoryHoldingTheConfiguration) {
  TempDir a, b;
  a.write("wyr.cfg", "");
  b.write("wyr.cfg", "");
  // Otherwise the directory of the running program: here, the test program's.
  const std::string program_dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";

  setenv("WYRHOME", a.path().c_str(), 1);
  setenv("HOME", b.path().c_str(), 1);
  EXPECT_EQ(find_home_dir("wyr"), a.path() + "/");

  unsetenv("WYRHOME");
  EXPECT_EQ(find_home_dir("wyr"), b.path() + "/");

  // A directory without the configuration file is not the home directory; nor is HOME looked at
  // when WYRHOME is set.
  TempDir empty;
  setenv("WYRHOME", empty.path().c_str(), 1);
  EXPECT_EQ(find_home_dir("wyr"), program_dir);
  unsetenv("WYRHOME");
  setenv("HOME", (empty.path() + "/").c_str(), 1);
  EXPECT_EQ(find_home_dir("wyr"), program_dir);
}

class LeadingOptions : public ::testing::Test {
 protected:
  void parse(std::vector<std::string> args) {
    args_ = std::move(args);
    ptrs_.clear();
    ptrs_.push_back(const_cast<char*>("wyr"));
    for (auto& a : args_) ptrs_.push_back(a.data());
    reset_state();
    std::strcpy(state.home_dir, "/home/u/");
    state.argc = static_cast<int>(ptrs_.size());
    ptrs_.push_back(nullptr);
    state.argv = ptrs_.data();
    state.arg_index = 1;
    read_leading_options();
  }
  std::vector<std::string> args_;
  std::vector<char*> ptrs_;
};

TEST_F(LeadingOptions, ViewerConfigAndWorkspace) {
  parse({"-v", "file"});
  EXPECT_EQ(state.viewer, 1);
  EXPECT_EQ(state.arg_index, 2);

  parse({"-imy.cfg", "x"});
  EXPECT_STREQ(state.config_name, "my.cfg");
  EXPECT_EQ(state.arg_index, 2);

  parse({"-i", "other.cfg", "-w"});
  EXPECT_STREQ(state.config_name, "other.cfg");  // -w leaves the configuration name alone
  EXPECT_EQ(state.workspace_mode, 1);
  EXPECT_EQ(state.workspace_path, "/home/u/wyr.wsp");  // -w last: the home directory's
  EXPECT_EQ(state.arg_index, 4);

  parse({"-w", "/tmp/x/session.wsp", "a.txt"});
  EXPECT_EQ(state.workspace_path, "/tmp/x/session.wsp");
  EXPECT_EQ(state.arg_index, 3);

  // Only before any other argument.
  parse({"a.txt", "-v"});
  EXPECT_EQ(state.viewer, 0);
  EXPECT_EQ(state.arg_index, 1);
  parse({"-x", "-v"});
  EXPECT_EQ(state.viewer, 0);
  EXPECT_EQ(state.arg_index, 1);

  // -i as the last argument gives an empty name.
  parse({"-i"});
  EXPECT_STREQ(state.config_name, "");
  EXPECT_EQ(state.arg_index, 2);
}

}  // namespace
}  // namespace wyr
