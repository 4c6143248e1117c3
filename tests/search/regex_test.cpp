#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "search/regex.h"
#include "search/regex_dfa.h"
#include "core/chars.h"

namespace wyr {
namespace {

struct Row {
  const char* pattern;
  const char* text;
  int start;  // -1: no match
  int len;
};

RegexLine line_of(const std::string& text, bool ignore_case = false) {
  return {reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()),
          static_cast<int>(text.size()), ignore_case};
}

class Regex : public ::testing::Test {
 protected:
  void SetUp() override { reset_char_tables(); }

  // Compile and search the whole line forwards; the match as "start+len" or "none", the
  // compile message when the pattern is refused.
  static std::string find(const std::string& pattern, const std::string& text, bool ignore_case = false,
                          bool utf8 = false) {
    RegexProgram prog;
    const char* err = regex_compile(prog, pattern.data(), static_cast<int>(pattern.size()), ignore_case, utf8);
    if (err) return err;
    RegexMatch m;
    const RegexLine l = line_of(text, ignore_case);
    const int r = regex_find_forward(prog, l, 0, l.len, &m);
    if (r == REGEX_GAVE_UP) return "gave up";
    if (r != REGEX_FOUND) return "none";
    return std::to_string(m.start) + "+" + std::to_string(m.len);
  }

  static void check(const std::vector<Row>& rows, bool ignore_case = false) {
    for (const Row& r : rows) {
      const std::string want = r.start < 0 ? "none" : std::to_string(r.start) + "+" + std::to_string(r.len);
      EXPECT_EQ(find(r.pattern, r.text, ignore_case), want) << "pattern " << r.pattern << " on \"" << r.text << "\"";
    }
  }
};

TEST_F(Regex, LiteralsAndEscapes) {
  check({
      {"cat", "concatenate", 3, 3},
      {"cat", "dog", -1, 0},
      {"catus\\.", "catusX catus.", 7, 6},
      {"a\\tb", "a\tb", 0, 3},
      {"\\e\\a\\b\\f\\n\\r\\v", "x\x1b\x07\x08\x0c\x0a\x0d\x0b", 1, 7},
      {"\\q", "q", 0, 1},
      {"\\*", "a*", 1, 1},
      {"\\:x", "a:", 1, 1},   // an unknown class letter goes with the ':'
      {"a\\:", "ba:", 1, 2},
  });
}

TEST_F(Regex, NulEscapeMatchesZeroByte) {
  const std::string text("a\0b", 3);
  RegexProgram prog;
  ASSERT_EQ(regex_compile(prog, "\\0b", 3, false), nullptr);
  RegexMatch m;
  ASSERT_EQ(regex_find_forward(prog, line_of(text), 0, 3, &m), REGEX_FOUND);
  EXPECT_EQ(m.start, 1);
  EXPECT_EQ(m.len, 2);
}

TEST_F(Regex, AnyBlankAndClasses) {
  check({
      {"c.t", "ct cut", 3, 3},
      {"c.t", "ct", -1, 0},
      {",cat,", "a\tcat x", 1, 5},
      {",", "abc", -1, 0},
      {"\\:a+", "-- ab12 --", 3, 4},
      {"\\:d+", "ab123c", 2, 3},
      {"\\:D+", "123abc4", 3, 3},
      {"\\:l+", "ABcdE", 2, 2},
      {"\\:u+", "abCDe", 2, 2},
      {"\\:c+", "12ab34", 2, 2},
      {"\\:h+", "xyzbeefq", 3, 4},
      {"\\:b", "ab c", 2, 1},
      {"\\:B+", "  ab ", 2, 2},
  });
}

TEST_F(Regex, Sets) {
  check({
      {"[abc]+", "xxbcaq", 2, 3},
      {"[^AEIOU]", "AEXI", 2, 1},
      {"[a-c]+", "zzbacd", 2, 3},
      {"[z-a]+", "09hello!", 2, 5},   // a reversed range is the same range
      {"[]x]+", "a]x]b", 1, 3},       // ']' first is a member
      {"[^]]+", "]]ab]", 2, 2},
      {"[a-]+", "b-a-", 1, 3},         // '-' before ']' is a member
      {"[\\:d.]+", "v1.25x", 1, 4},
      {"[\\:c0-9]+", "--ab09--", 2, 4},
      {"[\\:D]", "12a", 2, 1},
      {"[\\t-\\r]", "ab\nc", 2, 1},    // escapes as range ends
      {"[\\]]", "a]", 1, 1},
      {"[^a]", "a", -1, 0},
      {"[^a]", "", -1, 0},
  });
}

TEST_F(Regex, Repeats) {
  check({
      {"ca*t", "ct", 0, 2},
      {"ca*t", "cat", 0, 3},
      {"ca*t", "caaat", 0, 5},
      {"ca+t", "ct", -1, 0},
      {"ca+t", "xcaat", 1, 4},
      {"ca?t", "caat ct", 5, 2},
      {"a.*X", "aXbXc", 0, 4},
      {"a.*?X", "aXbXc", 0, 2},
      {"a.+?X", "aXbXcX", 0, 4},
      {"ab??", "ab", 0, 1},
      {"ab?", "ab", 0, 2},
      {"x*", "abc", 0, 0},            // an empty match at the first column
      {"(ab)+c", "abababc", 0, 7},
      {"(ab)*?c", "ababc", 0, 5},
      {"(a|b)*c", "xabbac", 1, 5},
      {"(a*)*b", "aaab", 0, 4},       // an empty body does not loop forever
      {"(a*)+$", "aa", 0, 2},
      {"(x?)*y", "y", 0, 1},
  });
}

TEST_F(Regex, AlternationTakesTheFirstThatMatches) {
  check({
      {"kitty|cat", "cat", 0, 3},
      {"kitty|cat", "kitty cat", 0, 5},
      {"a|ab", "ab", 0, 1},           // leftmost, first alternative: not the longest
      {"x(a|bc|d)y", "xbcy", 0, 4},
      {"(?:ab|cd)+", "zcdabq", 1, 4},
  });
}

TEST_F(Regex, GroupsAndBackreferences) {
  check({
      {"(boo)\\1", "booboo", 0, 6},
      {"(boo)\\1", "boobox", -1, 0},
      {"(a|b)\\1", "abba", 1, 2},
      {"(a*)x\\1", "x", -1, 0},        // an empty group never matches again
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)\\9", "abcdefghii", 0, 10},
      {"(.)(?:x)\\1", "axa", 0, 3},
  });
}

