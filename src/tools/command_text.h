// The command line of Execute: the escapes of its text expanded, with every name and word taken
// from outside quoted for the shell where it would misread it, so that it stays one word and can
// never run anything.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace wyr {

// Where the end of a shell text stands: outside quotes, inside '...', or inside "...". With
// escaped, whether it ends in a backslash that applies to what comes next.
enum class ShellQuote { None, Single, Double };
ShellQuote shell_quote_at_end(std::string_view text, bool* escaped = nullptr);

// The text made one literal word for the shell at a place where the quoting is `where`: single
// quotes outside quotes, backslashes before $ ` " \ inside double quotes, '\'' for a quote inside
// single quotes. Outside quotes a text of plain characters only (letters, digits, and
// _ - . / , + = : @ %) is left as it is.
std::string quote_for_shell(std::string_view text, ShellQuote where);

// The text added to a shell text as one literal word, whatever quotes the text leaves open and
// even after a backslash that would escape what follows.
std::string append_for_shell(std::string_view so_far, std::string_view text);

// What the escapes take their text from.
struct CommandEscapes {
  // %f (false) or %F (true): the current file's name, relative or full. False after a warning
  // when the file has none.
  std::function<bool(bool full, std::string* name)> file_name;
  // %w (false) or %W (true): the word or blank-delimited string under the cursor, at most room
  // characters; empty when there is none.
  std::function<std::string(bool string, size_t room)> word;
  // %p: a parameter asked from the user. False when the answer is empty or abandoned.
  std::function<bool(std::string* answer)> parameter;
};

// Longest command line.
constexpr size_t COMMAND_MAX = 4095;

enum class ExpandResult { Ok, Failed, TooLong };

// Expand the escapes: %% a percent sign; %f %F the file's name; %w %W the word or string under
// the cursor (without one, as %p); %p a parameter, added as typed; another letter nothing; a '%'
// or "%=" at the end nothing. Names and words are quoted for the shell where they stand, and
// only when the shell would misread them; "%=" before the letter changes nothing.
ExpandResult expand_command(std::string_view text, const CommandEscapes& escapes, std::string* out);

}  // namespace wyr
