// File-name patterns: the matcher, the expansion of a pattern into a sorted list of file names,
// the order of names in the directory list, and the pattern help box.
//
// The language: "*" any run of characters, "?" any one character, "[set]" one character of the
// set ("a-z" ranges in either order, "\" makes the next character literal), "[!set]" or "[^set]"
// one character not in it, "a;b" alternatives, "a;b!c;d" a or b but neither c nor d, "!a;b"
// anything but a and b. "..." as a whole path component walks this directory and every one below
// it; the name of a directory stands for its files. ASCII letters match without regard to case;
// other bytes (UTF-8 on this system) must be equal. Outside sets "\" is an ordinary character.
//
// Pattern characters are legal in file names, so a name that exists as given is taken literally;
// only a name that does not exist is treated as a pattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wyr {

// Results of check_sets.
constexpr int SET_OK = 0;
constexpr int SET_ESCAPE_AT_END = 1;  // "\" is the last character of the pattern, inside a set
constexpr int SET_OPEN_RANGE = 2;     // a range with no end: "a-" followed by "]"
constexpr int SET_UNCLOSED = 3;       // a set without its closing "]"
constexpr int SET_EMPTY = 4;          // "[]" (or "[!]", "[^]")

// A list of file names, each the directory part as typed followed by the entry's name.
struct FileList {
  FileList* next;
  std::string name;
};

// The name holds one of "*?[;!".
bool has_pattern(std::string_view name);
// The name holds "..." as a whole path component.
bool has_recursion(std::string_view name);
// The name must go through expand_pattern: it is an existing directory, or it does not exist and
// has pattern characters or a "..." component.
bool needs_expansion(const char* name);

// SET_OK, or the first set error of the pattern. A pattern with an error matches nothing.
int check_sets(std::string_view pattern);
// The name matches the pattern (the whole language, alternatives and exclusions included).
bool match_name(std::string_view pattern, std::string_view name);
// match_name for a directory entry: a name beginning with "." counts as matched only by an
// alternative that itself begins with ".", so "*" passes over hidden entries.
bool match_entry(std::string_view pattern, std::string_view name);
// Some alternative of the pattern (before any "!") begins with ".", so it may match hidden names.
bool admits_hidden(std::string_view pattern);

// Every file the pattern names, in list order: within each directory sorted as the directory
// list sorts (mode.dir_sort), the files of a directory before those of its subdirectories.
// Null when nothing matches, the pattern is empty or has a set error. Ctrl-Break ends the walk
// early, as does running out of memory; the names found until then are returned.
FileList* expand_pattern(const char* pattern);
// Free the node and give the one after it.
FileList* next_name(FileList* node);
void free_file_list(FileList* list);

// The directory list's order of two names (a trailing "/" marks a directory): "../" first,
// directories before files, then by name (sort_mode 0) or by extension (1: names without one
// first, then the extension, then the rest of the name). Letters compare in one case when the
// search case setting ignores case; names still equal are ordered by their bytes.
int compare_names(const char* a, const char* b, int sort_mode);

// The rows of the pattern help box, code-page-437 bytes, each PATTERN_HELP_WIDTH wide.
constexpr int PATTERN_HELP_WIDTH = 58;
std::vector<std::string> pattern_help_box();

}  // namespace wyr