TEST_F(Regex, GroupRegisters) {
  RegexProgram prog;
  ASSERT_EQ(regex_compile(prog, "x(ab)*(c)", 9, false), nullptr);
  const std::string text = "--xababc";
  RegexMatch m;
  ASSERT_EQ(regex_find_forward(prog, line_of(text), 0, 8, &m), REGEX_FOUND);
  EXPECT_EQ(m.start, 2);
  EXPECT_EQ(m.len, 6);
  EXPECT_EQ(m.group_start[1], 1);  // all repetitions together
  EXPECT_EQ(m.group_len[1], 4);
  EXPECT_EQ(m.group_start[2], 5);
  EXPECT_EQ(m.group_len[2], 1);
  EXPECT_EQ(m.group_start[3], -1);
}

TEST_F(Regex, FailedAlternativeLeavesNoGroup) {
  RegexProgram prog;
  ASSERT_EQ(regex_compile(prog, "(a)x|ab", 7, false), nullptr);
  RegexMatch m;
  ASSERT_EQ(regex_find_forward(prog, line_of("ab"), 0, 2, &m), REGEX_FOUND);
  EXPECT_EQ(m.len, 2);
  EXPECT_EQ(m.group_start[1], -1);
}

TEST_F(Regex, LookAhead) {
  check({
      {"label(?=:)", "label label:", 6, 5},
      {"label(?!:)", "label: label", 7, 5},
      {"\\:d+(?=px)", "12em 40px", 5, 2},
      {"\\:d+(?!\\:d|px)", "40px 7", 5, 1},  // no backing off into 4 before 0
      {"(a(?=b))b", "aab", 1, 2},
  });
}

TEST_F(Regex, Anchors) {
  check({
      {"^$", "", 0, 0},
      {"^$", "a", -1, 0},
      {"$", "abc", 3, 0},
      {"^cat$", "cat", 0, 3},
      {"^cat", "a cat", -1, 0},
      {"cat$", "cat cat", 4, 3},
      {"a|^b", "xb", -1, 0},
      {"x|^b", "bx", 0, 1},
  });
}

