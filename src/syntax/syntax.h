// Syntax highlighting: languages read from "wyr.shl" files, the state each line carries about
// comments, strings and preprocessor directives that run over line ends, and the colours of a
// line's characters.
//
// A language is read from the file the first time a file needs it and stays loaded for the run.
// A language may name a parent: it then shares the parent's lexical rules and falls back to
// the parent's keywords and key bindings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/keymap_tree.h"
#include "core/records.h"

namespace wyr {

// Character classes of a language.
constexpr uint8_t SC_START = 0x01;    // may start a word
constexpr uint8_t SC_WORD = 0x02;     // may be inside a word
constexpr uint8_t SC_NUMBER = 0x04;   // may be inside a number
constexpr uint8_t SC_BINARY = 0x08;
constexpr uint8_t SC_OCTAL = 0x10;
constexpr uint8_t SC_DECIMAL = 0x20;
constexpr uint8_t SC_HEX = 0x40;

// How a number kind is marked: nothing, a prefix (0x) or a suffix (h).
enum class Mark : uint8_t { None, Prefix, Suffix };
struct NumberMark {
  Mark mode = Mark::None;
  char text[3] = {};  // one or two characters, lower case
};

// A string or comment with delimiters of several characters, or with a delimiter made up where
// it opens: the opener is open_head, then (when delimited) a run of delimiter characters, then
// open_tail; the closer is close_head, the same run, close_tail. It runs over line ends.
struct LongRule {
  std::string open_head, open_tail, close_head, close_tail;
  bool delimited = false;
  bool delimiter_char[256] = {};
  bool comment = false;      // coloured as a comment, else as a string
  bool escape = true;        // the language's escape character works inside
  std::string interpolate;   // opens code inside, up to the matching }
  bool nest = false;         // a comment inside it opens a comment within (/* /* */ */)
};
// At most this many long strings and comments per language (the line state has 4 bits for them,
// the last value being a heredoc).
constexpr int MAX_LONG_RULES = 14;
constexpr int HEREDOC_RULE = 15;

// The lexical rules of a language (shared with the languages that name it as their parent).
struct SyntaxRules {
  char line_comment[2][5] = {};
  char block_open[2][5] = {};
  char block_close[2][5] = {};
  uint8_t function_char = 0;
  uint8_t string_open = 0, string_close = 0, string_span = 0;
  bool string_newline = false;
  uint8_t char_open = 0, char_close = 0, char_span = 0;
  bool char_newline = false;
  int char_max = 2;  // characters allowed inside a character literal, plus one; 0 unlimited
  uint8_t escape = 0;
  NumberMark binary, octal, hex;
  char preproc[3] = {};
  uint8_t preproc_span = 0;
  bool ignore_case = false;
  uint8_t chars[256] = {};
  std::vector<LongRule> longs;
  std::string heredoc;                    // the here-document operator (<<), or empty
  uint8_t regex = 0;                      // opens a regular expression where an operand may be
  std::vector<std::string> regex_after;   // words after which an operand may be
  bool lifetime = false;                  // a quote and a word without its closing quote is a name
  uint8_t string_variable = 0;            // $name and ${...} inside a string are not string
  std::vector<std::string> prefixes;      // words that belong to a quote right after them
  // The delimiters of long strings and heredocs open in line states, by number (from 1).
  mutable std::vector<std::string> delimiters;

  // Worked out from the above by prepare(), for the scan of each line: the characters that may
  // begin something (a comment, a literal, a word, a number), and the delimiters' lengths.
  bool lead[256] = {};
  bool long_lead[256] = {};  // may begin a long string or comment, or a heredoc
  uint8_t line_comment_len[2] = {}, block_open_len[2] = {}, block_close_len[2] = {};
  uint8_t preproc_len = 0;

