// Reading languages from "wyr.shl": the colour section at the top of the file, then one section
// per language, read only when a file first needs that language.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "config/config.h"
#include "config/config_reader.h"
#include "config/keymap.h"
#include "core/chars.h"
#include "core/command_names.h"
#include "core/state.h"
#include "core/warning.h"
#include "platform/files.h"
#include "platform/patterns.h"
#include "syntax/syntax.h"

namespace wyr {

std::string shipped_syntax_file;

namespace {

// Every language loaded in this run (state.syntax_list links them, newest first).
std::vector<std::unique_ptr<SyntaxLanguage>> owned;
// The colour section is read once per run, from the file of the first language loaded, before that
// language's own section; reload_language reads it again, and free_languages clears this flag so
// the next run reads it afresh.
bool colours_read = false;
// The 1-based line of the last warning shown, so that a second problem on the same line stays
// quiet and one bad line gives one warning; reload_language and free_languages set it back to 0.
int last_error_line = 0;

// Tokens as the configuration file has them: blank-separated words, "quoted text" with ""
// for a quote, and ";" starting a comment. false for an unclosed quote.
bool tokenize(std::string_view line, std::vector<ConfigToken>* out) {
  // The caller reuses the vector, so it is emptied first; a blank line or one holding only a ;
  // comment gives no tokens and true.
  out->clear();
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == ';') return true;
    // A quoted token is marked so that word_of never takes it for a setting word: "language" in
    // quotes is a keyword, not a section header.
    ConfigToken t{{}, false};
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          // A doubled quote inside a quoted token is one literal quote: "say ""hi""" gives the
          // text say "hi".
          if (i + 1 < line.size() && line[i + 1] == '"') {
            t.text += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        t.text += line[i++];
      }
      // The tokens read so far stay in out, but every caller treats false as an unterminated quote
      // and skips the whole line.
      if (!closed) return false;
    } else {
      // An unquoted token runs to the next blank, so a ; or a quote inside it (a;b, R"*() belongs
      // to the word; ; starts a comment only where a token would begin.
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      t.text = line.substr(start, i - start);
    }
    out->push_back(std::move(t));
  }
}

// One syntax file in memory, its lines without their ends.
struct Source {
  std::vector<std::string> lines;
  std::string pattern_dir;
  std::string path;
};

// Lines end at \n and a \r before it is dropped, so CRLF files read the same; a final newline adds
// no empty last line. Example: "a\r\nb\n" gives "a" and "b". A line's index here plus 1 is its
// line number in warnings.
Source split_lines(std::string_view text) {
  Source s;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    s.lines.push_back(std::move(line));
    at = end + 1;
  }
  return s;
}

