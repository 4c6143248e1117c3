// Language definitions and the colours of lines: small definitions, lines, and the class of
// each byte's colour written as one letter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/keymap.h"
#include "core/chars.h"
#include "core/state.h"
#include "core/warning.h"
#include "syntax/syntax.h"
#include "support/caught_warnings.h"

namespace wyr {
namespace {

// One letter per colour class, in SyntaxColour order.
constexpr char kLetters[] = "NBKCFSHIboxRPY";

std::vector<std::string>& warnings = testing::caught_warnings;

class SyntaxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    disp.ncols = 80;
    disp.nlines = 25;
    reset_char_tables();
    reset_key_map();
    free_languages();
    // Every class a colour of its own, so that the letters tell them apart.
    for (int k = 0; k < SYNTAX_COLOURS; ++k) syntax_colours[k] = static_cast<uint8_t>(0x40 + k);
    catch_ = std::make_unique<testing::CatchWarnings>();
  }
  void TearDown() override {
    catch_.reset();
    free_languages();
    reset_key_map();
    reset_state();
  }

  static std::string letters(const uint8_t* attrs, int len) {
    std::string out;
    for (int i = 0; i < len; ++i) {
      const int k = attrs[i] - 0x40;
      out += k >= 0 && k < SYNTAX_COLOURS ? kLetters[k] : '?';
    }
    return out;
  }

  // The letters of each line, the lines' states computed in order; lines joined by '|'.
  static std::string colours(const SyntaxLanguage* l, const std::vector<std::string>& lines, bool utf8 = false) {
    std::string out;
    uint16_t flags = 0, flags2 = 0;
    for (const std::string& line : lines) {
      const int len = static_cast<int>(line.size());
      const LineState s = line_state_after(line.data(), len, flags, flags2, 0, l->r(), utf8);
      flags = s.flags;
      flags2 = s.flags2;
      uint8_t attrs[256];
      colour_line(line.data(), len, flags, flags2, l, utf8, attrs);
      if (!out.empty()) out += '|';
      out += letters(attrs, len);
    }
    return out;
  }

  std::unique_ptr<testing::CatchWarnings> catch_;
};

constexpr const char* kC =
    "language t\n"
    "pattern *.t\n"
    "comment //\n"
    "comment /* */\n"
    "string \"\"\"\" spanline \\\n"  // a quote is written as a quoted quote
    "character '\n"
    "escape \\\n"
    "function (\n"
    "preprocessor # spanline \\\n"
    "hex 0x-\n"
    "startword _\n"
    "inword _\n"
    "keyword while int\n";

TEST_F(SyntaxTest, ColoursOfLines) {
  struct Case {
    const char* definition;  // added to kC
    std::vector<std::string> lines;
    const char* expected;
  } cases[] = {
      {"", {"int x = 0x1F;"}, "KKKNNNYNxxxxY"},
      {"", {"f (a)"}, "FFYNY"},                 // a word, blanks and ( is a function name
      {"", {"while (1)"}, "KKKKKNYIY"},         // unless it is a keyword
      {"", {"my_var"}, "NNNNNN"},               // startword and inword
      {"", {"'a' 'ab'"}, "HHHNBBBB"},           // one character is allowed
      {"", {"'\\n' '\\x1b'"}, "HHHHNHHHHHH"},  // an escape sequence counts as one character
      {"", {"0x1G 1.5e+3 1.5e 1..2"}, "BBBBNRRRRRRNBBBBNIYYI"},
      {"", {"12abc"}, "BBBBB"},
      {"", {"x = \"abc", "def\" y"}, "NNYNBBBB|NNNBBB"},  // unterminated: bad, up to its line's end
      {"", {"s = \"ab\\", "cd\" ;"}, "NNYNSSSS|SSSNY"},   // continued legally
      {"", {"a /* b", "c", "d */ e"}, "NNCCCC|C|CCCCNN"},
      {"", {"#define X 0x1G // c"}, "PPPPPPPPPPBBBBPCCCC"},
      {"", {"#define X \\", "  while 1", "int"}, "PPPPPPPPPPP|PPPPPPPPP|KKK"},
      {"", {"\"a // b\" // c"}, "SSSSSSSSNCCCC"},
      {"case ignore\n", {"WHILE While"}, "KKKKKNKKKKK"},
      {"hex -h\n", {"1Fh 1Fq"}, "xxxNBBB"},
      {"bad wrong\nYellow On Blue hue\n", {"wrong hue"}, "BBBBBN???"},
      {"", {"\xC3\xA9 = \"\xC3\xBC\""}, "NNNYNSSSS"},
      {"", {"'\xC3\xBC'"}, "HHHH"},  // one character of two bytes
      {"innumber uUlLfF\n", {"10UL 1.5f 0x1Fu"}, "IIIINRRRRNxxxxx"},
      {"innumber '\n", {"10'000 'a'", "int"}, "IIIIIINHHH|KKK"},  // a digit separator is no quote
  };
  for (const Case& c : cases) {
    free_languages();
    for (int k = 0; k < SYNTAX_COLOURS; ++k) syntax_colours[k] = static_cast<uint8_t>(0x40 + k);
    const std::string text = std::string(kC) + c.definition;
    const SyntaxLanguage* l = load_language_from_text(text, "t", nullptr);
    ASSERT_NE(l, nullptr);
    const bool utf8 = c.lines[0].find('\xC3') != std::string::npos;
    EXPECT_EQ(colours(l, c.lines, utf8), c.expected) << c.lines[0];
    EXPECT_TRUE(warnings.empty()) << warnings[0];
  }
}