  SyntaxRules();  // letters start words, digits and hex digits as numbers
  void prepare();
};

// The classes of syntax colours, in the order of their words in the file.
enum class SyntaxColour : uint8_t {
  Normal, Bad, Keyword, Comment, Function, String, Character, Integer, Binary, Octal, Hex, Real,
  Preprocessor, Symbol,
};
constexpr int SYNTAX_COLOURS = 14;
// The colours of the classes, shared by all languages.
extern uint8_t syntax_colours[SYNTAX_COLOURS];
inline uint8_t syntax_colour(SyntaxColour c) { return syntax_colours[static_cast<int>(c)]; }

constexpr int KEYWORD_BUCKETS = 128;
struct Keyword {
  std::string word;
  uint8_t colour;
};

struct SyntaxLanguage {
  std::string name;
  std::vector<Keyword> keywords[KEYWORD_BUCKETS];
  KeyContext keys;  // two-key bindings, two-key macros and pseudo-macros of the language
  std::vector<std::string> user_menu;  // the language's user-menu lines, as written
  int32_t inflate_tabs = -1;           // -1 not set, else 0 off, 1 on, 2 real
  int32_t ptab_size = 0, ltab_size = 0;  // 0 not set
  std::shared_ptr<SyntaxRules> rules;
  SyntaxLanguage* parent = nullptr;
  SyntaxLanguage* next = nullptr;  // the next loaded language

