// The regular expression compiler (recursive descent into a node graph) and the backtracking
// matcher.
#include "search/regex.h"

#include <algorithm>
#include <cstring>

#include "core/chars.h"
#include "core/utf8.h"
#include "search/regex_dfa.h"
#include "search/regex_nodes.h"

namespace wyr {

namespace {

using namespace regex_nodes;

// Whether a character beyond ASCII has the class bits, by its general category: upper case Lu,
// lower case Ll, alphabetic any letter, digits Nd, blanks Zs; hex digits stay ASCII.
bool wide_has_class(char32_t cp, uint8_t bits) {
  switch (utf8::kind(cp)) {
    case utf8::Kind::Upper: return bits & CC_UPPER;
    case utf8::Kind::Lower: return bits & CC_LOWER;
    case utf8::Kind::Letter: return (bits & (CC_UPPER | CC_LOWER)) == (CC_UPPER | CC_LOWER);
    case utf8::Kind::Digit: return bits & CC_DIGIT;
    case utf8::Kind::Space: return bits & CC_SPACE;
    default: return false;
  }
}

// Whether the consuming test nd accepts the single byte c.
bool byte_accepted(const RegexProgram& prog, const RegexNode& nd, uint8_t c) {
  switch (nd.kind) {
    case K_CHAR: return c == nd.arg;
    case K_CHAR_NOCASE: return to_lower(c) == nd.arg;
    case K_ANY: return true;
    case K_SET: {
      const auto& bits = prog.sets[static_cast<size_t>(nd.set)];
      return ((bits[c >> 5] >> (c & 31)) & 1u) != nd.flag;
    }
    case K_BLANK: return c == ' ' || c == '\t';
    case K_CLASS: return ((char_class[c] & nd.arg) != 0) != nd.flag;
    default: return false;
  }
}

struct Frag {
  int start;
  int end;  // the node whose next is still open
};

// Thrown no further than the compiler's entry point.
struct CompileError {
  const char* message;
};

const char* const E_OPEN_PAREN = "unmatched open paren";
const char* const E_CLOSE_PAREN = "unmatched close paren";
const char* const E_AFTER_QUESTION = "unrecognized character after (?";
const char* const E_ASSERTION = "assertion must be last";
const char* const E_TWO_OPERATORS = "can't parse two operators in a row";
const char* const E_OPERATOR = "operator *, +, or ? error";
const char* const E_OPEN_BRACKET = "unmatched open bracket";
const char* const E_CLOSE_BRACKET = "unmatched close bracket";
const char* const E_CLASS = "class is not defined properly";
const char* const E_RANGE = "incomplete range in character class";
const char* const E_BACKSLASH = "char '\\' at end of string is not escaped";
const char* const E_BACKREF = "backreference not yet defined";
const char* const E_TOO_LONG = "expression is too long";
const char* const E_EMPTY = "expression ends where more is expected";

uint8_t escape_value(uint8_t c) {
  switch (c) {
    case '0': return 0;
    case 'a': return 7;
    case 'b': return 8;
    case 'e': return 27;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: return c;
  }
}

// The class bits a \: letter names, 0 when the letter names none.
uint8_t class_bits(uint8_t c) {
  switch (c | 0x20) {
    case 'a': return CC_UPPER | CC_LOWER | CC_DIGIT;
    case 'b': return CC_SPACE;
    case 'c': return CC_UPPER | CC_LOWER;
    case 'd': return CC_DIGIT;
    case 'h': return CC_HEX;
    case 'l': return CC_LOWER;
    case 'u': return CC_UPPER;
    default: return 0;
  }
}

bool is_upper_ascii(uint8_t c) { return c >= 'A' && c <= 'Z'; }

class Compiler {
 public:
  Compiler(RegexProgram& p, const uint8_t* s, int n, bool ignore_case)
      : prog_(p), s_(s), n_(n), ignore_case_(ignore_case), utf8_(p.utf8) {}

  void run() {
    if (n_ == 0) throw CompileError{E_EMPTY};
    Frag f = alternation();
    if (i_ < n_) throw CompileError{s_[i_] == ')' ? E_CLOSE_PAREN : E_OPEN_PAREN};
    const int accept = add(K_ACCEPT);
    prog_.nodes[f.end].next = static_cast<int32_t>(accept);
    prog_.entry = f.start;
    prog_.anchored = prog_.nodes[f.start].kind == K_LINE_BEGIN;
    prog_.groups = next_group_ - 1;
    // Each test of one byte as a table of the bytes it takes, for the matcher's inner loops.
    for (int k = 0; k < prog_.count; ++k) {
      RegexNode& nd = at(k);
      if (!consumes_one(nd.kind) || nd.kind == K_UCHAR) continue;
      std::array<bool, 256> takes{};
      for (int c = 0; c < 256; ++c) takes[static_cast<size_t>(c)] = byte_accepted(prog_, nd, static_cast<uint8_t>(c));
      nd.bytes = static_cast<int32_t>(prog_.accepted.size());
      prog_.accepted.push_back(takes);
    }
    find_first_bytes();
    find_required_literal();
    prog_.memo = std::none_of(prog_.nodes.begin(), prog_.nodes.begin() + prog_.count, [](const RegexNode& nd) {
      return nd.kind == K_BACKREF || nd.kind == K_AHEAD || nd.kind == K_NOT_AHEAD || (nd.kind == K_LOOP && !nd.arg);
    });
  }