TEST_F(Regex, WordAndStringBoundaries) {
  check({
      {"<cat>", "concat cat", 7, 3},
      {"<cat>", "cats", -1, 0},
      {"<cat", "a_cat xcat cat", 11, 3},   // '_' belongs to words
      {"cat>", "cat_ x", -1, 0},
      {">", "ab", 2, 0},
      {">", "", -1, 0},
      {"<<cat>>", "a.cat cat.b cat", 12, 3},
      {"<<\\:B+", "  x.y z", 2, 3},
      {"\\:B+>>", "  x.y z", 2, 3},
      {">>", "ab  ", 2, 0},
      {"<<", "  ", -1, 0},
  });
}

TEST_F(Regex, IgnoringCase) {
  check(
      {
          {"ABC", "xabc", 1, 3},
          {"abc", "xABC", 1, 3},
          {"\\:u", "abC", 2, 1},      // a predefined set keeps its case
          {"[a-c]+", "xABc", 1, 3},
          {"[^a]", "A", -1, 0},
          {"(ab)\\1", "abAB", 0, 4},   // backreferences follow the search's case mode
      },
      true);
  check({
      {"ABC", "xabc", -1, 0},
      {"(ab)\\1", "abAB", -1, 0},
  });
}

TEST_F(Regex, Utf8CharactersAreWhole) {
  // Offsets and lengths are bytes: é and ж are two, 中 three.
  struct U {
    const char* pattern;
    const char* text;
    bool ignore_case;
    const char* found;
  };
  const U rows[] = {
      {"c.f", "c\xC3\xA9" "f", false, "0+4"},            // one '.' is one character...
      {"ca.", "caf\xC3\xA9", false, "0+3"},
      {"f.$", "caf\xC3\xA9", false, "2+3"},              // ...the whole é
      {"a.b", "a\xE4\xB8\xAD" "b", false, "0+5"},
      {"\xC3\xA9+", "x\xC3\xA9\xC3\xA9y", false, "1+4"},  // é is one atom for +
      {"\xC3\xA9", "\xC3\x89", true, "0+2"},           // é matches É ignoring case
      {"\xD0\xB6", "\xD0\x96", true, "0+2"},           // ж matches Ж
      {"\xC3\xA9", "\xC3\x89", false, "none"},
      {"[\xC3\xA9\xC3\xA8]+", "x\xC3\xA8\xC3\xA9y", false, "1+4"},
      {"[\xCE\xB1-\xCF\x89]+", "a\xCE\xBB\xCF\x86" "b", false, "1+4"},  // α-ω
      {"[^a]", "\xE4\xB8\xAD", false, "0+3"},
      {"\\:c+", "1\xC3\xA9t\xC3\xA9 ", false, "1+5"},  // letters of every script
      {"\\:u", "a\xC3\xA9\xC3\x89", false, "3+2"},
      {"[\\:l]+", "\xD0\x96\xD0\xB6\xD0\xB6", false, "2+4"},
      {"\\:l+", "Stra\xC3\x9F" "e", false, "1+6"},             // ß is a lower-case letter
      {"\\:c+", "ab\xCC\x81", false, "0+2"},                    // a combining acute is no letter
      {"\\:c", "\xD9\xA1\xD9\xA2x", false, "4+1"},            // nor an Arabic-Indic digit...
      {"\\:d+", "x\xD9\xA1\xD9\xA2", false, "1+4"},           // ...which is a digit
      {"\\:a+", "\xCC\x81x\xD9\xA1", false, "2+3"},           // letters and digits, no marks
      {"\\:u", "\xE4\xB8\xAD\xC7\x85\xCE\xA3", false, "5+2"},  // 中 and ǅ have no upper case; Σ
      {"\\:b", "a\xE3\x80\x80", false, "1+3"},                 // the ideographic space is a blank
      {"\\<\xD0\xBC\xD0\xB8\xD1\x80", "x\xD0\xBC\xD0\xB8\xD1\x80", false, "none"},  // mid-word
      {"[\\:C\\:d]", "\xC3\xA9", false, "none"},        // each class in a set keeps its own "not"
      {"[\\:d\\:C]", "\xC3\xA9", false, "none"},
      {"[\\:D\\:C]", "\xC3\xA9", false, "0+2"},         // not a digit, or not a letter
      {"[\\:C\\:d]+", "\xC3\xA9" "5-x", false, "2+2"},
      {"[^\\:C]", "1\xC3\xA9", false, "1+2"},
      {".", "\xFF", false, "0+1"},                       // a stray byte is a character of its own
      {"\xA9", "\xC3\xA9", false, "none"},             // no match inside a character
  };
  for (const U& r : rows) EXPECT_EQ(find(r.pattern, r.text, r.ignore_case, true), r.found) << r.pattern << " / " << r.text;
}

