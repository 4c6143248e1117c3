/*
 * Tests the file-name pattern language and its helpers: match_name for wildcards, sets, escapes
 * and ";"/"!" alternatives, check_sets for set syntax errors, match_entry and admits_hidden for
 * dot names, has_pattern and has_recursion for recognising pattern text and "..." components,
 * compare_names for list order, and pattern_help_box for the help frame. Some tests change the
 * globals state.locale_utf8 and mode.search_case and put them back afterwards.
 */
#include "platform/patterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "core/state.h"

namespace wyr {
namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// Each failure reports both strings, so one bad case in a list is easy to find.
void check(std::initializer_list<MatchCase> cases) {
  for (const MatchCase& c : cases) {
    EXPECT_EQ(match_name(c.pattern, c.name), c.matches) << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";
  }
}

TEST(PatternMatch, Wildcards) {
  // "*ab" against "aaab" passes only if the star first takes too much and then gives bytes back;
  // "*a*a*b" against "aaaa" fails because no "b" is left for the last part.
  check({
      {"*", "", true},
      {"*", "abc", true},
      {"a*", "a", true},
      {"*.c", "main.c", true},
      {"*.c", "main.cc", false},
      {"?", "", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"*ab", "aaab", true},  // the star must give back what it took
      {"*a*b*c", "xaybzc", true},
      {"*a*a*b", "aaaa", false},
      {"a**", "a", true},
      {"abc", "ab", false},
      {"ab", "abc", false},
  });
}

TEST(PatternMatch, Case) {
  // ASCII letters fold in both pattern and name, but bytes above ASCII must be equal, so a name
  // differing only in a non-ASCII byte fails while "caf" against "CAF" with the same tail matches.
  check({
      {"*.C", "main.c", true},
      {"MAKEFILE", "Makefile", true},
      // Above ASCII the bytes are UTF-8 and compare exactly (no code-page folding).
      {"\xc3\x89t\xc3\xa9", "\xc3\xa9t\xc3\xa9", false},
      {"\x80", "\x87", false},
      {"[\x80]", "\x87", false},
      {"caf\xc3\xa9", "CAF\xc3\xa9", true},
  });
}

// In a UTF-8 locale a name's characters are UTF-8: "?" and a set take a whole character, and a
// set's range runs by code point. A byte that starts no character is a character of its own
// that only "?" and "*" take.
TEST(PatternMatch, Utf8Characters) {
  // locale_utf8 is shared state read by match_name, so it is saved here and restored at the end of
  // the test.
  const bool before = state.locale_utf8;
  state.locale_utf8 = true;
  check({
      {"?nïcode.txt", "ünïcode.txt", true},
      {"\xc3\xbc?code.txt", "ünïcode.txt", false},
      {"\xc3\xbc??code.txt", "ünïcode.txt", true},
      {"??", "中文", true},
      {"???", "中文", false},
      {"[中文]x", "文x", true},
      {"[!中]x", "文x", true},
      {"[à-ü]", "é", true},
      {"[à-é]", "ü", false},
      {"*文", "中文", true},
      {"bad?name", "bad\xffname", true},
      {"bad[\xc3\xbf]name", "bad\xffname", false},  // ÿ is not the byte 0xFF
      {"*.TXT", "ñame.txt", true},
  });
  // Without UTF-8 every byte is a character, so the same two three-byte characters need six "?".
  state.locale_utf8 = false;
  check({
      {"??", "中文", false},  // six bytes, six characters
      {"??????", "中文", true},
  });
  state.locale_utf8 = before;
}

TEST(PatternMatch, Sets) {
  // Ranges may run backwards and fold ASCII case, so "[A-C]" takes "b"; both "!" and "^" negate
  // the set.
  check({
      {"[abc]x", "bx", true},
      {"[abc]x", "dx", false},
      {"[a-c]", "b", true},
      {"[c-a]", "b", true},  // a range may run backwards
      {"[a-c]", "d", false},
      {"[c-a]", "d", false},
      {"[A-C]", "b", true},
      {"[a-c]", "B", true},
      {"[!a-c]", "d", true},
      {"[!a-c]", "b", false},
      {"[^a-c]", "B", false},
      {"[0-9a-f]*", "e1", true},
      {"*[0-9]", "file7", true},
      {"*[0-9]", "file", false},
      {"[-a]", "-", true},
      {"[;!]", ";", true},  // ";" and "!" are ordinary inside a set
      {"[;!]", "!", true},
      {"x[;]y", "x;y", true},
  });
}

TEST(PatternMatch, Escapes) {
  // Inside a set a backslash makes the next character literal. In "[a-\\]]" the range runs
  // backwards from "a" (0x61) to "]" (0x5D), so "^" (0x5E) falls inside it.
  check({
      {"[\\]]", "]", true},
      {"[\\!]", "!", true},
      {"[\\!]", "a", false},
      {"[\\^x]", "^", true},
      {"[a\\-c]", "-", true},
      {"[a\\-c]", "b", false},
      {"[\\\\]", "\\", true},
      {"[a-\\]]", "^", true},  // an escaped range end
      // Outside sets a backslash is a name character like any other.
      {"a\\*", "a\\x", true},
      {"a\\*", "a*", false},
  });
}

TEST(PatternMatch, Alternatives) {
  // ";" separates alternatives to include and "!" starts the ones to exclude; "test.c" matches
  // "*.c" but is dropped by "test*". A leading "!" means everything except the listed patterns.
  check({
      {"*.c;*.h", "x.h", true},
      {"*.c;*.h", "x.o", false},
      {"*.c;*.h!test*;*_old.*", "main.c", true},
      {"*.c;*.h!test*;*_old.*", "test.c", false},
      {"*.c;*.h!test*;*_old.*", "x_old.h", false},
      {"*.c;*.h!test*;*_old.*", "x.o", false},
      {"!*.o;*.a", "main.c", true},
      {"!*.o;*.a", "x.o", false},
      {"!*.o;*.a", "lib.a", false},
      {"[!x]*!*.o", "a.c", true},  // a "!" inside a set does not cut the pattern
      {"[!x]*!*.o", "x.c", false},
      {"[!x]*!*.o", "a.o", false},
  });
}

TEST(PatternMatch, SetErrors) {
  // Any malformed set, even in an exclude part, makes every name fail.
  check({
      {"[]", "]", false},
      {"[]*", "x", false},
      {"[abc", "a", false},
      {"*[abc", "a", false},
      {"[a-]", "a", false},
      {"[a\\", "a", false},
      {"*!x[", "a", false},  // an error anywhere spoils the whole pattern
      {"!x[", "a", false},
  });
}

TEST(PatternSets, ErrorCodes) {
  struct Case {
    const char* pattern;
    int code;
  };
  // A "]" or backslash outside a set is ordinary; "[a];[b" shows that the error check runs through
  // every alternative, not only the first.
  const Case cases[] = {
      {"", SET_OK},           {"abc", SET_OK},          {"[a-z]", SET_OK},
      {"[\\]]", SET_OK},      {"x]", SET_OK},           {"a\\", SET_OK},
      {"[]", SET_EMPTY},      {"[!]", SET_EMPTY},       {"[^]x", SET_EMPTY},
      {"[", SET_UNCLOSED},    {"[abc", SET_UNCLOSED},   {"[a-", SET_UNCLOSED},
      {"[a-]", SET_OPEN_RANGE}, {"*[x-]y", SET_OPEN_RANGE},
      {"[a\\", SET_ESCAPE_AT_END}, {"[a-\\", SET_ESCAPE_AT_END},
      {"[a];[b", SET_UNCLOSED},
  };
  // Each failure prints the pattern that gave the wrong code.
  for (const Case& c : cases) EXPECT_EQ(check_sets(c.pattern), c.code) << c.pattern;
}

// match_name treats dot names like any other, while match_entry admits one only when an include
// alternative itself starts with "."; a dot in an exclude part does not admit hidden names.
TEST(PatternHidden, DotNamesNeedADotAlternative) {
  EXPECT_TRUE(match_name("*", ".git"));
  EXPECT_FALSE(match_entry("*", ".git"));
  EXPECT_FALSE(match_entry("?git", ".git"));
  EXPECT_FALSE(match_entry("!x", ".hidden"));
  EXPECT_TRUE(match_entry(".*", ".git"));
  EXPECT_TRUE(match_entry("*.c;.*rc", ".bashrc"));
  EXPECT_FALSE(match_entry(".*!.git", ".git"));
  EXPECT_TRUE(match_entry("*", "plain"));

  EXPECT_TRUE(admits_hidden(".*"));
  EXPECT_TRUE(admits_hidden("*.c;.x"));
  EXPECT_FALSE(admits_hidden("*!.x"));
  EXPECT_FALSE(admits_hidden("!.x"));
}

// A backslash alone does not make a pattern. "..." counts as recursion only as a whole path
// component, so "a..." and "...." do not.
TEST(PatternSyntax, PatternCharactersAndRecursion) {
  for (const char* s : {"*", "a?", "[x]", "a;b", "!a"}) EXPECT_TRUE(has_pattern(s)) << s;
  for (const char* s : {"", "plain.c", "dir/file", "a\\b", "..."}) EXPECT_FALSE(has_pattern(s)) << s;

  for (const char* s : {"...", ".../*.c", "src/.../x", "src/..."}) EXPECT_TRUE(has_recursion(s)) << s;
  for (const char* s : {"a...", "...b", "....", "a/..../b", "..", "src/x..."}) EXPECT_FALSE(has_recursion(s)) << s;
}

// Sorting a list with compare_names shows the order as a whole.
class PatternOrder : public ::testing::Test {
 protected:
  // mode.search_case is global and compare_names reads it, so each test gets back the value it
  // found.
  void SetUp() override { saved_ = mode.search_case; }
  void TearDown() override { mode.search_case = saved_; }

