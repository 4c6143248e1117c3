// The escapes of Execute's command text, and quoting for the shell.
#include "tools/command_text.h"

#include <cctype>
#include <cstring>

namespace wyr {

ShellQuote shell_quote_at_end(std::string_view text, bool* escaped) {
  ShellQuote q = ShellQuote::None;
  if (escaped) *escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (q) {
      case ShellQuote::None:
        if (c == '\\') {
          if (++i == text.size() && escaped) *escaped = true;
        } else if (c == '\'') {
          q = ShellQuote::Single;
        } else if (c == '"') {
          q = ShellQuote::Double;
        }
        break;
      case ShellQuote::Single:
        if (c == '\'') q = ShellQuote::None;
        break;
      case ShellQuote::Double:
        if (c == '\\') {
          if (++i == text.size() && escaped) *escaped = true;
        } else if (c == '"') {
          q = ShellQuote::None;
        }
        break;
    }
  }
  return q;
}

namespace {

// Characters the shell takes as themselves in a word: a name made only of them needs no quotes.
bool harmless(std::string_view text) {
  if (text.empty()) return false;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c) && !std::strchr("_-./,+=:@%", ch)) return false;
  }
  // A leading '-' or '=' could be taken as an option or an assignment; quoting does not change
  // that, so only the characters count.
  return true;
}

}  // namespace

std::string quote_for_shell(std::string_view text, ShellQuote where) {
  std::string out;
  switch (where) {
    case ShellQuote::None:
      if (harmless(text)) return std::string(text);
      out = "'";
      for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
      out += "'";
      break;
    case ShellQuote::Single:
      for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
      break;
    case ShellQuote::Double:
      for (const char c : text) {
        if (c == '$' || c == '`' || c == '"' || c == '\\') out += '\\';
        out += c;
      }
      break;
  }
  return out;
}

std::string append_for_shell(std::string_view so_far, std::string_view text) {
  bool escaped = false;
  const ShellQuote where = shell_quote_at_end(so_far, &escaped);
  if (!escaped || text.empty()) return quote_for_shell(text, where);
  // The backslash takes the first character as a literal one; the rest is quoted as usual.
  return std::string(1, text[0]) + quote_for_shell(text.substr(1), where);
}

ExpandResult expand_command(std::string_view text, const CommandEscapes& escapes, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      *out += text[i];
    } else {
      // "%=" asks for the name without quotes. A plain name never gets any, and one the shell
      // would misread keeps them, so that it stays one word and runs nothing.
      if (i + 1 < text.size() && text[i + 1] == '=') ++i;
      if (i + 1 >= text.size()) break;  // '%' or "%=" at the end
      const char letter = text[++i];
      std::string add;
      bool quote = true;
      switch (letter) {
        case '%':
          add = "%";
          quote = false;
          break;
        case 'f':
        case 'F':
          if (!escapes.file_name || !escapes.file_name(letter == 'F', &add)) return ExpandResult::Failed;
          break;
        case 'w':
        case 'W':
        case 'p': {
          const size_t room = COMMAND_MAX > out->size() ? COMMAND_MAX - out->size() : 0;
          if (letter != 'p' && escapes.word) add = escapes.word(letter == 'W', room);
          if (add.empty()) {
            // Typed by the user for this run: taken as it stands, shell syntax and all.
            if (!escapes.parameter || !escapes.parameter(&add)) return ExpandResult::Failed;
            quote = false;
          }
          break;
        }
        default:
          continue;  // an unknown letter: nothing
      }
      *out += quote ? append_for_shell(*out, add) : add;
    }
    if (out->size() > COMMAND_MAX) return ExpandResult::TooLong;
  }
  return ExpandResult::Ok;
}

}  // namespace wyr