 private:
  RegexProgram& prog_;
  const uint8_t* s_;
  int n_;
  int i_ = 0;
  bool ignore_case_;
  bool utf8_;
  RegexWideSet wide_;  // the set being read: what it holds beyond ASCII
  int next_group_ = 1;
  int depth_ = 0;  // groups open around the one being read

  int peek() const { return i_ < n_ ? s_[i_] : -1; }

  // The bytes a match can begin with: every way from the entry to its first consuming test.
  // Zero-width nodes are passed through; a look-ahead consumes nothing, so its own expression
  // is not followed. A way that reaches the end (an empty match) or a backreference leaves any
  // byte possible.
  void find_first_bytes() {
    std::array<bool, REGEX_NODES> seen{};
    std::vector<int> todo{prog_.entry};
    prog_.first.fill(false);
    while (!todo.empty()) {
      const int k = todo.back();
      todo.pop_back();
      if (k < 0 || seen[static_cast<size_t>(k)]) continue;
      seen[static_cast<size_t>(k)] = true;
      const RegexNode& nd = at(k);
      if (consumes_one(nd.kind)) {
        for (int c = 0; c < 256; ++c) {
          if (c >= 0x80 && utf8_) prog_.first[static_cast<size_t>(c)] = true;  // taken whole
          else if (nd.bytes >= 0 && prog_.accepted[static_cast<size_t>(nd.bytes)][static_cast<size_t>(c)])
            prog_.first[static_cast<size_t>(c)] = true;
        }
        continue;
      }
      switch (nd.kind) {
        case K_ACCEPT:
        case K_BACKREF:
          prog_.any_first = true;
          return;
        case K_ALT:
        case K_CHOICE:
        case K_LOOP:
          todo.push_back(nd.alt);
          todo.push_back(nd.next);
          break;
        default:  // assertions, group marks, links, look-aheads
          todo.push_back(nd.next);
          break;
      }
    }
    prog_.any_first = false;
  }

  // The longest run of literal characters that every match holds: the tests met on every way
  // through the expression, one after another with nothing consumed between them. Options,
  // alternatives and loop repeats end a run (a loop's first pass of a + belongs to every match).
  void find_required_literal() {
    std::string run, best;
    bool run_nocase = false, best_nocase = false;
    auto end_run = [&] {
      if (run.size() > best.size()) {
        best = run;
        best_nocase = run_nocase;
      }
      run.clear();
      run_nocase = false;
    };
    int k = prog_.entry;
    for (int guard = 0; k >= 0 && guard <= prog_.count; ++guard) {
      const RegexNode& nd = at(k);
      switch (nd.kind) {
        case K_CHAR:
          run += static_cast<char>(nd.arg);
          k = nd.next;
          break;
        case K_CHAR_NOCASE:
          run += static_cast<char>(nd.arg);
          run_nocase = true;
          k = nd.next;
          break;
        case K_UCHAR:
          if (nd.arg) {
            end_run();
          } else {
            char bytes[4];
            run.append(bytes, static_cast<size_t>(utf8::encode(nd.cp, bytes)));
          }
          k = nd.next;
          break;
        case K_ALT:
        case K_CHOICE:
          end_run();
          k = nd.join;
          break;
        case K_ACCEPT:
          end_run();
          k = -1;
          break;
        case K_LINE_BEGIN:
        case K_LINE_END:
        case K_WORD_BEGIN:
        case K_WORD_END:
        case K_STRING_BEGIN:
        case K_STRING_END:
        case K_OPEN:
        case K_CLOSE:
        case K_LINK:
        case K_LOOP_ENTER:
          k = nd.next;  // nothing consumed: the run goes on
          break;
        default:  // other tests, backreferences, loops, look-aheads
          end_run();
          k = nd.next;
          break;
      }
    }
    if (best_nocase) {
      for (char& c : best) c = static_cast<char>(to_lower(static_cast<uint8_t>(c)));
    }
    prog_.required = best;
    prog_.required_nocase = best_nocase;
    if (best_nocase && !best.empty()) {
      const auto first = static_cast<uint8_t>(best[0]);
      for (int c = 0; c < 256; ++c)
        if (to_lower(static_cast<uint8_t>(c)) == first && c != first && c != to_upper(first))
          prog_.required_two_cases = false;
    }
  }

  int add(uint8_t kind, uint8_t arg = 0) {
    if (prog_.count >= REGEX_NODES) throw CompileError{E_TOO_LONG};
    RegexNode& nd = prog_.nodes[prog_.count];
    nd = RegexNode{};
    nd.kind = kind;
    nd.arg = arg;
    return prog_.count++;
  }
  RegexNode& at(int k) { return prog_.nodes[k]; }
  void link(int from, int to) { at(from).next = static_cast<int32_t>(to); }

  static bool is_operator(int c) { return c == '*' || c == '+' || c == '?'; }

