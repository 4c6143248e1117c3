// The window commands in the command table.
#include <initializer_list>

#include "core/command_ids.h"
#include "core/dispatch.h"
#include "windows/windows.h"

namespace wyr {

// Binds each window command to its handler in the command table. Variants share one handler, which
// tells them apart by the command id it is passed; split_horizontal, for example, divides at the
// middle only for SplitHalfHorizontal.
void register_window_commands() {
  using namespace cmd;
  for (CommandId c : {SplitHorizontal, SplitHalfHorizontal}) set_handler(c, split_horizontal);
  for (CommandId c : {SplitVertical, SplitHalfVertical}) set_handler(c, split_vertical);
  // make_window reads the id to choose a row or column split, and the middle or the cursor.
  for (CommandId c : {MakeHorizontal, MakeVertical, MakeHalfHorizontal, MakeHalfVertical}) set_handler(c, make_window);
  set_handler(BalanceHorizontal, balance_horizontal);
  set_handler(BalanceVertical, balance_vertical);
  set_handler(SizeWindow, size_window);
  set_handler(ZoomWindow, zoom_window);
  for (CommandId c : {NextWindow, PreviousWindow, NextHiddenWindow, PrevHiddenWindow}) set_handler(c, next_window);
  set_handler(GotoWindow, goto_window);
  set_handler(TitleWindow, title_window);
  set_handler(CloseWindow, close_window_command);
}

}  // namespace wyr
