// The regular expression searches: the search and grep expressions, the line searches the search
// driver calls, the replacement text, and the RegX commands.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "text/load.h"
#include "screen/display.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "search/regex.h"
#include "search/search.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "core/warning.h"
#include "text/lines.h"

namespace wyr {

namespace {

// Each compile writes search_expr; grep_expr receives a copy of it only when the command is
// DefineGrep.
RegexProgram search_expr;
RegexProgram grep_expr;
bool search_defined = false;
bool grep_defined = false;
// Offered as the prompt's default answer only while search_defined is true.
std::string last_typed;  // the expression typed last, for the prompt's default answer

// The last match, for the replacement.
RegexMatch last_match{};
// A copy of the text of the line that produced last_match, so the replacement can read the matched
// groups' text even after the line itself is edited.
std::string last_line;

const RegexProgram& active(PatternSet set) { return set == PatternSet::Grep ? grep_expr : search_expr; }
bool active_defined(PatternSet set) { return set == PatternSet::Grep ? grep_defined : search_defined; }
// A search_case value of 1 turns on case folding; the flag is read again at every compile and at
// every line searched.
bool ignoring_case() { return mode.search_case == 1; }

// Returns 0 on success, or -1 after showing the compiler's message; a failed DefineGrep also
// leaves grep_defined false, because the failed state is copied too.
int compile(const char* text, cmd::CommandId command) {
  last_typed = text;
  const char* err = regex_compile(search_expr, text, static_cast<int>(std::strlen(text)), ignoring_case(), text_is_utf8(ENCODING_AUTO));
  search_defined = err == nullptr;
  if (command == cmd::DefineGrep) {
    grep_expr = search_expr;
    grep_defined = search_defined;
  }
  if (err) {
    show_warning(WARN_WARNING, disp.message_line, err);
    return -1;
  }
  return 0;
}


const char* const GAVE_UP = "expression too complex for this line; search stopped";

// Runs the active expression through scan_lines; the callback returns the match start, -1 for no
// match in that line, or LINE_FIND_STOP when the matcher gave up, which ends the whole search and
// shows GAVE_UP.
TextLine* find(TextLine* line, int32_t* line_no, int* col, int* len, bool backward, PatternSet set) {
  if (!active_defined(set)) return nullptr;
  const RegexProgram& prog = active(set);
  bool gave_up = false;
  TextLine* l = scan_lines(line, line_no, col, len, backward,
                           [&](const uint8_t* t, int text_len, int start, int lo, int hi, int* found_len) {
                             // hi becomes the line's limit, so no match may end past it; a
                             // backward search starts no later than hi and stops at lo.
                             const RegexLine rl{t, text_len, hi, ignoring_case()};
                             RegexMatch m;
                             const int r = backward ? regex_find_backward(prog, rl, std::min(start, hi), lo, &m)
                                                    : regex_find_forward(prog, rl, std::max(start, lo), hi, &m);
                             if (r == REGEX_GAVE_UP) {
                               gave_up = true;
                               return LINE_FIND_STOP;
                             }
                             if (r != REGEX_FOUND) return -1;
                             // Updated on every match found, so a replacement always uses the most
                             // recent match.
                             last_match = m;
                             last_line.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(text_len));
                             *found_len = m.len;
                             return m.start;
                           });
  if (gave_up) show_warning(WARN_WARNING, disp.message_line, GAVE_UP);
  return l;
}

}  // namespace

const RegexProgram& grep_regex_program() { return grep_expr; }

bool search_regex_defined(PatternSet set) { return active_defined(set); }
const char* search_regex_text(PatternSet set) { return active(set).text.c_str(); }
const std::string& search_regex_required(PatternSet set) { return active(set).required; }
int search_regex_compile(const char* text, cmd::CommandId command) { return compile(text, command); }

TextLine* search_regex_forward(TextLine* line, int32_t* line_no, int* col, int* len, PatternSet set) {
  return find(line, line_no, col, len, false, set);
}
TextLine* search_regex_backward(TextLine* line, int32_t* line_no, int* col, int* len, PatternSet set) {
  return find(line, line_no, col, len, true, set);
}

// Builds the replacement from last_match and last_line, so it is only meaningful after a
// successful find.
int search_regex_replacement(const char* typed, char* out, int room) {
  return regex_build_replacement(typed, reinterpret_cast<const uint8_t*>(last_line.data()), last_match, out, room);
}

int regex_command(WindowRecord* w, cmd::CommandId command) {
  const int c = command;
  const bool backward = c == cmd::RegXBackward || c == cmd::RepeatRegXBackward;
  // The repeat commands reuse the current expression and prompt only when none is defined;
  // RegXForward and RegXBackward always prompt.
  if (c == cmd::RegXForward || c == cmd::RegXBackward || !search_defined) {
    // Asks again until the expression compiles; an empty or cancelled answer (n <= 0) returns -1
    // without searching.
    for (;;) {
      char answer[PATTERN_MAX + 1] = "";
      if (search_defined) std::snprintf(answer, sizeof answer, "%s", last_typed.c_str());
      const int n = prompt_line("Regular expression search (F1 = help): ", disp.message_line, answer, sizeof answer,
                                history(History::Search));
      if (n <= 0) return -1;
      if (compile(answer, command) == 0) break;
    }
  }
  return search(w, SEARCH_REGX | (backward ? SEARCH_BACKWARD : 0));
}

// Recompiles search_expr from its own text under the current case mode and encoding; a failure
// leaves no search defined. grep_expr is left as it is.
void search_regex_prepare() {
  if (!search_defined) return;
  const std::string t = search_expr.text;
  search_defined =
      regex_compile(search_expr, t.data(), static_cast<int>(t.size()), ignoring_case(), text_is_utf8(ENCODING_AUTO)) == nullptr;
}

// Clears both expressions and their flags, so every search fails until a new expression is
// compiled.
void install_regex() {
  search_expr = RegexProgram{};
  grep_expr = RegexProgram{};
  search_defined = grep_defined = false;
  last_typed.clear();
}

}  // namespace wyr