TEST_F(Regex, Utf8BackwardSearchFindsWhatEachColumnMatches) {
  // The backward search keeps what it learnt at later columns; none of it may let a stretch end
  // inside a character. Its answer is the last character start where the expression matches.
  const char* const patterns[] = {".*[^\xC3\xA9]a", "\\:c*[^x]a", ".*.", "[^a]*a", "\xC3\xA9*.a"};
  const char* const texts[] = {"\xC3\xA9" "a", "x\xC3\xA9" "a\xC3\xA9" "a", "\xE4\xB8\xAD\xE4\xB8\xAD" "a", "a\xC3\xA9"};
  for (const char* pattern : patterns) {
    RegexProgram prog;
    ASSERT_EQ(regex_compile(prog, pattern, static_cast<int>(std::strlen(pattern)), false, true), nullptr);
    for (const std::string text : texts) {
      const RegexLine l = line_of(text);
      std::string expected = "none";
      for (int col = l.len; col >= 0 && expected == "none"; --col) {
        if (col < l.len && (text[static_cast<size_t>(col)] & 0xC0) == 0x80) continue;
        RegexMatch m;
        if (regex_match_at(prog, l, col, &m) == REGEX_FOUND) expected = std::to_string(m.start) + "+" + std::to_string(m.len);
      }
      RegexMatch m;
      const int r = regex_find_backward(prog, l, l.len, 0, &m);
      EXPECT_EQ(r == REGEX_FOUND ? std::to_string(m.start) + "+" + std::to_string(m.len) : "none", expected)
          << pattern << " / " << text;
    }
  }
}

TEST_F(Regex, CompileErrors) {
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"(ab", "unmatched open paren"},
      {"|a", "unmatched open paren"},
      {"ab)", "unmatched close paren"},
      {"()", "unmatched close paren"},
      {"(?<a)", "unrecognized character after (?"},
      {"(?", "unrecognized character after (?"},
      {"(?=:)x", "assertion must be last"},
      {"a**", "can't parse two operators in a row"},
      {"a*??", "can't parse two operators in a row"},
      {"a+*", "can't parse two operators in a row"},
      {"^*", "operator *, +, or ? error"},
      {"<<+", "operator *, +, or ? error"},
      {"*a", "operator *, +, or ? error"},
      {"a(?=b)*", "assertion must be last"},
      {"[", "unmatched open bracket"},
      {"a]", "unmatched close bracket"},
      {"[abc", "class is not defined properly"},
      {"[]", "class is not defined properly"},
      {"[a-", "incomplete range in character class"},
      {"ab\\", "char '\\' at end of string is not escaped"},
      {"\\1(boo)", "backreference not yet defined"},
      {"(a)\\2", "backreference not yet defined"},
      {"", "expression ends where more is expected"},
      {"a|", "expression ends where more is expected"},
  };
  for (const auto& [pattern, message] : rows) EXPECT_EQ(find(pattern, "x"), message) << pattern;
}

TEST_F(Regex, BackreferenceToAnOpenGroupCompiles) {
  // The group counts once its '(' is read; inside itself it has not matched yet.
  EXPECT_EQ(find("(a\\1)", "aa"), "none");
}

TEST_F(Regex, TooLongExpressionIsRefused) {
  std::string p;
  for (int i = 0; i < 120; ++i) p += i ? "|ab" : "ab";
  EXPECT_EQ(find(p, "ab"), "expression is too long");
  EXPECT_EQ(find("ab|ab|ab", "xab"), "1+2");
}

