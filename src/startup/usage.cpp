#include "startup/usage.h"

#include <string_view>

namespace wyr {

const std::vector<std::string>& usage_lines() {
  static const std::vector<std::string> lines = {
      "WYR " WYR_VERSION ", a text editor for terminals, released 12 December 2026.",
      "Written by the wyr developers; see the README that comes with it.",
      "",
      "wyr [-v] [-i config] [options] [filename(s)] [options] ...",
      "wyr [-v] [-i config] [options] -f|F|g|G pattern filename(s)",
      "wyr [-v] [-i config] -w [workspace [...]]",
      "",
      "-v is viewer mode (everything is loaded read-only).",
      "-i will load the specified configuration file.",
      "-w will load files from, or save to, the given workspace.",
      "",
      "Filenames (and directories) can include wildcards - use '-?" "?' for help.",
      "",
      "'F' is a text-based search; 'G' is a regular expression search.",
      "Lowercase letter ignores case; uppercase letter matches case.",
      "Use '-G?' for help on regular expression syntax.  Add an equal",
      "sign after the letter to create a window containing the matching",
      "lines from all files.",
      "",
      "Options can be:",
      "   a              Load all files immediately",
      "   b[n]           Binary (default n is 64; 0 will force text; negative will",
      "                   keep text files; ! will ignore binary files)",
      "   c <title>      Name the window \"title\" (\".\" to use filename)",
      "   e <macro>      Execute \"macro\" after loading each file",
      "   l[lang]        Disable syntax highlighting, or use language \"lang\"",
      "   n              Create a new (scratch) window",
      "   r              Read-only",
      "   s              Scratch",
      "   t[n]           Use tab size n (default is 8; 0 will deflate tabs)",
      "   u              UTF-8 text (u- 8-bit code page 437; u* as configured)",
      "   [line][:col]   Start at the specified position (negative line number",
      "                   will be taken from the end of the file, negative column",
      "                   from the end of the line)",
      "   +offset        Move to the specified offset (prefix with 0x for hex)",
      "",
      "Options prefixed with '-' will apply to all subsequent files (except title and",
      "movement); use a trailing '-' to restore default behavior.  Options prefixed",
      "with '+' will only apply to one file.  If the option is uppercase, it will",
      "apply to the previous file.  Example:",
      "",
      "   wyr -b file1 -b- file2",
      "   wyr file1 +B file2",
      "",
      "will both load \"file1\" as binary and auto-detect the type of \"file2\".",
      "",
      "WYR can also be used as a filter (eg: dir | wyr >dir.lst).",
  };
  return lines;
}

namespace {

// Code-page-437 line characters.
constexpr char kDTopLeft = '\xC9', kDTopRight = '\xBB', kDBotLeft = '\xC8', kDBotRight = '\xBC';
constexpr char kDVert = '\xBA', kDHorz = '\xCD', kDTeeDown = '\xD1', kDTeeUp = '\xCF';
constexpr char kSVert = '\xB3';

struct RegexRow {
  std::string_view op, meaning, example;
};

constexpr RegexRow kRegexRows[] = {
    {"c", "any non-operator character", "Felis"},
    {"\\c", "c literally and C escapes (0abefnrtv)", "catus\\."},
    {"\\n", "backreference (1 to 9)", "(boo)\\1"},
    {"\\:c", "predefined character set", "\\:a+.?\\("},
    {"", "  a - alphanumeric d - decimal l - lower", ""},
    {"", "  b - white space  h - hex.    u - upper", ""},
    {"", "  c - alphabetic   Uppercase not in set", ""},
    {".", "any character", "c.t"},
    {",", "space or tab characters", ",cat,"},
    {"< >", "beginning and end of word", "<cat>"},
    {"<< >>", "beginning and end of string", "<<cat>>"},
    {"^ $", "beginning and end of line", "^cat$"},
    {"[x]", "any character in x", "[\\:c0-9]"},
    {"[^x]", "any character not in x", "[^AEIOU]"},
    {"r* r*?", "zero or more r's, longest or shortest", "ca*t"},
    {"r+ r+?", "one or more r's, longest or shortest", "ca[b-t]+"},
    {"r? r??", "zero or one r, prefer one or zero", "c.?t"},
    {"rs", "r followed by s", "^$"},
    {"r|s", "either r or s", "kitty|cat"},
    {"(r)", "r", "(c)?(a+)t"},
    {"(?:r)", "r, without generating a backreference", ""},
    {"r(?=s)", "match r only if s matches", "label(?=:)"},
    {"r(?!s)", "match r only if s does not match", "kit(?!ten)"},
};

constexpr int kOpWidth = 10, kMeaningWidth = 45, kExampleWidth = 14;

std::string cell(std::string_view text, int width) {
  std::string s;
  if (!text.empty()) s = "  " + std::string(text);
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

std::string rule(char left, char tee, char right) {
  std::string s(1, left);
  s.append(kOpWidth, kDHorz);
  s += tee;
  s.append(kMeaningWidth, kDHorz);
  s += tee;
  s.append(kExampleWidth, kDHorz);
  s += right;
  return s;
}

}  // namespace

std::vector<std::string> regex_help_box() {
  std::vector<std::string> rows;
  rows.push_back(rule(kDTopLeft, kDTeeDown, kDTopRight));
  for (const RegexRow& r : kRegexRows) {
    std::string s(1, kDVert);
    s += cell(r.op, kOpWidth);
    s += kSVert;
    s += cell(r.meaning, kMeaningWidth);
    s += kSVert;
    s += cell(r.example, kExampleWidth);
    s += kDVert;
    rows.push_back(s);
  }
  rows.push_back(rule(kDBotLeft, kDTeeUp, kDBotRight));
  return rows;
}

}  // namespace wyr
