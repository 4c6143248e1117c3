// Which menu items cannot be chosen now: the commands that would only refuse, judged from the
// state of every part of the editor.
#include "startup/menu_rules.h"

#include "core/command_ids.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "search/search.h"
#include "syntax/syntax.h"
#include "tools/tools.h"
#include "windows/split.h"
#include "windows/windows.h"

namespace wyr {

namespace {

// Counted over every window, including those on other screens of the walk.
int visible_windows() {
  int n = 0;
  for (const WindowRecord* o : all_windows())
    if (o->visible) ++n;
  return n;
}

bool hidden_window() {
  for (const WindowRecord* o : all_windows())
    if (!o->visible) return true;
  return false;
}

// The first and last line numbers the window shows (the top-of-file line is 0, the end-of-file
// line length + 1).
int32_t first_shown(const WindowRecord* w) { return w->rline - (w->cline - w->first_row); }
int32_t last_shown(const WindowRecord* w) { return w->rline + (w->bottom - w->cline); }

// The block's file has a language that defines comments of the kind the command puts in or
// takes out.
bool comments_for(int command) {
  // Comments are judged only for a marked block's file; with no block, every comment command is
  // disabled.
  const FileRecord* f = state.marked ? state.marked_file : nullptr;
  const SyntaxLanguage* l = f ? f->syntax : nullptr;
  if (!l || !l->rules) return false;
  // A zero length in the first slot means the language defines no comment of that kind.
  const bool block = l->rules->block_open_len[0] > 0;
  // Line comments are never offered for a stream block.
  const bool line = l->rules->line_comment_len[0] > 0 && f->block_type != BLOCK_STREAM;
  if (command == cmd::BlockBlockComment) return block;
  if (command == cmd::BlockLineComment) return line;
  // Uncommenting needs only one of the two kinds.
  return block || line;
}

}  // namespace

// Without a window, no item is disabled here.
bool menu_command_disabled(const WindowRecord* w, int command) {
  if (!w) return false;
  const FileRecord* f = w->file_info;
  switch (command) {
    case cmd::EndOfFile:
    case cmd::HalfScreenDown:
      // Disabled once the end-of-file line (length + 1) is already on screen: with length 30 and
      // last_shown 31, it is disabled.
      return last_shown(w) > f->length;
    case cmd::TopOfFile:
    case cmd::HalfScreenUp:
      return first_shown(w) <= 0;
    case cmd::ScreenLeft:
    case cmd::HalfScreenLeft:
      return w->bcol == 0;
    case cmd::RestoreLine:
      // Enabled only while the line buffer holds a copy of this window's current line.
      return !(state.lb.copied && state.lb.buff_node == w->ll);
    case cmd::RetrieveLine:
      return w->rline == 0 || f->history_count == 0;
    case cmd::RepeatFindForward:
    case cmd::RepeatFindBackward:
      return find_pattern.undefined;
    case cmd::RepeatRegXForward:
    case cmd::RepeatRegXBackward:
      return !search_regex_defined(PatternSet::Find);
    case cmd::RepeatSearch:
      return find_pattern.undefined && !search_regex_defined(PatternSet::Find);
    case cmd::DefineDiff:
    case cmd::NextWindow:
    case cmd::PreviousWindow:
      // Each of these needs a second visible window.
      return visible_windows() < 2;
    case cmd::NextHiddenWindow:
    case cmd::PrevHiddenWindow:
      return !hidden_window();
    case cmd::RepeatDiff:
      return !diff_defined();
    case cmd::FileAttributes:
    case cmd::Revert:
      return f->file_name[0] == 0;
    case cmd::EditNextFile:
      // Enabled while command-line arguments remain or files are pending.
      return !(state.arg_index < state.argc || state.pending_files);
    case cmd::SizeWindow:
      return fills_area(w);
    case cmd::SplitHorizontal:
    case cmd::MakeHorizontal:
    case cmd::SplitHalfHorizontal:
    case cmd::MakeHalfHorizontal:
      // A non-null refusal text means the split would be refused; the half variants pass true.
      return row_split_refusal(w, command == cmd::SplitHalfHorizontal || command == cmd::MakeHalfHorizontal) != nullptr;
    case cmd::SplitVertical:
    case cmd::MakeVertical:
    case cmd::SplitHalfVertical:
    case cmd::MakeHalfVertical:
      return column_split_refusal(w, command == cmd::SplitHalfVertical || command == cmd::MakeHalfVertical) != nullptr;
    case cmd::FileAll:
      return state.output_redir != 0;
    case cmd::ToggleSyntax:
      return !f->syntax;
    case cmd::BlockBlockComment:
    case cmd::BlockLineComment:
    case cmd::BlockUnComment:
      return !comments_for(command);
    default:
      return false;
  }
}

}  // namespace wyr
