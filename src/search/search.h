// Finding and replacing text: the plain search pattern with its Boyer-Moore tables, the line
// searches forwards and backwards, the search driver (options, wrap-around, other files, moving
// to the match) and the find, repeat-find and replace commands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "core/records.h"
#include "screen/help.h"
#include "text/line_changes.h"

namespace wyr {

// Longest search pattern.
constexpr int PATTERN_MAX = 159;

struct SearchPattern {
  char text[PATTERN_MAX + 1];
  char key[PATTERN_MAX + 1];  // the text as lines are compared with it (folded to lower case for
                              // a UTF-8 search that ignores case)
  bool fold_lines = false;    // UTF-8 lines are folded before they are compared
  int32_t length;
  bool undefined = true;      // no pattern has been given yet
  uint8_t skip[256];          // forward: distance from a character to the pattern's last place
  int32_t shift;              // forward step after a mismatch
  int32_t back_skip[256];     // backward: (negative) distance to the pattern's first place
  int32_t back_shift;         // backward step after a mismatch (negative)
};
// The byte comparison table of the search case mode: code-page-437 letters and accents in 8-bit
// text; in UTF-8 text only ASCII letters fold (a byte of a longer character is never equal to
// anything but itself), letters beyond ASCII through SearchPattern::fold_lines.
const uint8_t* search_compare_map();
extern SearchPattern find_pattern;
extern SearchPattern grep_pattern;

// Search options.
constexpr int SEARCH_REGX = 0x01;
constexpr int SEARCH_BACKWARD = 0x02;
constexpr int SEARCH_BLOCK = 0x04;
constexpr int SEARCH_BEGINNING = 0x08;
constexpr int SEARCH_INCREMENTAL = 0x10;
constexpr int SEARCH_ALL_FILES = 0x20;
constexpr int SEARCH_RESULTS = 0x40;

// Store a pattern and build its tables for the current case mode.
void set_find_pattern(const char* text, int len);
// Build the tables again (after the case mode changed).
void prepare_pattern(SearchPattern* p);
void prepare_search_patterns();

// The last match: its line, line number, column (a byte index) and length; the wrapped state
// (0 none, 1 wrapped within the file, -1 moved to another file).
struct MatchState {
  TextLine* line;
  int32_t line_no;
  int32_t col;
  int32_t len;
  int32_t wrapped;
  FileRecord* file;  // the file being searched
};
extern MatchState match;

// Which patterns a search uses: Find's (the find, replace and regular expression commands) or
// the grep's.
enum class PatternSet : uint8_t { Find, Grep };

// Search the set's text pattern from (line, *line_no, *col) towards the end of the file (or
// the beginning), one line at a time, within the limits the search in progress set (the block,
// the end line of a wrapped pass). The line of the match with *line_no and *col set, or null.
TextLine* find_text_forward(TextLine* line, int32_t* line_no, int* col, PatternSet set);
TextLine* find_text_backward(TextLine* line, int32_t* line_no, int* col, PatternSet set);

// Walk the lines of the search in progress like find_text_forward and find_text_backward, with
// find giving the match in one line: the text, its length, the start column (forward the first
// column a match may start at, backward the last), the limits lo..hi the block allows; it
// returns the match column with *len set, -1 for none, or LINE_FIND_STOP to end the search.
constexpr int LINE_FIND_STOP = -2;
using LineFinder = std::function<int(const uint8_t* text, int text_len, int start, int lo, int hi, int* len)>;
TextLine* scan_lines(TextLine* line, int32_t* line_no, int* col, int* len, bool backward, const LineFinder& find);

// The search driver: find the next match with the given options from the window's cursor and
// go there. 0 found, -1 not found (the user was told) or refused.
int search(WindowRecord* w, int flags);

// The regular expression side of the searches (regex_search.cpp): the set chooses the search or
// the grep expression.
// A compiled expression is ready.
bool search_regex_defined(PatternSet set);
// Compile text as the search expression for a command (DefineGrep: the grep's too): 0, or -1
// after telling the user.
int search_regex_compile(const char* text, cmd::CommandId command);
// The expression's text, for messages.
const char* search_regex_text(PatternSet set);
// The text every match of the set's expression holds (in lower case when case is ignored), as
// the compiler worked it out: empty when nothing is certain.
const std::string& search_regex_required(PatternSet set);
// Search a line range like find_text_forward and find_text_backward; *len gets the length.
TextLine* search_regex_forward(TextLine* line, int32_t* line_no, int* col, int* len, PatternSet set);
TextLine* search_regex_backward(TextLine* line, int32_t* line_no, int* col, int* len, PatternSet set);
// The replacement for the last match, with its escapes worked out: the length written to out
// (room bytes), or -1.
int search_regex_replacement(const char* typed, char* out, int room);
// The case mode changed: the search expression is compiled again under it.
void search_regex_prepare();

// DefineGrep and RepeatGrep.
int grep_command(WindowRecord* w, cmd::CommandId command);
// A grep of the command line: the option after its "-" or "+" ("f", "G=", ...), the pattern and
// the names from state.arg_index on. 0 when a window was opened, -1 when none, -2 when the
// expression does not compile (start-up ends).
int command_line_grep(const char* option, WindowRecord* w);
// The grep starts afresh and its loader hook is filled.
void install_grep();

// ISearchForward and ISearchBackward.
int isearch_command(WindowRecord* w, cmd::CommandId command);
// ParenBalance.
int paren_balance(WindowRecord* w, cmd::CommandId);
// A block comment's delimiters.
struct CommentDelimiters {
  std::string open, close;
};
struct BracketHooks {
  // When the window shows highlighting: its language's string and character delimiters and its
  // one-character block comment pairs are added to *pairs (opening member first, two bytes a
  // pair), its longer block comment delimiters to *comments.
  void (*language_pairs)(const WindowRecord* w, std::string* pairs, std::vector<CommentDelimiters>* comments);
};
extern BracketHooks bracket_hooks;

// The patterns and the dialogs start afresh; the search-case toggle's hook is filled.
void install_search();
// The values typed into the search and replace dialogs live in the allocator's memory: they go
// when the editor ends, before that memory does.
void release_search();

// Pieces the commands share.
int find_command(WindowRecord* w, cmd::CommandId);
// RegXForward, RegXBackward and their repeats.
int regex_command(WindowRecord* w, cmd::CommandId);
int replace_string(WindowRecord* w, cmd::CommandId);
// The results window. add_result appends the line of a match (making the window at the first
// one, named after the pattern set last); start_results_entry puts the results window's cursor
// on a new empty line at its end before a repeated search adds to it (refused when w is that
// window); show_results makes it current.
void set_results_pattern(const char* pattern);
int add_result(const FileRecord* f, const TextLine* l, int32_t line_no, int col);
FileRecord* results_file();
// Lines came or went in w's file (a line follower): the entries of every results window that
// name it are renumbered to stay on their matches, once settle_results is called.
void results_follow_lines(WindowRecord* w, int32_t line, int col, int32_t count, LineChange why);
// A block command moved lines first .. first + count - 1 of w's file below `after`.
void results_follow_move(WindowRecord* w, int32_t first, int32_t count, int32_t after);
// The changes noted so far applied to the entries (they wait until the entries are read).
void settle_results();
// Changes noted and not yet applied are dropped (a new run of the editor).
void forget_result_changes();
void forget_results();
int start_results_entry(WindowRecord* w);
void show_results();

// The help box of the replace or grep dialog while it is being edited, by its field and its
// RegX box; None when neither is open or the field has nothing to explain.
HelpBox replace_dialog_help();
HelpBox grep_dialog_help();
HelpBox search_dialog_help(int command);

// DefineSearch and RepeatSearch (by the command).
int search_dialog_command(WindowRecord* w, cmd::CommandId);
// The dialogs' fields emptied and their check boxes unticked; no options saved.
void reset_replace_dialog();
void reset_search_dialog();
// The byte index of the window's cursor in its line.
int cursor_index(const WindowRecord* w);
// Put the cursor on a match (after it with to_end) and highlight it; the match state follows.
void go_to_match(WindowRecord* w, TextLine* line, int32_t line_no, int col, int len, bool to_end = false);
// The search's limits for one pass, and the start it needs; used by the driver and the replace
// loop. begin_scope sets the lines a search may visit (the block's lines with the block option,
// else the whole file); set_pass_lines narrows one pass (a wrapped pass ends at its start line).
void begin_scope(const FileRecord* f, int flags);
void set_pass_lines(int32_t first, int32_t last);
int32_t scope_first();
int32_t scope_last();
// The next match from a position (the start column as the driver means it: forward the first
// column a match may start at, backward the last), with the options' edges, other files and
// wrap-around; *wrapped and *in_file tell where it was found. Asks nothing.
TextLine* find_next(const FileRecord* f, int flags, TextLine* start, int32_t start_no, int start_col,
                    int32_t* n, int* col, int* len, int32_t* wrapped, FileRecord** in_file);
// Whether a wrapped search goes on: always outside a macro; a playing macro's Wrap or NoWrap
// decides, and a macro with neither has the user asked.
bool wrap_answer();
// Find from a position with the set's pattern (text or expression); *len gets the length.
TextLine* find_from(TextLine* line, int32_t* line_no, int* col, int* len, bool backward, bool regx, PatternSet set);

}  // namespace wyr
