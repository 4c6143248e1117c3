/*
 * Edits tab sizes and margins through dialogs, and lets the user change the physical tab size live
 * with the arrow keys. For each dialog the command fills the fields from the file or mode values,
 * runs it with a callback that checks the input, reads the numbers back, frees the field values
 * and applies them only when the dialog succeeded. The live command changes ptab_size while it
 * runs, redraws a bounded number of windows per key, and puts the old size back unless Enter ends
 * it.
 */
#include "core/line_limit.h"
#include "edit/tab_settings.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "config/keymap.h"
#include "edit/edit_common.h"
#include "screen/console.h"
#include "screen/dialog.h"
#include "screen/display.h"
#include "screen/prompt.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"

namespace wyr {

namespace {

// Upper bound for both tab sizes, used by the dialog check and by the live clamp.
constexpr int MAX_TAB = 80;

// ---- Tab Size ----

constexpr int LOGICAL = 4;  // item indexes of the two fields
constexpr int PHYSICAL = 5;

DialogItem tab_dialog[] = {
    {19, 10, 0, nullptr, nullptr, false, nullptr},
    {6, 2, ITEM_LABEL, "Tab Size", nullptr, false, nullptr},
    {3, 4, ITEM_LABEL, "Logical:", nullptr, false, nullptr},
    {3, 6, ITEM_LABEL, "Physical:", nullptr, false, nullptr},
    {13, 4, 3, nullptr, nullptr, false, nullptr},
    {13, 6, 3, nullptr, nullptr, false, nullptr},
    {0, 0, 0, nullptr, nullptr, false, nullptr},
};

bool tab_size_ok(const char* text) {
  // Reached only after is_whole_number has passed, so strtol sees digits: "0" and "81" fail, "8"
  // passes.
  const long v = std::strtol(text, nullptr, 10);
  return v >= 1 && v <= MAX_TAB;
}

// A field is checked when the user leaves it, and both once more on Enter.
int tab_callback(int index, const char* text) {
  // A nonzero return rejects the field being left.
  if (index == LOGICAL || index == PHYSICAL) {
    if (!is_whole_number(text)) {
      show_warning(WARN_WARNING, disp.message_line, "not a number");
      return 1;
    }
    if (tab_size_ok(text)) return 0;
    show_warning(WARN_WARNING, disp.message_line,
                 index == LOGICAL ? "logical tab size too long" : "physical tab size too long");
    return 1;
  }
  // Index 0 is the Enter check: both fields are checked again, and the first bad one's index is
  // returned so the dialog goes back to it.
  if (index == 0) {
    for (int field : {LOGICAL, PHYSICAL})
      if (tab_callback(field, dialog_text(tab_dialog, field)) != 0) return field;
  }
  return 0;
}

// ---- Margins ----

constexpr int LEFT = 5;  // item indexes of the fields and the check box
constexpr int RIGHT = 6;
constexpr int PARAGRAPH = 7;
constexpr int JUSTIFY = 8;

DialogItem margin_dialog[] = {
    {21, 15, 0, nullptr, nullptr, false, nullptr},
    {7, 2, ITEM_LABEL, "Margins", nullptr, false, nullptr},
    {3, 4, ITEM_LABEL, "Left:", nullptr, false, nullptr},
    {3, 6, ITEM_LABEL, "Right:", nullptr, false, nullptr},
    {3, 8, ITEM_LABEL, "Paragraph:", nullptr, false, nullptr},
    {14, 4, 4, nullptr, nullptr, false, nullptr},
    {14, 6, 4, nullptr, nullptr, false, nullptr},
    {14, 8, 4, nullptr, nullptr, false, nullptr},
    {3, 11, ITEM_UNCHECKED, "Justify", nullptr, false, nullptr},
    {0, 0, 0, nullptr, nullptr, false, nullptr},
};

// On Enter: the right margin first, then the two that must lie left of it. The user is taken
// back to the first field that is wrong.
int margin_callback(int index, const char*) {
  // Nothing is checked while moving between fields, only on Enter.
  if (index != 0) return 0;
  for (int field : {LEFT, RIGHT, PARAGRAPH}) {
    if (!is_whole_number(dialog_text(margin_dialog, field))) {
      show_warning(WARN_WARNING, disp.message_line, "not a number");
      return field;
    }
  }
  const long left = dialog_number(margin_dialog, LEFT);
  const long right = dialog_number(margin_dialog, RIGHT);
  const long paragraph = dialog_number(margin_dialog, PARAGRAPH);
  const char* complaint = nullptr;
  int field = 0;
  // Right is blamed when left and paragraph both lie at or past it, since changing right alone
  // fixes both: left 70, paragraph 72, right 65 flags Right, but left 70, paragraph 5, right 65
  // flags Left.
  if (right < 1 || right > max_line() || (left >= right && paragraph >= right)) {
    complaint = "Right margin out of range";
    field = RIGHT;
  } else if (left < 1 || left >= right) {
    complaint = "Left margin out of range";
    field = LEFT;
  } else if (paragraph < 1 || paragraph >= right) {
    complaint = "Paragraph margin out of range";
    field = PARAGRAPH;
  }
  if (complaint) show_warning(WARN_WARNING, disp.message_line, complaint);
  return field;
}

// ---- DynamicTabSize ----

// The windows on f drawn now; past this many the rest wait for the end.
constexpr int REDRAWN_AT_ONCE = 20;

// Redraw the visible windows on f; true when some were left for later.
bool redraw_windows_of(FileRecord* f) {
  int drawn = 0;
  for (WindowRecord* o : windows_on(f)) {
    if (!o->visible) continue;
    // Only visible windows count; the 21st returns true without a redraw, and the caller marks the
    // file dirty so the rest are drawn later.
    if (drawn == REDRAWN_AT_ONCE) return true;
    redraw_window(o);
    ++drawn;
  }
  return false;
}

void show_tab_size(int size) {
  std::string text = "Tab size:           (Right/Down increase, Left/Up decrease)";
  // The number overwrites the two spaces after "Tab size: ", and a one-digit size is padded so the
  // text keeps its length: 8 becomes "8 ", 12 stays "12".
  text.replace(10, 2, std::to_string(size) + (size < 10 ? " " : ""));
  show_message(text, disp.mode_line);
}

}  // namespace

void store_edited_line(const FileRecord* f) {
  WindowRecord* w = state.window;
  // Writes back only when the buffer holds a copied line and the current window shows f.
  if (state.lb.copied && w && w->file_info == f) editing::write_back(w);
}

int set_tabs_command(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = w->file_info;
  if (set_dialog_number(tab_dialog, LOGICAL, f->ltab_size) != 0 ||
      set_dialog_number(tab_dialog, PHYSICAL, f->ptab_size) != 0) {
    free_dialog_values(tab_dialog);
    show_warning(WARN_WARNING, disp.message_line, "Out of memory");
    return -1;
  }
  // The numbers are read back before free_dialog_values, even when the dialog was cancelled.
  const int result = run_dialog(tab_dialog, tab_callback);
  const long logical = dialog_number(tab_dialog, LOGICAL);
  const long physical = dialog_number(tab_dialog, PHYSICAL);
  // The sizes are filled in afresh each time: nothing needs to outlive the dialog.
  free_dialog_values(tab_dialog);
  if (result < 0) return -1;

  // The edited line is stored before ptab_size changes, so it goes back while the old size is
  // still in force.
  if (f->inflate_tabs && physical != f->ptab_size) store_edited_line(f);
  f->ltab_size = static_cast<int32_t>(logical);
  f->ptab_size = static_cast<int32_t>(physical);
  draw_tabs_field();
  // Only files that show tabs expanded need a full redraw for the new sizes.
  if (f->inflate_tabs) f->dirty = static_cast<int32_t>(f->dirty | DIRTY_CURRENT | DIRTY_OTHERS);
  return 0;
}

int dynamic_tab_size(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = w->file_info;
  store_edited_line(f);
  const int32_t old_size = f->ptab_size;
  std::vector<Cell> saved;
  // The mode line is saved so that the prompt can be wiped by restore_row at the end.
  save_row(disp.mode_line, saved);
  // A change of screen size: the question goes to the new mode line.
  const ScreenOverlay overlay([&] {
    save_row(disp.mode_line, saved);
    show_tab_size(f->ptab_size);
  });
  bool keep = false;
  bool left_for_later = false;
  for (;;) {
    show_tab_size(f->ptab_size);
    const Stroke key = next_prompt_key();
    // Ending without a key counts as a cancel, so the old size comes back.
    if (key == 0) break;  // no key will come
    const int command = lookup_key(key);
    if (key == key::Enter || command == cmd::Rturn) {
      keep = true;
      break;
    }
    if (key == key::Esc || command == cmd::AbortCommand) break;
    int step;
    switch (command) {
      case cmd::CharRight:
      case cmd::StreamCharRight: step = 1; break;
      case cmd::CharLeft:
      case cmd::StreamCharLeft: step = -1; break;
      case cmd::LineDown: step = 4; break;
      case cmd::LineUp: step = -4; break;
      default: continue;  // other keys mean nothing here
    }
    int size = f->ptab_size + step;
    // Clamped to 1..MAX_TAB: size 2 with LineUp gives -2, which becomes 1; if the clamp leaves the
    // size unchanged, the key is ignored.
    size = size < 1 ? 1 : size > MAX_TAB ? MAX_TAB : size;
    if (size == f->ptab_size) continue;
    f->ptab_size = static_cast<int32_t>(size);
    left_for_later |= redraw_windows_of(f);
  }
  restore_row(disp.mode_line, saved);
  // On cancel the old size is put back, and every window is marked dirty so that the windows
  // redrawn with trial sizes are drawn again.
  if (!keep && f->ptab_size != old_size) {
    f->ptab_size = old_size;
    left_for_later = true;
  }
  if (left_for_later) f->dirty = static_cast<int32_t>(f->dirty | DIRTY_CURRENT | DIRTY_OTHERS);
  draw_tabs_field();
  return keep ? 0 : -1;
}

int set_margins_command(WindowRecord*, cmd::CommandId) {
  // Margins are shown one-based but kept zero-based: a left_margin of 0 appears as 1.
  if (set_dialog_number(margin_dialog, LEFT, mode.left_margin + 1) != 0 ||
      set_dialog_number(margin_dialog, RIGHT, mode.right_margin + 1) != 0 ||
      set_dialog_number(margin_dialog, PARAGRAPH, mode.parg_margin + 1) != 0) {
    free_dialog_values(margin_dialog);
    show_warning(WARN_WARNING, disp.message_line, "Out of memory");
    return -1;
  }
  // The check box's kind is set here and read back after the dialog to get the Justify choice.
  margin_dialog[JUSTIFY].kind = mode.right_justify ? ITEM_CHECKED : ITEM_UNCHECKED;
  const int result = run_dialog(margin_dialog, margin_callback);
  const long left = dialog_number(margin_dialog, LEFT);
  const long right = dialog_number(margin_dialog, RIGHT);
  const long paragraph = dialog_number(margin_dialog, PARAGRAPH);
  free_dialog_values(margin_dialog);
  if (result < 0) return -1;

  mode.left_margin = static_cast<int32_t>(left - 1);
  mode.right_margin = static_cast<int32_t>(right - 1);
  mode.parg_margin = static_cast<int32_t>(paragraph - 1);
  mode.right_justify = margin_dialog[JUSTIFY].kind == ITEM_CHECKED;
  build_ruler();
  // The ruler is rebuilt once, then drawn only in the visible windows that show one.
  for (WindowRecord* o : all_windows())
    if (o->visible && o->ruler) draw_ruler(o);
  return 0;
}

}  // namespace wyr