  Frag alternation() {
    Frag left = concatenation();
    if (peek() != '|') return left;
    ++i_;
    Frag right = alternation();
    const int a = add(K_ALT);
    const int j = add(K_LINK);
    at(a).alt = static_cast<int32_t>(left.start);
    at(a).next = static_cast<int32_t>(right.start);
    at(a).join = static_cast<int32_t>(j);
    link(left.end, j);
    link(right.end, j);
    return {a, j};
  }

  Frag concatenation() {
    Frag f = piece();
    for (;;) {
      const int c = peek();
      if (c < 0 || c == ')' || c == '|') return f;
      if (is_operator(c)) throw CompileError{E_TWO_OPERATORS};
      Frag g = piece();
      link(f.end, g.start);
      f.end = g.end;
    }
  }

  // An atom: its fragment, the group it captures (0 for none), and whether an operator may
  // follow it.
  struct Atom {
    Frag f;
    int group = 0;
    bool repeatable = true;
    bool assertion = false;  // a look-ahead: only the end of its sequence may follow
  };

  Frag piece() {
    Atom a = atom();
    Frag f = a.f;
    const int c = peek();
    if (a.assertion) {
      if (c >= 0 && c != ')' && c != '|') throw CompileError{E_ASSERTION};
    } else if (is_operator(c)) {
      if (!a.repeatable) throw CompileError{E_OPERATOR};
      ++i_;
      bool lazy = false;
      if (peek() == '?') {
        lazy = true;
        ++i_;
      }
      if (c == '?') {
        const int choice = add(K_CHOICE);
        const int j = add(K_LINK);
        at(choice).alt = static_cast<int32_t>(f.start);
        at(choice).next = static_cast<int32_t>(j);
        at(choice).flag = lazy;
        at(choice).join = static_cast<int32_t>(j);
        link(f.end, j);
        f = {choice, j};
      } else {
        const int loop = add(K_LOOP);
        RegexNode& body = at(f.start);
        at(loop).alt = static_cast<int32_t>(f.start);
        at(loop).flag = lazy;
        // A body of one consuming test is run as a counted stretch rather than by recursion.
        if (f.start == f.end && consumes_one(body.kind)) at(loop).arg = 1;
        link(f.end, loop);
        const int first = c == '*' ? loop : f.start;
        if (at(loop).arg) {
          f = {first, loop};
        } else {
          // The guard against empty iterations belongs to one entry into the loop; an enclosing
          // loop may enter it again from the same column.
          const int enter = add(K_LOOP_ENTER);
          at(enter).alt = static_cast<int32_t>(loop);
          link(enter, first);
          f = {enter, loop};
        }
      }
    }
    if (a.group > 0) {
      const uint8_t g = static_cast<uint8_t>(std::min(a.group, 255));
      const int open = add(K_OPEN, g);
      const int close = add(K_CLOSE, g);
      link(open, f.start);
      link(f.end, close);
      f = {open, close};
    }
    return f;
  }

  Atom single(uint8_t kind, uint8_t arg = 0, bool repeatable = true) {
    const int k = add(kind, arg);
    Atom a{{k, k}};
    a.repeatable = repeatable;
    return a;
  }

  Atom literal(uint8_t c) {
    // In a UTF-8 expression only ASCII letters have cases of one byte.
    if (ignore_case_ && (!utf8_ || c < 0x80)) return single(K_CHAR_NOCASE, to_lower(c));
    return single(K_CHAR, c);
  }

  // A character beyond ASCII at i_ - 1 of a UTF-8 expression: the node for it (its bytes taken).
  bool wide_literal(Atom* out) {
    const int from = i_ - 1;
    if (!utf8_ || s_[from] < 0x80) return false;
    const utf8::Decoded d = utf8::decode(reinterpret_cast<const char*>(s_), n_, from);
    if (!d.valid) return false;
    i_ = from + d.len;
    *out = single(K_UCHAR, ignore_case_ ? 1 : 0);
    at(out->f.start).cp = ignore_case_ ? utf8::to_lower(d.cp) : d.cp;
    return true;
  }

  Atom atom() {
    const int c = peek();
    if (c < 0) throw CompileError{E_EMPTY};
    ++i_;
    Atom wide{{0, 0}};
    if (wide_literal(&wide)) return wide;
    switch (c) {
      case '(': return group();
      case '[': return set();
      case '\\': return escape();
      case '.': return single(K_ANY);
      case ',': return single(K_BLANK);
      case '^': return single(K_LINE_BEGIN, 0, false);
      case '$': return single(K_LINE_END, 0, false);
      case '<':
        if (peek() == '<') {
          ++i_;
          return single(K_STRING_BEGIN, 0, false);
        }
        return single(K_WORD_BEGIN, 0, false);
      case '>':
        if (peek() == '>') {
          ++i_;
          return single(K_STRING_END, 0, false);
        }
        return single(K_WORD_END, 0, false);
      case ']': throw CompileError{E_CLOSE_BRACKET};
      case ')': throw CompileError{E_CLOSE_PAREN};
      case '|': throw CompileError{E_OPEN_PAREN};
      case '*':
      case '+':
      case '?': throw CompileError{E_OPERATOR};
      default: return literal(static_cast<uint8_t>(c));
    }
  }