// Expressions of 100,000 characters, as a pasted or generated pattern can be: each is refused
// with a message (or compiled), never a crash or a hang, in both encodings.
TEST_F(Regex, HugeExpressionsEndInAMessage) {
  constexpr size_t N = 100000;
  auto times = [](std::string_view piece, size_t n) {
    std::string s;
    while (s.size() < n) s += piece;
    return s;
  };
  const std::string cases[] = {
      std::string(N, 'a'),
      std::string(N, '('),
      std::string(N, ')'),
      times("(?:", N) + "a" + times(")", N),
      "[" + std::string(N, 'a'),
      "[" + times("a-z", N) + "]",
      times("a*", N),
      times("a|", N),
      std::string(N, '\\'),
      times("\\1", N),
      times("\xe2\x94\x80", N),  // a box-drawing character over and over
      times("\xff", N),
  };
  for (bool utf8 : {false, true}) {
    for (const std::string& p : cases) {
      SCOPED_TRACE(p.substr(0, 12) + (utf8 ? " (UTF-8)" : ""));
      EXPECT_NE(find(p, "abc", false, utf8), "") << "neither a match nor a message";
      EXPECT_EQ(find("b", "abc", false, utf8), "1+1");  // and the next expression works
    }
  }
}

TEST_F(Regex, FailedCompileLeavesNothingToMatch) {
  RegexProgram prog;
  ASSERT_EQ(regex_compile(prog, "a", 1, false), nullptr);
  ASSERT_NE(regex_compile(prog, "(", 1, false), nullptr);
  RegexMatch m;
  EXPECT_EQ(regex_find_forward(prog, line_of("a"), 0, 1, &m), REGEX_NO_MATCH);
}

TEST_F(Regex, SearchLimits) {
  RegexProgram prog;
  ASSERT_EQ(regex_compile(prog, "ab*", 3, false), nullptr);
  const std::string text = "abb xabbb ab";
  RegexLine l = line_of(text);
  RegexMatch m;
  ASSERT_EQ(regex_find_forward(prog, l, 1, l.len, &m), REGEX_FOUND);
  EXPECT_EQ(m.start, 5);
  EXPECT_EQ(m.len, 4);
  ASSERT_EQ(regex_find_backward(prog, l, 9, 0, &m), REGEX_FOUND);  // the last start at or before 9
  EXPECT_EQ(m.start, 5);
  ASSERT_EQ(regex_find_backward(prog, l, l.len, 0, &m), REGEX_FOUND);
  EXPECT_EQ(m.start, 10);
  EXPECT_EQ(regex_find_backward(prog, l, 4, 1, &m), REGEX_NO_MATCH);
  l.limit = 7;  // a match must end within the limit: the repeat gives back
  ASSERT_EQ(regex_find_forward(prog, l, 1, l.len, &m), REGEX_FOUND);
  EXPECT_EQ(m.start, 5);
  EXPECT_EQ(m.len, 2);
}

TEST_F(Regex, EachEntryIntoALoopStartsItsOwnEmptyIterationGuard) {
  // The inner loop is entered afresh by every pass of the outer one; an empty pass of the inner
  // loop in one entry must not stop a non-empty one in the next.
  RegexProgram prog;
  const std::string pattern = "(?:(a?" "?)*)+?b";  // (split: not a trigraph)
  ASSERT_EQ(regex_compile(prog, pattern.data(), static_cast<int>(pattern.size()), false), nullptr);
  RegexMatch m;
  ASSERT_EQ(regex_find_forward(prog, line_of("aab"), 0, 3, &m), REGEX_FOUND);
  EXPECT_EQ(m.start, 0);
  EXPECT_EQ(m.len, 3);
  EXPECT_EQ(m.group_start[1], 1);
  EXPECT_EQ(m.group_len[1], 1);
  check({
      {"(?:(a?)*)+b", "aab", 0, 3},
      {"(?:x(a*)*)+y", "xaxaay", 0, 6},
      {"((a*)*b)*c", "abaabc", 0, 6},
  });
}