bool read_source(const SyntaxFile& f, Source* s) {
  // Binary mode keeps the \r characters, so split_lines is the only place that strips them; a file
  // that cannot be opened is left out of the search.
  std::ifstream in(f.path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  *s = split_lines(text.str());
  // Kept so that patterns_match can put the current directory in front of this file's relative
  // patterns.
  s->pattern_dir = f.pattern_dir;
  s->path = f.path;
  return true;
}

// Shows a warning with the syntax file's 1-based line number; repeats for the same line are
// dropped through last_error_line.
void report(std::string_view text, int line) {
  if (line == last_error_line) return;
  last_error_line = line;
  show_warning(WARN_WARNING, disp.message_line, std::string(text) + ".  line:  " + std::to_string(line));
}

// Every comparison of setting words and language names goes through here; loaded_language, which
// relies on it, ignores ASCII case, so InflateTabs and inflatetabs are the same word.
bool is(std::string_view a, std::string_view b) { return compare_keywords(a, b) == 0; }

// The words that start a line of the file.
enum class Word {
  // The first fourteen values line up with SyntaxColour, so a class word turns into its colour
  // index by a cast (syntax_colours[int(w)]) and is_class is one comparison with Symbol.
  Normal, Bad, Keyword, Comment, Function, String, Character, Integer, Binary, Octal, Hex, Real,
  Preprocessor, Symbol,  // the colour classes, in SyntaxColour order
  Background, Language, Pattern, Case, Escape, StartWord, InWord, InNumber, InflateTabs, PTabSize,
  LTabSize, UserMenu, PseudoMacro, NewLine, SpanLine, Ignore, Match, LongString, LongComment,
  Heredoc, Regex, Prefix, NoEscape, Delimiter, Interpolate, Lifetime, Variable, Nest, None,
};
// Searched in order by word_of; the mixed-case spellings only read better, since matching goes
// through is.
constexpr std::pair<std::string_view, Word> words[] = {
    {"normal", Word::Normal},       {"bad", Word::Bad},
    {"keyword", Word::Keyword},     {"comment", Word::Comment},
    {"function", Word::Function},   {"string", Word::String},
    {"character", Word::Character}, {"integer", Word::Integer},
    {"binary", Word::Binary},       {"octal", Word::Octal},
    {"hex", Word::Hex},             {"real", Word::Real},
    {"preprocessor", Word::Preprocessor}, {"symbol", Word::Symbol},
    {"background", Word::Background}, {"language", Word::Language},
    {"pattern", Word::Pattern},     {"case", Word::Case},
    {"escape", Word::Escape},       {"startword", Word::StartWord},
    {"inword", Word::InWord},       {"innumber", Word::InNumber},
    {"InflateTabs", Word::InflateTabs}, {"PTabSize", Word::PTabSize},
    {"LTabSize", Word::LTabSize},   {"UserMenu", Word::UserMenu},
    {"PseudoMacro", Word::PseudoMacro}, {"newline", Word::NewLine},
    {"spanline", Word::SpanLine},   {"ignore", Word::Ignore},
    {"match", Word::Match},
    {"longstring", Word::LongString}, {"longcomment", Word::LongComment},
    {"heredoc", Word::Heredoc},     {"regex", Word::Regex},
    {"prefix", Word::Prefix},       {"noescape", Word::NoEscape},
    {"delimiter", Word::Delimiter}, {"interpolate", Word::Interpolate},
    {"lifetime", Word::Lifetime},   {"variable", Word::Variable},
    {"nest", Word::Nest},
};

// Quoted tokens are never setting words; an unknown word gives None, which statement then tries as
// a key name and then as a colour.
Word word_of(const ConfigToken& t) {
  if (t.quoted) return Word::None;
  for (const auto& [name, w] : words)
    if (is(name, t.text)) return w;
  return Word::None;
}

bool is_class(Word w) { return w <= Word::Symbol; }

bool alnum(uint8_t c) { return char_class[c] & (CC_UPPER | CC_LOWER | CC_DIGIT); }

// The line numbers of a file's language sections and the words of each one's header.
struct Header {
  // Zero-based index into Source::lines; reports add 1 to get the header's line number, or 2 for
  // the line after it.
  size_t index;  // of the `language` line
  std::string name;
  std::string parent;
};
std::vector<Header> headers(const Source& s) {
  std::vector<Header> out;
  std::vector<ConfigToken> t;
  for (size_t i = 0; i < s.lines.size(); ++i) {
    // Lines with an unclosed quote or fewer than two tokens are not headers, so a bare language
    // line starts no section here, although read_colours and SectionReader::read still stop at it.
    if (!tokenize(s.lines[i], &t) || t.size() < 2 || word_of(t[0]) != Word::Language) continue;
    Header h{i, t[1].text, {}};
    // With three or four tokens the last one is the parent: language cpp c gives parent c; with
    // two, or five and more, no parent is taken.
    if (t.size() == 3 || t.size() == 4) h.parent = t.back().text;
    out.push_back(std::move(h));
  }
  return out;
}

// The patterns line after a section's header: its index, or 0 (with the error shown) when the
// next non-empty line is not one.
size_t pattern_line(const Source& s, size_t header, std::vector<ConfigToken>* t) {
  // Blank and comment-only lines are skipped; the first other line must be pattern with at least
  // one pattern. 0 can mean failure because a patterns line lies after its header, so its index is
  // at least 1.
  for (size_t i = header + 1; i < s.lines.size(); ++i) {
    if (!tokenize(s.lines[i], t)) break;
    if (t->empty()) continue;
    if (word_of((*t)[0]) == Word::Pattern && t->size() >= 2) return i;
    break;
  }
  // header is a zero-based index, so header + 2 is the 1-based number of the line right after the
  // header.
  report("Expecting \"pattern\" after \"language\"", static_cast<int>(header) + 2);
  return 0;
}

bool patterns_match(const Source& s, const std::vector<ConfigToken>& t, const char* file_name) {
  // Token 0 is the word pattern itself, so patterns start at 1 and the first one that matches
  // wins.
  for (size_t k = 1; k < t.size(); ++k) {
    std::string p = t[k].text;
    if (!s.pattern_dir.empty() && !p.empty() && p[0] != '/') p = s.pattern_dir + p;
    if (match_name(p, file_name)) return true;
  }
  return false;
}

// The colour section: from the top of the file to its first `language` line.
void read_colours(const Source& s) {
  // Colour lines are parsed against this background; a background line changes it for the lines
  // below. Example: an attribute of 0x17 sets the background to (0x17 >> 4) & 0x0F = 1.
  int background = 1;
  std::vector<ConfigToken> t;
  for (size_t i = 0; i < s.lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    if (!tokenize(s.lines[i], &t)) {
      report("Unterminated quote", line);
      continue;
    }
    if (t.empty()) continue;
    const Word w = word_of(t[0]);
    // The colour section ends at the first language line, even a bare one, whatever follows.
    if (w == Word::Language) break;
    if (t.size() < 2) {
      report("Setting without value", line);
      continue;
    }
    if (!is_class(w) && w != Word::Background) {
      report("Expecting a color setting", line);
      continue;
    }
    const char* problem = nullptr;
    // Token 0 is the class or background word, so the colour words start at token 1.
    const int attr = config::parse_colour_words(t, 1, background, &problem);
    if (attr < 0) {
      report("Expecting a color setting", line);
      continue;
    }
    if (w == Word::Background)
      background = (attr >> 4) & 0x0F;
    else
      syntax_colours[static_cast<int>(w)] = static_cast<uint8_t>(attr);
  }
}

// Characters of a startword/inword/innumber list, "a-z" ranges included.
template <typename F>
void each_char(std::string_view text, F f) {
  // A range needs three characters a-b; a reversed one z-a is read as a-z, and a - at either end
  // is itself. Example: "a-c_" gives a, b, c and _.
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (i + 2 < text.size() && text[i + 1] == '-') {
      uint8_t a = c, b = static_cast<uint8_t>(text[i + 2]);
      if (a > b) std::swap(a, b);
      // k is an int so that a range ending at 0xFF stops; a uint8_t counter would wrap to 0 and
      // never pass b.
      for (int k = a; k <= b; ++k) f(static_cast<uint8_t>(k));
      i += 2;
    } else {
      f(c);
    }
  }
}