  Atom group() {
    // Each open group is a level of recursion here. A program holds at most REGEX_NODES nodes,
    // so deeper nesting could never be compiled anyway: refuse it before it eats the stack.
    if (++depth_ > REGEX_NODES) throw CompileError{E_TOO_LONG};
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    int look = -1;  // K_AHEAD or K_NOT_AHEAD
    bool capture = true;
    if (peek() == '?') {
      ++i_;
      const int c = peek();
      if (c == ':') {
        capture = false;
      } else if (c == '=') {
        look = K_AHEAD;
      } else if (c == '!') {
        look = K_NOT_AHEAD;
      } else {
        throw CompileError{E_AFTER_QUESTION};
      }
      ++i_;
    }
    const int number = capture && look < 0 ? next_group_++ : 0;
    Frag inner = alternation();
    if (peek() != ')') throw CompileError{E_OPEN_PAREN};
    ++i_;
    if (look >= 0) {
      const int node = add(static_cast<uint8_t>(look));
      const int end = add(K_AHEAD_END);
      at(node).alt = static_cast<int32_t>(inner.start);
      link(inner.end, end);
      Atom a{{node, node}};
      a.repeatable = false;
      a.assertion = true;
      return a;
    }
    Atom a{inner};
    a.group = number;
    return a;
  }

  Atom escape() {
    const int c = peek();
    if (c < 0) throw CompileError{E_BACKSLASH};
    ++i_;
    if (c >= '1' && c <= '9') {
      if (c - '0' >= next_group_) throw CompileError{E_BACKREF};
      return single(K_BACKREF, static_cast<uint8_t>(c - '0'));
    }
    if (c == ':') {
      const int d = peek();
      if (d < 0) return literal(':');
      ++i_;
      const uint8_t bits = class_bits(static_cast<uint8_t>(d));
      if (bits == 0) return literal(':');  // the unknown letter goes with it
      Atom a = single(K_CLASS, bits);
      at(a.f.start).flag = is_upper_ascii(static_cast<uint8_t>(d));
      return a;
    }
    return literal(escape_value(static_cast<uint8_t>(c)));
  }

  static void put(std::array<uint32_t, 8>& bits, uint8_t c) { bits[c >> 5] |= 1u << (c & 31); }

  // The characters lo..hi into the set: bytes (and ASCII in a UTF-8 expression) as bits, the rest
  // as ranges of characters, both cases of each when case is ignored.
  void put_range(std::array<uint32_t, 8>& bits, char32_t lo, char32_t hi) {
    const char32_t bit_end = utf8_ ? 0x80 : 0x100;
    for (char32_t x = lo; x <= hi && x < bit_end; ++x) put_member(bits, static_cast<uint8_t>(x));
    if (hi < bit_end) return;
    lo = std::max(lo, bit_end);
    wide_.ranges.emplace_back(lo, hi);
    if (ignore_case_ && hi - lo < 0x400)
      for (char32_t x = lo; x <= hi; ++x)
        for (char32_t y : {utf8::to_lower(x), utf8::to_upper(x)})
          if (y != x) wide_.ranges.emplace_back(y, y);
  }

  void put_member(std::array<uint32_t, 8>& bits, uint8_t c) const {
    put(bits, c);
    if (ignore_case_) {
      put(bits, to_lower(c));
      put(bits, to_upper(c));
    }
  }

  // One member character of a set (after an escape is worked out); false for a \: class,
  // which has been added to the set already.
  bool set_char(std::array<uint32_t, 8>& bits, char32_t* out) {
    if (i_ >= n_) throw CompileError{E_CLASS};
    uint8_t c = s_[i_++];
    if (utf8_ && c >= 0x80) {
      const utf8::Decoded d = utf8::decode(reinterpret_cast<const char*>(s_), n_, i_ - 1);
      if (d.valid) {
        i_ += d.len - 1;
        *out = d.cp;
        return true;
      }
    }
    if (c != '\\') {
      *out = c;
      return true;
    }
    if (i_ >= n_) throw CompileError{E_BACKSLASH};
    c = s_[i_++];
    if (c == ':' && i_ < n_) {
      const uint8_t d = s_[i_++];
      const uint8_t want = class_bits(d);
      if (want == 0) {
        *out = ':';
        return true;
      }
      const bool negated = is_upper_ascii(d);
      for (int x = 0; x < (utf8_ ? 128 : 256); ++x)
        if (((char_class[x] & want) != 0) != negated) put(bits, static_cast<uint8_t>(x));
      if (utf8_ && negated) wide_.negated_classes.push_back(want);
      else if (utf8_) wide_.classes |= want;
      return false;
    }
    *out = escape_value(c);
    return true;
  }