TEST_F(Regex, OrdinaryExpressionsNeverGiveUpOnLongLines) {
  // Each start column has its own budget: work that grows with the line at each start is fine.
  std::string ab;
  for (int i = 0; i < 1039; ++i) ab += (i % 3 == 0) ? 'b' : 'a';
  EXPECT_EQ(find("(a|b)*c", ab), "none");
  EXPECT_EQ(find("(a|b)*c", ab + "c"), "0+1040");
  EXPECT_EQ(find("[ab]*[ab]*c", ab), "none");
  EXPECT_EQ(find("(?:a|b)+?x", ab), "none");
}

TEST_F(Regex, QuickRejectionsKeepEveryMatch) {
  // Searches skip lines and columns that cannot hold a match: a literal every match contains,
  // the characters a match can begin with. None of that may lose a match.
  check({
      {"[A-Z][a-z]+ing>", "a Talking head", 2, 7},
      {"[A-Z][a-z]+ing>", "a Talkingx head", -1, 0},
      {"(ab|cd)ef", "xxcdef", 2, 4},
      {"(ab|cd)ef", "xxcde", -1, 0},
      {"x(abc)+y", "xabcabcy", 0, 8},
      {"x(abc)*y", "xy", 0, 2},
      {"x(abc)?y", "xy", 0, 2},
      {"ab(?=cd)", "abce abcd", 5, 2},
      {"ab(?!cd)", "abcd abce", 5, 2},
      {"a>b|ab", "ab", 0, 2},
      {"<the", "other the", 6, 3},
      {"(a)\\1x", "aax", 0, 3},
      {"b*", "", 0, 0},
      {"b*$", "aaa", 3, 0},
      {"\\:d+", "ab 12", 3, 2},
      {"[^a]b", "abcb", 2, 2},
      {".b", "b\tb", 1, 2},
      {"\\:bb", "a\tb", 1, 2},
  });
  check(
      {
          {"tHe", "in THE end", 3, 3},
          {"[a-c]Ing", "xBING", 1, 4},
          {"x(ab)+", "XABAB", 0, 5},
      },
      true);
  EXPECT_EQ(find("caf\xc3\xa9s", "les caf\xc3\xa9s", false, true), "4+6");
  EXPECT_EQ(find("\xc3\xa9t\xc3\xa9", "un \xc3\x89t\xc3\xa9", true, true), "3+5");
  EXPECT_EQ(find("[\xc3\xa9]t", "\xc3\xa9t", false, true), "0+3");
}

TEST_F(Regex, RequiredTextIsOnlyWhatEveryMatchHolds) {
  // Grep looks for this text in a file before it loads it: anything not in every match loses
  // files that match.
  struct Case {
    const char* expression;
    const char* required;
  };
  const Case cases[] = {
      {"needle", "needle"},
      {"ne+dle", "dle"},
      {"need*le", "nee"},            // d may be missing
      {"abc?defgh", "defgh"},
      {"(abc)?xy", "xy"},
      {"(a|b)cd", "cd"},
      {"[needle]+x", "x"},
      {"a.b,c", "a"},
      {"^start$", "start"},
      {"<word>", "word"},
      {"\\:d", ""},                 // a class, not the letter after it
      {"\\:d+", ""},
      {"x\\:dyz", "yz"},
      {"\\:l+ab", "ab"},
      {"\\tab", "\tab"},            // an escaped character is that character
      {".*", ""},
  };
  for (const Case& c : cases) {
    RegexProgram prog;
    ASSERT_EQ(regex_compile(prog, c.expression, static_cast<int>(std::strlen(c.expression)), false, true), nullptr);
    EXPECT_EQ(prog.required, c.required) << c.expression;
  }
}