  // The vector is taken by value and sorted with compare_names as a strict less-than; sort_mode 0
  // orders by name and 1 by extension.
  static std::vector<std::string> sorted(std::vector<std::string> names, int sort_mode) {
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
      return compare_names(a.c_str(), b.c_str(), sort_mode) < 0;
    });
    return names;
  }

  int32_t saved_ = 1;
};

TEST_F(PatternOrder, ByNameAndByExtension) {
  mode.search_case = 1;
  const std::vector<std::string> names = {"b.c", "a.txt", "readme", "zeta/", "../", "Alpha/",
                                          "x.tar.gz", "B.h", ".profile"};
  // Directories, marked by a trailing "/", come first with "../" ahead of the rest, then files in
  // name order ignoring case.
  EXPECT_EQ(sorted(names, 0), (std::vector<std::string>{"../", "Alpha/", "zeta/", ".profile", "a.txt",
                                                         "b.c", "B.h", "readme", "x.tar.gz"}));
  // Names without an extension first (a leading dot starts none), then by extension.
  EXPECT_EQ(sorted(names, 1), (std::vector<std::string>{"../", "Alpha/", "zeta/", ".profile", "readme",
                                                         "b.c", "x.tar.gz", "B.h", "a.txt"}));
}

// Names equal apart from case are ordered with the upper-case form first, so "MAIN.C" comes before
// "main.c".
TEST_F(PatternOrder, CaseTiesAndMatchCase) {
  mode.search_case = 1;
  EXPECT_EQ(sorted({"makefile", "main.c", "Makefile", "MAIN.C"}, 0),
            (std::vector<std::string>{"MAIN.C", "main.c", "Makefile", "makefile"}));
  EXPECT_EQ(sorted({"a.C", "b.c", "A.c"}, 1), (std::vector<std::string>{"A.c", "a.C", "b.c"}));
  EXPECT_EQ(compare_names("same", "same", 0), 0);

  // With search_case 2 the order is by byte, so "B.c" (0x42) sorts before "a.c" (0x61).
  mode.search_case = 2;
  EXPECT_EQ(sorted({"b.c", "a.c", "B.c"}, 0), (std::vector<std::string>{"B.c", "a.c", "b.c"}));
}

