// The items of a dialog: drawing one, check boxes, and the texts of edit fields.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/colours.h"
#include "screen/console.h"
#include "screen/dialog_run.h"
#include "screen/display.h"
#include "core/memory.h"

namespace wyr {

// The innermost running dialog. Each run links to the one it covers through outer.
DialogRun* running_dialog = nullptr;

namespace {

bool is_check_box(const DialogItem& item) { return item.kind == ITEM_UNCHECKED || item.kind == ITEM_CHECKED; }

// The dialog on screen that these items describe, or null.
const DialogRun* shown_dialog(const DialogItem* items) {
  // Searches the whole chain, so a dialog covered by another still counts as shown. dialog_running
  // looks only at the innermost one.
  for (const DialogRun* d = running_dialog; d; d = d->outer)
    if (d->items == items && d->shown) return d;
  return nullptr;
}

// The number a check box is toggled with.
int check_box_number(const DialogItem* items, int index) {
  // Counts check boxes from item 1 through index. For example, a label at 1 and check boxes at 2
  // and 3 make item 3 F2.
  int n = 0;
  for (int i = 1; i <= index && items[i].x; ++i)
    if (is_check_box(items[i])) ++n;
  return n;
}

}  // namespace

int check_box_item(const DialogItem* items, int n) {
  int seen = 0;
  // This is the inverse of check_box_number: an n of 0 or above the count gives -1.
  for (int i = 1; items[i].x; ++i)
    if (is_check_box(items[i]) && ++seen == n) return i;
  return -1;
}

int field_label(const DialogRun& d, int field) {
  // The labels come first and keep the fields' order. For example, fields at items 4, 5 and 6 have
  // labels at items 1, 2 and 3. The result is -1 unless that item is a label.
  const int label = field - d.fields;
  return label >= 1 && d.items[label].kind == ITEM_LABEL ? label : -1;
}

void draw_dialog_item(const DialogRun& d, int index, bool highlight) {
  const DialogItem& item = d.items[index];
  const int col = d.left + item.x, row = d.top + item.y;
  if (item.kind == ITEM_LABEL) {
    put_field(item.text ? item.text : "", col, row, colour_of(highlight ? Colour::EditLabel : Colour::Dialog));
  } else if (is_check_box(item)) {
    // snprintf cuts a long check-box text to fit the 160-byte buffer.
    char text[160];
    std::snprintf(text, sizeof text, "F%d [%c] %s", check_box_number(d.items, index),
                  item.kind == ITEM_CHECKED ? 'x' : ' ', item.text ? item.text : "");
    put_field(text, col, row, colour_of(item.disabled ? Colour::Disabled : Colour::Dialog));
  } else {
    const std::string value = dialog_text(d.items, index);
    // The text is cut to the field's width and the rest is filled with underscores. For example,
    // width 10 and "abc" give 3 characters followed by 7 underscores.
    const int shown = std::min(static_cast<int>(value.size()), static_cast<int>(item.kind));
    put_field(std::string_view(value).substr(0, static_cast<size_t>(shown)), col, row, colour_of(Colour::MessageLine));
    fill('_', item.kind - shown, col + shown, row, colour_of(Colour::Dialog));
  }
}

bool dialog_running(const DialogItem* items) { return running_dialog && running_dialog->items == items; }

void toggle_check(DialogItem* items, int index) {
  DialogItem& item = items[index];
  // Items that are not check boxes, and disabled check boxes, are left unchanged.
  if (!is_check_box(item) || item.disabled) return;
  item.kind = item.kind == ITEM_CHECKED ? ITEM_UNCHECKED : ITEM_CHECKED;
  if (const DialogRun* d = shown_dialog(items)) draw_dialog_item(*d, index);
}

void enable_check(DialogItem* items, int index, bool on) {
  items[index].disabled = !on;
  if (const DialogRun* d = shown_dialog(items)) draw_dialog_item(*d, index);
}

const char* dialog_text(const DialogItem* items, int index) {
  const char* v = items[index].value;
  return v ? v : "";
}

long dialog_number(const DialogItem* items, int index) {
  const char* v = items[index].value;
  return v ? std::strtol(v, nullptr, 10) : 0;
}

int set_dialog_text(DialogItem* items, int index, const char* text) {
  DialogItem& item = items[index];
  char* copy = nullptr;
  // The copy is made before the old text is freed, so a failed allocation leaves the field as it
  // was. An empty text is stored as null.
  if (text && *text) {
    copy = mem::dup_text(text);
    if (!copy) return -1;
  }
  mem::free(item.value);
  item.value = copy;
  if (const DialogRun* d = shown_dialog(items)) draw_dialog_item(*d, index);
  return 0;
}

int set_dialog_number(DialogItem* items, int index, long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld", value);
  return set_dialog_text(items, index, text);
}

// The header's value is never touched. The freed pointers are set to null so that a later free or
// set does not free them again.
void free_dialog_values(DialogItem* items) {
  for (int i = 1; items[i].x; ++i) {
    mem::free(items[i].value);
    items[i].value = nullptr;
  }
}

}  // namespace wyr