TEST_F(Regex, TheScreeningAutomatonKeepsEveryMatch) {
  // Lines are screened by an automaton before the matcher tries their columns. Assertions look
  // at the bytes on both sides, a character beyond ASCII is several bytes, and a search may
  // begin late in the line or end early: none of that may lose a match or invent one.
  check({
      {"ing>", "Singing", 4, 3},
      {"<Sing", "Singing", 0, 4},
      {"a$", "aa", 1, 1},
      {"\\:c+>", "ab cd", 0, 2},
      {"<<cd", "ab cd", 3, 2},
      {"ab>>", "ab cd", 0, 2},
      {"(ab|a)*c", "ababac", 0, 6},
      {"x*", "abc", 0, 0},
      {"(a|b)*a(a|b)(a|b)", "bbabb", 0, 5},
      {"(a|b)*a(a|b)(a|b)", "bbab", -1, 0},
      // Bytes that begin no match are passed over many at a time; what the assertions see
      // beside the first byte after them is the byte passed over last.
      {"<Sing", "the quick brown fox, the lazy dog Singing", 34, 4},
      {"<Sing", "the quick brown fox, the lazy dogSinging", -1, 0},
      {"[A-Z][a-z]+ing>", "the quick brown fox, the lazy dog Singing", 34, 7},
      {"[A-Z][a-z]+ing>", "the quick brown fox, the lazy dog Singings", -1, 0},
      {"[A-Z][a-z]+ing>", "The Dog said no word, the ringmaster Sing Ding", -1, 0},
  });
  struct U {
    const char* pattern;
    const char* text;
    const char* want;
  };
  for (const U& u : std::vector<U>{
           {".x", "\xc3\xa9x", "0+3"},
           {"[^a]x", "\xc3\xa9x", "0+3"},
           {"a>", "a\xc3\xa9", "none"},          // é is a letter: no word ends after a
           {"a>", "a\xe2\x80\x94", "0+1"},      // a dash is not
           {"<\\:c", " \xc3\xa9", "1+2"},
           {"\xc3\xa9+t", "\xc3\xa9\xc3\xa9\xc3\xa9t", "0+7"},
           {"\xd0\xb6.>", "\xd0\xb6\xd1\x83\xd0\xba", "none"},
           {"\xd0\xb6.>", "\xd0\xb6\xd1\x83 \xd0\xba", "0+4"},
       })
    EXPECT_EQ(find(u.pattern, u.text, false, true), u.want) << u.pattern << " on " << u.text;
  struct Range {
    const char* pattern;
    const char* text;
    int from, limit;
    int start, len;  // start -1: no match
  };
  for (const Range& r : std::vector<Range>{
           {"x|^a", "aa", 1, 2, -1, 0},
           {"<b", "ab b", 1, 4, 3, 1},
           {"b>", "abb bb", 0, 2, -1, 0},
           {"b>", "abb bb", 0, 3, 2, 1},
           {"ab$", "abab", 0, 2, -1, 0},
           {"ab$", "abab", 0, 4, 2, 2},
           {">>", "ab cd", 1, 5, 2, 0},
       }) {
    RegexProgram prog;
    ASSERT_EQ(regex_compile(prog, r.pattern, static_cast<int>(std::strlen(r.pattern)), false), nullptr);
    const std::string text = r.text;
    RegexLine l = line_of(text);
    l.limit = r.limit;
    RegexMatch m;
    const int found = regex_find_forward(prog, l, r.from, l.len, &m);
    if (r.start < 0) {
      EXPECT_EQ(found, REGEX_NO_MATCH) << r.pattern << " on " << r.text << " from " << r.from;
    } else {
      ASSERT_EQ(found, REGEX_FOUND) << r.pattern << " on " << r.text << " from " << r.from;
      EXPECT_EQ(m.start, r.start) << r.pattern;
      EXPECT_EQ(m.len, r.len) << r.pattern;
    }
  }
}

TEST_F(Regex, AnAutomatonThatOutgrowsItsTablesLeavesTheMatcherToIt) {
  // Which of the last 16 bytes were an a: more states than the automaton keeps.
  std::string pattern = "a";
  for (int i = 0; i < 15; ++i) pattern += "[ab]";
  pattern += "c";
  RegexProgram prog;
  ASSERT_EQ(regex_compile(prog, pattern.data(), static_cast<int>(pattern.size()), false), nullptr);
  ASSERT_TRUE(prog.dfa);
  std::string noise;
  uint32_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245 + 12345;
    noise += (seed >> 16) & 1 ? 'a' : 'b';
  }
  RegexMatch m;
  EXPECT_EQ(regex_find_forward(prog, line_of(noise), 0, static_cast<int>(noise.size()), &m), REGEX_NO_MATCH);
  EXPECT_FALSE(regex_dfa_screens(*prog.dfa));
  const std::string hit = noise + "a" + std::string(15, 'b') + "c";
  ASSERT_EQ(regex_find_forward(prog, line_of(hit), 0, static_cast<int>(hit.size()), &m), REGEX_FOUND);
  EXPECT_EQ(m.start, static_cast<int>(noise.size()));
  EXPECT_EQ(m.len, 17);
  EXPECT_EQ(regex_find_forward(prog, line_of(noise), 0, static_cast<int>(noise.size()), &m), REGEX_NO_MATCH);
}

