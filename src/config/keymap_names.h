// Key names: how keys are spelled in the configuration and macro files, and the labels that
// menus and help show for them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "config/keymap_stroke.h"
#include "core/command_names.h"

namespace wyr {

struct KeyNameEntry {
  std::string_view name;
  KeyCode key;
};

// Every name a key may be written with, sorted by compare_keywords. Several names give one key;
// the shifted punctuation names give the unshifted key (Shift is written as a prefix).
inline constexpr std::array<KeyNameEntry, 117> key_names = {{
    {" ", 0x138}, {"!", 0x101}, {"\"", 0x127}, {"#", 0x103}, {"$", 0x104}, {"%", 0x105},
    {"&", 0x107}, {"'", 0x127}, {"(", 0x109}, {")", 0x10A}, {"*", 0x108}, {"+", 0x10C},
    {",", 0x132}, {"-", 0x10B}, {".", 0x133}, {"/", 0x134}, {"0", 0x10A}, {"1", 0x101},
    {"2", 0x102}, {"3", 0x103}, {"4", 0x104}, {"5", 0x105}, {"6", 0x106}, {"7", 0x107},
    {"8", 0x108}, {"9", 0x109}, {":", 0x126}, {";", 0x126}, {"<", 0x132}, {"=", 0x10C},
    {">", 0x133}, {"?", 0x134}, {"@", 0x102}, {"a", 0x11D}, {"b", 0x12F}, {"bkspace", 0x10D},
    {"c", 0x12D}, {"center", 0x14B}, {"d", 0x11F}, {"del", 0x152}, {"down", 0x14F}, {"e", 0x111},
    {"end", 0x14E}, {"enter", 0x11B}, {"esc", 0x100}, {"f", 0x120}, {"f1", 0x13A}, {"f10", 0x143},
    {"f11", 0x156}, {"f12", 0x157}, {"f2", 0x13B}, {"f3", 0x13C}, {"f4", 0x13D}, {"f5", 0x13E},
    {"f6", 0x13F}, {"f7", 0x140}, {"f8", 0x141}, {"f9", 0x142}, {"g", 0x121}, {"grey*", 0x136},
    {"grey+", 0x14D}, {"grey-", 0x149}, {"grey/", 0x145}, {"greydel", 0x152}, {"greydown", 0x14F},
    {"greyend", 0x14E}, {"greyenter", 0x144}, {"greyhome", 0x146}, {"greyins", 0x151},
    {"greyleft", 0x14A}, {"greypgdn", 0x150}, {"greypgup", 0x148}, {"greyright", 0x14C},
    {"greyup", 0x147}, {"h", 0x122}, {"home", 0x146}, {"i", 0x116}, {"ins", 0x151}, {"j", 0x123},
    {"k", 0x124}, {"l", 0x125}, {"left", 0x14A}, {"left\\", 0x155}, {"left|", 0x155}, {"m", 0x131},
    {"n", 0x130}, {"o", 0x117}, {"p", 0x118}, {"pgdn", 0x150}, {"pgup", 0x148}, {"prtsc", 0x153},
    {"q", 0x10F}, {"quote", 0x127}, {"r", 0x112}, {"right", 0x14C}, {"s", 0x11E},
    {"semicolon", 0x126}, {"space", 0x138}, {"t", 0x113}, {"tabkey", 0x10E}, {"u", 0x115},
    {"up", 0x147}, {"v", 0x12E}, {"w", 0x110}, {"x", 0x12C}, {"y", 0x114}, {"z", 0x12B},
    {"[", 0x119}, {"\\", 0x12A}, {"]", 0x11A}, {"^", 0x106}, {"_", 0x10B}, {"`", 0x128},
    {"{", 0x119}, {"|", 0x12A}, {"}", 0x11A}, {"~", 0x128},
}};

// The key of a bare name (no prefixes), ASCII case ignored; -1 when the name is unknown.
constexpr int find_key_name(std::string_view name) {
  size_t lo = 0, hi = key_names.size();
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    int d = compare_keywords(key_names[mid].name, name);
    if (d == 0) return key_names[mid].key;
    if (d < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return -1;
}

// A key name with any number of modifier prefixes ("s+", "c+", "a+", either case), for example
// "c+a+del", "S+F1" or "c++". The key value, or -1 when a prefix letter is not s, c or a or the
// name is unknown.
constexpr int parse_key_name(std::string_view text) {
  int mods = 0;
  while (text.size() >= 2 && text[1] == '+') {
    char c = text[0];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == 's')
      mods |= KEY_SHIFT;
    else if (c == 'c')
      mods |= KEY_CTRL;
    else if (c == 'a')
      mods |= KEY_ALT;
    else
      return -1;
    text.remove_prefix(2);
  }
  int key = find_key_name(text);
  return key < 0 ? -1 : key | mods;
}

// The name a key position is written with (one the names table accepts); empty for the six
// positions that have no name.
std::string_view written_key_name(int index);

// Room for the longest written key or two-key sequence and its terminator.
constexpr size_t KEY_TEXT_SIZE = 32;
// The written text of a named key ("s+c+a+" prefixes in that order, then the position's written
// name) or of a two-key sequence (the two keys' texts with a blank between). Other strokes give
// an empty text. The buffer must hold KEY_TEXT_SIZE characters; it is returned.
const char* key_text(Stroke stroke, char* buffer);

// Key labels, one per key index, for menus and help. The labels at the positions of the
// modifier keys themselves ("Ctrl+", "Shift+", "Alt+") are the prefixes of combined labels.
constexpr int LABEL_CTRL = 28;
constexpr int LABEL_SHIFT = 41;
constexpr int LABEL_ALT = 55;
constexpr size_t KEY_LABEL_MAX = 15;  // longer labels are cut to this many characters

// Empty for an index outside 0..87.
std::string_view key_label(int index);
// Replaces one label (the KeyName setting).
void set_key_label(int index, std::string_view text);
// Back to the built-in labels.
void reset_key_labels();

}  // namespace wyr
