/*
 * Builds the command name table at compile time: an id-ordered list made by stringifying each
 * command name, and from it a list sorted by compare_keywords that adds three second names. Static
 * asserts prove that the id list holds each id once in id order and that no two sorted names
 * compare equal. find_command binary-searches the sorted list, while command_name indexes the
 * id-ordered one, so it returns only the first name of an id.
 */
#include "core/command_names.h"

#include <algorithm>
#include <initializer_list>

namespace wyr {

namespace {

using namespace cmd;

// One entry per id, in id order. The macro spells each name once, so a name and its id cannot
// disagree.
#define C(name) CommandName{#name, cmd::name}
// Too many entries fail to compile, and too few leave default entries at the end, which
// ids_in_order then rejects.
constexpr std::array<CommandName, COMMAND_COUNT> names_by_id = {
    C(Null), C(Help), C(Rturn), C(NextLine), C(BegNextLine), C(LineDown), C(LineUp), C(CharRight),
    C(CharLeft), C(PanRight), C(PanLeft), C(WordRight), C(WordLeft), C(ScreenDown), C(ScreenUp),
    C(EndOfFile), C(TopOfFile), C(BotOfScreen), C(TopOfScreen), C(EndOfLine), C(BegOfLine),
    C(JumpToPosition), C(CenterWindow), C(CenterLine), C(ScreenRight), C(ScreenLeft),
    C(ScrollDnLine), C(ScrollUpLine), C(PanUp), C(PanDn), C(ToggleOverWrite), C(ToggleSmartTabs),
    C(ToggleIndent), C(ToggleWordWrap), C(ToggleCRLF), C(ToggleTrailing), C(ToggleZ), C(ToggleEol),
    C(ToggleSync), C(ToggleRuler), C(ToggleTabInflate), C(SetTabs), C(SetMargins),
    C(FormatParagraph), C(FormatText), C(LeftJustify), C(RightJustify), C(CenterJustify), C(Tab),
    C(BackTab), C(ParenBalance), C(BackSpace), C(DeleteChar), C(StreamDeleteChar), C(DeleteLine),
    C(DelEndOfLine), C(WordDelete), C(AddLine), C(SplitLine), C(JoinLine), C(DuplicateLine),
    C(RestoreLine), C(RetrieveLine), C(ToggleSearchCase), C(FindForward), C(FindBackward),
    C(RepeatFindForward), C(RepeatFindBackward), C(ReplaceString), C(DefineDiff), C(RepeatDiff),
    C(MarkBox), C(MarkLine), C(MarkStream), C(UnMarkBlock), C(FillBlock), C(NumberBlock),
    C(CopyBlock), C(KopyBlock), C(MoveBlock), C(OverlayBlock), C(DeleteBlock), C(SwapBlock),
    C(BlockToFile), C(PrintBlock), C(BlockExpandTabs), C(BlockCompressTabs), C(BlockIndentTabs),
    C(BlockTrimTrailing), C(BlockUpperCase), C(BlockLowerCase), C(BlockRot13), C(BlockFixUUE),
    C(BlockEmailReply), C(BlockStripHiBit), C(SortBoxBlock), C(DateTimeStamp), C(EditFile),
    C(DirList), C(File), C(Save), C(SaveAs), C(FileAttributes), C(EditNextFile), C(DefineGrep),
    C(RepeatGrep), C(RedrawScreen), C(SizeWindow), C(SplitHorizontal), C(SplitVertical),
    C(NextWindow), C(PreviousWindow), C(ZoomWindow), C(NextHiddenWindow), C(SetMark1), C(SetMark2),
    C(SetMark3), C(GotoMark1), C(GotoMark2), C(GotoMark3), C(RecordMacro), C(Macro), C(SaveMacro),
    C(LoadMacro), C(ClearAllMacros), C(Pause), C(Quit), C(NextDirtyLine), C(PrevDirtyLine),
    C(RegXForward), C(RegXBackward), C(RepeatRegXForward), C(RepeatRegXBackward), C(PullDown),
    C(ReadConfig), C(PrevHiddenWindow), C(Shell), C(StringRight), C(StringLeft), C(UserScreen),
    C(QuitAll), C(BlockBegin), C(BlockEnd), C(WordDeleteBack), C(PreviousPosition), C(FileAll),
    C(ToggleSyntax), C(SyntaxSelect), C(Transpose), C(InsertFile), C(WordEndRight), C(WordEndLeft),
    C(StringEndRight), C(StringEndLeft), C(StampFormat), C(PseudoMacro), C(MacroMark),
    C(ToggleCursorCross), C(ToggleGraphicChars), C(Repeat), C(BorderBlock), C(MarkBegin),
    C(MarkEnd), C(BlockLeftJustify), C(BlockRightJustify), C(BlockCenterJustify), C(BlockIndentN),
    C(BlockUndentN), C(BlockIndent), C(BlockUndent), C(SetBreakPoint), C(ChangeCurDir), C(Status),
    C(ToggleReadOnly), C(GotoWindow), C(BlockInvertCase), C(DefineSearch), C(RepeatSearch),
    C(ToggleDraw), C(TopLine), C(BottomLine), C(ToggleLineNumbers), C(CharacterSet), C(SumBlock),
    C(Undo), C(Redo), C(ToggleUndoGroup), C(ToggleUndoMove), C(Statistics), C(BlockCapitalise),
    C(SaveWorkspace), C(CopyToClipboard), C(KopyToClipboard), C(CutToClipboard),
    C(PasteFromClipboard), C(HalfScreenDown), C(HalfScreenUp), C(HalfScreenRight),
    C(HalfScreenLeft), C(DelBegOfLine), C(EraseBegOfLine), C(SetDirectory), C(ISearchForward),
    C(ISearchBackward), C(ToggleCWD), C(ScratchWindow), C(MakeHorizontal), C(MakeVertical),
    C(BlockBlockComment), C(BlockLineComment), C(BlockUnComment), C(StreamCharLeft),
    C(StreamCharRight), C(EndNextLine), C(DynamicTabSize), C(FillBlockDown), C(FillBlockPattern),
    C(BorderBlockEx), C(SaveTo), C(SaveUntouched), C(Revert), C(SplitHalfHorizontal),
    C(SplitHalfVertical), C(MakeHalfHorizontal), C(MakeHalfVertical), C(TitleWindow), C(Execute),
    C(NextBrowse), C(PrevBrowse), C(SaveAll), C(MoveMark), C(StartOfLine), C(About),
    C(ContextHelp), C(PopupRuler), C(BalanceHorizontal), C(BalanceVertical), C(CloseWindow),
    C(ToggleQuickEdit), C(TwoCharKey), C(AbortCommand),
};
#undef C

// Entry i must carry id i, which lets command_name index the array directly; a reordered or
// skipped name fails the static_assert below.
constexpr bool ids_in_order() {
  for (int i = 0; i < COMMAND_COUNT; ++i)
    if (names_by_id[static_cast<size_t>(i)].id != i) return false;
  return true;
}
static_assert(ids_in_order(), "the id-ordered name list skips or repeats an id");

constexpr std::array<CommandName, COMMAND_NAME_COUNT> sorted_names() {
  std::array<CommandName, COMMAND_NAME_COUNT> all{};
  std::copy(names_by_id.begin(), names_by_id.end(), all.begin());
  // The three second names fill the slots after the id-ordered copy; they are the only names that
  // names_by_id lacks.
  all[COMMAND_COUNT] = {"CopyWord", CopyWord};
  all[COMMAND_COUNT + 1] = {"CopyString", CopyString};
  all[COMMAND_COUNT + 2] = {"PlayBack", PlayBack};
  // Sorted with the same case fold that find_command searches with, so the binary search agrees
  // with the order; the sort runs during constant evaluation.
  std::sort(all.begin(), all.end(),
            [](const CommandName& a, const CommandName& b) { return compare_keywords(a.name, b.name) < 0; });
  return all;
}

constexpr std::array<CommandName, COMMAND_NAME_COUNT> sorted = sorted_names();

// Each neighbour must compare strictly less: a pair equal after folding, such as "Save" and
// "SAVE", gives 0 and fails.
constexpr bool strictly_sorted(const std::array<CommandName, COMMAND_NAME_COUNT>& list) {
  for (size_t i = 1; i < list.size(); ++i)
    if (compare_keywords(list[i - 1].name, list[i].name) >= 0) return false;
  return true;
}
// Also proves that no two names differ only in case.
static_assert(strictly_sorted(sorted), "command names must be unique and sorted");

}  // namespace

// A runtime copy of the constexpr sorted list, which is what the header exposes.
const std::array<CommandName, COMMAND_NAME_COUNT> command_names = sorted;

int find_command(std::string_view name) {
  size_t lo = 0, hi = command_names.size();
  // Half-open search over [lo, hi): when the entry sorts before the name the answer lies above
  // mid, otherwise at or below it. Looking up "saveas" matches "SaveAs" because letters fold to
  // upper case, and "Save" sorts before "SaveAs" because a prefix compares lower.
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    int d = compare_keywords(command_names[mid].name, name);
    if (d == 0) return command_names[mid].id;
    if (d < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return -1;
}

std::string_view command_name(int id) {
  // Out-of-range values give an empty view; names_by_id holds none of the second names, so they
  // are never returned here.
  if (id < 0 || id >= COMMAND_COUNT) return {};
  return names_by_id[static_cast<size_t>(id)].name;
}

}  // namespace wyr
