// Dialog boxes: a centred framed box of labels, check boxes and edit fields, described by a
// static array of items. The fields are edited with the line editor; F1..F9 toggle the check
// boxes; Tab, Shift+Tab, PgDn and PgUp move between fields. The descriptions keep their field
// texts and check marks from one use to the next.
#pragma once

#include <cstdint>

#include "screen/history.h"

namespace wyr {

// Item kinds (any other kind is an edit field of that width).
constexpr int32_t ITEM_LABEL = -1;
constexpr int32_t ITEM_UNCHECKED = 0;
constexpr int32_t ITEM_CHECKED = 1;

struct DialogItem {
  // Item 0 (the header): the box's width and height. Other items: column and row inside the box;
  // an item with x 0 ends the list.
  int32_t x, y;
  // Header: the current field (set while the dialog runs). Items: ITEM_LABEL, ITEM_UNCHECKED,
  // ITEM_CHECKED, or the width of an edit field.
  int32_t kind;
  // The text of a label or check box.
  const char* text;
  // An edit field's history, or null.
  PromptHistory* history;
  // A check box that cannot be toggled now (drawn in the Disabled colour).
  bool disabled;
  // An edit field's text: owned by the item (editor allocator), null for none.
  char* value;
};

// The dialog's callback, given by the command that runs it:
//   (0, null)          Enter was pressed: 0 closes the dialog, -1 keeps it open at the same
//                      field, another value moves to the edit field with that item index;
//   (field, text)      the user leaves an edit field: non-zero keeps the user in it;
//   (check box, null)  the check box was toggled;
//   (-field, text)     the field changed between empty and non-empty.
using DialogCallback = int (*)(int index, const char* text);

// Run the dialog. Each edit field's labels precede the fields in the same order (the label of a
// field is the item as many places before it as there are fields). The length of the last field
// edited, or -1 when abandoned: the items are then as they were before. A description without
// an edit field is refused with -1.
int run_dialog(DialogItem* items, DialogCallback callback);

// True while the dialog of these items is the one being edited (not one under another); its
// current field is then items[0].kind.
bool dialog_running(const DialogItem* items);

// Flip a check box (not when disabled); enable or disable one. The box is redrawn when its
// dialog is on screen.
void toggle_check(DialogItem* items, int index);
void enable_check(DialogItem* items, int index, bool on);

// An edit field's text ("" when none), its value as a decimal number (0 when none), and a
// number stored as its text (0, or -1 when memory ran out).
const char* dialog_text(const DialogItem* items, int index);
long dialog_number(const DialogItem* items, int index);
int set_dialog_number(DialogItem* items, int index, long value);
// Store a text in an edit field (null or "" clears it). 0, or -1 when memory ran out.
int set_dialog_text(DialogItem* items, int index, const char* text);

// Free the texts of every edit field.
void free_dialog_values(DialogItem* items);


}  // namespace wyr
