// Inside the prompts: the state of a running dialog, which the line editor needs to move between
// fields and toggle check boxes, and the line editor's entry that takes it.
#pragma once

#include <cstdint>

#include "screen/dialog.h"

namespace wyr {

// What the field editor asks the dialog to do next.
constexpr int MOVE_NONE = 0;
constexpr int MOVE_NEXT = 1;
constexpr int MOVE_PREVIOUS = -1;
constexpr int MOVE_TO_FIELD = 100;  // + n: the (n + 1)-th edit field

struct DialogRun {
  DialogItem* items;
  DialogCallback callback;
  int left, top, width, height;  // the box on screen
  int fields;                    // number of edit fields
  int first_field, last_field;   // item indexes
  int current;                   // item index of the field being edited
  int move;                      // MOVE_...
  bool shown;
  DialogRun* outer;              // the dialog that was running when this one started
};

// The dialog on screen, or null.
extern DialogRun* running_dialog;

// The item index of the n-th check box (1-based), or -1.
int check_box_item(const DialogItem* items, int n);
// Draw one item of a shown dialog as it stands; highlight draws a label in EditLabel.
void draw_dialog_item(const DialogRun& d, int index, bool highlight = false);
// The label of an edit field, or -1.
int field_label(const DialogRun& d, int field);

// Where a field of the line editor is. Its owner moves it when the screen changes size (while
// its ScreenOverlay draws itself again); the editor then draws the field there.
struct FieldPlace {
  int col, row, width;
};

// The line editor; dialog is the dialog whose field is edited, or null; place, when given, is
// where the field goes after a change of screen size (else it stays).
int edit_field(int col, int row, int width, uint8_t attr, char fill, char* buffer, int size, PromptHistory* h,
               DialogRun* dialog, const FieldPlace* place = nullptr);

}  // namespace wyr
