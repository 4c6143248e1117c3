// The dialog loop.
#include <algorithm>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/macro_record.h"
#include "screen/console.h"
#include "screen/dialog_run.h"
#include "screen/frame.h"
#include "screen/prompt.h"
#include "core/memory.h"
#include "core/state.h"
#include "core/warning.h"

namespace wyr {

namespace {

// Kinds above ITEM_CHECKED are edit-field widths, so any kind of 2 or more is a field; labels (-1)
// and check boxes (0 and 1) are not.
bool is_field(const DialogItem& item) { return item.kind > ITEM_CHECKED; }

// What the items held before the dialog started; put back when it is abandoned.
struct ItemState {
  int32_t kind;
  bool disabled;
  // Kept apart from value because value holds "" both for a null pointer and for an empty text,
  // and put_back must restore the null.
  bool had_value;
  std::string value;
};

// Saves every item from the header up to, but not including, the item with x 0. The i == 0 test
// takes the header in even if its width were 0, so the header's kind (the current field) is saved
// as well.
std::vector<ItemState> remember(const DialogItem* items) {
  std::vector<ItemState> saved;
  for (int i = 0; i == 0 || items[i].x; ++i)
    saved.push_back(ItemState{items[i].kind, items[i].disabled, items[i].value != nullptr,
                              items[i].value ? items[i].value : ""});
  return saved;
}

// Restores kind and disabled on every saved item, the header included. The header's value is left
// untouched. For every other item, the text held now is freed and a fresh copy of the saved text
// takes its place.
void put_back(DialogItem* items, const std::vector<ItemState>& saved) {
  for (size_t i = 0; i < saved.size(); ++i) {
    DialogItem& item = items[i];
    item.kind = saved[i].kind;
    item.disabled = saved[i].disabled;
    if (i == 0) continue;
    mem::free(item.value);
    item.value = saved[i].had_value ? mem::dup_text(saved[i].value.c_str()) : nullptr;
  }
}

// Recorded F-keys must meet the same check marks when they are played back.
bool start_unchecked() {
  // Check boxes start unchecked while a macro is recorded. They also start unchecked while one is
  // played back that has more than one stroke and lacks MACRO_USES_DIALOG.
  if (mode.recording) return true;
  const MacroRecord* m = prompt_hooks.playing_macro ? prompt_hooks.playing_macro() : nullptr;
  return m && m->count > 1 && !(m->flags & MACRO_USES_DIALOG);
}

// The field the editor asked for, from the list of field indexes and the current one.
int field_after_move(const std::vector<int>& fields, int current, int move) {
  // Example: fields {3,4,5}, current 5, MOVE_NEXT gives at 2, then (2+1)%3 = 0, which is item 3.
  // MOVE_PREVIOUS from 3 gives (0+3-1)%3 = 2, which is item 5. MOVE_TO_FIELD+1 gives item 4, and
  // MOVE_TO_FIELD+7 keeps the current field. Any other move counts as previous.
  const int n = static_cast<int>(fields.size());
  const int at = static_cast<int>(std::find(fields.begin(), fields.end(), current) - fields.begin());
  if (move >= MOVE_TO_FIELD) return move - MOVE_TO_FIELD < n ? fields[static_cast<size_t>(move - MOVE_TO_FIELD)] : current;
  if (move == MOVE_NEXT) return fields[static_cast<size_t>((at + 1) % n)];
  return fields[static_cast<size_t>((at + n - 1) % n)];
}

void save_under(DialogRun& d, std::vector<Cell>& under) {
  const int32_t pad = disp.pad;
  // The display's pad is swapped for the frame spacing only for the save, then put back for
  // everyone else.
  disp.pad = disp.frame_space;
  save_box(under, d.width, d.height, d.top, d.left);
  disp.pad = pad;
}

void restore_under(DialogRun& d, const std::vector<Cell>& under) {
  const int32_t pad = disp.pad;
  disp.pad = disp.frame_space;
  restore_box(under, d.width, d.height, d.top, d.left);
  disp.pad = pad;
}

// The box centred above the mode line, what it covers kept, the box drawn with its items.
void show_box(DialogRun& d, std::vector<Cell>& under) {
  // For example, 80 columns and a width of 50 give left 15. A box wider than the screen is pinned
  // to column 0, and the row is centred above the mode line in the same way.
  d.left = std::max(0, (disp.ncols - d.width) / 2);
  d.top = std::max(0, (disp.mode_line - d.height) / 2);
  save_under(d, under);
  draw_frame(d.width, d.height, {}, d.left, d.top);
  // Drawing starts at 1 because item 0 is the header.
  for (int i = 1; d.items[i].x; ++i) draw_dialog_item(d, i);
}

}  // namespace

int run_dialog(DialogItem* items, DialogCallback callback) {
  DialogRun d{};
  d.items = items;
  d.callback = callback;
  d.width = items[0].x;
  d.height = items[0].y;
  std::vector<int> fields;
  for (int i = 1; items[i].x; ++i)
    if (is_field(items[i])) fields.push_back(i);
  // This refusal happens before running_dialog is changed, so nothing needs undoing.
  if (fields.empty()) return -1;
  d.fields = static_cast<int>(fields.size());
  d.first_field = fields.front();
  d.last_field = fields.back();

  // The snapshot is taken before the check marks are cleared, so abandoning the dialog brings back
  // the original marks.
  const std::vector<ItemState> before = remember(items);
  if (start_unchecked())
    for (int i = 1; items[i].x; ++i)
      if (items[i].kind == ITEM_CHECKED) items[i].kind = ITEM_UNCHECKED;

  std::vector<Cell> under;
  // Pushes this run onto the chain of running dialogs. The chain is popped again after the loop on
  // every way out of it.
  d.outer = running_dialog;
  running_dialog = &d;
  show_box(d, under);
  d.shown = true;

  d.current = d.first_field;
  int label = -1;
  FieldPlace place{};
  // A change of screen size: the box is centred and drawn again, and the field being edited
  // goes with it.
  const ScreenOverlay overlay([&] {
    show_box(d, under);
    if (label >= 0) draw_dialog_item(d, label, true);
    place = FieldPlace{d.left + items[d.current].x, d.top + items[d.current].y, items[d.current].kind};
  }, d.height, d.width);
  int result = -1;
  bool abandoned = false;
  for (;;) {
    // The current field is published in the header for dialog_running callers and for callbacks.
    items[0].kind = static_cast<int32_t>(d.current);
    label = d.fields > 1 ? field_label(d, d.current) : -1;
    if (label >= 0) draw_dialog_item(d, label, true);

    DialogItem& field = items[d.current];
    // The buffer is the field's answer limit plus a terminator and starts zero-filled. The old
    // text is copied in cut to fit, so it is always terminated.
    std::vector<char> text(static_cast<size_t>(answer_limit(field.history)) + 1, 0);
    const std::string old = dialog_text(items, d.current);
    std::copy_n(old.begin(), std::min(old.size(), text.size() - 1), text.begin());
    d.move = MOVE_NONE;
    place = FieldPlace{d.left + field.x, d.top + field.y, field.kind};
    const int n = edit_field(place.col, place.row, place.width, colour_of(Colour::Dialog), '_', text.data(),
                             static_cast<int>(text.size()), field.history, &d, &place);
    // A negative length from the editor means the dialog was abandoned.
    if (n < 0) {
      abandoned = true;
      break;
    }
    result = n;
    // The text is stored back after every field, including when the user only moves to another
    // field.
    if (set_dialog_text(items, d.current, text.data()) != 0) {
      show_warning(WARN_WARNING, disp.message_line, "Out of memory");
      abandoned = true;
      break;
    }
    if (label >= 0) draw_dialog_item(d, label);

    // A move asked for by the editor, such as Tab or PgUp, changes field without consulting the
    // callback.
    if (d.move != MOVE_NONE) {
      d.current = field_after_move(fields, d.current, d.move);
      continue;
    }
    if (!callback) break;
    const int answer = callback(0, nullptr);
    if (answer == 0) break;
    // An answer of -1, or one naming an item that is not an edit field, keeps the same field.
    if (answer > 0 && std::find(fields.begin(), fields.end(), answer) != fields.end()) d.current = answer;
  }

  restore_under(d, under);
  running_dialog = d.outer;
  if (abandoned) {
    put_back(items, before);
    return -1;
  }
  return result;
}

}  // namespace wyr