TEST(PatternHelp, BoxRows) {
  // The rows are code-page-437 bytes; each is compared with its expected text only after
  // conversion to UTF-8.
  const std::vector<std::string> rows = pattern_help_box();
  const char* expected[] = {
      "╔═══════════╤════════════════════════════════════════════╗",
      "║  *        │  match zero or more characters             ║",
      "║  ?        │  match any one character                   ║",
      "║  [set]    │  match any character in the set            ║",
      "║  [!set]   │  match any character not in the set        ║",
      "║  [^set]   │  same as above                             ║",
      "║  a;b!c;d  │  match \"a\" or \"b\" but exclude \"c\" and \"d\"  ║",
      "║  !a;b     │  match everything except \"a\" and \"b\"       ║",
      "║           │                                            ║",
      "║  ...      │  enter subdirectories (eg: \".../*.c\")      ║",
      "║  dirname  │  same as \"dirname/*\"                       ║",
      "╟───────────┴────────────────────────────────────────────╢",
      "║  A set is a group (\"a1.\") and/or range (\"a-z\") of      ║",
      "║  characters.  To include '!^]-' in the set, precede    ║",
      "║  it with '\\'.  To match ';' or '!' make it part of a   ║",
      "║  set.  The names will be sorted according to the       ║",
      "║  current directory list order (name or extension).     ║",
      "╚════════════════════════════════════════════════════════╝",
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    // One byte per column in code page 437, so a row's byte count equals the box width even though
    // the UTF-8 expected rows are longer in bytes.
    EXPECT_EQ(rows[i].size(), static_cast<size_t>(PATTERN_HELP_WIDTH)) << "row " << i;
    EXPECT_EQ(cp437_to_utf8(rows[i]), expected[i]) << "row " << i;
  }
  EXPECT_EQ(static_cast<uint8_t>(rows[0][0]), 0xC9);  // the frame is code-page-437 bytes
}

}  // namespace
}  // namespace wyr