TEST_F(SyntaxTest, LineStatesCarryCommentsAndStrings) {
  using namespace line_state;
  const SyntaxLanguage* l = load_language_from_text(kC, "t", nullptr);
  ASSERT_NE(l, nullptr);
  struct Case {
    std::vector<std::string> lines;
    uint16_t last;  // the last line's state
  } cases[] = {
      {{"a /* b"}, comment_opens},
      {{"a /* b", "c"}, comment_spans},
      {{"a /* b", "c */ d"}, comment_closes},
      {{"a /* b */ c"}, 0},
      {{"x \"ab"}, 0},  // without its closing quote the string ends with the line
      {{"x \"ab\\"}, string_opens | continues},
      {{"x \"ab\\", "cd\\"}, string_spans | continued},
      {{"x \"ab\\", "cd\""}, string_closes | came_legally},
      {{"x \"ab", "cd\""}, 0},
      {{"#if A"}, preproc | preproc_starts | preproc_ends},
      {{"#if A \\", "B"}, preproc | preproc_ends},
      {{"'\"'"}, 0},  // a quote inside a character literal
  };
  for (const Case& c : cases) {
    uint16_t flags = 0, flags2 = 0;
    for (const std::string& line : c.lines) {
      const LineState s = line_state_after(line.data(), static_cast<int>(line.size()), flags, flags2, 0, l->r(), false);
      flags = s.flags;
      flags2 = s.flags2;
    }
    EXPECT_EQ(flags, c.last) << c.lines.back();
  }
}

