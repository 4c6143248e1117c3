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

More options (prefixed and applied as those above):
   u              UTF-8 text (u- 8-bit code page 437; u* as configured)

)TEXT";

TEST(HelpRequests, PrintExactTextsAndLeaveTheScreenAlone) {
  struct Case {
    const char* arg;
    std::string expected;
  };
  TempDir home;
  const std::string banner = usage_lines().front() + "\n";
  // The help ends with the directories in use: here the build's own share/wyr/ is the shipped one.
  const std::string shipped = std::filesystem::path(WYR_BINARY_DIR "/../share/wyr/").lexically_normal().string();
  const std::string files = "Files:\n"
                            "   configuration (wyr.cfg, wyr.shl, *.wym)  " + home.path() + "/.config/wyr/\n"
                            "   state (wyr.wsp, trust answers, copies)   " + home.path() + "/.local/state/wyr/\n"
                            "   shipped (wyr.shl, example wyr.cfg)       " + shipped + "\n\n";
  const std::string help = banner + usage_lines()[1] + "\n" + kUsageTail + files;
  const Case cases[] = {
      {"--version", banner},
      {"--help", help},
      {"-?", help},
      {"/?", help},
      {"-G?", kRegexBox},
      {"-g?", kRegexBox},
      {"-??", kPatternBox},
  };
  for (const Case& c : cases) {
    auto r = run_program({.args = {c.arg},
                          .env = {"HOME=" + home.path()},
                          .unset_env = {"WYRHOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}});
    EXPECT_EQ(r.status, 0) << c.arg;
    EXPECT_EQ(r.out, c.expected) << c.arg;
    EXPECT_EQ(r.err, "") << c.arg;
    // Nothing written to the terminal: no escape sequences at all.
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << c.arg;
  }
  // Asking creates nothing.
  EXPECT_TRUE(std::filesystem::is_empty(home.path()));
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

// Sets environment variables for one test and puts the old values back afterwards.
class Environment {
 public:
  Environment() = default;
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      if (it->second.has_value())
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
  }
  // A null value unsets the variable.
  void set(const std::string& name, const char* value) {
    const char* v = std::getenv(name.c_str());
    saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    if (value)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(HomeDir, ConfigurationBesideTheEnvironmentElseTheConfigurationDirectory) {
  TempDir with_cfg, other_cfg, plain, xdg;
  with_cfg.write("wyr.cfg", "");
  other_cfg.write("wyr.cfg", "");
  const std::string a = with_cfg.path(), b = other_cfg.path(), e = plain.path(), x = xdg.path();
  struct Case {
    const char* what;
    std::optional<std::string> wyrhome, home, xdg_config;
    std::string expected;  // "." for the current directory
  };
  const Case cases[] = {
      {"WYRHOME holding wyr.cfg wins", a, b, x, a + "/"},
      {"then HOME holding wyr.cfg", std::nullopt, b + "/", x, b + "/"},
      // WYRHOME set without the file: HOME is not looked at.
      {"WYRHOME without wyr.cfg", e, b, std::nullopt, b + "/.config/wyr/"},
      {"HOME without wyr.cfg", std::nullopt, e, std::nullopt, e + "/.config/wyr/"},
      {"XDG_CONFIG_HOME", std::nullopt, e, x, x + "/wyr/"},
      {"XDG_CONFIG_HOME not absolute", std::nullopt, e, std::string("rel"), e + "/.config/wyr/"},
      {"XDG_CONFIG_HOME without HOME", std::nullopt, std::nullopt, x + "/", x + "/wyr/"},
      {"empty WYRHOME and HOME", std::string(), std::string(), std::nullopt, "."},
      {"nothing known", std::nullopt, std::nullopt, std::nullopt, "."},
  };
  for (const Case& c : cases) {
    Environment env;
    env.set("WYRHOME", c.wyrhome ? c.wyrhome->c_str() : nullptr);
    env.set("HOME", c.home ? c.home->c_str() : nullptr);
    env.set("XDG_CONFIG_HOME", c.xdg_config ? c.xdg_config->c_str() : nullptr);
    const std::string expected = c.expected == "." ? std::filesystem::current_path().string() + "/" : c.expected;
    EXPECT_EQ(find_home_dir(), expected) << c.what;
  }
  // Finding the directory makes none.
  EXPECT_FALSE(std::filesystem::exists(e + "/.config"));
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

  Environment env;
  env.set("XDG_STATE_HOME", "/tmp/state");
  parse({"-i", "other.cfg", "-w"});
  EXPECT_STREQ(state.config_name, "other.cfg");  // -w leaves the configuration name alone
  EXPECT_EQ(state.workspace_mode, 1);
  EXPECT_EQ(state.workspace_path, "/tmp/state/wyr/wyr.wsp");  // -w last: the state directory's
  EXPECT_EQ(state.arg_index, 4);
  env.set("XDG_STATE_HOME", nullptr);
  env.set("HOME", nullptr);
  parse({"-w"});
  EXPECT_EQ(state.workspace_path, "/home/u/wyr.wsp");  // none known: the configuration home's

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