  Atom set() {
    if (i_ >= n_) throw CompileError{E_OPEN_BRACKET};
    bool negated = false;
    if (peek() == '^') {
      negated = true;
      ++i_;
    }
    std::array<uint32_t, 8> bits{};
    wide_ = RegexWideSet{};
    bool first = true;
    for (;;) {
      if (i_ >= n_) throw CompileError{E_CLASS};
      if (s_[i_] == ']' && !first) {
        ++i_;
        break;
      }
      first = false;
      char32_t lo = 0;
      if (!set_char(bits, &lo)) continue;
      if (peek() == '-' && i_ + 1 < n_ && s_[i_ + 1] != ']') {
        ++i_;
        char32_t hi = 0;
        if (!set_char(bits, &hi)) {  // a class cannot end a range: the '-' stands for itself
          put_range(bits, lo, lo);
          put_member(bits, '-');
          continue;
        }
        if (lo > hi) std::swap(lo, hi);
        put_range(bits, lo, hi);
      } else if (peek() == '-' && i_ + 1 >= n_) {
        throw CompileError{E_RANGE};
      } else {
        put_range(bits, lo, lo);
      }
    }
    Atom a = single(K_SET);
    at(a.f.start).flag = negated;
    at(a.f.start).set = static_cast<int32_t>(prog_.sets.size());
    prog_.sets.push_back(bits);
    prog_.wide_sets.push_back(wide_);
    return a;
  }
};

// What is known about each stretch in the search under way (when its generation is current):
// the run of columns it takes from `from` ends at `end`, and what follows fails from every
// column from failed_from to end.
struct StretchMemo {
  uint32_t generation;
  int from, end, failed_from;
};
std::array<StretchMemo, REGEX_NODES> stretch_memos{};
uint32_t memo_generation = 0;
StretchMemo& stretch_memo(int k) { return stretch_memos[static_cast<size_t>(k)]; }

// A new search of a line: what was known before no longer counts.
void new_memo_generation() {
  if (++memo_generation == 0) {
    stretch_memos.fill({});
    memo_generation = 1;
  }
}

// The matcher: one attempt at one column.
class Matcher {
 public:
  Matcher(const RegexProgram& p, const RegexLine& l)
      : prog_(p), t_(l.text), len_(l.len), limit_(l.limit),
        map_(l.ignore_case_refs ? ignore_case_map : match_case_map) {
    std::fill(std::begin(start), std::end(start), -1);
    std::fill(std::begin(end), std::end(end), -1);
  }

  bool gave_up = false;
  int start[REGEX_GROUPS];
  int end[REGEX_GROUPS];
  int match_end = 0;

  // Whether an attempt at col is bound to fail, found without running the matcher: the tests
  // before the first stretch fail, or they lead into the stretch's run at a place from which
  // everything after the stretch is known to fail (for expressions whose failures are kept).
  bool bound_to_fail(int col) const {
    int k = prog_.entry, p = col;
    for (int guard = 0; k >= 0 && guard < prog_.count; ++guard) {
      const RegexNode& nd = prog_.nodes[static_cast<size_t>(k)];
      if (consumes_one(nd.kind)) {
        const int n = p < len_ ? take(nd, p) : 0;
        if (n == 0) return true;
        p += n;
      } else if (nd.kind == K_LOOP && nd.arg) {
        const StretchMemo& m = stretch_memos[static_cast<size_t>(k)];
        return m.generation == memo_generation && m.from <= p && p <= m.end && m.failed_from <= p;
      } else if (nd.kind != K_OPEN && nd.kind != K_CLOSE && nd.kind != K_LINK && nd.kind != K_LOOP_ENTER) {
        return false;
      }
      k = nd.next;
    }
    return false;
  }

  // One attempt at col, with its own budget of steps; the steps it took are added to *spent.
  bool attempt(int col, long* spent) {
    gave_up = false;
    steps_ = REGEX_STEP_BUDGET;
    // (Groups the expression does not have stay as the constructor left them: unset.)
    std::fill(start, start + kept(), -1);
    std::fill(end, end + kept(), -1);
    start[0] = col;
    depth_ = 0;
    const bool found = run(prog_.entry, col) && !gave_up;
    *spent += REGEX_STEP_BUDGET - steps_;
    if (!found) return false;
    end[0] = match_end;
    return true;
  }

 private:
  const RegexProgram& prog_;
  const uint8_t* t_;
  int len_;
  int limit_;
  long steps_ = 0;
  const uint8_t* map_;
  int depth_ = 0;
  // Where the running iteration of each loop began; set when the loop is entered, so never
  // read before it is written.
  int32_t loop_pos_[REGEX_NODES];

  struct Saved {
    int start[REGEX_GROUPS];
    int end[REGEX_GROUPS];
  };
  // Only the groups the expression has are kept; group 0's ends are set outside the branches.
  int kept() const { return std::min(prog_.groups + 1, REGEX_GROUPS); }
  void save(Saved& s) const {
    std::copy(start + 1, start + kept(), s.start + 1);
    std::copy(end + 1, end + kept(), s.end + 1);
  }
  void restore(const Saved& s) {
    std::copy(s.start + 1, s.start + kept(), start + 1);
    std::copy(s.end + 1, s.end + kept(), end + 1);
  }

  bool word_at(int p) const {
    return word_char_at(reinterpret_cast<const char*>(t_), len_, p, prog_.utf8);
  }