// Long strings and comments, heredocs, template strings, regular expressions, prefixes and
// lifetimes: small languages, lines, and the class of each character.
TEST_F(SyntaxTest, ConstructsOverLinesAndInsideThem) {
  constexpr const char* kPython =
      "language t\npattern *.t\ncomment #\nlongstring \"\"\"\"\"\"\"\" \"\"\"\"\"\"\"\"\n"
      "string \"\"\"\" spanline \\\ncharacter ' 0\nescape \\\nprefix r b\n";
  constexpr const char* kShell =
      "language t\npattern *.t\ncomment #\nstring \"\"\"\" newline variable $\n"
      "character ' 0 newline\nescape \\\nheredoc <<\nstartword _ $\n";
  constexpr const char* kRaw =
      "language t\npattern *.t\ncomment //\nstring \"\"\"\"\nescape \\\ncharacter ' lifetime\n"
      "longstring R\"*( )*\" noescape delimiter a-z _\nlongstring r*\" \"\"\"*\" noescape delimiter #\n";
  constexpr const char* kScript =
      "language t\npattern *.t\ncomment //\ncomment /* */\nstring \"\"\"\"\nescape \\\n"
      "longstring ` ` interpolate ${\nregex / return\nkeyword return\n";
  constexpr const char* kLua =
      "language t\npattern *.t\nlongcomment --[*[ ]*] delimiter =\ncomment --\n"
      "longstring [*[ ]*] noescape delimiter =\nstring \"\"\"\"\n";
  constexpr const char* kNest = "language t\npattern *.t\nlongcomment /* */ nest\ncomment //\n";
  struct Case {
    const char* definition;
    std::vector<std::string> lines;
    const char* expected;
  } cases[] = {
      // Triple quotes are strings, their inner quotes included, over lines.
      {kPython, {"x = \"\"\"a\"b\"\"\""}, "NNYNSSSSSSSSS"},
      {kPython, {"s = \"\"\"one", "two \"", "three\"\"\" + x"}, "NNYNSSSSSS|SSSSS|SSSSSSSSNYNN"},
      {kPython, {"\"\"\"a\\\"\"\"\" x"}, "SSSSSSSSSNN"},  // an escaped quote does not close
      {kPython, {"r'\\d' b\"x\" rb"}, "HHHHHNSSSSNNN"},  // prefixes belong to the string
      {kPython, {"x = 'it", "y"}, "NNYNBBB|N"},            // an unfinished literal ends with its line
      // Heredocs: the lines up to the terminator, whatever quotes they hold.
      {kShell, {"cat <<EOF", "it's", "EOF", "echo 'x'"}, "NNNNSSSSS|SSSS|SSS|NNNNNHHH"},
      {kShell, {"cat <<-'END'", "a'b", "\tEND", "x"}, "NNNNSSSSSSSS|SSS|SSSS|N"},
      {kShell, {"cat <<EOF", "EOF ", "EOF", "x"}, "NNNNSSSSS|SSSS|SSS|N"},  // only the word ends it
      {kShell, {"x=$((1<<2))", "y"}, "NYNYYIYYIYY|N"},                    // a shift
      {kShell, {"cat <<<'x'", "y"}, "NNNNYYYHHH|N"},                      // a here-string
      {kShell, {"\"a $x ${y} b\""}, "SSSNNSYYNYSSS"},                    // variables in a string
      {kShell, {"\"a $(b \"c $d\") e\""}, "SSSYYNNSSSNNSYSSS"},           // and commands
      {kShell, {"a \\\"b", "c"}, "NNYYN|N"},  // an escaped quote opens nothing
      // Raw strings: the delimiter chosen where they open.
      {kRaw, {"R\"x(a)\"b)x\" q"}, "SSSSSSSSSSSNN"},
      {kRaw, {"R\"(a", "\"b\\", ")\" c"}, "SSSS|SSS|SSNN"},
      {kRaw, {"r#\"a\"b\"# r\"c\\\""}, "SSSSSSSSNSSSSS"},
      {kRaw, {"<'a> 'b' '\\n'"}, "YYNYNHHHNHHHH"},  // a lifetime is no character literal
      // Template strings: code inside ${ }, over lines.
      {kScript, {"`a${b}c`"}, "SSYYNYSS"},
      {kScript, {"`x ${1}", "y`;"}, "SSSYYIY|SSY"},
      {kScript, {"x = /a\\/b[/]/g;"}, "NNYNSSSSSSSSSSY"},
      {kScript, {"a / b / c"}, "NNYNNNYNN"},  // division, not a regular expression
      {kScript, {"return /x/i"}, "KKKKKKNSSSS"},
      {kScript, {"/* ` */ x"}, "CCCCCCCNN"},
      // Comments that nest.
      {kNest, {"/* a /* b */ c", "d */ e"}, "CCCCCCCCCCCCCC|CCCCNN"},
      {kNest, {"/* /*", "*/", "*/ x /* y */ z"}, "CCCCC|CC|CCNNNCCCCCCCNN"},
      // Long brackets, and long comments before line comments.
      {kLua, {"--[==[ a ]] b", "]==] x"}, "CCCCCCCCCCCCC|CCCCNN"},
      {kLua, {"-- [[ x", "y"}, "CCCCCCC|N"},
      {kLua, {"a[b[1]] = [[s]]"}, "NYNYIYYNYNSSSSS"},
  };
  for (const Case& c : cases) {
    free_languages();
    for (int k = 0; k < SYNTAX_COLOURS; ++k) syntax_colours[k] = static_cast<uint8_t>(0x40 + k);
    const SyntaxLanguage* l = load_language_from_text(c.definition, "t", nullptr);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    EXPECT_EQ(colours(l, c.lines), c.expected) << c.lines[0];
  }
}