TEST_F(Regex, AnchoredExpressionOnlyTriesColumnZero) {
  RegexProgram prog;
  ASSERT_EQ(regex_compile(prog, "^a", 2, false), nullptr);
  RegexMatch m;
  EXPECT_EQ(regex_find_forward(prog, line_of("aa"), 1, 2, &m), REGEX_NO_MATCH);
  ASSERT_EQ(regex_find_backward(prog, line_of("aa"), 2, 0, &m), REGEX_FOUND);
  EXPECT_EQ(m.start, 0);
}

TEST_F(Regex, RunawayBacktrackingGivesUp) {
  // The line holds a b, so that only the matcher can tell that no match is there.
  const std::string text = std::string(1000, 'a') + "-b";
  EXPECT_EQ(find("(a|aa)*(a|aa)*(a|aa)*b", text), "gave up");
  EXPECT_EQ(find("(a*)*(a*)*(a*)*b", text), "gave up");
  // A long stretch of one test does not count as deep backtracking.
  EXPECT_EQ(find("a*a*$", std::string(1000, 'a')), "0+1000");
  EXPECT_EQ(find("(?:ab)*$", std::string(1000, 'x') + std::string(20, 'a')), "1020+0");
  // A group repeated across the longest line is deep but not runaway.
  EXPECT_EQ(find("(?:a|b)*$", std::string(1039, 'a')), "0+1039");
  EXPECT_EQ(find("(a|b)+?$", std::string(1039, 'b')), "0+1039");
  // Deeper still, the depth limit ends it cleanly.
  EXPECT_EQ(find("(?:(?:(?:(?:(?:(?:a|b)|c)|d)|e)|f)|g)*$", std::string(1039, 'a')), "gave up");
  // Running out inside an alternative never lets a later alternative stand as the match.
  EXPECT_EQ(find("((?:(&?)*?)+)+x|b+|b", "bb"), "gave up");
  EXPECT_EQ(find("((?:(&?)*?)+)+x|b+|b", "bb", true), "gave up");
  EXPECT_EQ(find("(?:(?:(?:(?:(?:(?:a|b)|c)|d)|e)|f)|g)*$|a", std::string(1039, 'a')), "gave up");
}

}  // namespace
}  // namespace wyr

namespace wyr {
namespace {

TEST(RegexReplacement, Escapes) {
  reset_char_tables();
  RegexProgram prog;
  const std::string pattern = "(\\:c+) (\\:c+)(x)?";
  ASSERT_EQ(regex_compile(prog, pattern.data(), static_cast<int>(pattern.size()), false), nullptr);
  const std::string text = "-- hello wORLD";
  const RegexLine l{reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()),
                    static_cast<int>(text.size()), false};
  RegexMatch m;
  ASSERT_EQ(regex_find_forward(prog, l, 0, l.len, &m), REGEX_FOUND);
  const auto* t = reinterpret_cast<const uint8_t*>(text.data());
  struct Case {
    const char* typed;
    std::string want;
  };
  const Case cases[] = {
      {"\\2 \\1", "wORLD hello"},
      {"[\\&]", "[hello wORLD]"},
      {"\\+1\\-2", "HELLOworld"},
      {"\\^&", "Hello World"},
      {"<\\3>", "<>"},                   // a group that took no part
      {"a\\tb\\0c", std::string("a\tb\0c", 5)},
      {"\\+x", "+x"},                    // a case sign before anything else is itself
      {"end\\", "end\\"},
  };
  for (const Case& c : cases) {
    char out[64];
    const int n = regex_build_replacement(c.typed, t, m, out, sizeof out);
    ASSERT_GE(n, 0) << c.typed;
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.want) << c.typed;
  }
  char small[4];
  EXPECT_EQ(regex_build_replacement("\\1", t, m, small, sizeof small), -1);
}

}  // namespace
}  // namespace wyr
