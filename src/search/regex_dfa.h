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

#include <memory>

#include "search/regex.h"

namespace wyr {

// The automaton for prog, with no state built yet; null for expressions it cannot follow
// (backreferences, look-aheads). The character classes are taken as they are now, like the
// compiled tests of the expression.
std::shared_ptr<RegexDfa> regex_dfa_for(const RegexProgram& prog);

// False when no match of prog begins at `from` or later and ends by line.limit; true when one
// may (or when the automaton grew too big and gave up screening).
bool regex_dfa_may_match(RegexDfa& dfa, const RegexProgram& prog, const RegexLine& line, int from);

// Whether the automaton still screens lines (it stops when its tables grow too big).
bool regex_dfa_screens(const RegexDfa& dfa);

}  // namespace wyr
