// The manual page documents every option the usage text names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "startup/usage.h"

namespace wyr {
namespace {

// A roff line as it reads: font macros (.B, .BR, .RI, ...) join their arguments, quotes keep
// spaces, and escapes become their characters.
std::string plain(const std::string& line) {
  std::string text = line;
  if (!text.empty() && text[0] == '.') {
    const size_t space = text.find(' ');
    if (space == std::string::npos) return "";
    std::string joined;
    bool quoted = false;
    for (char c : text.substr(space + 1)) {
      if (c == '"') quoted = !quoted;
      else if (c != ' ' || quoted) joined += c;
    }
    text = joined;
  }
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    if (next == 'f') ++i;  // a font change
    else if (next == '-') out += '-';
    else if (next == 'e') out += '\\';
    // \& and the like are nothing
  }
  return out;
}

// The tags of the page's .TP paragraphs, as words (split at spaces, commas and bars).
std::set<std::string> tag_words(std::istream& page) {
  std::set<std::string> words;
  std::string line;
  bool tag_next = false;
  while (std::getline(page, line)) {
    if (line.rfind(".TP", 0) == 0) {
      tag_next = true;
      continue;
    }
    if (!tag_next) continue;
    tag_next = false;
    std::string word;
    for (char c : plain(line) + " ") {
      if (c == ' ' || c == ',' || c == '|') {
        if (!word.empty()) words.insert(word);
        word.clear();
      } else {
        word += c;
      }
    }
  }
  return words;
}

// The options of the usage text: the leading ones ("-v", "-f|F|g|G", '-??') and the first word
// of each row under "Options can be:" and under "More options".
std::vector<std::string> usage_options() {
  std::vector<std::string> options;
  bool rows = false, past_leading = false;
  for (const std::string& line : usage_lines()) {
    if (line == "Options can be:" || line.rfind("More options", 0) == 0) {
      rows = past_leading = true;
      continue;
    }
    if (rows) {
      if (line.empty()) {
        rows = false;
        continue;
      }
      const size_t start = line.find_first_not_of(' ');
      if (start > 3) continue;  // a row's continuation
      options.push_back(line.substr(start, line.find(' ', start) - start));
      continue;
    }
    if (past_leading) continue;
    for (size_t at = line.find('-'); at != std::string::npos; at = line.find('-', at + 1)) {
      if (at > 0 && line[at - 1] != ' ' && line[at - 1] != '[' && line[at - 1] != '\'') continue;
      size_t end = at + 1;
      while (end < line.size() && (std::isalpha(static_cast<unsigned char>(line[end])) || line[end] == '?' ||
                                   line[end] == '|'))
        ++end;
      const std::string option = line.substr(at, end - at);
      if (option.size() < 2) continue;
      // "-f|F|g|G" is four options.
      std::stringstream letters(option.substr(1));
      for (std::string letter; std::getline(letters, letter, '|');) options.push_back("-" + letter);
    }
  }
  return options;
}

TEST(ManualPage, DocumentsEveryOptionOfTheUsageText) {
  std::ifstream page(WYR_SOURCE_DIR "/../docs/wyr.1");
  ASSERT_TRUE(page) << "docs/wyr.1";
  const std::set<std::string> words = tag_words(page);
  const std::vector<std::string> options = usage_options();
  // The table itself must have been read: a change of the usage text's form shows here.
  for (const char* o : {"-v", "-i", "-w", "-f", "-F", "-g", "-G", "-??", "-G?", "a", "b[n]", "[line][:col]", "+offset", "u"})
    EXPECT_NE(std::find(options.begin(), options.end(), o), options.end()) << o;
  for (const std::string& o : options) EXPECT_TRUE(words.count(o)) << o << " is not in the manual page";
  // And the requests answered without starting.
  for (const char* o : {"--help", "--version", "-?", "/?", "-g?"}) EXPECT_TRUE(words.count(o)) << o;
}

}  // namespace
}  // namespace wyr
