// The kinds of node a compiled expression is made of, shared by the backtracking matcher and
// the automaton that screens lines for it.
#pragma once

#include <cstdint>

namespace wyr::regex_nodes {

enum Kind : uint8_t {
  // Tests that consume one character.
  K_CHAR,         // arg exactly
  K_CHAR_NOCASE,  // arg, the character taken in lower case
  K_ANY,
  K_SET,          // in the set (flag: not in it)
  K_BLANK,        // a blank or a tab
  K_CLASS,        // has one of the class bits in arg (flag: has none)
  K_UCHAR,        // the character cp beyond ASCII (arg 1: either case)
  // Assertions.
  K_LINE_BEGIN,
  K_LINE_END,
  K_WORD_BEGIN,
  K_WORD_END,
  K_STRING_BEGIN,
  K_STRING_END,
  K_OPEN,         // records the start of group arg
  K_CLOSE,        // records the end of group arg
  K_BACKREF,      // the text group arg matched, again
  // Branches.
  K_LINK,         // goes on to next
  K_ALT,          // alt first, then next
  K_LOOP,         // alt (the body) then next (the exit); flag lazy swaps them
  K_LOOP_ENTER,   // a loop entered afresh (alt the loop node): no iteration of it runs yet
  K_CHOICE,       // alt (the optional piece) then next; flag lazy swaps them
  K_AHEAD,        // alt must match here; then next
  K_NOT_AHEAD,    // alt must not match here; then next
  K_ACCEPT,       // the whole expression matched
  K_AHEAD_END,    // the inner expression of a look-ahead matched
};

inline bool consumes_one(uint8_t kind) { return kind <= K_UCHAR; }

}  // namespace wyr::regex_nodes