  // The bytes the consuming test nd takes at p (there is a character there), 0 when it fails.
  // In UTF-8 text a character beyond ASCII is taken whole.
  int take(const RegexNode& nd, int p) const {
    if (!prog_.utf8 || t_[p] < 0x80) return accepts(nd, t_[p]) ? 1 : 0;  // (never a K_UCHAR)
    return take_wide(nd, p);
  }
  // A character beyond ASCII in UTF-8 text.
  int take_wide(const RegexNode& nd, int p) const {
    const utf8::Decoded d = utf8::decode(reinterpret_cast<const char*>(t_), len_, p);
    const char32_t cp = d.cp;
    switch (nd.kind) {
      case K_ANY: return d.len;
      case K_UCHAR: return d.valid && (nd.arg ? utf8::to_lower(cp) : cp) == nd.cp ? d.len : 0;
      case K_CLASS: return d.valid && wide_has_class(cp, nd.arg) != nd.flag ? d.len : 0;
      case K_SET: {
        const RegexWideSet& w = prog_.wide_sets[static_cast<size_t>(nd.set)];
        bool in = false;
        if (d.valid) {
          for (const auto& [lo, hi] : w.ranges) in = in || (cp >= lo && cp <= hi);
          if (!in && w.classes) in = wide_has_class(cp, w.classes);
          for (const uint8_t bits : w.negated_classes) in = in || !wide_has_class(cp, bits);
        }
        return in != nd.flag ? d.len : 0;
      }
      default: return 0;  // a byte beyond ASCII is no ASCII character or blank
    }
  }
  bool space_at(int p) const { return is_space(t_[p]); }

  bool accepts(const RegexNode& nd, uint8_t c) const {
    return nd.bytes >= 0 && prog_.accepted[static_cast<size_t>(nd.bytes)][c];
  }

  // Run a branch's link recursively, undoing the groups it set when it fails.
  bool sub(int k, int p) {
    if (prog_.groups == 0) return run(k, p);  // no group a failed branch could have set
    Saved s;
    save(s);
    if (run(k, p)) return true;
    restore(s);
    return false;
  }

  bool run(int k, int p) {
    if (gave_up) return false;
    if (++depth_ > REGEX_DEPTH_LIMIT) {
      gave_up = true;
      return false;
    }
    const bool ok = walk(k, p);
    --depth_;
    return ok;
  }

  bool walk(int k, int p) {
    for (;;) {
      // Once the budget or the depth ran out nothing may match, not even a later alternative.
      if (gave_up) return false;
      if (--steps_ < 0) {
        gave_up = true;
        return false;
      }
      const RegexNode& nd = prog_.nodes[static_cast<size_t>(k)];
      switch (nd.kind) {
        case K_CHAR:
        case K_CHAR_NOCASE:
        case K_ANY:
        case K_SET:
        case K_BLANK:
        case K_CLASS:
        case K_UCHAR: {
          const int n = p < len_ ? take(nd, p) : 0;
          if (n == 0) return false;
          p += n;
          break;
        }
        case K_LINE_BEGIN:
          if (p != 0) return false;
          break;
        case K_LINE_END:
          if (p != len_) return false;
          break;
        case K_WORD_BEGIN:
          if (!(p < len_ && word_at(p) && (p == 0 || !word_at(p - 1)))) return false;
          break;
        case K_WORD_END:
          if (!(p == len_ ? len_ > 0 && word_at(len_ - 1) : !word_at(p) && p > 0 && word_at(p - 1)))
            return false;
          break;
        case K_STRING_BEGIN:
          if (!(p < len_ && !space_at(p) && (p == 0 || space_at(p - 1)))) return false;
          break;
        case K_STRING_END:
          if (!(p == len_ ? len_ > 0 && !space_at(len_ - 1) : space_at(p) && p > 0 && !space_at(p - 1)))
            return false;
          break;
        case K_OPEN:
          if (nd.arg < REGEX_GROUPS) {
            start[nd.arg] = p;
            end[nd.arg] = -1;
          }
          break;
        case K_CLOSE:
          if (nd.arg < REGEX_GROUPS) end[nd.arg] = p;
          break;
        case K_BACKREF: {
          const int g = nd.arg;
          if (start[g] < 0 || end[g] < 0) return false;
          const int n = end[g] - start[g];
          if (n <= 0 || n > len_ - p) return false;
          for (int q = 0; q < n; ++q)
            if (map_[t_[start[g] + q]] != map_[t_[p + q]]) return false;
          p += n;
          break;
        }
        case K_LINK:
          break;
        case K_ALT:
          if (sub(nd.alt, p)) return true;
          break;  // on to next
        case K_CHOICE:
          if (nd.flag) {
            if (sub(nd.next, p)) return true;
            k = nd.alt;
            continue;
          }
          if (sub(nd.alt, p)) return true;
          break;
        case K_LOOP_ENTER:
          loop_pos_[nd.alt] = -1;
          break;
        case K_LOOP:
          if (nd.arg) return stretch(k, p);
          if (loop_pos_[k] == p) break;  // an empty iteration: only leaving helps
          {
            const int32_t before = loop_pos_[k];
            bool ok;
            if (nd.flag) {
              ok = sub(nd.next, p);
              if (!ok) {
                loop_pos_[k] = static_cast<int32_t>(p);
                ok = sub(nd.alt, p);
              }
            } else {
              loop_pos_[k] = static_cast<int32_t>(p);
              ok = sub(nd.alt, p);
              loop_pos_[k] = before;
              if (!ok) ok = sub(nd.next, p);
            }
            loop_pos_[k] = before;
            return ok;
          }
        case K_AHEAD:
        case K_NOT_AHEAD: {
          Saved s;
          save(s);
          const bool seen = run(nd.alt, p);
          if (gave_up) return false;
          if (seen != (nd.kind == K_AHEAD)) {
            restore(s);
            return false;
          }
          if (!seen) restore(s);
          break;
        }
        case K_AHEAD_END:
          return true;
        case K_ACCEPT:
          if (p > limit_) return false;
          match_end = p;
          return true;
        default:
          return false;
      }
      k = nd.next;
    }
  }

