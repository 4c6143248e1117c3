// What the parts of the configuration reader share.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "core/command_names.h"

namespace wyr::config {

// The state of one reading (the start-up files together, or one ReadConfig).
struct Reader {
  int line = 0;                  // line number in the current file
  uint8_t background = 1;        // default background of colour lines
  int label_pos = 0;             // KeyName position
  bool in_macro = false;         // a macro definition goes on over the following lines
  MacroTarget macro{};
  bool colours_changed = false;
  bool redraw_all = false;
  bool mode_line = false;
  bool margins = false;
  int line_numbers = -1;         // LineNumbers / DisplayCWD values for the end of the file
  int display_cwd = -1;
  WindowRecord* window = nullptr;
  std::string file;              // the file being read as errors name it; empty for a lone line
  bool skipping = false;         // Esc answered an error: the file's further errors are only
  int skipped = 0;               // counted
  // Where two-key sequences and pseudo-macro pairs are bound: null for the global context
  // (LoadMacro in a window with highlighting on gives its language's).
  KeyContext* target = nullptr;
  // A keystroke file: errors go to the message line, and the first one ends the reading.
  bool keystroke = false;
  bool failed = false;
  // Lines fed from a syntax file: errors are the text followed by ".  line:  " and the number.
  bool syntax_file = false;
};
extern Reader reader;

// Shows the text as a warning after the file's name and the line number ("wyr.cfg line 12: "):
// Esc lets the rest of the file's errors go unshown (they are counted). A keystroke file's
// error goes to the message line and ends its reading.
void error(std::string_view text);

// The context that sequences and pairs of this reading are bound in.
KeyContext& target_context();

// Split a line into tokens; false (after "Unterminated quote") when a quote is not closed.
bool tokenize(std::string_view line, std::vector<ConfigToken>* tokens);

// A word of a sorted keyword table and its value.
struct Word {
  std::string_view name;
  int value;
};
template <size_t N>
constexpr bool sorted(const std::array<Word, N>& table) {
  for (size_t i = 1; i < N; ++i)
    if (compare_keywords(table[i - 1].name, table[i].name) >= 0) return false;
  return true;
}
// The value of a word (ASCII case ignored), or -1.
template <size_t N>
constexpr int find_word(const std::array<Word, N>& table, std::string_view word) {
  size_t lo = 0, hi = N;
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    int d = compare_keywords(table[mid].name, word);
    if (d == 0) return table[mid].value;
    if (d < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return -1;
}

// The statement kinds; each returns after reporting its own errors. tokens.size() >= 2.
bool is_setting(std::string_view word);
void setting_line(const std::vector<ConfigToken>& tokens);
void key_line(Stroke key, const std::vector<ConfigToken>& tokens);
void pseudo_macro_line(const std::vector<ConfigToken>& tokens);
bool is_colour_line(std::string_view word);
void colour_line(const std::vector<ConfigToken>& tokens);
// The attribute that tokens[i] (and "On" and a background after it) name, with the background
// given for a colour without one; -1 with the message in *problem.
int parse_colour_words(const std::vector<ConfigToken>& tokens, size_t i, int background, const char** problem);
// CaseConvert, CaseIgnore, CaseMatch, CharDef.
void char_table_line(std::string_view setting, std::string_view value);

// A macro definition starts at tokens[first]; continuation lines go to macro_line. The
// definition ends with its first line when that holds a string or a stroke, else with a line
// holding RecordMacro or Macro; then the macro is bound.
void start_macro(const MacroTarget& target, const std::vector<ConfigToken>& tokens, size_t first);
void macro_line(const std::vector<ConfigToken>& tokens);
// The file ended inside a definition: it is finished as it stands.
void finish_macro_at_end();

}  // namespace wyr::config
