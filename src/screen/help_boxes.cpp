// The texts of the help boxes: the key summary screens (their keys taken from the key map), the
// reference boxes of the prompts, the About and character set boxes.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "config/keymap.h"
#include "config/keymap_names.h"
#include "core/command_ids.h"
#include "core/command_names.h"
#include "platform/patterns.h"
#include "screen/frame.h"
#include "screen/help.h"

namespace wyr {

namespace {

// Code-page-437 line characters.
constexpr char kDTopLeft = '\xC9', kDTopRight = '\xBB', kDBotLeft = '\xC8', kDBotRight = '\xBC';
constexpr char kDVert = '\xBA', kDHorz = '\xCD', kDTeeDown = '\xD1', kDTeeUp = '\xCF';
constexpr char kSVert = '\xB3';

// One row of the regular-expression table: operator, meaning and example. A row with an empty
// operator continues the description of the row above it in the meaning column.
struct RegexRow {
  std::string_view op, meaning, example;
};

constexpr RegexRow kRegexRows[] = {
    {"c", "any non-operator character", "Felis"},
    {"\\c", "c literally and C escapes (0abefnrtv)", "catus\\."},
    {"\\n", "backreference (1 to 9)", "(boo)\\1"},
    {"\\:c", "predefined character set", "\\:a+.?\\("},
    {"", "  a - alphanumeric d - decimal l - lower", ""},
    {"", "  b - white space  h - hex.    u - upper", ""},
    {"", "  c - alphabetic   Uppercase not in set", ""},
    {".", "any character", "c.t"},
    {",", "space or tab characters", ",cat,"},
    {"< >", "beginning and end of word", "<cat>"},
    {"<< >>", "beginning and end of string", "<<cat>>"},
    {"^ $", "beginning and end of line", "^cat$"},
    {"[x]", "any character in x", "[\\:c0-9]"},
    {"[^x]", "any character not in x", "[^AEIOU]"},
    {"r* r*?", "zero or more r's, longest or shortest", "ca*t"},
    {"r+ r+?", "one or more r's, longest or shortest", "ca[b-t]+"},
    {"r? r??", "zero or one r, prefer one or zero", "c.?t"},
    {"rs", "r followed by s", "^$"},
    {"r|s", "either r or s", "kitty|cat"},
    {"(r)", "r", "(c)?(a+)t"},
    {"(?:r)", "r, without generating a backreference", ""},
    {"r(?=s)", "match r only if s matches", "label(?=:)"},
    {"r(?!s)", "match r only if s does not match", "kit(?!ten)"},
};

// Column widths include the two leading blanks that cell adds. With the four vertical lines, each
// regex row is 1+10+1+45+1+14+1 = 73 cells.
constexpr int kOpWidth = 10, kMeaningWidth = 45, kExampleWidth = 14;

// Empty text stays all blank, without the leading blanks. Text longer than width minus 2 is cut by
// the resize.
std::string cell(std::string_view text, int width) {
  std::string s;
  if (!text.empty()) s = "  " + std::string(text);
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

// A horizontal edge with the given tee where each column line meets it. It uses the same widths as
// the rows, so the edges line up with the column lines.
std::string rule(char left, char tee, char right) {
  std::string s(1, left);
  s.append(kOpWidth, kDHorz);
  s += tee;
  s.append(kMeaningWidth, kDHorz);
  s += tee;
  s.append(kExampleWidth, kDHorz);
  s += right;
  return s;
}

}  // namespace

// A top rule, then one row per kRegexRows entry with double lines at the edges and single lines
// between columns, then a bottom rule.
std::vector<std::string> regex_help_box() {
  std::vector<std::string> rows;
  rows.push_back(rule(kDTopLeft, kDTeeDown, kDTopRight));
  for (const RegexRow& r : kRegexRows) {
    std::string s(1, kDVert);
    s += cell(r.op, kOpWidth);
    s += kSVert;
    s += cell(r.meaning, kMeaningWidth);
    s += kSVert;
    s += cell(r.example, kExampleWidth);
    s += kDVert;
    rows.push_back(s);
  }
  rows.push_back(rule(kDBotLeft, kDTeeUp, kDBotRight));
  return rows;
}



namespace {

constexpr char kSHorz = '\xC4', kDTeeLeft = '\xC7', kDTeeRight = '\xB6', kSTeeUp = '\xC1';

// A two-column table in a double frame with a single line between the columns; notes, when
// given, go below a single divider across the whole width.
struct Pair {
  std::string_view left, right;
};
// Each row is left+right+3 cells wide: the two outer lines, the column line and the two columns.
std::vector<std::string> table_box(std::initializer_list<Pair> rows, int left, int right,
                                   std::initializer_list<std::string_view> notes = {}) {
  // Unlike cell, pad puts a single leading blank before the text, then cuts or pads it to the
  // width.
  const auto pad = [](std::string_view text, int width) {
    std::string s = " " + std::string(text);
    s.resize(static_cast<size_t>(width), ' ');
    return s;
  };
  const auto border = [&](char l, char tee, char r, char fill) {
    std::string s(1, l);
    s.append(static_cast<size_t>(left), fill);
    s += tee;
    s.append(static_cast<size_t>(right), fill);
    s += r;
    return s;
  };
  std::vector<std::string> out;
  out.push_back(border(kDTopLeft, kDTeeDown, kDTopRight, kDHorz));
  for (const Pair& p : rows) out.push_back(std::string(1, kDVert) + pad(p.left, left) + kSVert + pad(p.right, right) + kDVert);
  // Without notes, the bottom edge carries the tee that ends the column line.
  if (notes.size() == 0) {
    out.push_back(border(kDBotLeft, kDTeeUp, kDBotRight, kDHorz));
    return out;
  }
  // With notes, the column line ends at a single-line divider. Each note spans left+right+1 cells,
  // the two columns plus the line between them, so the final bottom edge has no tee.
  out.push_back(border(kDTeeLeft, kSTeeUp, kDTeeRight, kSHorz));
  for (std::string_view n : notes) out.push_back(std::string(1, kDVert) + pad(n, left + right + 1) + kDVert);
  std::string bottom(1, kDBotLeft);
  bottom.append(static_cast<size_t>(left + right + 1), kDHorz);
  bottom += kDBotRight;
  out.push_back(bottom);
  return out;
}

// 7+32+3 gives a 42-cell wide box of 8 rows.
std::vector<std::string> replacement_box() {
  return table_box({{"\\c", "c literally and C escapes"},
                    {"\\n", "backreference (1 to 9)"},
                    {"\\&", "entire match"},
                    {"\\+?", "uppercase match or backref"},
                    {"\\-?", "lowercase match or backref"},
                    {"\\^?", "capitalise match or backref"}},
                   7, 32);
}

// The first pair is the table's heading row; nothing sets it apart from the entries below.
std::vector<std::string> stamp_box() {
  return table_box({{"Code", "Stands for"},
                    {"%d", "day of month"},
                    {"%D", "day of week"},
                    {"%e", "enter new line"},
                    {"%h", "hour (12-hour)"},
                    {"%H", "hour (24-hour)"},
                    {"%m", "month (number)"},
                    {"%M", "month (word)"},
                    {"%n", "minutes"},
                    {"%p", "am or pm"},
                    {"%s", "seconds"},
                    {"%t", "tab"},
                    {"%y", "year (two digits)"},
                    {"%Y", "year (full)"},
                    {"%Z", "timezone (abbr.)"},
                    {"%0?", "zero-padded numbers, abbreviated words"},
                    {"%2?", "blank-padded numbers"},
                    {"%+?", "left-aligned words"},
                    {"%-?", "right-aligned words"},
                    {"%%", "a percent sign"}},
                   6, 40);
}

// Pairs with an empty left cell continue the description on the line above.
std::vector<std::string> border_box() {
  return table_box({{"0", "the current graphic set"},
                    {"1", "the entire border"},
                    {"2", "vertical and horizontal edges"},
                    {"3", "corners, vertical and horizontal edges"},
                    {"4", "left, right, top and bottom edges"},
                    {"5", "top-left, top-right, bottom-left,"},
                    {"", "bottom-right corners and the edges"},
                    {"6", "the four corners, vertical and"},
                    {"", "horizontal edges"},
                    {"8", "the four corners and the four edges"}},
                   7, 40, {"The number of characters given chooses the kind."});
}

std::vector<std::string> execute_box() {
  return table_box({{"%[=]f", "filename (relative path)"},
                    {"%[=]F", "filename (absolute path)"},
                    {"%p", "prompt for parameter"},
                    {"%w", "copy the current word"},
                    {"%W", "copy the current string"},
                    {"%%", "a percent sign"}},
                   8, 32, {"The filename will be quoted if needed;", "'=' will prevent that."});
}

// The 16 x 16 grid of every character, row labels at the left and column digits on top.
std::vector<std::string> character_set_box() {
  // The box is 40 cells wide. Columns 0 and 39 hold the frame, 1 to 4 the row label and 6 the
  // column line, and the characters sit at columns 7, 9, …, 37. It has 22 rows: top, title,
  // divider, digits, 16 grid rows, blank and bottom.
  constexpr int kWidth = 40;
  std::vector<std::string> rows;
  std::string top(1, kDTopLeft);
  top.append(kWidth - 2, kDHorz);
  top += kDTopRight;
  rows.push_back(top);
  std::string title(kWidth, ' ');
  title.front() = title.back() = kDVert;
  centre(title, "Character Set", kWidth);
  rows.push_back(title);
  std::string divider(1, kDTeeLeft);
  divider.append(kWidth - 2, kSHorz);
  divider += kDTeeRight;
  divider[6] = '\xC2';
  rows.push_back(divider);
  std::string digits(kWidth, ' ');
  digits.front() = digits.back() = kDVert;
  digits[6] = kSVert;
  // Each column digit is c % 10, so columns 10 to 15 are labelled 0 to 5 again.
  for (int c = 0; c < 16; ++c) digits[static_cast<size_t>(7 + 2 * c)] = static_cast<char>('0' + c % 10);
  rows.push_back(digits);
  for (int r = 0; r < 16; ++r) {
    std::string s(kWidth, ' ');
    s.front() = s.back() = kDVert;
    char label[8];
    // The label is r*16 right-aligned in four cells, so grid row 15 gets " 240". All sixteen
    // labels fit the four cells that replace overwrites.
    std::snprintf(label, sizeof label, "%4d", r * 16);
    s.replace(1, 4, label);
    s[6] = kSVert;
    for (int c = 0; c < 16; ++c) {
      const int ch = r * 16 + c;
      // Character 0 is left blank here. show_help_box draws it into this cell, row 4 and column 7,
      // through its zero-cell hook.
      s[static_cast<size_t>(7 + 2 * c)] = ch == 0 ? ' ' : static_cast<char>(ch);
    }
    rows.push_back(s);
  }
  std::string blank(kWidth, ' ');
  blank.front() = blank.back() = kDVert;
  blank[6] = kSVert;
  rows.push_back(blank);
  std::string bottom(1, kDBotLeft);
  bottom.append(kWidth - 2, kDHorz);
  bottom += kDBotRight;
  // The up-tee at column 6 closes the column line that started at the divider.
  bottom[6] = kDTeeUp;
  rows.push_back(bottom);
  return rows;
}

// A framed box of the given lines, each centred.
std::vector<std::string> centred_box(int width, std::initializer_list<std::string_view> lines) {
  // The box is two rows taller than the line count, and each line is centred in the width-2 cells
  // inside the frame.
  std::vector<std::string> rows = frame_rows(width, static_cast<int>(lines.size()) + 2);
  size_t i = 1;
  for (std::string_view l : lines) centre(rows[i++], l, static_cast<size_t>(width - 2));
  return rows;
}

// 54 cells wide with 15 lines, so 17 rows.
std::vector<std::string> about_box() {
  return centred_box(54, {"",
                          "W Y R",
                          "",
                          "A text editor for terminals",
                          "Version " WYR_VERSION,
                          "released 12 December 2026",
                          "",
                          "Written by the wyr developers.",
                          "",
                          "You may use, copy and share it freely;",
                          "it comes with no warranty of any kind.",
                          "",
                          "Press F1 in a question for help on it,",
                          "Ctrl+\\ for the menus.",
                          ""});
}

// ---- The key summary screens ----

// A key as the help screens write it: # Shift, ^ Ctrl, @ Alt, then the key's label; a two-key
// sequence as its two keys.
std::string short_label(Stroke key) {
  // A two-key sequence is written as both keys, joined by one blank. A key that is not named gives
  // an empty string, which callers treat as having no key. Prefixes are added in the order Shift,
  // Alt, Ctrl, so a Shift+Ctrl key reads "#^" followed by its label.
  if (is_two_key(key)) return short_label(first_key(key)) + " " + short_label(second_key(key));
  if (!is_named_key(key)) return {};
  std::string s;
  if (key & KEY_SHIFT) s += '#';
  if (key & KEY_ALT) s += '@';
  if (key & KEY_CTRL) s += '^';
  s += key_label(key_index(key));
  return s;
}

// a and b are command ids, with -1 meaning none. An entry with a < 0 is shown as its text alone: a
// heading, or a blank row for "".
struct Entry {
  const char* text;  // a heading when no command follows; "" for a blank row
  int32_t a = -1, b = -1;
};

// Text and keys fill width-1 cells joined by dots. With width 38, "  next line" (11 cells) and a
// 2-cell key get 24 dots, the last of which becomes a blank. A final blank then makes 38 cells.
std::string entry_row(const Entry& e, int width) {
  std::string s;
  if (e.a < 0) {
    s = e.text;
  } else {
    std::string keys = short_label(find_key_for_command(e.a));
    if (e.b >= 0) {
      const std::string more = short_label(find_key_for_command(e.b));
      // The keys of a and b are joined by a blank. If one is empty the other stands alone, and if
      // both are empty the keys read "-".
      keys = keys.empty() ? more : more.empty() ? keys : keys + " " + more;
    }
    if (keys.empty()) keys = "-";
    s = "  " + std::string(e.text);
    const size_t room = static_cast<size_t>(width) - 1;
    // The cut leaves keys at most room-s-1 long, so at least one dot is always appended. The next
    // line turns that dot into the blank between text and keys.
    if (s.size() + keys.size() + 1 > room) keys.resize(room > s.size() + 1 ? room - s.size() - 1 : 0);
    s.append(room - s.size() - keys.size(), '.');
    s.back() = ' ';
    s += keys;
  }
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

using namespace cmd;

// Each column has 21 entries. An entry with text only is a heading, and "" is a blank row.
const Entry kLeft[] = {
    {"Cursor Movement"},
    {"line begin / end", BegOfLine, EndOfLine},
    {"next line", NextLine},
    {"stream left / right", StreamCharLeft, StreamCharRight},
    {"word left / right", WordLeft, WordRight},
    {"string left / right", StringLeft, StringRight},
    {"word end left / right", WordEndLeft, WordEndRight},
    {"string end left/right", StringEndLeft, StringEndRight},
    {"top / end of file", TopOfFile, EndOfFile},
    {"set marker 1 / 3", SetMark1, SetMark3},
    {"goto marker 1 / 3", GotoMark1, GotoMark3},
    {"match () [] {} <> \"", ParenBalance},
    {"previous position", PreviousPosition},
    {""},
    {"Screen Movement"},
    {"pan left / right", PanLeft, PanRight},
    {"pan up / down", PanUp, PanDn},
    {"scroll up / down", ScrollUpLine, ScrollDnLine},
    {"page up / down", ScreenUp, ScreenDown},
    {"half page up / down", HalfScreenUp, HalfScreenDown},
    {"go to line", JumpToPosition},
};

const Entry kRight[] = {
    {"Insert / Delete"},
    {"new line, indent", Rturn},
    {"next tab", Tab},
    {"previous tab", BackTab},
    {"delete, join lines", DeleteChar},
    {"delete word / back", WordDelete, WordDeleteBack},
    {"restore line", RestoreLine},
    {"undo / redo", Undo, Redo},
    {"insert / overwrite", ToggleOverWrite},
    {""},
    {"Block"},
    {"mark box / line", MarkBox, MarkLine},
    {"mark stream", MarkStream},
    {"unmark / re-mark", UnMarkBlock},
    {"copy / move", CopyBlock, MoveBlock},
    {"delete", DeleteBlock},
    {"to begin / end", BlockBegin, BlockEnd},
    {""},
    {"Macro"},
    {"record / stop", RecordMacro},
    {"pause", Pause},
};

// With 21 rows per column the box is 80 by 25. Rows 1 to 21 hold the entries, row 22 the
// separator, row 23 the note and row 24 the bottom edge. The left column fills cells 2 to 39 and
// the right column 41 to 78.
std::vector<std::string> editing_screen() {
  constexpr int kWidth = 80, kColumn = 38;
  const size_t lines = std::max(std::size(kLeft), std::size(kRight));
  const int height = static_cast<int>(lines) + 4;
  std::vector<int> separators = {height - 3};
  std::vector<std::string> rows = frame_rows(kWidth, height, separators);
  // The title is centred over the top edge line.
  centre(rows[0], " HELP ", kWidth);
  for (size_t i = 0; i < lines; ++i) {
    std::string& r = rows[i + 1];
    if (i < std::size(kLeft)) r.replace(2, kColumn, entry_row(kLeft[i], kColumn));
    if (i < std::size(kRight)) r.replace(41, kColumn, entry_row(kRight[i], kColumn));
  }
  // Unlike entry_row, a command with no key gives an empty label here rather than "-".
  const std::string note = "# = Shift   @ = Alt   ^ = Ctrl     " + short_label(find_key_for_command(PullDown)) +
                           " for Menu     " + short_label(find_key_for_command(AbortCommand)) + " abort command";
  centre(rows[static_cast<size_t>(height - 2)], note, kWidth - 4);
  return rows;
}

// The viewer keys are fixed text; only the Help key in the note comes from the key map. The 20
// lines make the box 24 rows: the separator on row 21 and the note on row 22. Each line is cut to
// 64 cells (width - 4) and written from column 2.
std::vector<std::string> viewing_screen() {
  static constexpr std::string_view kLines[] = {
      "File                          Location",
      "  next, prev ......... :n :p    top of file .......... '^ B",
      "  goto, first ........ :x :X    end of file ........ '$ F G",
      "  open ................. :e E   goto line ............... g",
      "  close ................. :q q  previous ............. '' `",
      "  status ................ :f =  set marker ....... m1 m2 m3",
      "  exit viewer ............. v   goto marker ...... '1 '2 '3",
      "  exit WYR .............. :Q Q",
      "",
      "Search                        Window",
      "  define find ........... < >   up ...................... b",
      "  repeat find ........... , .   down ........... f  space",
      "  define regx ........... / ?   left / right ......... { }",
      "  repeat regx ........... n N   half up / down ....... u d",
      "                                half left / right .... [ ]",
      "Screen                        Miscellaneous",
      "  up ................... k y     shell ................... !",
      "  down ................. j e     user screen ............. s",
      "  left .................... h    redraw .................. R",
      "  right ................... l    repeat .................. r",
  };
  constexpr int kWidth = 68;
  const int height = static_cast<int>(std::size(kLines)) + 4;
  std::vector<int> separators = {height - 3};
  std::vector<std::string> rows = frame_rows(kWidth, height, separators);
  centre(rows[0], " VIEWER HELP ", kWidth);
  for (size_t i = 0; i < std::size(kLines); ++i) {
    const std::string_view l = kLines[i].substr(0, kWidth - 4);
    rows[i + 1].replace(2, l.size(), l);
  }
  const std::string note = "Press " + short_label(find_key_for_command(Help)) + " or H for other help screen.";
  centre(rows[static_cast<size_t>(height - 2)], note, kWidth - 4);
  return rows;
}

}  // namespace

// The names are checked in order with compare_keywords, and the first match wins. Any other name
// gives None.
HelpBox help_box_named(std::string_view name) {
  static constexpr std::pair<std::string_view, HelpBox> kNames[] = {
      {"about", HelpBox::About},
      {"border styles", HelpBox::BorderStyles},
      {"character set", HelpBox::CharacterSet},
      {"execute", HelpBox::Execute},
      {"help", HelpBox::Editing},
      {"regex", HelpBox::RegularExpressions},
      {"replacement", HelpBox::Replacement},
      {"stamp formats", HelpBox::StampFormats},
      {"viewer help", HelpBox::Viewing},
      {"wildcards", HelpBox::Wildcards},
  };
  for (const auto& [n, box] : kNames)
    if (compare_keywords(n, name) == 0) return box;
  return HelpBox::None;
}

// None and Text give no rows; the Text rows come from show_text_box through rows_of. The Wildcards
// rows come from pattern_help_box.
std::vector<std::string> help_box_rows(HelpBox box) {
  switch (box) {
    case HelpBox::About: return about_box();
    case HelpBox::Editing: return editing_screen();
    case HelpBox::Viewing: return viewing_screen();
    case HelpBox::RegularExpressions: return regex_help_box();
    case HelpBox::Replacement: return replacement_box();
    case HelpBox::Wildcards: return pattern_help_box();
    case HelpBox::StampFormats: return stamp_box();
    case HelpBox::BorderStyles: return border_box();
    case HelpBox::Execute: return execute_box();
    case HelpBox::CharacterSet: return character_set_box();
    case HelpBox::None:
    case HelpBox::Text: return {};
  }
  // Reached only for a value that is none of the listed enumerators.
  return {};
}

}  // namespace wyr
