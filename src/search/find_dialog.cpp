// DefineSearch and RepeatSearch: the search dialog with its options, and searching again with
// the options it saved.
#include <string>

#include "edit/movement.h"
#include "screen/dialog.h"
#include "screen/history.h"
#include "search/search.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"

namespace wyr {

namespace {

// The positions of the items in search_dialog. The callback and options_of_dialog read the check
// boxes by these indices.
constexpr int PATTERN = 2, REGX = 3, BACKWARD = 4, BEGINNING = 5, BLOCK = 6, ALL_FILES = 7, RESULTS = 8;

DialogItem search_dialog[] = {
    {45, 10, 0, nullptr, nullptr, false, nullptr},
    {3, 2, ITEM_LABEL, "Pattern:", nullptr, false, nullptr},
    {12, 2, 30, nullptr, nullptr, false, nullptr},
    {3, 5, ITEM_UNCHECKED, "RegX", nullptr, false, nullptr},
    {3, 6, ITEM_UNCHECKED, "Backward", nullptr, false, nullptr},
    {3, 7, ITEM_UNCHECKED, "Beginning", nullptr, false, nullptr},
    {24, 5, ITEM_UNCHECKED, "Block", nullptr, false, nullptr},
    {24, 6, ITEM_UNCHECKED, "All files", nullptr, false, nullptr},
    {24, 7, ITEM_UNCHECKED, "Results", nullptr, false, nullptr},
    {0, 0, 0, nullptr, nullptr, false, nullptr},
};

// The options the last DefineSearch saved for RepeatSearch.
int saved_options = 0;
// "Beginning" as the user left it, while All files with Results holds it checked.
bool beginning_before = false;

bool checked(int i) { return search_dialog[i].kind == ITEM_CHECKED; }

// Toggling only happens while the box is enabled, so a disabled box is enabled for the toggle and
// then disabled again. A box that already has the wanted state is left alone.
void set_check(int i, bool on) {
  if (checked(i) != on) {
    const bool was_disabled = search_dialog[i].disabled;
    enable_check(search_dialog, i, true);
    toggle_check(search_dialog, i);
    enable_check(search_dialog, i, !was_disabled);
  }
}

// All files with Results always starts from the beginning.
void hold_beginning() {
  // The disabled state of Beginning marks the hold. Setting the hold saves the box's state in
  // beginning_before; releasing it restores that state.
  const bool hold = checked(ALL_FILES) && checked(RESULTS);
  if (hold && !search_dialog[BEGINNING].disabled) {
    beginning_before = checked(BEGINNING);
    set_check(BEGINNING, true);
    enable_check(search_dialog, BEGINNING, false);
  } else if (!hold && search_dialog[BEGINNING].disabled) {
    enable_check(search_dialog, BEGINNING, true);
    set_check(BEGINNING, beginning_before);
  }
}

int search_callback(int index, const char* text) {
  (void)text;
  // Block and All files exclude each other: the box just checked stays and the other is cleared.
  if (index == BLOCK && checked(BLOCK) && checked(ALL_FILES)) set_check(ALL_FILES, false);
  if (index == ALL_FILES && checked(ALL_FILES) && checked(BLOCK)) set_check(BLOCK, false);
  if (index == ALL_FILES || index == RESULTS || index == BLOCK) hold_beginning();
  // Index 0 with RegX checked compiles the pattern. If compiling fails, PATTERN is returned
  // instead of 0.
  if (index == 0 && checked(REGX)) {
    if (search_regex_compile(dialog_text(search_dialog, PATTERN), cmd::DefineSearch) != 0) return PATTERN;
  }
  return 0;
}

int options_of_dialog() {
  return (checked(REGX) ? SEARCH_REGX : 0) | (checked(BACKWARD) ? SEARCH_BACKWARD : 0) |
         (checked(BEGINNING) ? SEARCH_BEGINNING : 0) | (checked(BLOCK) ? SEARCH_BLOCK : 0) |
         (checked(ALL_FILES) ? SEARCH_ALL_FILES : 0) | (checked(RESULTS) ? SEARCH_RESULTS : 0);
}

int define_search(WindowRecord* w) {
  // Block can be chosen only when a block is marked in this window's file; otherwise it is
  // unchecked and disabled.
  const bool block_here = state.marked && state.marked_file == w->file_info && w->file_info->block_type > 0;
  if (!block_here) set_check(BLOCK, false);
  enable_check(search_dialog, BLOCK, block_here);
  if (run_dialog(search_dialog, search_callback) < 0) return -1;
  const int options = options_of_dialog();
  // A regex was already compiled in the callback; a plain pattern must not be empty.
  if (!(options & SEARCH_REGX)) {
    const std::string pattern = dialog_text(search_dialog, PATTERN);
    if (pattern.empty()) return -1;
    set_find_pattern(pattern.c_str(), static_cast<int>(pattern.size()));
  }
  const bool all_results = (options & SEARCH_ALL_FILES) && (options & SEARCH_RESULTS);
  // A repeat goes on from the cursor, so Beginning is dropped unless All files with Results holds
  // it.
  saved_options = all_results ? options : options & ~SEARCH_BEGINNING;
  if (options & SEARCH_RESULTS) {
    // With the old results file forgotten, the next add_result makes a new one, named after this
    // pattern.
    forget_results();  // a new one is made
    set_results_pattern(dialog_text(search_dialog, PATTERN));
  }
  return search(w, options);
}

}  // namespace

int search_dialog_command(WindowRecord* w, cmd::CommandId command) {
  if (leave_line(w) != 0) return -1;
  if (command == cmd::DefineSearch) return define_search(w);
  // All files with Results would list every match again, so the dialog is shown once more instead.
  if ((saved_options & SEARCH_ALL_FILES) && (saved_options & SEARCH_RESULTS)) return define_search(w);
  // The next results are appended to the open results file after a new empty line; starting from
  // the results window itself fails.
  if ((saved_options & SEARCH_RESULTS) && start_results_entry(w) != 0) return -1;
  return search(w, saved_options);
}

void reset_search_dialog() {
  free_dialog_values(search_dialog);
  // Every check box is unchecked and enabled again, which also drops any hold on Beginning.
  for (int i = REGX; i <= RESULTS; ++i) {
    search_dialog[i].kind = ITEM_UNCHECKED;
    search_dialog[i].disabled = false;
  }
  saved_options = 0;
  beginning_before = false;
  forget_results();
}

}  // namespace wyr