// Reading one language section into its language.
struct SectionReader {
  SyntaxLanguage* l;
  int line = 0;
  // Once adding a keyword fails, every later keyword of this section is skipped and the warning is
  // shown once.
  bool out_of_memory = false;
  const Source* source = nullptr;
  int bindings_allowed = -1;  // the source may bind keys: -1 not asked yet

  SyntaxRules& r() { return *l->rules; }
  void error(std::string_view text) { report(text, line); }

  void keywords(const std::vector<ConfigToken>& t, size_t from, uint8_t colour) {
    // Empty tokens (written as "") are skipped, so no empty keyword is ever added.
    for (size_t k = from; k < t.size() && !out_of_memory; ++k)
      if (!t[k].text.empty() && !add_keyword(l, t[k].text, colour)) {
        error("Out of memory");
        out_of_memory = true;
      }
  }

  // A setting word used as a keyword list: its first argument starts like a word.
  bool keyword_list(Word w, const std::string& arg) {
    // Example: string str char lists keywords, while string " sets the delimiters because " cannot
    // start a word.
    if (arg.empty() || !(r().chars[static_cast<uint8_t>(arg[0])] & SC_START)) return false;
    if (w == Word::Binary || w == Word::Octal || w == Word::Hex)
      return !((arg.size() > 1 && arg[1] == '-') || (arg.size() > 2 && arg[2] == '-'));
    return true;
  }

  void comment(const std::vector<ConfigToken>& t) {
    // Each of the one or two tokens checked fits the five-byte slots with its terminator, which
    // the strcpy calls below count on.
    for (size_t k = 1; k < std::min<size_t>(t.size(), 3); ++k)
      if (t[k].text.empty() || t[k].text.size() > 4) return error("Only one to four characters allowed");
    // One token is a line comment in the first free of the two slots; two tokens are a block
    // comment's opener and closer, stored as a pair.
    if (t.size() == 2) {
      for (auto& slot : r().line_comment)
        if (!slot[0]) {
          std::strcpy(slot, t[1].text.c_str());
          return;
        }
      return error("Only two line comments allowed");
    }
    for (int p = 0; p < 2; ++p)
      if (!r().block_open[p][0]) {
        std::strcpy(r().block_open[p], t[1].text.c_str());
        std::strcpy(r().block_close[p], t[2].text.c_str());
        return;
      }
    error("Only two multi-line comments allowed");
  }

