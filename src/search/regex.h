// The regular expression engine: an expression compiled into a small node graph held in a fixed
// array, and a backtracking matcher that tries one line at a time, following the preferred
// branch first. Matches never span lines.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wyr {

// Most nodes one expression may use; longer expressions are refused.
constexpr int REGEX_NODES = 200;
// Groups 0 (the whole match) to 9 are recorded; later groups are counted but not kept.
constexpr int REGEX_GROUPS = 10;
// Most matcher steps one start column may cost before the search of that line gives up, and
// most that all the start columns of one line may cost together (at least; 64 a byte on long lines).
constexpr long REGEX_STEP_BUDGET = 1000000;
constexpr long REGEX_LINE_STEP_BUDGET = 16 * REGEX_STEP_BUDGET;
// Deepest nesting of the matcher's backtracking before it gives up.
constexpr int REGEX_DEPTH_LIMIT = 6000;

struct RegexNode {
  uint8_t kind = 0;
  uint8_t arg = 0;   // a character, class bits or a group number
  bool flag = false; // negated class; lazy loop or choice; single-character loop body
  int32_t next = -1; // the node that follows (for branches the link taken second, or the exit)
  int32_t alt = -1;  // branches: the link taken first (loops: the body)
  int32_t set = -1;  // sets: index into RegexProgram::sets
  int32_t join = -1; // alternatives and options: the node where their ways meet again
  int32_t bytes = -1; // tests of one byte: index into RegexProgram::accepted
  char32_t cp = 0;   // a character beyond ASCII (UTF-8 expressions)
};

// What a set holds beyond ASCII in a UTF-8 expression: ranges of characters, the class bits of
// the \: classes in it (for letters of every script), and each negated class (\:C, \:D...) on
// its own: a character is in the set when it lacks the bits of any one of them.
struct RegexWideSet {
  std::vector<std::pair<char32_t, char32_t>> ranges;
  uint8_t classes = 0;
  std::vector<uint8_t> negated_classes;
};

struct RegexDfa;

struct RegexProgram {
  std::array<RegexNode, REGEX_NODES> nodes{};
  int count = 0;
  int entry = -1;
  bool anchored = false;  // starts with ^: only column 0 can match
  int groups = 0;         // groups counted, 10 and above included
  std::vector<std::array<uint32_t, 8>> sets;
  std::vector<RegexWideSet> wide_sets;  // beside sets, for UTF-8 expressions
  std::vector<std::array<bool, 256>> accepted;  // per test of one byte: the bytes it takes
  bool utf8 = false;      // the text is UTF-8: a character may be several bytes
  std::string text;       // the expression as typed
  // Quick rejections, worked out when compiling. Every match begins with a byte of `first`
  // (unless any_first: an empty match, a backreference or the like can begin anywhere), and
  // contains the bytes of `required` (compared in lower case when required_nocase).
  bool any_first = true;
  std::array<bool, 256> first{};
  std::string required;
  bool required_nocase = false;
  bool required_two_cases = true;  // in lower case its first byte stands for itself and one other
  // No backreference, look-ahead or loop beyond a stretch of one test: what follows a stretch
  // at a column matches or fails whatever came before, so a failure there is remembered for
  // the rest of the line's search.
  bool memo = false;
  // The automaton that passes over lines holding no match without trying their columns; null
  // for expressions it cannot follow (backreferences, look-aheads). Built as lines need it.
  std::shared_ptr<RegexDfa> dfa;
  // The same over a buffer of many lines (grep over a file's bytes).
  std::shared_ptr<RegexDfa> lines_dfa;
};

// Compile text into prog, matching case or ignoring it. Null on success, else the message. In a
// UTF-8 expression (utf8) a character beyond ASCII is one atom, '.' and sets take a whole
// character of the line, and classes hold letters of every script.
const char* regex_compile(RegexProgram& prog, const char* text, int len, bool ignore_case, bool utf8 = false);

struct RegexMatch {
  int start = 0;
  int len = 0;
  int group_start[REGEX_GROUPS];  // offsets from the match start, -1 when the group took no part
  int group_len[REGEX_GROUPS];
};

// Results of the matcher.
constexpr int REGEX_NO_MATCH = 0;
constexpr int REGEX_FOUND = 1;
constexpr int REGEX_GAVE_UP = -1;  // the step budget or depth limit ran out

// Options of one line search.
struct RegexLine {
  const uint8_t* text;
  int len;
  int limit;                 // a match must end at or before this column (len for the whole line)
  bool ignore_case_refs;     // backreferences compare ignoring case
};

// Try the expression at one column.
int regex_match_at(const RegexProgram& prog, const RegexLine& line, int col, RegexMatch* m);
// The first match starting in columns from..to (to included); the last match starting in
// columns from down to lo for the backward search.
int regex_find_forward(const RegexProgram& prog, const RegexLine& line, int from, int to, RegexMatch* m);
int regex_find_backward(const RegexProgram& prog, const RegexLine& line, int from, int lo, RegexMatch* m);

}  // namespace wyr

namespace wyr {

// The replacement for a match of line, from the text as typed: \& the whole match, \1..\9 a
// group (nothing when it took no part), \+ \- \^ before & or a digit the same in upper case,
// lower case or capitalised, \c an escape as in expressions, a final \ itself. The length
// written to out, or -1 when it needs more than room bytes.
int regex_build_replacement(const char* typed, const uint8_t* line, const RegexMatch& m, char* out, int room);

// The grep expression as compiled last (no entry when none is).
const RegexProgram& grep_regex_program();

// The search and grep expressions start afresh.
void install_regex();

}  // namespace wyr
