// Execute's command text: the escapes, and names quoted so that the shell takes each as one word
// and runs nothing in it, whatever quotes the user put around the escape.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/command_text.h"

namespace wyr {
namespace {

// Escapes over a fixed file name, word and parameter answer; what was asked is counted.
struct Sources {
  std::string name = "src/a.c";  // empty: a file without a name
  std::string word;
  std::string answer = "param";
  int asked = 0;

  CommandEscapes escapes() {
    CommandEscapes e;
    e.file_name = [this](bool full, std::string* out) {
      if (name.empty()) return false;
      *out = full ? "/home/u/" + name : name;
      return true;
    };
    e.word = [this](bool, size_t room) { return word.substr(0, room); };
    e.parameter = [this](std::string* out) {
      ++asked;
      *out = answer;
      return !answer.empty();
    };
    return e;
  }
};

TEST(CommandText, Escapes) {
  struct Case {
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {"cc %f", "cc src/a.c"},  // a plain name stays as it is
      {"cc %F", "cc /home/u/src/a.c"},
      {"cc %=f", "cc src/a.c"},
      {"cc \"%f\"", "cc \"src/a.c\""},  // the user's quotes are not doubled
      {"cc '%f'", "cc 'src/a.c'"},
      {"100%% done", "100% done"},
      {"make %", "make "},  // a percent sign at the end adds nothing
      {"make %=", "make "},
      {"a%xb", "ab"},  // an unknown letter disappears with its percent sign
      {"grep %p *.c", "grep param *.c"},  // a parameter is taken as typed
  };
  for (const Case& c : cases) {
    Sources s;
    std::string out;
    EXPECT_EQ(expand_command(c.text, s.escapes(), &out), ExpandResult::Ok) << c.text;
    EXPECT_EQ(out, c.expect) << c.text;
  }
}

TEST(CommandText, WordsAndParameters) {
  Sources s;
  std::string out;
  s.word = "main";
  EXPECT_EQ(expand_command("grep %w", s.escapes(), &out), ExpandResult::Ok);
  EXPECT_EQ(out, "grep main");
  EXPECT_EQ(s.asked, 0);
  // No word under the cursor: the parameter is asked for instead.
  s.word.clear();
  EXPECT_EQ(expand_command("grep %W", s.escapes(), &out), ExpandResult::Ok);
  EXPECT_EQ(out, "grep param");
  EXPECT_EQ(s.asked, 1);
  // An empty or abandoned answer, or a file without a name, ends the command.
  s.answer.clear();
  EXPECT_EQ(expand_command("grep %p", s.escapes(), &out), ExpandResult::Failed);
  s.name.clear();
  EXPECT_EQ(expand_command("cc %f", s.escapes(), &out), ExpandResult::Failed);
  // Too long a line is refused, not cut.
  s.name = std::string(COMMAND_MAX, 'n');
  EXPECT_EQ(expand_command("cc %f", s.escapes(), &out), ExpandResult::TooLong);
}

// Run the line with /bin/sh in an empty directory: what it printed, and whether it made a file.
struct Ran {
  std::string output;
  bool made_files;
};
Ran run_shell(const std::string& line) {
  char dir[] = "/tmp/wyr-quote-XXXXXX";
  if (!mkdtemp(dir)) return {"", true};
  const std::string cmd = "cd '" + std::string(dir) + "' && " + line;
  std::string out;
  if (FILE* p = popen(("/bin/sh -c " + quote_for_shell(cmd, ShellQuote::None)).c_str(), "r")) {
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  const bool made = !std::filesystem::is_empty(dir);
  std::filesystem::remove_all(dir);
  return {out, made};
}

TEST(CommandText, HostileNamesStayOneWordAndRunNothing) {
  const char* names[] = {"a b;touch x", "it's", "$(touch y)", "\"q\" ; touch z", "`touch w`", "back\\slash",
                         "100%", "-n", "tab\there", "new\nline;touch v", "'; touch u; '"};
  // The escape bare, in the user's double quotes, single quotes, within a quoted phrase, with
  // '=' asking for no quotes, and the word escape.
  const char* texts[] = {"printf '[%%s]' %f",         "printf '[%%s]' \"%f\"", "printf '[%%s]' '%f'",
                         "printf '[%%s]' \"at %f.\"", "printf '[%%s]' %=f",     "printf '[%%s]' %W"};
  const char* expect_format[] = {"[%s]", "[%s]", "[%s]", "[at %s.]", "[%s]", "[%s]"};
  for (const char* name : names) {
    for (size_t t = 0; t < std::size(texts); ++t) {
      Sources s;
      s.name = name;
      s.word = name;
      std::string line;
      ASSERT_EQ(expand_command(texts[t], s.escapes(), &line), ExpandResult::Ok);
      char expect[256];
      std::snprintf(expect, sizeof expect, expect_format[t], name);
      const Ran r = run_shell(line);
      EXPECT_EQ(r.output, expect) << texts[t] << " with " << name << " ran: " << line;
      EXPECT_FALSE(r.made_files) << texts[t] << " with " << name << " ran: " << line;
    }
    // After a backslash the user typed, which takes the name's first character literally.
    for (const char* text : {"printf '[%%s]' \\%f", "printf '[%%s]' \"\\%f\""}) {
      Sources s;
      s.name = name;
      std::string line;
      ASSERT_EQ(expand_command(text, s.escapes(), &line), ExpandResult::Ok);
      const Ran r = run_shell(line);
      const std::string tail = std::string(name).substr(1) + "]";
      EXPECT_TRUE(r.output.size() >= tail.size() && r.output.compare(r.output.size() - tail.size(), tail.size(), tail) == 0)
          << text << " with " << name << " ran: " << line << " gave " << r.output;
      EXPECT_FALSE(r.made_files) << text << " with " << name << " ran: " << line;
    }
  }
}

TEST(CommandText, OnlyNamesTheShellWouldMisreadAreQuoted) {
  struct Case {
    const char* name;
    const char* expect;  // what "echo %f" becomes
  };
  const Case cases[] = {
      {"foo-bar", "echo foo-bar"},
      {"src/a.txt", "echo src/a.txt"},
      {"v1.2_x,y+z=w:u@h%", "echo v1.2_x,y+z=w:u@h%"},
      {"a b", "echo 'a b'"},
      {"it's", "echo 'it'\\''s'"},
      {"a\"b", "echo 'a\"b'"},
  };
  for (const Case& c : cases) {
    Sources s;
    s.name = c.name;
    std::string out;
    EXPECT_EQ(expand_command("echo %f", s.escapes(), &out), ExpandResult::Ok) << c.name;
    EXPECT_EQ(out, c.expect) << c.name;
  }
  // Each character the shell gives a meaning gets the name quoted.
  for (const char c : std::string_view("$`\\;&|<>()*?[]{}#~!^ \t\n'\"")) {
    Sources s;
    s.name = std::string("a") + c + "b";
    std::string out;
    EXPECT_EQ(expand_command("echo %f", s.escapes(), &out), ExpandResult::Ok);
    EXPECT_EQ(out.substr(0, 6), "echo '") << "with " << c;
  }
}

TEST(CommandText, QuoteStateAtTheEnd) {
  struct Case {
    const char* text;
    ShellQuote expect;
  };
  const Case cases[] = {
      {"a b", ShellQuote::None},      {"a 'b", ShellQuote::Single},    {"a \"b", ShellQuote::Double},
      {"a 'b\"c", ShellQuote::Single}, {"a \"b'c", ShellQuote::Double}, {"a \\\"b", ShellQuote::None},
      {"\"a\\\"b", ShellQuote::Double}, {"'a\\'", ShellQuote::None},     {"\"a\" 'b' ", ShellQuote::None},
  };
  for (const Case& c : cases) EXPECT_EQ(shell_quote_at_end(c.text), c.expect) << c.text;
}

}  // namespace
}  // namespace wyr