  // string, character and preprocessor: delimiters and options.
  void delimited(Word w, const std::vector<ConfigToken>& t) {
    const std::string& d = t[1].text;
    const bool pre = w == Word::Preprocessor;
    if (d.empty() || d.size() > 2) return error("Only one or two characters allowed");
    for (char c : d)
      if (alnum(static_cast<uint8_t>(c))) return error("Expecting one non-alphanumeric character");
    // A one-character delimiter closes with itself; a two-character token such as <> gives opener
    // and closer.
    uint8_t open = static_cast<uint8_t>(d[0]), close = static_cast<uint8_t>(d.size() == 2 ? d[1] : d[0]);
    size_t k = 2;
    // After a one-character delimiter, a following one-character token that is neither a setting
    // word nor a digit is the closer: string < >. The preprocessor never takes a separate closer.
    if (!pre && d.size() == 1 && k < t.size() && t[k].text.size() == 1 && word_of(t[k]) == Word::None &&
        !(char_class[static_cast<uint8_t>(t[k].text[0])] & CC_DIGIT)) {
      close = static_cast<uint8_t>(t[k].text[0]);
      if (alnum(close)) return error("Expecting one non-alphanumeric character");
      ++k;
    }
    bool newline = false, lifetime = false;
    uint8_t span = 0, variable = 0;
    int max = -1;
    for (; k < t.size(); ++k) {
      const Word o = word_of(t[k]);
      // Options: newline (not for the preprocessor), lifetime (character only), variable X (string
      // only), spanline X, and for character a number for its length.
      if (o == Word::NewLine && !pre) {
        newline = true;
      } else if (o == Word::Lifetime && w == Word::Character) {
        lifetime = true;
      } else if (o == Word::Variable && w == Word::String && k + 1 < t.size()) {
        const std::string& x = t[++k].text;
        if (x.size() != 1 || alnum(static_cast<uint8_t>(x[0]))) return error("Expecting one non-alphanumeric character");
        variable = static_cast<uint8_t>(x[0]);
      } else if (o == Word::SpanLine && k + 1 < t.size()) {
        const std::string& x = t[++k].text;
        if (x.size() != 1 || alnum(static_cast<uint8_t>(x[0]))) return error("Expecting one non-alphanumeric character");
        span = static_cast<uint8_t>(x[0]);
      } else if (w == Word::Character && !t[k].text.empty() &&
                 (char_class[static_cast<uint8_t>(t[k].text[0])] & CC_DIGIT)) {
        const int n = std::atoi(t[k].text.c_str());
        // Stored one above the count, as char_max expects: character ' 4 gives 5; 0 gives 0, no
        // limit; anything above 1000 is held at 1001.
        max = n <= 0 ? 0 : std::min(n, 1000) + 1;
      } else {
        return error("Setting is in the wrong place");
      }
    }
    // The rules are written only after every option parsed, so a line with an error leaves the
    // earlier settings in place.
    SyntaxRules& R = r();
    if (pre) {
      std::memset(R.preproc, 0, sizeof R.preproc);
      // preproc has three bytes and d at most two, so the memset keeps it terminated.
      std::memcpy(R.preproc, d.data(), d.size());
      R.preproc_span = span;
    } else if (w == Word::String) {
      R.string_open = open, R.string_close = close, R.string_newline = newline, R.string_span = span;
      R.string_variable = variable;
    } else {
      R.char_open = open, R.char_close = close, R.char_newline = newline, R.char_span = span;
      R.lifetime = lifetime;
      // Without a number the earlier char_max stays, 2 by default.
      if (max >= 0) R.char_max = max;
    }
  }

  // longstring/longcomment OPEN CLOSE [noescape] [interpolate TEXT] [nest] [delimiter CHARS...]:
  // a * in OPEN and CLOSE stands for a delimiter made of the CHARS, chosen where the string
  // opens; nest: a comment opened inside the comment is closed before it.
  void long_rule(Word w, const std::vector<ConfigToken>& t) {
    if (t.size() < 3) return error("Setting without value");
    if (r().longs.size() >= MAX_LONG_RULES) return error("Too many long strings and comments");
    LongRule l;
    l.comment = w == Word::LongComment;
    // Long comments start without escapes and long strings with them; noescape turns them off for
    // either.
    l.escape = !l.comment;
    const std::string& open = t[1].text;
    const std::string& close = t[2].text;
    // With a delimiter option a * stands for the delimiter; without one it is itself (/* */).
    const bool made_up = std::any_of(t.begin() + 3, t.end(), [](const ConfigToken& x) { return word_of(x) == Word::Delimiter; });
    const size_t so = made_up ? open.find('*') : std::string::npos, sc = made_up ? close.find('*') : std::string::npos;
    // Both or neither must hold a *, and it may not open the opener, so the opener always has a
    // fixed head to look for. Example: longstring R"*( )*" delimiter a-z gives open head R", open
    // tail (, close head ) and close tail ".
    if ((so == std::string::npos) != (sc == std::string::npos) || open.empty() || close.empty() || so == 0 ||
        open.size() > 8 || close.size() > 8)
      return error("Expecting an opening and a closing delimiter");
    l.delimited = so != std::string::npos;
    l.open_head = open.substr(0, so);
    l.close_head = close.substr(0, sc);
    if (l.delimited) {
      l.open_tail = open.substr(so + 1);
      l.close_tail = close.substr(sc + 1);
    }
    for (size_t k = 3; k < t.size(); ++k) {
      const Word o = word_of(t[k]);
      if (o == Word::NoEscape) {
        l.escape = false;
      } else if (o == Word::Nest && l.comment && !l.delimited) {
        l.nest = true;
      } else if (o == Word::Interpolate && k + 1 < t.size() && !l.comment) {
        l.interpolate = t[++k].text;
      } else if (o == Word::Delimiter && k + 1 < t.size() && l.delimited) {
        // Every token after delimiter is read as delimiter characters, so delimiter has to be the
        // last option.
        for (++k; k < t.size(); ++k) each_char(t[k].text, [&](uint8_t c) { l.delimiter_char[c] = true; });
      } else {
        return error("Setting is in the wrong place");
      }
    }
    r().longs.push_back(std::move(l));
  }

