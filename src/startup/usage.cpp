/*
 * Builds the usage text once and hands out a reference to it. The help answer prints every line,
 * and the version answer prints only the first line, the banner. WYR_VERSION is joined into the
 * banner by string-literal concatenation at compile time.
 */
#include "startup/usage.h"

#include <string_view>

namespace wyr {

// Returns a function-local static, so every caller shares one vector built on the first call.
// Since C++11 that first construction is thread-safe, and nothing here changes the text
// afterwards.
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
      // Newer options, kept apart so that the list above reads as it always has.
      "",
      "More options (prefixed and applied as those above):",
      "   u              UTF-8 text (u- 8-bit code page 437; u* as configured)",
  };
  // The reference stays valid until the program exits, so callers may keep it.
  return lines;
}

}  // namespace wyr
