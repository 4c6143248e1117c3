/*
 * Writes small configuration texts to a scratch file and runs read_config_file on them. It then
 * checks the settings, key bindings, colours, character tables, key labels and scan-code map that
 * result, and the exact warning each bad line gives, with its file name and line number. The
 * fixture resets state, character tables, key map, key labels and colours before and after each
 * test. CatchWarnings collects warnings into the shared list, so each test starts from defaults
 * and each expected list holds only its own warnings. Reading goes on after a bad line, so one
 * file can check several errors in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/config.h"
#include "config/keymap.h"
#include "config/macro_record.h"
#include "platform/temp_dir.h"
#include "core/chars.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"
#include "support/caught_warnings.h"

namespace wyr {
namespace {

std::vector<std::string>& warnings = testing::caught_warnings;

// Reads configuration text from a file of a scratch directory; warnings are collected.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    disp.ncols = 80;
    disp.nlines = 25;
    reset_char_tables();
    reset_key_map();
    reset_key_labels();
    reset_colours();
    config_hooks = {};
    catch_ = std::make_unique<testing::CatchWarnings>();
  }
  void TearDown() override {
    catch_.reset();
    reset_key_map();
    reset_key_labels();
    reset_colours();
    reset_char_tables();
    reset_state();
  }

  void read(const std::string& text) {
    test::TempDir::file("t.cfg", text);
    ASSERT_EQ(read_config_file("t.cfg", nullptr), 0);
  }
  // Reads the single-key command table directly: the row for the key's modifiers and the column
  // for the key. Binding to Null leaves 0 there.
  static int command_of(const char* key) {
    Stroke k = parse_key_name(key);
    return key_map.commands[static_cast<size_t>(modifier_index(k))][static_cast<size_t>(key_index(k))];
  }
  // Null when the global two-key tree has no node for the pair.
  static KeyNode* sequence(const char* first, const char* second) {
    return find_node(key_map.global.two_keys(), two_key(parse_key_name(first), parse_key_name(second)));
  }

  test::TempDir dir_;
  std::unique_ptr<testing::CatchWarnings> catch_;
};

// Maps a short name to the int32_t that a setting writes. An unknown name fails the test and hands
// back a static dummy, so the caller still gets a reference.
int32_t& field(const char* name) {
  static const std::pair<const char*, int32_t*> fields[] = {
      {"insert", &mode.insert},         {"control_z", &mode.control_z},   {"cursor_size", &mode.cursor_size},
      {"dir_sort", &mode.dir_sort},     {"show_eol", &mode.show_eol},     {"crlf", &mode.crlf},
      {"frame", &disp.cursor_shape[5]}, {"inflate", &mode.inflate_tabs},  {"search_case", &mode.search_case},
      {"ltab", &mode.ltab_size},        {"ptab", &mode.ptab_size},        {"word_wrap", &mode.word_wrap},
      {"left", &mode.left_margin},      {"parg", &mode.parg_margin},      {"right", &mode.right_margin},
      {"shadow", &disp.shadow},         {"backups", &mode.do_backups},    {"cross", &mode.cursor_cross},
      {"line_numbers", &mode.line_numbers}, {"cwd", &mode.display_cwd},   {"undo_move", &mode.undo_move},
      {"auto_save", &mode.auto_save},   {"line_limit", &mode.line_limit},
  };
  for (auto& f : fields)
    if (std::string(f.first) == name) return *f.second;
  ADD_FAILURE() << "no field " << name;
  static int32_t none;
  return none;
}

// Several stored values differ from the typed ones. Each margin is stored one lower: LeftMargin 5
// is kept as 4, ParagraphMargin 71 as 70 and RightMargin 1040 as 1039. A comment after the value
// is ignored. AutoSave takes 0 to 32767, and LineLimit takes 0 as well as 1024.
TEST_F(ConfigTest, SettingValues) {
  struct Case {
    const char* line;
    const char* field;
    int value;
  } cases[] = {
      {"InsertMode off", "insert", 0},
      {"insertmode ON", "insert", 1},
      {"Backups On", "backups", 1},
      {"ControlZ Write_Z", "control_z", 1},
      {"CursorCross On", "cross", 1},
      {"CursorStyle Small", "cursor_size", 4},
      {"CursorStyle Large", "cursor_size", 1},
      {"CursorStyle Large Medium", "cursor_size", 2 + 4 * 1},
      {"DirSort Extension", "dir_sort", 1},
      {"DisplayEndOfLine Extend", "show_eol", 2},
      {"EndOfLineStyle LF", "crlf", 1},
      {"EndOfLineStyle Binary", "crlf", 2},
      {"EndOfLineStyle native", "crlf", 4},
      {"EndOfLineStyle CRLF", "crlf", 0},
      {"FrameStyle ASCII", "frame", 0},
      {"FrameStyle Double", "frame", 2},
      {"InflateTabs Real", "inflate", 2},
      {"InitialCaseMode match", "search_case", 2},
      {"LTabSize 80", "ltab", 80},
      {"PTabSize 1", "ptab", 1},
      {"WordWrapMode DynamicWrap", "word_wrap", 2},
      {"WordWrapMode FixedWrap", "word_wrap", 1},
      {"LeftMargin 5", "left", 4},
      {"ParagraphMargin 71", "parg", 70},
      {"RightMargin 1040", "right", 1039},
      {"Shadow Off", "shadow", 0},
      {"LineNumbers On", "line_numbers", 1},
      {"DisplayCWD On", "cwd", 1},
      {"UndoMove On  ; a comment", "undo_move", 1},
      {"AutoSave 30", "auto_save", 30},
      {"autosave 0", "auto_save", 0},
      {"LineLimit 1024", "line_limit", 1024},
      {"LineLimit 0", "line_limit", 0},
      {"AUTOSAVE 32767", "auto_save", 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // State is reset for every case, so each line is applied to the defaults and not to the
    // previous case's result.
    reset_state();
    read(c.line);
    EXPECT_EQ(field(c.field), c.value);
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    warnings.clear();
  }
}

TEST_F(ConfigTest, BadValuesAreReportedWithTheLineNumberAndChangeNothing) {
  struct Case {
    const char* line;
    const char* field;
    const char* message;
  } cases[] = {
      {"InsertMode 1", "insert", "Off/On error"},
      {"ControlZ Yes", "control_z", "Control Z error"},
      {"CursorStyle Huge", "cursor_size", "Cursor size error"},
      {"CursorStyle Small Tiny", "cursor_size", "Cursor size error"},
      {"DirSort Size", "dir_sort", "Directory sort error"},
      {"DisplayEndOfLine Maybe", "show_eol", "EOL display error"},
      {"EndOfLineStyle CR", "crlf", "CRLF or LF error"},
      {"FrameStyle Triple", "frame", "Invalid frame style"},
      {"InflateTabs 1", "inflate", "Inflate tabs error"},
      {"InitialCaseMode any", "search_case", "Initial Case Mode error"},
      {"LTabSize 0", "ltab", "Tab error"},
      {"PTabSize 81", "ptab", "Tab error"},
      {"PTabSize 4x", "ptab", "Tab error"},
      {"WordWrapMode On", "word_wrap", "Word wrap error"},
      {"LeftMargin 0", "left", "Left margin error"},
      {"LeftMargin 72", "left", "Left margin error"},
      {"ParagraphMargin 72", "parg", "Paragraph margin error"},
      {"RightMargin 999999999", "right", "Right margin error"},
      {"LineLimit 79", "line_limit", "Line limit error"},
      {"LineLimit -1", "line_limit", "Line limit error"},
      {"LineLimit none", "line_limit", "Line limit error"},
      {"AutoSave 32768", "auto_save", "AutoSave error"},
      {"AutoSave -1", "auto_save", "AutoSave error"},
      {"AutoSave On", "auto_save", "AutoSave error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    reset_state();
    const int32_t before = field(c.field);
    read(std::string("; settings\n\n") + c.line + "\n");
    EXPECT_EQ(field(c.field), before);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "t.cfg line 3: " + std::string(c.message));
    warnings.clear();
  }
}

TEST_F(ConfigTest, WithALineLimitTheRightMarginStaysBelowIt) {
  read("LineLimit 1024\nRightMargin 1041\nRightMargin 1040\n");
  EXPECT_EQ(warnings, (std::vector<std::string>{"t.cfg line 2: Right margin error"}));
  EXPECT_EQ(mode.right_margin, 1039);
}

TEST_F(ConfigTest, MarginsAreCheckedAgainstTheMarginsInForce) {
  // The right margin may not go below the stored left margin column.
  read("RightMargin 60\nLeftMargin 60\nLeftMargin 59\nRightMargin 57\nRightMargin 59\n");
  EXPECT_EQ(warnings, (std::vector<std::string>{"t.cfg line 2: Left margin error", "t.cfg line 4: Right margin error"}));
  EXPECT_EQ(mode.left_margin, 58);
  EXPECT_EQ(mode.right_margin, 58);
}

TEST_F(ConfigTest, StatementErrorsAndReadingGoesOn) {
  read("Bogus On\n"
       "InsertMode\n"
       "f5\n"
       "TimeStamp \"%H ok\n"
       "co80_Nothing Red\n"
       "Pair3 anything\n"
       "IndentMode Off\n");
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "t.cfg line 1: Unrecognized editor setting",
                          "t.cfg line 2: Setting without value",
                          "t.cfg line 3: Setting without value",
                          "t.cfg line 4: Unterminated quote",
                          "t.cfg line 5: Unrecognized editor setting",
                      }));
  EXPECT_EQ(mode.indent, 0);
}

TEST_F(ConfigTest, TextSettingsTakeQuotedStrings) {
  // Inside quotes a doubled quote gives one quote. An unquoted value such as my.txt is taken as
  // the word. QuickEdit On gives no warning.
  read("TimeStamp \"%H:%0n \"\"now\"\"\"\nHelpFile my.txt\nHelpTopic \"<topic>\"\nQuickEdit On\n");
  EXPECT_STREQ(mode.stamp, "%H:%0n \"now\"");
  EXPECT_STREQ(mode.help_file, "my.txt");
  EXPECT_STREQ(mode.help_topic, "<topic>");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ConfigTest, LongLineIsReportedNotSplit) {
  read("InsertMode Off" + std::string(CONFIG_LINE_MAX, ' ') + "x\nIndentMode Off\n");
  EXPECT_EQ(warnings, std::vector<std::string>{"t.cfg line 1: Line too long"});
  EXPECT_EQ(mode.insert, 0);
  EXPECT_EQ(mode.indent, 0);
}

TEST_F(ConfigTest, KeyBindings) {
  read("f5 Help\n"
       "c+a+del CharLeft\n"
       "f6 Null\n"
       "c+k z BlockBegin\n"
       "c+k ^y BlockEnd\n"
       "c+k i Null\n");
  // c+k z binds only the plain second key and leaves c+z unbound.
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_EQ(command_of("f5"), cmd::Help);
  EXPECT_EQ(command_of("C+A+Del"), cmd::CharLeft);
  EXPECT_EQ(command_of("f6"), 0);
  ASSERT_NE(sequence("c+k", "z"), nullptr);
  EXPECT_EQ(sequence("c+k", "z")->command, cmd::BlockBegin);
  EXPECT_EQ(sequence("c+k", "c+z"), nullptr);
  // ^y: the plain sequence, and its Ctrl variant plays it.
  ASSERT_NE(sequence("c+k", "y"), nullptr);
  EXPECT_EQ(sequence("c+k", "y")->command, cmd::BlockEnd);
  KeyNode* ctrl = sequence("c+k", "c+y");
  ASSERT_NE(ctrl, nullptr);
  EXPECT_EQ(ctrl->command, cmd::Macro);
  ASSERT_NE(ctrl->macro, nullptr);
  EXPECT_EQ(macro_stroke(*ctrl->macro, 0), two_key(parse_key_name("c+k"), parse_key_name("y")));
  // Unbinding a built-in sequence.
  ASSERT_NE(sequence("c+k", "i"), nullptr);
  // Binding a sequence to Null keeps its node with command 0 rather than removing the node.
  EXPECT_EQ(sequence("c+k", "i")->command, 0);
}

TEST_F(ConfigTest, KeyBindingErrors) {
  read("f5 NoSuchCommand\n"
       "c+k nokey BlockBegin\n"
       "c+k z NoSuchCommand\n"
       "c+k z TwoCharKey\n"
       "c+k z\n"
       "PseudoMacro x \"y\"\n");
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "t.cfg line 1: Unrecognized function",
                          "t.cfg line 2: Unrecognized key",
                          "t.cfg line 3: Unrecognized function",
                          "t.cfg line 4: Two-key cannot be TwoCharKey",
                          "t.cfg line 5: Unrecognized function",
                          "t.cfg line 6: Invalid or missing pseudo-macro combination",
                      }));
  EXPECT_EQ(sequence("c+k", "z"), nullptr);
}

TEST_F(ConfigTest, MacroDefinitionsEndWhereTheyShould) {
  // A first line with a string or a stroke is the whole definition; one without goes on to a
  // line holding RecordMacro; the file's end finishes one that is still open.
  read("f5 Macro \"abc\" Rturn\n"
       "InsertMode Off\n"
       "f6 Macro Overwrite\n"
       "\"typed\" RecordMacro IndentMode\n"
       "SmartTabMode Off\n"
       "f7 Macro\n"
       "WordRight\n");
  EXPECT_EQ(mode.insert, 0);
  EXPECT_EQ(mode.indent, 1);
  EXPECT_EQ(mode.smart_tab, 0);
  EXPECT_EQ(warnings, std::vector<std::string>{"t.cfg line 8: Unexpected end of file"});
  EXPECT_EQ(command_of("f5"), cmd::Macro);
  EXPECT_EQ(command_of("f6"), cmd::Macro);
  EXPECT_EQ(command_of("f7"), cmd::Macro);
  const MacroRecord* f6 = key_map.macros[0][static_cast<size_t>(key_index(parse_key_name("f6")))];
  ASSERT_NE(f6, nullptr);
  EXPECT_EQ(f6->count, 5);
  EXPECT_EQ(f6->insert, 0);
}

TEST_F(ConfigTest, MenuLinesGoToTheirHook) {
  static std::vector<std::string> seen;
  seen.clear();
  // The hook receives the tokens of each Menu and UserMenu line, and tokens[1] is the word after
  // the keyword. The PseudoMacro line does not reach it.
  config_hooks.menu_line = [](const std::vector<ConfigToken>& tokens) { seen.push_back("menu " + tokens[1].text); };
  read("PseudoMacro ab \"x\"\nMenu Header\nUserMenu Item\n");
  EXPECT_EQ(seen, (std::vector<std::string>{"menu Header", "menu Item"}));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ConfigTest, ColoursByNameAndNumber) {
  read("co80_Text Yellow On Blue\n"
       "background Red\n"
       "co80_DirtyLine Yellow\n"
       "CO80_ruler white on black\n"
       "mono_Text Reverse\n"
       "co80_Blocks 63\n"
       "co80_Overscan 63\n"
       "co80_Cross Yellow Blah\n");
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_EQ(co80_colours[Colour::Text], 0x1E);
  EXPECT_EQ(co80_colours[Colour::DirtyLine], 14 + 16 * 4);
  EXPECT_EQ(co80_colours[Colour::Ruler], 0x0F);
  EXPECT_EQ(mono_colours[Colour::Text], 0x70);
  EXPECT_EQ(co80_colours[Colour::Blocks], 63);
  EXPECT_EQ(co80_colours[Colour::Overscan], 15);
  EXPECT_EQ(co80_colours[Colour::Cross], 14 + 16 * 4);
}

TEST_F(ConfigTest, ColourErrorsKeepTheEntry) {
  // Each line warns and writes nothing: a number above 255, an unknown name in either place, On
  // with nothing after it, and an unknown background.
  read("co80_Text 256\nco80_Text Purple\nco80_Text Red On Purple\nco80_Text Red On\nbackground Pink\n");
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "t.cfg line 1: Color number out of range",
                          "t.cfg line 2: Unrecognized color name",
                          "t.cfg line 3: Unrecognized color name",
                          "t.cfg line 4: Unrecognized color name",
                          "t.cfg line 5: Unrecognized color name",
                      }));
  EXPECT_EQ(co80_colours[Colour::Text], co80_defaults[Colour::Text]);
}

TEST_F(ConfigTest, DefaultBackgroundStartsBlueInEachReading) {
  // The background set in one reading does not reach the next. Red after background Green gives 4
  // + 16 * 2, and in a fresh reading Red alone gives 4 + 16 * 1.
  read("background Green\nco80_Text Red\n");
  EXPECT_EQ(co80_colours[Colour::Text], 4 + 16 * 2);
  read("co80_Text Red\n");
  EXPECT_EQ(co80_colours[Colour::Text], 4 + 16 * 1);
}

TEST_F(ConfigTest, CharacterTables) {
  // CharDef: '!' becomes a lower-case letter, '"' upper case, '#' class 0; the rest 0.
  read("CharDef LU?\nCaseConvert \"\"\"!.\"\n");
  EXPECT_EQ(char_class['!'], 0x04);
  EXPECT_EQ(char_class['"'], 0x02);
  EXPECT_EQ(char_class['#'], 0);
  EXPECT_EQ(char_class['a'], 0);
  EXPECT_EQ(char_class[' '], 0x20);  // 0..32 keep their entries
  EXPECT_EQ(char_class['\t'], 0x21);
  EXPECT_EQ(case_partner['!'], '"');
  EXPECT_EQ(case_partner['"'], '!');
  EXPECT_EQ(case_partner['#'], 0);
  EXPECT_EQ(case_partner['a'], 0);
  EXPECT_EQ(to_upper('!'), '"');
  EXPECT_EQ(to_lower('"'), '!');
  EXPECT_TRUE(is_word_char('#'));
}

TEST_F(ConfigTest, ComparisonTablesResetThenOverwrite) {
  match_case_map[0xC0] = 'Z';
  ignore_case_map[0xC0] = 'Z';
  // Each table is first reset to the identity and then written from '!' (33) onward. The
  // 300-character CaseIgnore string therefore fills all 223 entries from 33 to 255, and the rest
  // is dropped. ' ' (32) keeps its own value.
  read("CaseMatch xy\nCaseIgnore \"" + std::string(300, 'q') + "\"\n");
  EXPECT_EQ(match_case_map['!'], 'x');
  EXPECT_EQ(match_case_map['"'], 'y');
  EXPECT_EQ(match_case_map['#'], '#');
  EXPECT_EQ(match_case_map[0xC0], 0xC0);  // back to the identity
  for (int c = 33; c < 256; ++c) EXPECT_EQ(ignore_case_map[c], 'q') << c;
  EXPECT_EQ(ignore_case_map[' '], ' ');
}

TEST_F(ConfigTest, KeyNamesAndScancodes) {
  // KeyName labels fill successive slots from 0. "=n" moves to slot n - 1, so =10 gives slot 9 and
  // =88 gives slot 87. Neither "Beyond" nor the third line gives a warning, and slot 0 keeps
  // Escape. Scancode takes key pairs: c+x maps onto y at x's index, with the modifier not part of
  // that index.
  read("KeyName Escape Bang\nKeyName =10 Ten =88 Last Beyond\nKeyName Ignored\n"
       "Scancode a b c+x y\nScancode f1\nScancode q nokey\n");
  EXPECT_EQ(key_label(0), "Escape");
  EXPECT_EQ(key_label(1), "Bang");
  EXPECT_EQ(key_label(9), "Ten");
  EXPECT_EQ(key_label(87), "Last");
  EXPECT_EQ(key_map.scan_map[static_cast<size_t>(key_index(parse_key_name("a")))], parse_key_name("b"));
  EXPECT_EQ(key_map.scan_map[static_cast<size_t>(key_index(parse_key_name("x")))], parse_key_name("y"));
  EXPECT_EQ(warnings, (std::vector<std::string>{"t.cfg line 5: Scancode requires pairs of keys",
                                                "t.cfg line 6: Unrecognized key"}));
}

TEST_F(ConfigTest, MissingFileIsSkippedSilently) {
  // A file that cannot be opened returns -1 and gives no warning.
  EXPECT_EQ(read_config_file("nothing.cfg", nullptr), -1);
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace wyr