  void number_mark(Word w, const std::string& m) {
    NumberMark& mark = w == Word::Binary ? r().binary : w == Word::Octal ? r().octal : r().hex;
    // A trailing - makes a prefix and a leading one a suffix: hex 0x- is the prefix 0x, hex -h the
    // suffix h; a bare - or -x- is rejected.
    const bool prefix = !m.empty() && m.back() == '-', suffix = !m.empty() && m.front() == '-';
    if (prefix && suffix) return error("Number cannot be both prefix and suffix");
    const std::string chars = prefix ? m.substr(0, m.size() - 1) : suffix ? m.substr(1) : "";
    if ((!prefix && !suffix) || chars.empty() || chars.size() > 2) return error("Number requires a prefix or suffix");
    // Reset first, so a later mark replaces the old one and a shorter text leaves no old character
    // behind.
    mark = NumberMark{};
    mark.mode = prefix ? Mark::Prefix : Mark::Suffix;
    for (size_t k = 0; k < std::min<size_t>(chars.size(), 2); ++k) mark.text[k] = static_cast<char>(to_lower(static_cast<uint8_t>(chars[k])));
  }

  void tab_size(int32_t* field, const std::string& v) {
    // atoi stops at the first non-digit, so 8x reads as 8; the value must begin with a digit and
    // lie in 1 to 80.
    const int n = std::atoi(v.c_str());
    if (v.empty() || !(char_class[static_cast<uint8_t>(v[0])] & CC_DIGIT) || n < 1 || n > 80) return error("Tab error");
    *field = static_cast<int32_t>(n);
  }

  // A configuration line (a two-key binding or macro, a pseudo-macro) in the language's keys.
  void config_line(const std::string& text) {
    // Key bindings and macros can run commands: those of the current directory's file only
    // once the user trusts it (its colours and words are read either way).
    if (bindings_allowed < 0)
      bindings_allowed = !source || source->pattern_dir.empty() || !syntax_local_trust ||
                         syntax_local_trust("wyr.shl");
    // Decided once per section: the first binding asks syntax_local_trust and its answer covers
    // the rest. Only the current directory's file has a pattern_dir, so home and shipped files are
    // never asked.
    if (!bindings_allowed) return;
    // The shared configuration reader is pointed at the language's key context only for this line
    // and set back after it.
    config::reader.target = &l->keys;
    config::reader.syntax_file = true;
    config::reader.line = line;
    read_config_line(text, nullptr);
    config::reader.syntax_file = false;
    config::reader.target = nullptr;
  }

