// Colour lines: an entry of the colour or the monochrome set, or the default background.
#include "config/colours.h"
#include "config/config_reader.h"
#include "core/chars.h"

namespace wyr::config {

namespace {

// Attribute words give a whole attribute byte, while colour words give a 4-bit index. Both tables
// must stay sorted by name, as the static_assert checks.
constexpr std::array<Word, 5> attribute_words{{
    {"Bold", 0x0F}, {"Normal", 0x07}, {"Reverse", 0x70}, {"Standout", 0x7F}, {"Underline", 0x01},
}};
constexpr std::array<Word, 16> colour_words{{
    {"Black", 0},         {"Blue", 1},         {"Bright_Blue", 9},   {"Bright_Cyan", 11},
    {"Bright_Green", 10}, {"Bright_Magenta", 13}, {"Bright_Red", 12}, {"Brown", 6},
    {"Cyan", 3},          {"Dark_Grey", 8},     {"Green", 2},         {"Grey", 7},
    {"Magenta", 5},       {"Red", 4},           {"White", 15},        {"Yellow", 14},
}};
static_assert(sorted(attribute_words) && sorted(colour_words));

// True only for a word longer than the five-character prefix "co80_" or "mono_".
bool has_prefix(std::string_view word) {
  return word.size() > 5 &&
         (compare_keywords(word.substr(0, 5), "co80_") == 0 || compare_keywords(word.substr(0, 5), "mono_") == 0);
}

}  // namespace

// Returns an attribute byte, or -1 with *problem set. A decimal number 0..255 is taken as is, an
// attribute word gives its byte, and a colour gives fore + 16 * back. For example, "Red On Blue"
// gives 4 + 16 * 1 = 20, while plain "Red" uses the given background.
int parse_colour_words(const std::vector<ConfigToken>& tokens, size_t i, int background, const char** problem) {
  const std::string& word = tokens[i].text;
  if (!word.empty() && (char_class[static_cast<unsigned char>(word[0])] & CC_DIGIT)) {
    long v = 0;
    for (char c : word) {
      if (c < '0' || c > '9') {
        *problem = "Unrecognized color name";
        return -1;
      }
      v = v * 10 + (c - '0');
      // Accumulation stops once v passes 255, so a long digit string cannot overflow. Any
      // characters after that point are not checked.
      if (v > 255) break;
    }
    if (v > 255) {
      *problem = "Color number out of range";
      return -1;
    }
    return static_cast<int>(v);
  }
  // An attribute word returns at once, so an "On" after it is ignored.
  int attr = find_word(attribute_words, word);
  if (attr >= 0) return attr;
  int fore = find_word(colour_words, word);
  if (fore < 0) {
    *problem = "Unrecognized color name";
    return -1;
  }
  int back = background;
  if (i + 1 < tokens.size() && compare_keywords(tokens[i + 1].text, "On") == 0) {
    back = i + 2 < tokens.size() ? find_word(colour_words, tokens[i + 2].text) : -1;
    if (back < 0) {
      *problem = "Unrecognized color name";
      return -1;
    }
  }
  return fore + 16 * back;
}

namespace {

// The attribute the tokens from index i give, or -1 after reporting the error.
int parse_colour(const std::vector<ConfigToken>& tokens, size_t i) {
  const char* problem = nullptr;
  const int attr = parse_colour_words(tokens, i, reader.background, &problem);
  if (attr < 0) error(problem);
  return attr;
}

}  // namespace

// A colour line is "background", or a prefixed name of an existing colour entry.
bool is_colour_line(std::string_view word) {
  if (compare_keywords(word, "background") == 0) return true;
  return has_prefix(word) && find_colour_entry(word.substr(5)) >= 0;
}

void colour_line(const std::vector<ConfigToken>& tokens) {
  int attr = parse_colour(tokens, 1);
  if (attr < 0) return;
  if (compare_keywords(tokens[0].text, "background") == 0) {
    // Only the low nibble becomes the default background for later colour lines. For example,
    // "background Blue" parses to 1 + 16 * old background and keeps 1.
    reader.background = static_cast<uint8_t>(attr & 0x0F);
    return;
  }
  // The change takes effect after the reading, when finish_reading reselects the colour set and
  // redraws.
  set_colour_entry(tokens[0].text, static_cast<uint8_t>(attr));
  reader.colours_changed = true;
  reader.redraw_all = true;
}

}  // namespace wyr::config
