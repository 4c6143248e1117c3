// Windows: the views onto files. Visible windows tile the window area (from the row below the
// current-directory line, when it is shown, down to the message line, over all columns);
// hidden ones keep their last rectangle and cursor until they are shown again.
//
// This is where windows are made, split, sized, balanced, zoomed, switched, named (letters and
// titles) and closed, and where the layout follows the screen when the terminal changes size.
// Drawing them is the display's job; keeping a cursor inside its window uses the placement rules.
#pragma once

#include "config/keymap_stroke.h"
#include "core/window_geometry.h"
#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// ---- Layout limits ----

// Columns each side of a vertical split keeps.
constexpr int MIN_SIDE_COLS = 15;
// Windows that balancing and sizing handle in one stack or row.
constexpr int MAX_LINED_UP = 20;

// ---- The window area and a window's geometry ----

int area_top_row();     // 0, or 1 below the current-directory row
int area_bottom_row();  // the message line
// The window covers the whole window area.
bool fills_area(const WindowRecord* w);

// Give the window a rectangle: the ruler follows the setting (none with only two rows), the
// geometry is recomputed and the cursor kept inside.
void set_window_rectangle(WindowRecord* w, int top, int bottom, int left, int right);
// Keep the cursor row between the first text row and the bottom (the top-of-file line never
// below the first row), and the cursor column inside the text area (the left-edge column gives
// way).
void keep_cursor_inside(WindowRecord* w);

// ---- Making windows ----

// A new window on f with the given rectangle, linked after the current window: cursor on the
// first line at the first text cell, visible, the file's next letter. Null after "Out of memory"
// (shown on the message line).
WindowRecord* new_window(int top, int bottom, int left, int right, FileRecord* f);

// A new window on the current file (just loaded) in the current window's rectangle, or the whole
// area when there is none; the former current window is hidden unless a Make command is
// placing the new one. The cursor goes where the jump fields ask (which are then reset); a line
// other than the first is shown on the middle row. Null when memory ran out: "Out of memory" is
// shown, a file left without windows is freed again, and the editor stops when no window is left.
WindowRecord* window_for_loaded_file();
// A window showing the loaded file, made current: a visible one, else a hidden one, else a new
// one (null when none could be made).
WindowRecord* window_on(FileRecord* f);

// Make the window current. The cursor line is written back first. A hidden window takes over
// the current window's rectangle and the current one is hidden (not while a Make command is
// placing a window). With TrackPath the directory follows.
void switch_to_window(WindowRecord* w);

// The window named by text: a file number with an optional letter ("3", "3b"), or the start of a
// file's base name (case ignored; the search starts after the current file). Null after a
// warning on the given row.
WindowRecord* find_window(const char* text, int row);

// Close a window: the current one for CloseWindow (quitting false); Quit and File (quitting true)
// also free the file's hidden windows first and always remove the window. Another window takes
// its place and becomes current. Removing the last window sets state.stop unless a waiting file
// of the command line (or of a grep) could be loaded instead. 0, or -1 after a warning ("cannot
// close current window") or when the cursor line could not be written back.
int close_window(WindowRecord* w, bool quitting);

// A Make command is running the command that produces its window.
bool placing_window();

// The screen changed size (disp has the new size): every visible window is laid out again in
// proportion to the new area, windows that cannot keep their minimum size are hidden, and the
// whole screen is redrawn. Files, cursor lines and columns stay; where each window's bottom row
// went is noted (note_moved_row), for a question asked there. False when there is no window.
bool relayout_windows();
// Whether the visible windows cover the window area once each: none reaches outside it or onto
// another, none is smaller than a header and a text row, and no part of the area is left bare.
bool windows_tile_area();

// ---- Commands ----

int split_horizontal(WindowRecord* w, cmd::CommandId);  // SplitHorizontal, SplitHalfHorizontal (by the command)
int split_vertical(WindowRecord* w, cmd::CommandId);    // SplitVertical, SplitHalfVertical
int make_window(WindowRecord* w, cmd::CommandId);       // the four Make commands; always -1
int balance_horizontal(WindowRecord* w, cmd::CommandId);
int balance_vertical(WindowRecord* w, cmd::CommandId);
int size_window(WindowRecord* w, cmd::CommandId);
int zoom_window(WindowRecord* w, cmd::CommandId);
int next_window(WindowRecord* w, cmd::CommandId);  // NextWindow, PreviousWindow, NextHiddenWindow, PrevHiddenWindow
int goto_window(WindowRecord* w, cmd::CommandId);
int title_window(WindowRecord* w, cmd::CommandId);
int close_window_command(WindowRecord* w, cmd::CommandId);

// What the window layer needs from parts of the editor that come later. Each may be left null.
struct WindowHooks {
  // Diff mode: a window stops being shown or goes away (null: every window, as for ZoomWindow).
  // Diff mode ends when it is one of the two windows it compares.
  void (*end_diff)(const WindowRecord* w) = nullptr;
  // Diff is choosing its windows: find_window refuses hidden ones.
  bool (*choosing_diff_windows)() = nullptr;
  // The last window was closed: load a file that is still waiting (the command line's next
  // file, then the next file a grep found). 0 when a window was loaded. Start-up fills it: it
  // owns the command line.
  int (*load_waiting_file)() = nullptr;
  // The command picked from the Make menu goes into a recording being made (as a command
  // stroke), so that the macro answers with it when it plays.
  void (*record_pick)(Stroke stroke) = nullptr;
};
extern WindowHooks window_hooks;

}  // namespace wyr
