// A screen in front of the backtracking matcher: the expression run as a deterministic
// automaton over the bytes of a line, built state by state as lines need them. It answers one
// question, whether a line can hold a match at all, at a table lookup per byte; only lines
// where it may are handed to the matcher, which finds where the match is and what its groups
// took.
//
// The automaton may say yes where the matcher finds nothing (it accepts a little more than the
// expression: a character beyond ASCII passes any test that can take such characters, and a
// match may begin anywhere); it never says no where the matcher would find a match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "search/regex.h"

namespace wyr {

// The automaton for prog, with no state built yet; null for expressions it cannot follow
// (backreferences, look-aheads). The character classes are taken as they are now, like the
// compiled tests of the expression. An automaton for lines runs over a buffer holding many
// lines (regex_dfa_scan_lines); the other one over the text of one line.
std::shared_ptr<RegexDfa> regex_dfa_for(const RegexProgram& prog, bool lines = false);

// False when no match of prog begins at `from` or later and ends by line.limit; true when one
// may (or when the automaton grew too big and gave up screening).
bool regex_dfa_may_match(RegexDfa& dfa, const RegexProgram& prog, const RegexLine& line, int from);

// Where a pass over the lines of a buffer has come to. Lines end at line feeds; a carriage
// return just before a line feed is not part of its line; the last line may lack a line feed.
struct RegexLinesScan {
  size_t pos = 0;      // the beginning of the next line
  int64_t lines = 0;   // line feeds passed
  size_t longest = 0;  // the longest line passed (its carriage return left out)
};

// Pass an automaton for lines over text[scan.pos, n), which begins a line, one line after
// another. True when a line may hold a match: scan.pos is its beginning, nothing of it counted
// (also when the automaton grew too big). False when the line holding byte `stop` (or the last
// line) was passed with no line that may match: scan.pos is the beginning of the line after.
bool regex_dfa_scan_lines(RegexDfa& dfa, const RegexProgram& prog, const uint8_t* text, size_t n, size_t stop,
                          RegexLinesScan& scan);

// Whether the automaton still screens lines (it stops when its tables grow too big).
bool regex_dfa_screens(const RegexDfa& dfa);

}  // namespace wyr
