// FileAttributes: the attribute letters, and the dialog that changes a file's attributes.
//
// Here only the read-only attribute can be changed: it is the file's write permission. Archive,
// system and hidden follow from what the file is (a regular file, something else, a name that
// begins with a dot), so the header shows what the file has after the change.
#include <cerrno>
#include <string>

#include "platform/files.h"
#include "screen/dialog.h"
#include "screen/display.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "core/warning.h"
#include "files/save_commands.h"
#include "text/save.h"

namespace wyr {

namespace {

constexpr int ATTRIBUTE_BITS[] = {ATTR_ARCHIVE, ATTR_SYSTEM, ATTR_HIDDEN, ATTR_READONLY};
constexpr int FIRST_CHECK = 1;  // item index of "Archive"
constexpr int FIELD = 6;        // item index of the attribute string

DialogItem attribute_dialog[] = {
    {32, 11, 0, nullptr, nullptr, false, nullptr},
    {3, 2, ITEM_UNCHECKED, "Archive", nullptr, false, nullptr},
    {3, 3, ITEM_UNCHECKED, "System", nullptr, false, nullptr},
    {3, 4, ITEM_UNCHECKED, "Hidden", nullptr, false, nullptr},
    {3, 5, ITEM_UNCHECKED, "Read only", nullptr, false, nullptr},
    {3, 7, ITEM_LABEL, "or enter attribute string:", nullptr, false, nullptr},
    {13, 8, 5, nullptr, nullptr, false, nullptr},
    {0, 0, 0, nullptr, nullptr, false, nullptr},
};

// Text typed into the field overrides the check boxes.
int attribute_callback(int index, const char* text) {
  if (index == -FIELD) {
    const bool boxes = !text || !*text;
    for (int i = 0; i < 4; ++i) enable_check(attribute_dialog, FIRST_CHECK + i, boxes);
  }
  return 0;
}

int bits_of_text(const char* text) {
  int bits = 0;
  for (const char* p = text; *p; ++p) {
    switch (*p) {
      case 'a': case 'A': bits |= ATTR_ARCHIVE; break;
      case 's': case 'S': bits |= ATTR_SYSTEM; break;
      case 'h': case 'H': bits |= ATTR_HIDDEN; break;
      case 'r': case 'R': bits |= ATTR_READONLY; break;
      default: break;
    }
  }
  return bits;
}

}  // namespace

std::string attribute_text(int attributes) {
  std::string s = "----";
  const char letters[] = "ASHR";
  for (int i = 0; i < 4; ++i)
    if (attributes & ATTRIBUTE_BITS[i]) s[static_cast<size_t>(i)] = letters[i];
  return s;
}

int file_attributes_command(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = w->file_info;
  if (!f->file_name[0]) return 0;
  for (int i = 0; i < 4; ++i) {
    DialogItem& box = attribute_dialog[FIRST_CHECK + i];
    box.kind = (f->file_attrib & ATTRIBUTE_BITS[i]) ? ITEM_CHECKED : ITEM_UNCHECKED;
    box.disabled = false;
  }
  // The field's text lives in the allocator; it is freed after each use so that the static
  // description never holds memory past the end of a run.
  struct FreeField {
    ~FreeField() { free_dialog_values(attribute_dialog); }
  } free_field;
  const int result = run_dialog(attribute_dialog, attribute_callback);
  if (result < 0) return result;

  const char* text = dialog_text(attribute_dialog, FIELD);
  int bits = 0;
  if (*text) {
    bits = bits_of_text(text);
  } else {
    for (int i = 0; i < 4; ++i)
      if (attribute_dialog[FIRST_CHECK + i].kind == ITEM_CHECKED) bits |= ATTRIBUTE_BITS[i];
  }
  errno = 0;
  if (set_file_attributes(f->file_name, bits) != 0) {
    show_warning(WARN_WARNING, w->bottom, with_reason("New file attributes not set", errno));
    return -1;
  }
  const int now = file_attributes(f->file_name);
  f->file_attrib = static_cast<int32_t>(now == -1 ? bits : now);
  for (WindowRecord* o : windows_on(f))
    if (o->visible) draw_header(o);
  return 0;
}

}  // namespace wyr
