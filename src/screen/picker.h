// The list picker: names laid out in columns in a framed box, a cursor to walk them, and an
// incremental search by typing. The window list of GotoWindow uses it; the directory and
// language lists share it.
#pragma once

#include <functional>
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
  // Draws the rows above the list for the current entry (the directory and language lists).
  std::function<void(const PickerLayout& at, int current)> header;
  // The line under the list (the directory list), below a separator.
  std::string footer;
};

// The layout of the directory list: 5 columns of 12-character names, 10 rows (15 on a screen of
// 31 rows or more), a 76-wide box with the details of the current entry above the list.
PickerLayout directory_list_layout();

// The layout of the window list for the entries: up to two thirds of the screen rows, as many
// columns as it takes to show every entry (as far as they fit across), centred above the mode
// line.
PickerLayout window_list_layout(const std::vector<PickEntry>& entries);

// Sort the entries in the order of their list. The window list: by the number of '/' in the
// path, then by the path, then by the whole line. The directory list: "../" first, directories
// (names ending in '/') before files, then by name or by extension as the DirSort setting says.
// Letters compare as the search-case setting says.
void sort_entries(std::vector<PickEntry>& entries, PickList list);

// Draw the box and let the user pick, starting on entry *index. 0 with *index the picked entry;
// 1 to edit the path (Tab, directory list only); -1 cancelled. In the directory list BackSpace
// picks "../" when it is the first entry, and SortBoxBlock switches DirSort and sorts the
// entries again (so the caller's vector changes order). The box is left on the screen: the
// caller redraws what it covered.
int run_picker(std::vector<PickEntry>& entries, const char* title, const PickerLayout& layout, int* index);

}  // namespace wyr