  // A loop whose body is one consuming test: count how far the test holds, then try the rest
  // from the longest stretch down (or from the shortest up, when lazy).
  bool stretch(int k, int p) {
    const RegexNode& loop = prog_.nodes[static_cast<size_t>(k)];
    const RegexNode& body = prog_.nodes[static_cast<size_t>(loop.alt)];
    const RegexNode& follow = prog_.nodes[static_cast<size_t>(loop.next)];
    // When a test of one character follows the stretch, only the places where it holds are
    // worth trying.
    const bool test_follows = consumes_one(follow.kind);
    auto worth_trying = [&](int q) { return !test_follows || (q < len_ && take(follow, q) > 0); };
    // Where the run of characters the body takes from p ends: the same for every column of one
    // run, so a search that tries each of them counts it once. What follows the stretch is
    // known to fail from failed_from on (for expressions where that holds whatever came before).
    StretchMemo* memo = prog_.memo ? &stretch_memo(k) : nullptr;
    const bool known = memo && memo->generation == memo_generation;
    int end;
    if (known && memo->from <= p && p <= memo->end) {
      end = memo->end;
    } else {
      end = p;
      for (int n; end < len_ && (n = take(body, end)) > 0;) end += n;
      if (memo) {
        const bool same_run = known && end == memo->end;  // p lies before the known part of it
        *memo = {memo_generation, p, end, same_run ? memo->failed_from : end + 1};
      }
    }
    const int known_from = memo ? memo->failed_from : end + 1;
    if (loop.flag) {
      // From the shortest stretch up, as far as the places known to fail.
      for (int q = p; q < known_from; q += take(body, q)) {
        if (worth_trying(q) && sub(loop.next, q)) return true;
        if (gave_up) return false;
        if (q >= end) break;
      }
    } else {
      // From the longest stretch down, below the places known to fail (from the start of the
      // character there: a stretch never ends inside one).
      int top = std::min(end, known_from - 1);
      if (prog_.utf8 && top > p && top < len_ && (t_[top] & 0xC0) == 0x80)
        top = utf8::char_start(reinterpret_cast<const char*>(t_), len_, top);
      for (int q = top; q >= p;
           q = q == 0 || t_[q - 1] < 0x80 || !prog_.utf8
                   ? q - 1
                   : utf8::char_start(reinterpret_cast<const char*>(t_), len_, q - 1)) {
        if (worth_trying(q) && sub(loop.next, q)) return true;
        if (gave_up) return false;
      }
    }
    if (memo) memo->failed_from = std::min(memo->failed_from, p);
    return false;
  }

};

void fill(const Matcher& mt, int col, RegexMatch* m) {
  m->start = col;
  m->len = mt.match_end - col;
  for (int g = 0; g < REGEX_GROUPS; ++g) {
    const bool took_part = mt.start[g] >= 0 && mt.end[g] >= mt.start[g];
    m->group_start[g] = took_part ? mt.start[g] - col : -1;
    m->group_len[g] = took_part ? mt.end[g] - mt.start[g] : 0;
  }
}

// A match never starts inside a character of UTF-8 text.
bool inside_character(const RegexProgram& prog, const RegexLine& line, int col) {
  return prog.utf8 && col < line.len && (line.text[col] & 0xC0) == 0x80 &&
         utf8::char_start(reinterpret_cast<const char*>(line.text), line.len, col) != col;
}

// Where the literal every match contains begins for the last time in the line: a match can
// start no later. The line's length when there is no such literal, -1 when the line lacks it.
int last_required(const RegexProgram& prog, const RegexLine& line) {
  const std::string& lit = prog.required;
  if (lit.empty()) return line.len;
  const auto n = static_cast<size_t>(line.len);
  if (lit.size() > n) return -1;
  const auto first = static_cast<uint8_t>(lit[0]);
  if (prog.required_nocase && !prog.required_two_cases) {
    // A letter that more than one other byte stands for in lower case: byte by byte.
    for (size_t i = n - lit.size() + 1; i-- > 0;) {
      size_t q = 0;
      while (q < lit.size() && to_lower(line.text[i + q]) == static_cast<uint8_t>(lit[q])) ++q;
      if (q == lit.size()) return static_cast<int>(i);
    }
    return -1;
  }
  const uint8_t other = prog.required_nocase ? to_upper(first) : first;  // its other case
  // Candidates are found by their first byte, from the end, with the library's byte search.
  size_t end = n - lit.size() + 1;  // candidates lie below
  while (end > 0) {
    const void* a = memrchr(line.text, first, end);
    const void* b = other != first ? memrchr(line.text, other, end) : nullptr;
    const void* hit = a > b ? a : b;
    if (!hit) return -1;
    const auto i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - line.text);
    size_t q = 1;
    if (prog.required_nocase) {
      while (q < lit.size() && to_lower(line.text[i + q]) == static_cast<uint8_t>(lit[q])) ++q;
    } else {
      while (q < lit.size() && line.text[i + q] == static_cast<uint8_t>(lit[q])) ++q;
    }
    if (q == lit.size()) return static_cast<int>(i);
    end = i;
  }
  return -1;
}

// Try the start columns from `from` to `to` (either way round; both included), skipping those
// that cannot begin a match.
int search(const RegexProgram& prog, const RegexLine& line, int from, int to, RegexMatch* m) {
  if (prog.entry < 0) return REGEX_NO_MATCH;
  const int latest = last_required(prog, line);
  if (latest < 0 || std::min(from, to) > latest) return REGEX_NO_MATCH;
  if (from <= to) to = std::min(to, latest);
  else from = std::min(from, latest);
  // Most lines hold no match: the automaton passes over them without trying a column.
  if (prog.dfa && !regex_dfa_may_match(*prog.dfa, prog, line, std::min(from, to))) return REGEX_NO_MATCH;
  Matcher mt(prog, line);
  long spent = 0;
  // The budget of the whole line grows with it, so that a long line is searched to its end.
  const long line_budget = std::max<long>(REGEX_LINE_STEP_BUDGET, 64L * line.len);
  const int step = from <= to ? 1 : -1;
  if (prog.memo) new_memo_generation();
  for (int col = from;; col += step) {
    const bool can_begin = prog.any_first || (col < line.len && prog.first[line.text[col]]);
    if (can_begin && !inside_character(prog, line, col) && !(prog.memo && mt.bound_to_fail(col))) {
      if (mt.attempt(col, &spent)) {
        fill(mt, col, m);
        return REGEX_FOUND;
      }
      if (mt.gave_up || spent > line_budget) return REGEX_GAVE_UP;
    }
    if (col == to) return REGEX_NO_MATCH;
  }
}

}  // namespace

