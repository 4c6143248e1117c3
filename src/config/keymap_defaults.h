// The bindings the single-key command table starts with, written as the configuration file
// writes them. Built into the table at compile time: a name that does not parse, or a key bound
// twice, stops the build.
#pragma once

#include <array>
#include <string_view>

#include "config/keymap_names.h"
#include "core/command_ids.h"

namespace wyr {

// A key in configuration-file spelling, with modifier prefixes such as "s+c+". It is parsed only
// by default_key_commands at compile time, so the text costs nothing at run time.
struct DefaultBinding {
  std::string_view key;
  cmd::CommandId command;
};

// B adds the cmd:: prefix, so each entry reads like a line of the configuration file. It is
// undefined right after the table so that the one-letter name is not left defined for the files
// that include this header.
#define B(key, name) DefaultBinding{key, cmd::name}
// The entries are grouped by their modifier prefixes, and the count in each group's comment is its
// number of entries. Many keys may share one command (PanDn is on "e", "j", "a+down" and others),
// but a key may appear only once, which default_key_commands checks. Shifted punctuation is
// written as "s+" and the unshifted key, as in "s+." rather than ">". The keys bound to TwoCharKey
// ("'", "m", "s+semicolon", "c+k") are the first keys of the default two-key sequences: when one
// of them is pressed, translate_key waits for a second key instead of running a command.
inline constexpr DefaultBinding default_bindings[] = {
    // No modifier (56)
    B("esc", RestoreLine), B("=", Status), B("bkspace", BackSpace), B("tabkey", Tab), B("q", Quit),
    B("e", PanDn), B("r", Repeat), B("y", PanUp), B("u", HalfScreenUp), B("[", HalfScreenLeft),
    B("]", HalfScreenRight), B("enter", Rturn), B("s", UserScreen), B("d", HalfScreenDown),
    B("f", ScreenDown), B("g", JumpToPosition), B("h", PanLeft), B("j", PanDn), B("k", PanUp),
    B("l", PanRight), B("'", TwoCharKey), B("`", PreviousPosition), B("v", ToggleReadOnly),
    B("b", ScreenUp), B("n", RepeatRegXForward), B("m", TwoCharKey), B(",", RepeatFindBackward),
    B(".", RepeatFindForward), B("/", RegXForward), B("space", ScreenDown), B("f1", Help),
    B("f2", Save), B("f3", Quit), B("f4", File), B("f5", RepeatFindForward),
    B("f6", RepeatFindBackward), B("f7", RepeatRegXForward), B("f8", SplitVertical),
    B("f9", SplitHorizontal), B("f10", NextWindow), B("greyenter", Rturn), B("home", BegOfLine),
    B("up", LineUp), B("pgup", ScreenUp), B("grey-", ScrollUpLine), B("left", CharLeft),
    B("center", CenterWindow), B("right", CharRight), B("grey+", ScrollDnLine),
    B("end", EndOfLine), B("down", LineDown), B("pgdn", ScreenDown), B("ins", ToggleOverWrite),
    B("del", DeleteChar), B("f11", RepeatDiff), B("f12", RepeatGrep),
    // Shift (45)
    B("s+esc", SetBreakPoint), B("s+1", Shell), B("s+bkspace", BackSpace), B("s+tabkey", BackTab),
    B("s+q", QuitAll), B("s+e", EditFile), B("s+r", RedrawScreen), B("s+[", ScreenLeft),
    B("s+]", ScreenRight), B("s+enter", NextLine), B("s+f", EndOfFile), B("s+g", EndOfFile),
    B("s+h", Help), B("s+semicolon", TwoCharKey), B("s+b", TopOfFile),
    B("s+n", RepeatRegXBackward), B("s+,", FindBackward), B("s+.", FindForward),
    B("s+/", RegXBackward), B("s+f1", SaveMacro), B("s+f2", SaveAs), B("s+f3", LoadMacro),
    B("s+f4", EditFile), B("s+f5", FindForward), B("s+f6", FindBackward), B("s+f7", RegXForward),
    B("s+f8", ReplaceString), B("s+f9", SizeWindow), B("s+f10", PreviousWindow),
    B("s+greyenter", Statistics), B("s+home", StartOfLine), B("s+up", LineUp),
    B("s+pgup", HalfScreenUp), B("s+grey-", ScrollUpLine), B("s+left", StreamCharLeft),
    B("s+center", CenterWindow), B("s+right", StreamCharRight), B("s+grey+", ScrollDnLine),
    B("s+end", EndOfLine), B("s+down", LineDown), B("s+pgdn", HalfScreenDown),
    B("s+ins", PasteFromClipboard), B("s+del", CutToClipboard), B("s+f11", DefineDiff),
    B("s+f12", DefineGrep),
    // Ctrl (65)
    B("c+esc", ClearAllMacros), B("c+2", DateTimeStamp), B("c+6", RedrawScreen),
    B("c+-", SplitLine), B("c+=", PopupRuler), B("c+bkspace", WordDeleteBack),
    B("c+tabkey", SetTabs), B("c+q", FileAll), B("c+w", ScrollUpLine), B("c+e", LineUp),
    B("c+r", ScreenUp), B("c+t", WordDelete), B("c+y", DeleteLine), B("c+u", RetrieveLine),
    B("c+i", Tab), B("c+p", Pause), B("c+[", AbortCommand), B("c+]", ParenBalance),
    B("c+enter", BegNextLine), B("c+a", WordLeft), B("c+s", CharLeft), B("c+d", CharRight),
    B("c+f", WordRight), B("c+g", DeleteChar), B("c+h", BackSpace), B("c+j", Help),
    B("c+k", TwoCharKey), B("c+l", ToggleSyntax), B("c+`", TitleWindow), B("c+\\", PullDown),
    B("c+z", ScrollDnLine), B("c+x", LineDown), B("c+c", ScreenDown), B("c+v", ToggleOverWrite),
    B("c+b", FormatText), B("c+n", AddLine), B("c+m", Rturn), B("c+/", ToggleCWD),
    B("c+space", PseudoMacro), B("c+f1", ToggleSync), B("c+f2", ToggleEol), B("c+f3", ToggleCRLF),
    B("c+f4", ToggleTrailing), B("c+f5", ToggleSearchCase), B("c+f6", SetMargins),
    B("c+f7", NextBrowse), B("c+f8", PrevBrowse), B("c+f9", ZoomWindow),
    B("c+f10", NextHiddenWindow), B("c+greyenter", Status), B("c+home", TopOfFile),
    B("c+up", ScrollUpLine), B("c+pgup", TopOfScreen), B("c+grey-", PanUp), B("c+left", WordLeft),
    B("c+center", CenterLine), B("c+right", WordRight), B("c+grey+", PanDn), B("c+end", EndOfFile),
    B("c+down", ScrollDnLine), B("c+pgdn", BotOfScreen), B("c+ins", CopyToClipboard),
    B("c+del", StreamDeleteChar), B("c+f11", GotoWindow), B("c+f12", DefineGrep),
    // Shift+Ctrl (31)
    B("s+c+-", EraseBegOfLine), B("s+c+tabkey", DynamicTabSize), B("s+c+q", QuitAll),
    B("s+c+e", BlockUnComment), B("s+c+r", ISearchBackward), B("s+c+t", Transpose),
    B("s+c+u", UserScreen), B("s+c+i", ToggleSmartTabs), B("s+c+p", Shell),
    B("s+c+enter", EndNextLine), B("s+c+s", ISearchForward), B("s+c+d", ChangeCurDir),
    B("s+c+f", FillBlockDown), B("s+c+h", BalanceHorizontal), B("s+c+l", BlockLineComment),
    B("s+c+c", BlockBlockComment), B("s+c+v", BalanceVertical), B("s+c+b", FormatParagraph),
    B("s+c+m", ClearAllMacros), B("s+c+f1", ContextHelp), B("s+c+f2", SaveTo),
    B("s+c+f3", CloseWindow), B("s+c+f4", ScratchWindow), B("s+c+f5", DefineSearch),
    B("s+c+f6", RepeatSearch), B("s+c+f8", MakeVertical), B("s+c+f9", MakeHorizontal),
    B("s+c+f10", PrevHiddenWindow), B("s+c+ins", KopyToClipboard), B("s+c+f11", MakeHalfVertical),
    B("s+c+f12", MakeHalfHorizontal),
    // Alt (65)
    B("a+1", SetMark1), B("a+2", SetMark2), B("a+3", SetMark3), B("a+-", DelEndOfLine),
    B("a+=", DuplicateLine), B("a+bkspace", Undo), B("a+tabkey", ToggleSmartTabs), B("a+q", Quit),
    B("a+w", BlockToFile), B("a+e", BlockExpandTabs), B("a+r", ToggleRuler),
    B("a+t", BlockTrimTrailing), B("a+y", RetrieveLine), B("a+u", UnMarkBlock),
    B("a+i", ToggleIndent), B("a+o", OverlayBlock), B("a+p", PrintBlock), B("a+[", BlockBegin),
    B("a+]", BlockEnd), B("a+enter", PseudoMacro), B("a+a", AddLine), B("a+s", SortBoxBlock),
    B("a+d", DeleteLine), B("a+f", FillBlock), B("a+g", DeleteBlock), B("a+h", Help),
    B("a+j", JoinLine), B("a+k", KopyBlock), B("a+l", MarkLine), B("a+semicolon", WordEndLeft),
    B("a+'", WordEndRight), B("a+`", PreviousPosition), B("a+\\", ToggleReadOnly),
    B("a+z", ToggleZ), B("a+x", MarkStream), B("a+c", CopyBlock), B("a+v", ToggleWordWrap),
    B("a+b", MarkBox), B("a+n", NumberBlock), B("a+m", MoveBlock), B("a+,", BlockUpperCase),
    B("a+.", BlockLowerCase), B("a+/", BlockStripHiBit), B("a+f1", DirList),
    B("a+f2", FileAttributes), B("a+f3", RecordMacro), B("a+f4", EditNextFile),
    B("a+f5", NextDirtyLine), B("a+f6", PrevDirtyLine), B("a+f7", RepeatRegXBackward),
    B("a+f8", LeftJustify), B("a+f9", RightJustify), B("a+f10", CenterJustify),
    B("a+home", TopLine), B("a+up", PanUp), B("a+pgup", ScreenLeft), B("a+left", PanLeft),
    B("a+right", PanRight), B("a+grey+", SumBlock), B("a+end", BottomLine), B("a+down", PanDn),
    B("a+pgdn", ScreenRight), B("a+ins", ToggleDraw), B("a+f11", ReadConfig),
    B("a+f12", RepeatRegXForward),
    // Shift+Alt (44)
    B("s+a+1", GotoMark1), B("s+a+2", GotoMark2), B("s+a+3", GotoMark3), B("s+a+-", DelBegOfLine),
    B("s+a+=", SetDirectory), B("s+a+bkspace", Redo), B("s+a+q", DefineGrep),
    B("s+a+w", SaveWorkspace), B("s+a+e", Execute), B("s+a+r", Repeat),
    B("s+a+t", ToggleTabInflate), B("s+a+y", ToggleUndoMove), B("s+a+u", ToggleUndoGroup),
    B("s+a+i", BlockIndentTabs), B("s+a+[", MarkBegin), B("s+a+]", MarkEnd), B("s+a+s", SwapBlock),
    B("s+a+d", RepeatDiff), B("s+a+f", StampFormat), B("s+a+g", ToggleGraphicChars),
    B("s+a+h", CharacterSet), B("s+a+j", JumpToPosition), B("s+a+l", SyntaxSelect),
    B("s+a+semicolon", StringEndLeft), B("s+a+'", StringEndRight), B("s+a+x", ToggleCursorCross),
    B("s+a+c", BlockCompressTabs), B("s+a+b", BorderBlock), B("s+a+n", ToggleLineNumbers),
    B("s+a+m", MacroMark), B("s+a+,", BlockRot13), B("s+a+.", BlockFixUUE),
    B("s+a+/", BlockEmailReply), B("s+a+f2", SaveUntouched), B("s+a+f4", Revert),
    B("s+a+f7", RegXBackward), B("s+a+f8", BlockLeftJustify), B("s+a+f9", BlockRightJustify),
    B("s+a+f10", BlockCenterJustify), B("s+a+pgup", HalfScreenLeft),
    B("s+a+pgdn", HalfScreenRight), B("s+a+ins", InsertFile), B("s+a+f11", SplitHalfVertical),
    B("s+a+f12", SplitHalfHorizontal),
    // Ctrl+Alt (7)
    B("c+a+q", ToggleQuickEdit), B("c+a+[", MoveMark), B("c+a+f", FillBlockPattern),
    B("c+a+`", BlockInvertCase), B("c+a+b", BorderBlockEx), B("c+a+.", BlockCapitalise),
    B("c+a+f2", SaveAll),
    // Shift+Ctrl+Alt: none.
};
#undef B

using KeyCommandTable = std::array<std::array<uint8_t, KEY_POSITIONS>, MODIFIER_GROUPS>;

namespace detail {
// Never defined: reaching a call while a table is built at compile time stops the build.
void default_binding_is_invalid();
}  // namespace detail

// Turns default_bindings into a table indexed first by modifier index and then by key index, with
// one byte of command id per slot and 0 for an unbound key. Because it is consteval, any bad entry
// is caught while compiling. For example, "k" parses to 0x124, which has no modifier bits, so
// 0x124 >> 9 & 7 gives row 0 and 0x124 & 0xFF gives column 36. "c+k" lands in the same column, in
// the row that the Ctrl bit selects.
consteval KeyCommandTable default_key_commands() {
  // The braces zero-fill every slot, so any key the list does not name reads as unbound.
  KeyCommandTable table{};
  for (const DefaultBinding& b : default_bindings) {
    int key = parse_key_name(b.key);
    // A name the parser rejects, such as an unknown key or a prefix letter other than s, c or a,
    // reaches the undefined function and stops the build.
    if (key < 0) detail::default_binding_is_invalid();
    // The row and column come from the parsed key itself, so aliases such as "home" and "greyhome"
    // name the same slot.
    uint8_t& slot = table[static_cast<size_t>(modifier_index(key))][static_cast<size_t>(key_index(key))];
    // A slot that already holds a command means the same key, possibly under another spelling, was
    // listed twice. This check finds it whichever of the two entries comes first in the list.
    if (slot != 0) detail::default_binding_is_invalid();
    // Each command id is stored in a single byte, which is the width of a slot.
    slot = static_cast<uint8_t>(b.command);
  }
  return table;
}

}  // namespace wyr