  void statement(const std::string& text, const std::vector<ConfigToken>& t) {
    const Word w = word_of(t[0]);
    if (t.size() < 2) return error("Setting without value");
    // Keywords keep the colour value, not the class, so they carry the colours set by the colour
    // section read before this section.
    if (is_class(w)) {
      const bool setting = w == Word::Comment || w == Word::Function || w == Word::String ||
                           w == Word::Character || w == Word::Preprocessor || w == Word::Binary ||
                           w == Word::Octal || w == Word::Hex;
      // Class words that also name a setting go through keyword_list; the others, such as keyword
      // or real, always list keywords.
      if (!setting || keyword_list(w, t[1].text))
        return keywords(t, 1, syntax_colours[static_cast<int>(w)]);
      switch (w) {
        case Word::Comment: return comment(t);
        case Word::Function:
          if (t[1].text.size() != 1) return error("Only one character allowed");
          r().function_char = static_cast<uint8_t>(t[1].text[0]);
          return;
        case Word::Binary: case Word::Octal: case Word::Hex: return number_mark(w, t[1].text);
        default: return delimited(w, t);
      }
    }
    switch (w) {
      case Word::Escape:
        if (t[1].text.size() != 1 || alnum(static_cast<uint8_t>(t[1].text[0])))
          return error("Expecting one non-alphanumeric character");
        r().escape = static_cast<uint8_t>(t[1].text[0]);
        return;
      case Word::Case:
        if (is(t[1].text, "ignore")) r().ignore_case = true;
        else if (is(t[1].text, "match")) r().ignore_case = false;
        else error("Case setting not recognized");
        return;
      case Word::StartWord: case Word::InWord: case Word::InNumber:
        for (size_t k = 1; k < t.size(); ++k)
          each_char(t[k].text, [&](uint8_t c) {
            // The bits are added, never cleared, so several lines add up on top of the defaults
            // from the SyntaxRules constructor.
            if (w == Word::StartWord) r().chars[c] |= SC_START;
            else if (w == Word::InWord) r().chars[c] |= SC_WORD;
            else {
              const uint8_t bits = 0x7C | 0x80;  // every number bit, and free to end a number
              r().chars[c] |= bits;
              // Both cases get the bits, so innumber a-f also covers A-F.
              r().chars[to_lower(c)] |= bits;
              r().chars[to_upper(c)] |= bits;
            }
          });
        return;
      case Word::InflateTabs:
        if (is(t[1].text, "Off")) l->inflate_tabs = 0;
        else if (is(t[1].text, "On")) l->inflate_tabs = 1;
        else if (is(t[1].text, "Real")) l->inflate_tabs = 2;
        else error("Inflate tabs error");
        return;
      case Word::PTabSize: return tab_size(&l->ptab_size, t[1].text);
      case Word::LTabSize: return tab_size(&l->ltab_size, t[1].text);
      // The whole line is kept as written, its first word included.
      case Word::UserMenu: l->user_menu.push_back(text); return;
      case Word::LongString: case Word::LongComment: return long_rule(w, t);
      case Word::Heredoc:
        // An empty quoted token is allowed and turns the here-document operator off.
        if (t[1].text.size() > 3) return error("Only one to three characters allowed");
        r().heredoc = t[1].text;
        return;
      case Word::Regex:
        if (t[1].text.size() != 1 || alnum(static_cast<uint8_t>(t[1].text[0])))
          return error("Expecting one non-alphanumeric character");
        r().regex = static_cast<uint8_t>(t[1].text[0]);
        // Words after the regex character are added to regex_after; a second regex line replaces
        // the character but keeps adding words.
        for (size_t k = 2; k < t.size(); ++k) r().regex_after.push_back(t[k].text);
        return;
      case Word::Prefix:
        for (size_t k = 1; k < t.size(); ++k) r().prefixes.push_back(t[k].text);
        return;
      case Word::PseudoMacro: return config_line(text);
      // These words are options of other settings and mean nothing at the start of a line.
      case Word::Background: case Word::Pattern: case Word::NewLine: case Word::SpanLine:
      case Word::Ignore: case Word::Match: case Word::NoEscape: case Word::Delimiter:
      case Word::Interpolate: case Word::Lifetime: case Word::Variable: case Word::Nest:
        return error("Setting is in the wrong place");
      default: break;
    }
    // An unquoted first token that names a key must be the key bound to the two-key command; the
    // line then goes to the configuration reader as a two-key binding or macro.
    if (!t[0].quoted) {
      if (const int key = parse_key_name(t[0].text); key >= 0) {
        if (lookup_key(key) == cmd::TwoCharKey) return config_line(text);
        return error("Syntax macro requires two-key");
      }
    }
    // A colour and the keywords that take it.
    const char* problem = nullptr;
    // What is left must be a colour followed by its keywords, parsed against background 1.
    const int attr = config::parse_colour_words(t, 0, 1, &problem);
    if (attr < 0) return error("Unrecognized syntax setting");
    size_t from = 1;
    // When the second word is On the colour takes three tokens, so the keywords start at the
    // fourth.
    if (t.size() > 2 && is(t[1].text, "On")) from = 3;
    keywords(t, from, static_cast<uint8_t>(attr));
  }

  // The body from line index `from` to the next `language` line.
  void read(const Source& s, size_t from) {
    source = &s;
    std::vector<ConfigToken> t;
    // While a pseudo-macro is open every line, language lines included, goes to config_line
    // untokenized; the flag is cleared here and at the end so no macro runs across sections.
    config::reader.in_macro = false;
    size_t i = from;
    for (; i < s.lines.size(); ++i) {
      line = static_cast<int>(i) + 1;
      const std::string& text = s.lines[i];
      if (config::reader.in_macro) {
        config_line(text);
        continue;
      }
      if (!tokenize(text, &t)) {
        error("Unterminated quote");
        continue;
      }
      if (t.empty()) continue;
      // The section ends at the next language line, even a bare one.
      if (word_of(t[0]) == Word::Language) break;
      statement(text, t);
    }
    // Runs once all statements are in, since the lead tables come from the final characters and
    // delimiters; a child writes into its parent's shared rules, so they are prepared again.
    l->rules->prepare();
    if (config::reader.in_macro) {
      // An open macro keeps the loop from stopping at a language line, so i is the line count here
      // and the error names one past the file's last line.
      line = static_cast<int>(i) + 1;
      config::reader.syntax_file = true;
      config::reader.line = line;
      error("Unexpected end of file");
      config::finish_macro_at_end();
      config::reader.syntax_file = false;
      config::reader.in_macro = false;
    }
  }
};

