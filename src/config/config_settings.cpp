// Setting lines: a setting name and its value.
#include <cstring>

#include "config/config_reader.h"
#include "config/keymap.h"
#include "core/line_limit.h"
#include "core/state.h"

namespace wyr::config {

namespace {

// How setting_line handles a value: OFF_ON and WORDS store into the entry's own field, SECONDS,
// LINE_LIMIT and TAB_SIZE store a checked number there, and every other kind has a case of its own
// that picks its target.
enum Kind : int {
  OFF_ON,       // field takes Off/On
  WORDS,        // field takes a word of its own table
  TEXT,         // a string field
  CHAR_TABLE,
  TAB_SIZE,
  LEFT_MARGIN,
  PARG_MARGIN,
  RIGHT_MARGIN,
  CURSOR_STYLE,
  FRAME_STYLE,
  KEY_NAME,
  SCANCODE,
  MENU,
  QUICK_EDIT,
  LINE_NUMBERS,
  DISPLAY_CWD,
  CURSOR_CROSS,
  SECONDS,      // a number of seconds, 0 for off
  LINE_LIMIT,   // 0 for none, or the longest line the reader keeps whole
};

// Each table must stay sorted by compare_keywords, since find_word and word_value bisect it; the
// value is the number stored, not the word's place, so Native stores 4 and Large stores 2.
constexpr std::array<Word, 2> off_on{{{"Off", 0}, {"On", 1}}};
constexpr std::array<Word, 2> control_z_words{{{"No_Z", 0}, {"Write_Z", 1}}};
constexpr std::array<Word, 3> cursor_words{{{"Large", 2}, {"Medium", 1}, {"Small", 0}}};
constexpr std::array<Word, 2> dir_sort_words{{{"Extension", 1}, {"Filename", 0}}};
constexpr std::array<Word, 3> eol_words{{{"Extend", 2}, {"Off", 0}, {"On", 1}}};
constexpr std::array<Word, 4> crlf_words{{{"Binary", 2}, {"CRLF", 0}, {"LF", 1}, {"Native", 4}}};
constexpr std::array<Word, 3> encoding_words{{{"Auto", ENCODING_AUTO}, {"CP437", ENCODING_8BIT}, {"UTF8", ENCODING_UTF8}}};
constexpr std::array<Word, 4> frame_words{{{"ASCII", 0}, {"Combine", 3}, {"Double", 2}, {"Single", 1}}};
constexpr std::array<Word, 3> inflate_words{{{"Off", 0}, {"On", 1}, {"Real", 2}}};
constexpr std::array<Word, 2> case_words{{{"ignore", 1}, {"match", 2}}};
constexpr std::array<Word, 3> wrap_words{{{"DynamicWrap", 2}, {"FixedWrap", 1}, {"Off", 0}}};
static_assert(sorted(off_on) && sorted(control_z_words) && sorted(cursor_words) && sorted(dir_sort_words) &&
              sorted(eol_words) && sorted(crlf_words) && sorted(encoding_words) && sorted(frame_words) && sorted(inflate_words) &&
              sorted(case_words) && sorted(wrap_words));

// One table entry: field is used by OFF_ON, WORDS, SECONDS, LINE_LIMIT and TAB_SIZE and is null
// for the rest; words and word_count are set only for WORDS; error is the text passed to error
// when the value is rejected.
struct Setting {
  std::string_view name;
  Kind kind;
  int32_t* field;
  const Word* words;  // WORDS: the value table
  size_t word_count;
  const char* error;
};

template <size_t N>
constexpr Setting words(std::string_view name, int32_t* field, const std::array<Word, N>& table, const char* e) {
  return {name, WORDS, field, table.data(), N, e};
}
constexpr Setting flag(std::string_view name, int32_t* field) { return {name, OFF_ON, field, nullptr, 0, "Off/On error"}; }
// Kinds whose case in setting_line names its own target; a message left out defaults to "Unknown
// mode".
constexpr Setting other(std::string_view name, Kind kind, const char* e = "Unknown mode") {
  return {name, kind, nullptr, nullptr, 0, e};
}

// Entries written in braces are the numeric kinds that store into a field but have no helper of
// their own.
constexpr std::array<Setting, 50> settings{{
    {"AutoSave", SECONDS, &mode.auto_save, nullptr, 0, "AutoSave error"},
    flag("AutoSaveWorkspace", &mode.auto_save_wksp),
    flag("Backups", &mode.do_backups),
    other("CaseConvert", CHAR_TABLE),
    other("CaseIgnore", CHAR_TABLE),
    other("CaseMatch", CHAR_TABLE),
    other("CharDef", CHAR_TABLE),
    other("ClipboardCopy", TEXT),
    other("ClipboardPaste", TEXT),
    words("ControlZ", &mode.control_z, control_z_words, "Control Z error"),
    other("CursorCross", CURSOR_CROSS, "Off/On error"),
    other("CursorStyle", CURSOR_STYLE, "Cursor size error"),
    words("DirSort", &mode.dir_sort, dir_sort_words, "Directory sort error"),
    other("DisplayCWD", DISPLAY_CWD, "Off/On error"),
    words("DisplayEndOfLine", &mode.show_eol, eol_words, "EOL display error"),
    words("Encoding", &mode.encoding, encoding_words, "Encoding error"),
    words("EndOfLineStyle", &mode.crlf, crlf_words, "CRLF or LF error"),
    flag("FrameSpace", &disp.frame_space),
    other("FrameStyle", FRAME_STYLE, "Invalid frame style"),
    other("HelpFile", TEXT),
    other("HelpTopic", TEXT),
    flag("IndentMode", &mode.indent),
    words("InflateTabs", &mode.inflate_tabs, inflate_words, "Inflate tabs error"),
    words("InitialCaseMode", &mode.search_case, case_words, "Initial Case Mode error"),
    flag("InsertMode", &mode.insert),
    flag("JustifyRightMargin", &mode.right_justify),
    other("KeyName", KEY_NAME),
    other("LeftMargin", LEFT_MARGIN, "Left margin error"),
    {"LineLimit", LINE_LIMIT, &mode.line_limit, nullptr, 0, "Line limit error"},
    other("LineNumbers", LINE_NUMBERS, "Off/On error"),
    {"LTabSize", TAB_SIZE, &mode.ltab_size, nullptr, 0, "Tab error"},
    other("Menu", MENU),
    flag("Mouse", &mode.mouse),
    other("ParagraphMargin", PARG_MARGIN, "Paragraph margin error"),
    other("PrintCommand", TEXT),
    {"PTabSize", TAB_SIZE, &mode.ptab_size, nullptr, 0, "Tab error"},
    other("QuickEdit", QUICK_EDIT, "Off/On error"),
    other("RightMargin", RIGHT_MARGIN, "Right margin error"),
    flag("Ruler", &mode.ruler),
    other("Scancode", SCANCODE),
    flag("Shadow", &disp.shadow),
    flag("SmartTabMode", &mode.smart_tab),
    flag("TerminalClipboard", &mode.terminal_clipboard),
    other("TimeStamp", TEXT),
    flag("TrackPath", &mode.track_path),
    flag("TrimTrailingBlanks", &mode.trailing),
    flag("UndoGroup", &mode.undo_group),
    flag("UndoMove", &mode.undo_move),
    other("UserMenu", MENU),
    words("WordWrapMode", &mode.word_wrap, wrap_words, "Word wrap error"),
}};
// Names must rise strictly (a comparison >= 0 fails), so an entry out of place or two entries with
// one name stop the build.
static_assert([] {
  for (size_t i = 1; i < settings.size(); ++i)
    if (compare_keywords(settings[i - 1].name, settings[i].name) >= 0) return false;
  return true;
}(), "settings must stay sorted for the binary search");

// Binary search by name: a negative comparison means the entry sorts before the name, so the
// search moves right. Null for a word that is no setting, which is how is_setting tells setting
// lines from other statements.
const Setting* find_setting(std::string_view name) {
  size_t lo = 0, hi = settings.size();
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    int d = compare_keywords(settings[mid].name, name);
    if (d == 0) return &settings[mid];
    if (d < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return nullptr;
}

// The same search over the entry's own word table; every table value is at least 0, so -1 cannot
// be mistaken for a word's value.
int word_value(const Setting& s, std::string_view word) {
  size_t lo = 0, hi = s.word_count;
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    int d = compare_keywords(s.words[mid].name, word);
    if (d == 0) return s.words[mid].value;
    if (d < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return -1;
}

// A decimal number that is the whole token; false otherwise.
bool number(std::string_view text, long* value) {
  // At most nine digits: 999999999 fits even a 32-bit long, so the loop cannot overflow; a sign, a
  // space or a longer run of digits (leading zeros included) is refused. Example: 0042 gives 42.
  if (text.empty() || text.size() > 9) return false;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

// Copies at most size - 1 bytes and always ends with a terminator, so a longer value is cut to
// fit; size must be at least 1.
void copy_text(char* field, size_t size, const std::string& text) {
  std::strncpy(field, text.c_str(), size - 1);
  field[size - 1] = '\0';
}

// Each token after KeyName labels the next key position, starting where the previous KeyName line
// of this reading left off (reader.label_pos); a token =N with N from 1 to KEY_POSITIONS moves to
// position N - 1 instead. Example: KeyName =3 Save Quit sets positions 2 and 3 and leaves
// label_pos at 4.
void key_names(const std::vector<ConfigToken>& tokens) {
  // Once a line has run past the last position, later KeyName lines are ignored whole, their =N
  // tokens included.
  if (reader.label_pos >= KEY_POSITIONS) return;
  for (size_t i = 1; i < tokens.size(); ++i) {
    const std::string& t = tokens[i].text;
    long n;
    // =0, a lone = or a number out of range is not a move and becomes label text.
    if (t.size() > 1 && t[0] == '=' && number(std::string_view(t).substr(1), &n) && n >= 1 && n <= KEY_POSITIONS) {
      reader.label_pos = static_cast<int>(n - 1);
      continue;
    }
    if (reader.label_pos >= KEY_POSITIONS) continue;  // past the last label: dropped
    if (key_label(reader.label_pos) != t) set_key_label(reader.label_pos, t);
    ++reader.label_pos;
  }
}

// Tokens after Scancode are taken in pairs: the first key's scan_map entry is made to produce the
// second key, so Scancode F11 F12 makes the F11 position give KEY_NAMED plus F12's index. An odd
// count or an unknown name stops at that pair with one error; pairs before it stay applied.
void scancodes(const std::vector<ConfigToken>& tokens) {
  for (size_t i = 1; i < tokens.size(); i += 2) {
    if (i + 1 >= tokens.size()) {
      error("Scancode requires pairs of keys");
      return;
    }
    int from = parse_key_name(tokens[i].text), to = parse_key_name(tokens[i + 1].text);
    if (from < 0 || to < 0) {
      error("Unrecognized key");
      return;
    }
    key_map.scan_map[static_cast<size_t>(key_index(from))] = static_cast<KeyCode>(KEY_NAMED + key_index(to));
  }
}

}  // namespace

bool is_setting(std::string_view word) { return find_setting(word) != nullptr; }

// tokens[0] must name a setting (is_setting), since the lookup's result is used without a check.
// Most kinds read only tokens[1]; CursorStyle also reads tokens[2], and KeyName, Scancode and the
// menus take the whole line. A rejected value leaves the setting unchanged.
void setting_line(const std::vector<ConfigToken>& tokens) {
  const Setting& s = *find_setting(tokens[0].text);
  const std::string& value = tokens[1].text;
  long n = 0;
  int v;
  switch (s.kind) {
    case OFF_ON:
    case QUICK_EDIT:
    case LINE_NUMBERS:
    case DISPLAY_CWD:
    case CURSOR_CROSS:
      v = find_word(off_on, value);
      if (v < 0) return error(s.error);
      if (s.kind == OFF_ON) {
        // Frame spacing and shadows force a full redraw only when they change, the ruler on every
        // line; every OFF_ON setting marks the mode line.
        if (*s.field != v && (s.field == &disp.frame_space || s.field == &disp.shadow)) reader.redraw_all = true;
        if (s.field == &mode.ruler) reader.redraw_all = true;
        *s.field = static_cast<int32_t>(v);
        reader.mode_line = true;
      } else if (s.kind == CURSOR_CROSS) {
        if (mode.cursor_cross != v) reader.redraw_all = true;
        mode.cursor_cross = static_cast<int32_t>(v);
      } else if (s.kind == LINE_NUMBERS || s.kind == DISPLAY_CWD) {
        // Stored at once at start-up; in a running editor applied when the file is read.
        int32_t* field = s.kind == LINE_NUMBERS ? &mode.line_numbers : &mode.display_cwd;
        // With reader.window set, the value goes to the reader's copy, where -1 stands for no such
        // line, and not to the mode field.
        if (reader.window)
          (s.kind == LINE_NUMBERS ? reader.line_numbers : reader.display_cwd) = v;
        else
          *field = static_cast<int32_t>(v);
      }
      return;
    case WORDS:
      // The table's value is stored as it is: EndOfLineStyle Native stores 4.
      v = word_value(s, value);
      if (v < 0) return error(s.error);
      *s.field = static_cast<int32_t>(v);
      reader.mode_line = true;
      return;
    case TEXT:
      // The field is chosen by name; the last branch is TimeStamp, the one TEXT entry not named
      // before it. copy_text cuts a value longer than its field.
      if (compare_keywords(s.name, "HelpFile") == 0)
        copy_text(mode.help_file, sizeof mode.help_file, value);
      else if (compare_keywords(s.name, "HelpTopic") == 0)
        copy_text(mode.help_topic, sizeof mode.help_topic, value);
      else if (compare_keywords(s.name, "ClipboardCopy") == 0)
        copy_text(mode.clipboard_copy, sizeof mode.clipboard_copy, value);
      else if (compare_keywords(s.name, "ClipboardPaste") == 0)
        copy_text(mode.clipboard_paste, sizeof mode.clipboard_paste, value);
      else if (compare_keywords(s.name, "PrintCommand") == 0)
        copy_text(mode.print_command, sizeof mode.print_command, value);
      else
        copy_text(mode.stamp, sizeof mode.stamp, value);
      return;
    case CHAR_TABLE:
      // char_table_line reports its own errors, the setting's name telling it which table to fill.
      return char_table_line(s.name, value);
    case SECONDS:
      // 0 to 32767 seconds, 0 for off: AutoSave 300 stores 300, while AutoSave -1 fails in number.
      if (!number(value, &n) || n < 0 || n > 32767) return error(s.error);
      *s.field = static_cast<int32_t>(n);
      return;
    case LINE_LIMIT:
      // 0, for no limit, is accepted outside the range.
      if (!number(value, &n) || (n != 0 && (n < LINE_LIMIT_MIN || n > LINE_LIMIT_MAX))) return error(s.error);
      *s.field = static_cast<int32_t>(n);
      return;
    case TAB_SIZE:
      if (!number(value, &n) || n < 1 || n > 80) return error(s.error);
      *s.field = static_cast<int32_t>(n);
      reader.mode_line = true;
      return;
    case LEFT_MARGIN:
    case PARG_MARGIN:
      // Margins are given from 1 and stored from 0, and the stored right margin bounds the value:
      // with the right margin stored as 71, LeftMargin 71 stores 70 and LeftMargin 72 fails. The
      // check uses the margins in effect, so the order of margin lines in a file matters.
      if (!number(value, &n) || n < 1 || n > mode.right_margin) return error(s.error);
      (s.kind == LEFT_MARGIN ? mode.left_margin : mode.parg_margin) = static_cast<int32_t>(n - 1);
      reader.margins = true;
      return;
    case RIGHT_MARGIN:
      if (!number(value, &n) || n < mode.left_margin || n > max_line()) return error(s.error);
      mode.right_margin = static_cast<int32_t>(n - 1);
      reader.margins = true;
      return;
    case CURSOR_STYLE: {
      // Two words give two shapes packed as first + 4 * second: Small Large gives 0 + 8 = 8. One
      // word gives 4 for Small (Small, then Medium) and 1 for Medium or Large (Medium, then
      // Small).
      int first = find_word(cursor_words, value);
      if (first < 0) return error(s.error);
      int size;
      if (tokens.size() > 2) {
        int second = find_word(cursor_words, tokens[2].text);
        if (second < 0) return error(s.error);
        size = first + 4 * second;
      } else {
        size = first == 0 ? 4 : 1;
      }
      // The cursor code takes both shapes from cursor_size when it next shows the cursor.
      mode.cursor_size = static_cast<int32_t>(size);
      return;
    }
    case FRAME_STYLE:
      // The style number (ASCII 0 up to Combine 3) is written to slot 5 of disp.cursor_shape.
      v = find_word(frame_words, value);
      if (v < 0) return error(s.error);
      disp.cursor_shape[5] = static_cast<int32_t>(v);
      return;
    case KEY_NAME:
      return key_names(tokens);
    case SCANCODE:
      return scancodes(tokens);
    case MENU:
      // Menu and UserMenu lines go whole to the menu hook; without a hook they are dropped with no
      // error.
      if (config_hooks.menu_line) config_hooks.menu_line(tokens);
      return;
  }
}

}  // namespace wyr::config
