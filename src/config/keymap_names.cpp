/*
 * Converts between key values and their written names and labels. Two static_asserts check at
 * compile time that key_names is strictly sorted, which the binary search in find_key_name depends
 * on, and that every written name reads back as its own key. Labels live in one changeable table
 * of fixed-size character arrays. It is filled from default_labels at constant initialization;
 * set_key_label changes it one entry at a time and reset_key_labels rebuilds it. key_text builds
 * the configuration spelling of a key or a two-key sequence from written_names.
 */
#include "config/keymap_names.h"

#include <cstring>

namespace wyr {

namespace {

// The check requires each name to compare strictly below the next one, so a repeated name
// (comparing equal) also fails it.
constexpr bool names_sorted() {
  for (size_t i = 1; i < key_names.size(); ++i)
    if (compare_keywords(key_names[i - 1].name, key_names[i].name) >= 0) return false;
  return true;
}
static_assert(names_sorted(), "the key names table must be sorted and free of repeats");

// By key index. Empty: the modifier and lock keys, which never produce a key of their own.
constexpr std::array<std::string_view, KEY_POSITIONS> written_names = {
    "esc",   "1",     "2",      "3",     "4",      "5",     "6",     "7",      "8",
    "9",     "0",     "-",      "=",     "bkspace", "tabkey", "q",    "w",      "e",
    "r",     "t",     "y",      "u",     "i",      "o",     "p",     "[",      "]",
    "enter", "",      "a",      "s",     "d",      "f",     "g",     "h",      "j",
    "k",     "l",     "semicolon", "'",  "`",      "",      "\\",    "z",      "x",
    "c",     "v",     "b",      "n",     "m",      ",",     ".",     "/",      "",
    "grey*", "",      "space",  "",      "f1",     "f2",    "f3",    "f4",     "f5",
    "f6",    "f7",    "f8",     "f9",    "f10",    "greyenter", "grey/", "home", "up",
    "pgup",  "grey-", "left",   "center", "right", "grey+", "end",   "down",   "pgdn",
    "ins",   "del",   "prtsc",  "",      "left\\", "f11",   "f12",
};

// Only prefix-free names are checked, against KEY_NAMED + index, so no modifier may appear in
// written_names. For example, "k" sits at index 36 and must find KEY_NAMED + 36. Empty entries are
// skipped, because key_text writes no name for those positions.
constexpr bool written_names_parse() {
  for (int i = 0; i < KEY_POSITIONS; ++i) {
    std::string_view n = written_names[static_cast<size_t>(i)];
    if (!n.empty() && find_key_name(n) != KEY_NAMED + i) return false;
  }
  return true;
}
static_assert(written_names_parse(), "every written name must read back as its own key");

constexpr std::array<std::string_view, KEY_POSITIONS> default_labels = {
    "Esc",   "1",     "2",      "3",      "4",      "5",      "6",         "7",     "8",
    "9",     "0",     "-",      "=",      "Backspace", "Tab", "Q",         "W",     "E",
    "R",     "T",     "Y",      "U",      "I",      "O",      "P",         "[",     "]",
    "Enter", "Ctrl+", "A",      "S",      "D",      "F",      "G",         "H",     "J",
    "K",     "L",     ";",      "'",      "`",      "Shift+", "\\",        "Z",     "X",
    "C",     "V",     "B",      "N",      "M",      ",",      ".",         "/",     "",
    "Grey*", "Alt+",  "Space",  "",       "F1",     "F2",     "F3",        "F4",    "F5",
    "F6",    "F7",    "F8",     "F9",     "F10",    "GreyEnter", "Grey/",  "Home",  "Up",
    "PgUp",  "Grey-", "Left",   "Center", "Right",  "Grey+",  "End",       "Down",  "PgDn",
    "Insert", "Delete", "PrtSc", "",      "Left\\", "F11",    "F12",
};

using LabelTable = std::array<std::array<char, KEY_LABEL_MAX + 1>, KEY_POSITIONS>;

// At most KEY_LABEL_MAX (15) characters are copied, and each array holds 16, so the terminator
// always fits. For example, "GreyEnter" is kept whole, while a 20-character text keeps only its
// first 15 characters.
constexpr void fill_label(LabelTable& table, int index, std::string_view text) {
  auto& label = table[static_cast<size_t>(index)];
  size_t n = text.size() < KEY_LABEL_MAX ? text.size() : KEY_LABEL_MAX;
  for (size_t i = 0; i < n; ++i) label[i] = text[i];
  label[n] = '\0';
}

constexpr LabelTable built_in_labels() {
  LabelTable table{};
  for (int i = 0; i < KEY_POSITIONS; ++i) fill_label(table, i, default_labels[static_cast<size_t>(i)]);
  return table;
}

// constinit makes the table ready before any dynamic initialization runs, so labels can be read
// during startup.
constinit LabelTable labels = built_in_labels();

// Writes no terminator and checks no bound, so the caller's buffer must have room for the text
// (KEY_TEXT_SIZE for key_text).
char* append(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// The prefixes always come in Shift, Ctrl, Alt order, whatever order the configuration used. For
// example, Ctrl+Alt+Del is written "c+a+del".
char* append_key(char* out, int key) {
  if (key & KEY_SHIFT) out = append(out, "s+");
  if (key & KEY_CTRL) out = append(out, "c+");
  if (key & KEY_ALT) out = append(out, "a+");
  return append(out, written_names[static_cast<size_t>(key_index(key))]);
}

}  // namespace

std::string_view written_key_name(int index) {
  if (index < 0 || index >= KEY_POSITIONS) return {};
  return written_names[static_cast<size_t>(index)];
}

// A two-key stroke is written only when both of its halves are named keys. For example,
// two_key(Ctrl+K, I) gives "c+k i". Any other stroke leaves just the terminator, that is, an empty
// text.
const char* key_text(Stroke stroke, char* buffer) {
  char* out = buffer;
  if (is_two_key(stroke) && is_named_key(first_key(stroke)) && is_named_key(second_key(stroke))) {
    out = append_key(out, first_key(stroke));
    *out++ = ' ';
    out = append_key(out, second_key(stroke));
  } else if (is_named_key(stroke)) {
    out = append_key(out, stroke);
  }
  *out = '\0';
  return buffer;
}

// The view points into the shared label table, so a later set_key_label or reset_key_labels
// overwrites the characters it refers to.
std::string_view key_label(int index) {
  if (index < 0 || index >= KEY_POSITIONS) return {};
  return labels[static_cast<size_t>(index)].data();
}

// An index out of range is ignored without any report.
void set_key_label(int index, std::string_view text) {
  if (index >= 0 && index < KEY_POSITIONS) fill_label(labels, index, text);
}

void reset_key_labels() { labels = built_in_labels(); }

}  // namespace wyr