SyntaxLanguage* find_loaded(std::string_view name) {
  // Walks state.syntax_list, newest first.
  for (SyntaxLanguage* l = state.syntax_list; l; l = l->next)
    if (is(l->name, name)) return l;
  return nullptr;
}

// load_named and load_from call each other to load parents first.
SyntaxLanguage* load_from(const std::vector<Source>& sources, size_t file, const Header& h, size_t body, int depth);

// A language by name from the sources, starting with the given one, then the others.
SyntaxLanguage* load_named(const std::vector<Source>& sources, size_t first, std::string_view name, int depth) {
  // A language already loaded is never read again in this run.
  if (SyntaxLanguage* l = find_loaded(name)) return l;
  for (size_t n = 0; n < sources.size(); ++n) {
    // Files are tried from first round to the end and then from the start, so a parent is sought
    // first in the child's own file. Example: three files and first 1 give the order 1, 2, 0.
    const size_t k = (first + n) % sources.size();
    for (const Header& h : headers(sources[k]))
      if (is(h.name, name)) {
        std::vector<ConfigToken> t;
        const size_t p = pattern_line(sources[k], h.index, &t);
        // The first section with that name decides: without its patterns line the search stops
        // instead of trying later files.
        if (!p) return nullptr;
        return load_from(sources, k, h, p + 1, depth);
      }
  }
  return nullptr;
}

SyntaxLanguage* load_from(const std::vector<Source>& sources, size_t file, const Header& h, size_t body, int depth) {
  // Another file's section of the same name gives the language already loaded.
  if (SyntaxLanguage* l = find_loaded(h.name)) return l;
  const Source& s = sources[file];
  SyntaxLanguage* parent = nullptr;
  // A language naming itself as parent is read as having none.
  if (!h.parent.empty() && !is(h.parent, h.name)) {
    // A chain of parents that comes back on itself ends here.
    if (depth < 16) parent = load_named(sources, file, h.parent, depth + 1);
    if (!parent) {
      report("Language '" + h.parent + "' not found", static_cast<int>(h.index) + 1);
      return nullptr;
    }
  }
  auto l = std::make_unique<SyntaxLanguage>();
  l->name = h.name;
  init_key_context(l->keys);
  l->parent = parent;
  // A child shares its parent's rules object: its lexical settings are written into the parent's
  // rules too.
  l->rules = parent ? parent->rules : std::make_shared<SyntaxRules>();
  // The user menu is copied from the parent at load time; the child's own lines are added after.
  if (parent) l->user_menu = parent->user_menu;
  SyntaxLanguage* raw = l.get();
  owned.push_back(std::move(l));
  // Linked in after its parents are loaded, so parents sit later in the list than their children.
  raw->next = state.syntax_list;
  state.syntax_list = raw;
  if (!colours_read) {
    colours_read = true;
    read_colours(s);
  }
  // A fresh reader per section, so the trust question is asked again for each.
  SectionReader{raw}.read(s, body);
  return raw;
}

// The files are read from disk on every call, so edits show at the next load or reload; unreadable
// ones are dropped.
std::vector<Source> read_sources() {
  std::vector<Source> out;
  for (const SyntaxFile& f : syntax_files()) {
    Source s;
    if (read_source(f, &s)) out.push_back(std::move(s));
  }
  return out;
}

SyntaxLanguage* load_by(const std::vector<Source>& sources, std::string_view name, const char* file_name) {
  // By name the search starts at the first file; by file name the first section, in file order,
  // whose patterns match wins, so the current directory's file comes before the home one.
  if (!name.empty()) return load_named(sources, 0, name, 0);
  if (!file_name || !*file_name) return nullptr;
  std::vector<ConfigToken> t;
  for (size_t k = 0; k < sources.size(); ++k)
    for (const Header& h : headers(sources[k])) {
      const size_t p = pattern_line(sources[k], h.index, &t);
      // A section without a patterns line is skipped, its error shown, and the search goes on.
      if (p && patterns_match(sources[k], t, file_name)) return load_from(sources, k, h, p + 1, 0);
    }
  return nullptr;
}

}  // namespace

// Null until start-up sets it; while null, config_line allows bindings from any file.
bool (*syntax_local_trust)(const char* name) = nullptr;