TEST_F(SyntaxTest, ErrorMessagesNameTheLine) {
  struct Case {
    const char* body;  // from line 3 on
    const char* message;
  } cases[] = {
      {"comment !!!!!\n", "Only one to four characters allowed.  line:  3"},
      {"comment #\ncomment //\ncomment --\n", "Only two line comments allowed.  line:  5"},
      {"comment (* *)\ncomment /* */\ncomment {- -}\n", "Only two multi-line comments allowed.  line:  5"},
      {"function ((\n", "Only one character allowed.  line:  3"},
      {"string \"'''\"\n", "Only one or two characters allowed.  line:  3"},
      {"escape 1\n", "Expecting one non-alphanumeric character.  line:  3"},
      {"string \"\"\"\" sometimes\n", "Setting is in the wrong place.  line:  3"},
      {"hex 0x\n", "Number requires a prefix or suffix.  line:  3"},
      {"hex -x-\n", "Number cannot be both prefix and suffix.  line:  3"},
      {"case sometimes\n", "Case setting not recognized.  line:  3"},
      {"InflateTabs maybe\n", "Inflate tabs error.  line:  3"},
      {"PTabSize 99\n", "Tab error.  line:  3"},
      {"purple while\n", "Unrecognized syntax setting.  line:  3"},
      {"f1 Macro \"x\"\n", "Syntax macro requires two-key.  line:  3"},
      {"\nkeyword\n", "Setting without value.  line:  4"},
      {"pattern *.x\n", "Setting is in the wrong place.  line:  3"},
      {"longstring R\"*( )\" delimiter a-z\n", "Expecting an opening and a closing delimiter.  line:  3"},
      {"longstring ''' ''' sometimes\n", "Setting is in the wrong place.  line:  3"},
      {"regex ab\n", "Expecting one non-alphanumeric character.  line:  3"},
  };
  for (const Case& c : cases) {
    free_languages();
    warnings.clear();
    const std::string text = std::string("language t\npattern *.t\n") + c.body;
    EXPECT_NE(load_language_from_text(text, "t", nullptr), nullptr);
    ASSERT_EQ(warnings.size(), 1u) << c.body;
    EXPECT_EQ(warnings[0], c.message);
  }
}

TEST_F(SyntaxTest, HeadersAndTheColourSection) {
  struct Case {
    const char* text;
    const char* name;
    const char* message;  // null: loaded without one
  } cases[] = {
      {"language t\n\nkeyword x\n", "t", "Expecting \"pattern\" after \"language\".  line:  2"},
      {"language u nothere\npattern *.u\n", "u", "Language 'nothere' not found.  line:  1"},
      {"comment purple\nlanguage t\npattern *.t\n", "t", "Expecting a color setting.  line:  1"},
      {"pattern *.t\nlanguage t\npattern *.t\n", "t", "Expecting a color setting.  line:  1"},
      {"language t\npattern *.t\nc+k x Macro \"a\"\n", "t", nullptr},
  };
  for (const Case& c : cases) {
    free_languages();
    warnings.clear();
    load_language_from_text(c.text, c.name, nullptr);
    if (!c.message) {
      EXPECT_TRUE(warnings.empty()) << warnings[0];
      continue;
    }
    ASSERT_FALSE(warnings.empty()) << c.text;
    EXPECT_EQ(warnings[0], c.message);
  }
}

TEST_F(SyntaxTest, ColourSectionSetsTheClasses) {
  const SyntaxLanguage* l =
      load_language_from_text("keyword Yellow On Black\ncomment 10\nlanguage t\npattern *.t\nkeyword if\n", "t", nullptr);
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_EQ(syntax_colour(SyntaxColour::Keyword), 0x0E);
  const Keyword* k = find_keyword(l, "if", false);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->colour, 0x0E);  // keywords take the colour their class has when they are read
}

TEST_F(SyntaxTest, ChoiceByPatternAndParents) {
  const char* text =
      "language base\npattern *.b\ncomment #\nkeyword if\n"
      "language child base\npattern *.c;*.h\nkeyword struct\nkeyword If\n"
      "language other\npattern *.c\n";
  SyntaxLanguage* l = load_language_from_text(text, "", "/x/y.h");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->name, "child");
  ASSERT_EQ(l->parent, loaded_language("base"));
  EXPECT_EQ(l->rules, l->parent->rules);  // the rules are the parent's
  EXPECT_NE(find_keyword(l, "struct", false), nullptr);
  EXPECT_EQ(find_keyword(l->parent, "struct", true), nullptr);
  EXPECT_NE(find_keyword(l, "if", true), nullptr);  // found in the parent
  EXPECT_EQ(find_keyword(l, "if", false), nullptr);
  // The first section whose patterns match wins.
  EXPECT_EQ(load_language_from_text(text, "", "/x/y.c"), l);
  EXPECT_EQ(load_language_from_text(text, "", "/x/y.txt"), nullptr);
  EXPECT_EQ(load_language_from_text(text, "OTHER", nullptr)->name, "other");
}

TEST_F(SyntaxTest, KeywordBucketsIgnoreCase) {
  for (const char* w : {"a", "if", "while", "x_1", "Z"}) {
    std::string upper = w;
    for (char& c : upper) c = static_cast<char>(to_upper(static_cast<uint8_t>(c)));
    EXPECT_EQ(keyword_bucket(w), keyword_bucket(upper)) << w;
    EXPECT_LT(keyword_bucket(w), KEYWORD_BUCKETS);
  }
}

}  // namespace
}  // namespace wyr