const char* regex_compile(RegexProgram& prog, const char* text, int len, bool ignore_case, bool utf8) {
  RegexProgram fresh;
  fresh.utf8 = utf8;
  fresh.text.assign(text, static_cast<size_t>(len));
  try {
    Compiler(fresh, reinterpret_cast<const uint8_t*>(text), len, ignore_case).run();
  } catch (const CompileError& e) {
    prog = RegexProgram{};
    prog.text.assign(text, static_cast<size_t>(len));
    return e.message;
  }
  prog = std::move(fresh);
  prog.dfa = regex_dfa_for(prog);
  prog.lines_dfa = regex_dfa_for(prog, true);
  return nullptr;
}

int regex_match_at(const RegexProgram& prog, const RegexLine& line, int col, RegexMatch* m) {
  if (prog.entry < 0) return REGEX_NO_MATCH;
  if (prog.memo) new_memo_generation();
  Matcher mt(prog, line);
  long spent = 0;
  if (mt.attempt(col, &spent)) {
    fill(mt, col, m);
    return REGEX_FOUND;
  }
  return mt.gave_up ? REGEX_GAVE_UP : REGEX_NO_MATCH;
}

int regex_find_forward(const RegexProgram& prog, const RegexLine& line, int from, int to, RegexMatch* m) {
  from = std::max(from, 0);
  to = std::min(to, line.len);
  if (prog.anchored) {
    if (from > 0) return REGEX_NO_MATCH;
    to = std::min(to, 0);
  }
  if (from > to) return REGEX_NO_MATCH;
  return search(prog, line, from, to, m);
}

int regex_find_backward(const RegexProgram& prog, const RegexLine& line, int from, int lo, RegexMatch* m) {
  from = std::min(from, line.len);
  lo = std::max(lo, 0);
  if (prog.anchored) {
    if (lo > 0) return REGEX_NO_MATCH;
    from = std::min(from, 0);
  }
  if (from < lo) return REGEX_NO_MATCH;
  return search(prog, line, from, lo, m);
}

int regex_build_replacement(const char* typed, const uint8_t* line, const RegexMatch& m, char* out, int room) {
  int n = 0;
  auto put = [&](uint8_t c) {
    if (n >= room) return false;
    out[n++] = static_cast<char>(c);
    return true;
  };
  for (const auto* s = reinterpret_cast<const uint8_t*>(typed); *s; ++s) {
    if (*s != '\\' || s[1] == 0) {
      if (!put(*s)) return -1;
      continue;
    }
    ++s;
    char convert = 0;
    if ((*s == '+' || *s == '-' || *s == '^') && (s[1] == '&' || (s[1] >= '1' && s[1] <= '9'))) convert = static_cast<char>(*s++);
    int g = -1;
    if (*s == '&') g = 0;
    else if (*s >= '1' && *s <= '9') g = *s - '0';
    if (g < 0) {
      if (!put(escape_value(*s))) return -1;
      continue;
    }
    if (m.group_start[g] < 0) continue;
    const uint8_t* t = line + m.start + m.group_start[g];
    bool word_start = true;
    for (int q = 0; q < m.group_len[g]; ++q) {
      uint8_t c = t[q];
      if (convert == '+') c = to_upper(c);
      else if (convert == '-') c = to_lower(c);
      else if (convert == '^') {
        c = word_start ? to_upper(c) : to_lower(c);
        word_start = !is_word_char(t[q]);
      }
      if (!put(c)) return -1;
    }
  }
  return n;
}

}  // namespace wyr