std::vector<SyntaxFile> syntax_files() {
  std::vector<SyntaxFile> out;
  std::string cwd = current_dir();
  // A trailing / so that file names and patterns can be appended.
  if (!cwd.empty() && cwd.back() != '/') cwd += '/';
  const std::string home = state.home_dir;
  const std::string here = cwd + "wyr.shl", there = home + "wyr.shl";
  // When the current directory is the home directory its file is listed once, as the home file,
  // with no pattern directory.
  const bool same = !home.empty() && cwd == home;
  if (!same && !cwd.empty() && access(here.c_str(), R_OK) == 0) out.push_back({here, cwd});
  if (!home.empty() && access(there.c_str(), R_OK) == 0) out.push_back({there, ""});
  if (out.empty() && !shipped_syntax_file.empty() && access(shipped_syntax_file.c_str(), R_OK) == 0)
    out.push_back({shipped_syntax_file, ""});
  return out;
}

std::string find_shipped_syntax_file(const std::string& exe_dir) {
  std::string dir = exe_dir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  // Example: /usr/bin gives /usr/bin/../share/wyr/wyr.shl; the path is not shortened.
  const std::string p = dir + "../share/wyr/wyr.shl";
  return access(p.c_str(), R_OK) == 0 ? p : "";
}

SyntaxLanguage* loaded_language(std::string_view name) { return find_loaded(name); }

SyntaxLanguage* load_language(std::string_view name, const char* file_name, bool report_missing) {
  // A named language already loaded needs no file read; a search by file name reads the files,
  // since only their patterns tell which language matches.
  if (!name.empty())
    if (SyntaxLanguage* l = find_loaded(name)) return l;
  SyntaxLanguage* l = load_by(read_sources(), name, file_name);
  // Only a named language is reported; a file with no matching patterns just gets none.
  if (!l && !name.empty() && report_missing)
    show_warning(WARN_WARNING, disp.message_line, "Language '" + std::string(name) + "' not found");
  return l;
}

SyntaxLanguage* load_language_from_text(std::string_view text, std::string_view name, const char* file_name) {
  // One source with empty pattern_dir and path: patterns are used as written and bindings need no
  // trust.
  std::vector<Source> sources{split_lines(text)};
  return load_by(sources, name, file_name);
}

void reload_language(SyntaxLanguage* l) {
  const std::vector<Source> sources = read_sources();
  for (size_t k = 0; k < sources.size(); ++k)
    for (const Header& h : headers(sources[k])) {
      // The first section with the language's name, in file order, is read again.
      if (!is(h.name, l->name)) continue;
      std::vector<ConfigToken> t;
      const size_t p = pattern_line(sources[k], h.index, &t);
      // Without a patterns line the language is left as it was.
      if (!p) return;
      for (auto& b : l->keywords) b.clear();
      // A child shares its parent's rules, so only a language without a parent resets them; a
      // child's settings are read again on top of the shared rules.
      if (!l->parent) {
        // Lines of other files may still carry the numbers of heredoc and raw-string delimiters.
        std::vector<std::string> delimiters = std::move(l->rules->delimiters);
        *l->rules = SyntaxRules{};
        l->rules->delimiters = std::move(delimiters);
      }
      // Tab settings return to not set, so only what the section still says applies.
      l->inflate_tabs = -1;
      l->ptab_size = l->ltab_size = 0;
      l->user_menu = l->parent ? l->parent->user_menu : std::vector<std::string>{};
      // Cleared so that the same problems as last time are shown again.
      last_error_line = 0;
      // Colours first, so the keywords read below take the new colours.
      read_colours(sources[k]);
      SectionReader{l}.read(sources[k], p + 1);
      return;
    }
}

std::vector<std::string> language_names() {
  std::vector<std::string> names;
  for (const Source& s : read_sources())
    for (const Header& h : headers(s))
      if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return is(n, h.name); }))
        names.push_back(h.name);
  // Ordered by compare_keywords, then by bytes for names it finds equal.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int d = compare_keywords(a, b);
    return d != 0 ? d < 0 : a < b;
  });
  return names;
}

void free_languages() {
  // Each language's key context is freed before the languages go.
  for (auto& l : owned) free_key_context(l->keys);
  owned.clear();
  state.syntax_list = nullptr;
  colours_read = false;
  last_error_line = 0;
  static constexpr uint8_t defaults[SYNTAX_COLOURS] = {0x1E, 0x1C, 0x1F, 0x17, 0x1A, 0x1B, 0x1B,
                                                       0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x13, 0x1F};
  // The colour table goes back to its starting values, so the next run's colour section starts
  // from these.
  std::memcpy(syntax_colours, defaults, sizeof defaults);
}

}  // namespace wyr