  const SyntaxRules& r() const { return *rules; }
};

// ---- Keywords ----

// The bucket of a word: the same for every ASCII case of it.
int keyword_bucket(std::string_view word);
// The keyword entry of the word in the language (and its parents when asked), or null.
const Keyword* find_keyword(const SyntaxLanguage* language, std::string_view word, bool parents);
// Adds the word with the colour, or gives an existing entry the colour. false when memory ran out.
bool add_keyword(SyntaxLanguage* language, std::string_view word, uint8_t colour);

// ---- Line states ----

// Bits of TextLine::flags (bit 0 is the line's dirty bit and is left alone).
namespace line_state {
constexpr uint16_t comment_opens = 0x0002;
constexpr uint16_t comment_spans = 0x0004;
constexpr uint16_t comment_closes = 0x0008;
constexpr uint16_t string_opens = 0x0010;
constexpr uint16_t string_spans = 0x0020;
constexpr uint16_t string_closes = 0x0040;
constexpr uint16_t char_opens = 0x0080;
constexpr uint16_t char_spans = 0x0100;
constexpr uint16_t char_closes = 0x0200;
constexpr uint16_t preproc = 0x0400;
constexpr uint16_t preproc_starts = 0x0800;
constexpr uint16_t preproc_ends = 0x1000;
constexpr uint16_t continues = 0x2000;
constexpr uint16_t continued = 0x4000;
constexpr uint16_t came_legally = 0x8000;
}  // namespace line_state

// Bits of TextLine::flags2: bit 0 the comment pair open at the end of the line, bit 1 the pair
// open at its start; STATE_KNOWN marks a line whose state was worked out; LONG_* the long string,
// comment or heredoc the line is in: whether it opens on the line, spans it or closes on it, which
// rule (LongRule number + 1, or HEREDOC_RULE) and its delimiter's number. States are worked out
// as lines are shown, from the top of the file down: the lines with STATE_KNOWN are always the
// first lines of the file, so that a line's state can be trusted when the line above it has one.
constexpr uint16_t STATE_KNOWN = 0x0004;
enum LongMode : uint16_t { LONG_NONE = 0, LONG_OPENS = 1, LONG_SPANS = 2, LONG_CLOSES = 3 };
constexpr int LONG_MODE_SHIFT = 3, LONG_RULE_SHIFT = 5, LONG_DELIM_SHIFT = 9;
constexpr uint16_t LONG_MODE_MASK = 0x0018, LONG_RULE_MASK = 0x01E0, LONG_DELIM_MASK = 0xFE00;
constexpr int MAX_DELIMITERS = 127;

// The state of a line after the state of the line above: flags and flags2 as they go into the
// line (the dirty bit taken from `dirty`).
struct LineState {
  uint16_t flags;
  uint16_t flags2;
};
LineState line_state_after(const char* text, int len, uint16_t above_flags, uint16_t above_flags2,
                           uint16_t dirty, const SyntaxRules& rules, bool utf8);
// Computes and stores the state of the line (not a sentinel) from the line above.
void compute_line_state(TextLine* line, const SyntaxRules& rules, bool utf8);
// After the line's text changed: its state and then each following line's until one comes out as
// it was, or the known states end. Nothing when the line above has no state yet. Gives the number
// of following lines whose state changed.
int update_states_from(TextLine* line, const SyntaxLanguage* language, bool utf8);
// The lines from `first` on (count of them) have new text or a new place.
void states_changed(FileRecord* f, TextLine* first, int32_t count);
// Makes sure the line has its state: works out the states of the lines above it that have none
// yet, from the last one that has, down to the line.
void ensure_state(TextLine* line, const SyntaxLanguage* language, bool utf8);
// Every line of the file without a state (a language was given to it afresh).
void forget_states(FileRecord* f);
// Every line of the file in order.
void compute_all_states(FileRecord* f);

// Fills attrs (room for len + 1) with one attribute per byte of the line, from its state and the
// language; gives the attribute for the cells after the text. In UTF-8 text every byte of a
// character that is not ASCII counts as a letter.
uint8_t colour_line(const char* text, int len, uint16_t flags, uint16_t flags2,
                    const SyntaxLanguage* language, bool utf8, uint8_t* attrs);
// The same scan, giving each byte's SyntaxColour class instead of its colour (room for len + 1):
// which bytes lie in comments and literals, whatever colours the user chose.
void classify_line(const char* text, int len, uint16_t flags, uint16_t flags2, const SyntaxLanguage* language,
                   bool utf8, uint8_t* classes);

// ---- Loading ----

// The files searched for languages, in order; an empty one is skipped. The current directory's
// file is listed with its directory (its patterns are taken in that directory).
struct SyntaxFile {
  std::string path;
  std::string pattern_dir;  // prefixed to the file's patterns; empty: as written
};
std::vector<SyntaxFile> syntax_files();
// Whether the current directory's file (by name) may bind keys and macros: the user trusts it.
// Filled at start-up; null trusts it.
extern bool (*syntax_local_trust)(const char* name);
// The shipped definitions, used when neither the current nor the home directory has a file.
// Set at start-up from where the program lives; empty for none.
extern std::string shipped_syntax_file;
// The shipped file for a program in the folder exe_dir (PREFIX/bin gives PREFIX/share/wyr), or
// empty when there is none.
std::string find_shipped_syntax_file(const std::string& exe_dir);

// The loaded language of that name (ASCII case ignored), or null.
SyntaxLanguage* loaded_language(std::string_view name);
// Finds the language in the files and loads it: by name, or (name empty) the first whose
// patterns match file_name. Null when there is none (a named one that is not found is
// reported when report is set).
SyntaxLanguage* load_language(std::string_view name, const char* file_name, bool report);
// Reads a loaded language's section again (its keywords dropped, its own rules reset), and the
// colour section too.
void reload_language(SyntaxLanguage* language);
// Every language name defined in the syntax files, sorted, each once.
std::vector<std::string> language_names();
// Forget every loaded language (at the end of a run; the next run reads the files afresh).
void free_languages();

// Reading one syntax file's text (for tests and the fuzz target): the language of that name is
// loaded from it, or the first whose patterns match file_name when name is empty.
SyntaxLanguage* load_language_from_text(std::string_view text, std::string_view name, const char* file_name);

// ---- Files and windows ----

// Gives the file the language (or none) and computes its lines' states; the language's tab
// settings replace the file's unless fixed_tabs. Highlighting goes on in the window.
void apply_language(WindowRecord* w, SyntaxLanguage* language, bool fixed_tabs);
// Whether the character is part of a word in the window's language.
bool language_word_char(const WindowRecord* w, uint8_t c);
// The key context of the language at depth in the chain of the current window's file (when it
// shows it with highlighting on), else null.
KeyContext* language_key_context(int depth);

}  // namespace wyr
