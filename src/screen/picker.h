// The list picker: names laid out in columns in a framed box, a cursor to walk them, and an
// incremental search by typing. The window list of GotoWindow uses it; the directory and
// language lists share it.
#pragma once

#include <string>
#include <vector>

#include "config/colours.h"

namespace wyr {

enum class PickList { Directory, Language, Windows };

struct PickEntry {
  std::string name;  // the text shown
  std::string path;  // the name the list sorts by (the window list: the file's name or title)
  Colour colour = Colour::Dialog;  // Dialog, or Disabled
  // What the incremental search compares typed text with; an entry with none compares its name.
  std::vector<std::string> keys;
  int tag = 0;  // the caller's own number for the entry
};

// Where the list goes and how it is laid out.
struct PickerLayout {
  PickList list = PickList::Windows;
  int rows = 1;        // list rows
  int columns = 1;     // list columns
  int width = 1;       // name width of a column
  int box_width = 0;
  int box_height = 0;
  int header_rows = 0; // rows between the top border and the list
  int box_col = 0;
  int box_row = 0;
};

// The layout of the window list for the entries: up to two thirds of the screen rows, as many
// columns as it takes to show every entry (as far as they fit across), centred above the mode
// line.
PickerLayout window_list_layout(const std::vector<PickEntry>& entries);

// Sort the entries in the order of their list. The window list: by the number of '/' in the
// path, then by the path, then by the whole line; letters compare as the search-case setting
// says.
void sort_entries(std::vector<PickEntry>& entries, PickList list);

// Draw the box and let the user pick, starting on entry *index. 0 with *index the picked entry;
// 1 to edit the path (Tab, directory list only); -1 cancelled. The box is left on the screen:
// the caller redraws what it covered.
int run_picker(const std::vector<PickEntry>& entries, const char* title, const PickerLayout& layout, int* index);

}  // namespace wyr
