// Drawing the windows (header, ruler, line-number gutter, text rows, top-of-file and end-of-file
// rows), the mode line at the foot of the screen, the current-directory line at the top and the
// pop-up ruler, and the once-per-key screen update that decides what of it to redraw.
//
// Every drawing operation does nothing while state.screen_display is 0. Output is cut at the
// edges of the screen by the console, and text rows are cut at the window's own edges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/line_limit.h"
#include "config/colours.h"
#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// Width of the ruler text; a window shows it from its left-edge column on.
constexpr int RULER_TEXT_LEN = 1200;
// The widest text area a window draws, in cells.
constexpr int MAX_TEXT_CELLS = 2080;

// Mode-line columns.
namespace mode_col {
constexpr int counts = 1;     // "F=   W=" or "Graphic ?"
constexpr int memory = 12;    // "m=" and the free memory, or the cursor update direction
constexpr int tabs = 22;      // "Tabs=", or "Recording"
constexpr int indent = 32;
constexpr int search_case = 40;
constexpr int sync = 48;
constexpr int wrap = 54;
constexpr int character = 58; // the character under the cursor, or "Draw "
constexpr int trailing = 65;
constexpr int status = 67;    // the status word, 10 cells
constexpr int markers_end = 75;  // marker digits end just before this column
constexpr int control_z = 77;
constexpr int insert = 79;
}  // namespace mode_col

// Status words of the mode line (show_status_word).
enum StatusWord : int {
  STATUS_NONE,
  STATUS_WRAPPED,
  STATUS_SEARCHING,
  STATUS_REPLACING,
  STATUS_DIFFING,
  STATUS_NEXT_KEY,
  STATUS_UNDO_ONE,
  STATUS_UNDO_GROUP,
  STATUS_UNDO_PLACE,
  STATUS_UNDO_MOVE,
  STATUS_TALLYING,
  STATUS_CHANGED,
  STATUS_SORTING,
  STATUS_WORD_COUNT,
};

// The pop-up ruler while it is shown over a view of a window.
struct PopupRuler {
  int32_t line;        // the measured line; -1 when the ruler is not shown
  int32_t origin;      // the line column counted as 1 (0..max_line())
  int32_t units_row;   // screen rows of the two ruler rows; -1 when a row is not shown
  int32_t tens_row;
  // The view it is drawn on, recognised by its file and its place on screen.
  const FileRecord* file;
  int32_t top, left;
};

// What the display remembers between calls.
struct DisplayState {
  uint8_t ruler[RULER_TEXT_LEN];  // built from the margins by build_ruler
  bool ruler_built;

  // The text last found by a search, highlighted until the next key.
  const TextLine* match_line;  // null when nothing is highlighted
  int32_t match_col;
  int32_t match_len;

  PopupRuler popup;

  // Diff mode: in each of the two files compared, the line and column from which the texts
  // differ (diff_file null: none).
  const FileRecord* diff_file[2];
  int32_t diff_line[2];
  int32_t diff_col[2];

  // The range chosen for a block swap: lines first..last of swap_file, and columns
  // first_col..last_col when first_col is not -1. swap_first -1: no range.
  const FileRecord* swap_file;
  int32_t swap_first, swap_last;
  int32_t swap_first_col, swap_last_col;

  // The status word shown, and the cursor line it was shown on.
  int status_word;
  const FileRecord* status_file;
  int32_t status_line;

  // Where the ruler pointer was last drawn (its window, screen column and row).
  const WindowRecord* pointer_window;
  int32_t pointer_col, pointer_row;

  // Rows of one window to repaint at the next update because the cursor left them while the
  // view stayed put (request_cursor_rows). rows_window null: none.
  const WindowRecord* rows_window;
  int32_t rows[8];
  int32_t rows_count;

  // Commands that own the mode line's character field while they run.
  bool sizing_window;  // SizeWindow (also keeps the "Tabs=" field)
  bool choosing_swap;  // SwapBlock
  bool isearch;        // an incremental search (also colours the blank status word)
};
extern DisplayState display;

// Data that other subsystems own, reached through pointers that stay null until those
// subsystems exist. With colour_line null no line is syntax-coloured.
struct DisplaySources {
  // Colour one line: one attribute per character into attrs (room for the length + 8); returns
  // the attribute for the cells after the text. flags and flags2 are the line's two state words.
  // utf8: the text is UTF-8 (the bytes of a character beyond ASCII take its colour).
  uint8_t (*colour_line)(const char* text, int len, uint16_t flags, uint16_t flags2,
                         const SyntaxLanguage* language, bool utf8, uint8_t* attrs);
  // Before the line of f is coloured: its syntax state (and those above it that have none yet)
  // worked out.
  void (*ensure_state)(TextLine* line, const FileRecord* f);
  // After an edit of the line of f: the number of following lines whose syntax state changed.
  int (*update_states_from)(TextLine* line, const FileRecord* f);
  // The syntax colours' normal attribute (blank rows of a window with syntax on).
  uint8_t (*syntax_normal)();
  // Strokes the macro recorder can still take.
  int (*macro_room)();
};
extern DisplaySources display_sources;

// Install the display: the line store's repaint hooks, and a fresh display state with the
// ruler built from the margins.
void display_install();
// Forget the highlight, the swap range, the pop-up ruler and the status word.
void reset_display_state();

// The per-key update: redraw what the files' dirty bits ask for, clear them, show the position
// and the ruler pointer and put the cursor at the current window's cursor.
void update_screen(WindowRecord* w);
// A cheaper request than a whole-window redraw, for a cursor that went to another line while the
// view stayed put: the next update repaints only the row it left and the row it is on. Requests
// add up until that update; too many of them, or one for another window, become whole redraws.
void request_cursor_rows(const WindowRecord* w, int old_row);
// Every visible window completely, then the mode line.
void redraw_all();
// RedrawScreen: everything drawn again, and every cell sent to the terminal again.
int redraw_screen(WindowRecord* w, cmd::CommandId);
// Header, ruler (with its pointer in the current window), the bar left of a side window, the
// text rows, and the mode line's "Tabs=" field.
void draw_window_frame(WindowRecord* w);
// All text rows, the top-of-file and end-of-file rows, the blank rows after the end, and the
// header flags.
void redraw_window(WindowRecord* w);
// One text row: w is a copy of a window whose ll, rline and cline give the line and the row.
void draw_line(const WindowRecord* w);
// The cursor line in the current-line colour, then w->syntax_lines following lines.
void draw_cursor_line(WindowRecord* w);
// After an edit of the cursor line: repaint it (and the lines whose syntax state changed) here
// and in the other windows on the file, as the file's dirty bits ask; clears dirty.
void update_after_edit(WindowRecord* w);
// After a line was removed or joined: the cursor row and every row below it.
void redraw_below_cursor(WindowRecord* w);
// The top-of-file row (w->ll the top-of-file line) or the end-of-file row, at the given row.
void draw_marker_line(const WindowRecord* w, int row);
// Blank one row of the window from left to right.
void clear_window_row(const WindowRecord* w, int row, uint8_t attr);

// Header row.
void draw_header(const WindowRecord* w);
void draw_header_flags(const WindowRecord* w);
// The line-count field (the cursor's byte offset in a binary file); full-width windows only.
void draw_line_count(const WindowRecord* w);
// The header's position field, the mode line's character field, the marker digits; the status
// word is cleared when the cursor reached another line.
void draw_position(const WindowRecord* w);
// The name shown in a header with n cells for it.
std::string header_name(const WindowRecord* w, int n);

// Ruler.
void build_ruler();
void draw_ruler(const WindowRecord* w);
void draw_ruler_pointer(const WindowRecord* w);
void erase_ruler_pointer(const WindowRecord* w);

// Mode line, and one operation per field.
void draw_mode_line();
void draw_counts_field();
void draw_memory_field();
void draw_tabs_field();
void draw_recording_field();
void draw_indent_field();
void draw_case_field();
void draw_sync_field();
void draw_wrap_field();
void draw_char_field(const WindowRecord* w);
void draw_trailing_field();
void draw_control_z_field();
// 'i' or 'o', and the cursor shape that goes with it.
void draw_insert_field();
void draw_marker_digits(const WindowRecord* w);
void show_status_word(int index);
// Free memory as the mode line shows it: bytes, kilobytes with 'k' above 1 MB, megabytes with
// 'M' above 64 MB.
std::string memory_text(uint64_t bytes);
// The text of a status word (10 characters).
std::string_view status_word_text(int index);
// The current-directory line on row 0 (when DisplayCWD is on).
void draw_cwd_line();

// File names as shown. relative_name uses the current directory; relative_path takes it as an
// argument ("/"-terminated, empty when it cannot be read).
std::string relative_name(const FileRecord* f, bool header_form);
std::string relative_path(std::string_view path, std::string_view dir, bool header_form);
// Text cut to n characters by keeping its start and end with "..." between.
std::string shorten_middle(std::string_view text, int n);

// The search match highlight.
void set_match_highlight(const TextLine* line, int col, int len);
// Remove it; true when one was shown (the caller repaints).
bool clear_match_highlight();

// The differing lines of diff mode: side 0 or 1, the file, its line number and the shown column
// where the difference starts; null clears the side. Kept until changed.
void set_diff_highlight(int side, const FileRecord* f, int32_t line, int col);

// The swap range (first_col -1: whole lines).
void set_swap_range(const FileRecord* f, int32_t first, int32_t last, int first_col = -1,
                    int last_col = -1);
void clear_swap_range();

// The pop-up ruler's drawing. start_popup_ruler measures the view's cursor line from its cursor
// column; place_popup_ruler works out its two rows for the view's current scroll; the key loop
// that moves it belongs to the PopupRuler command.
void start_popup_ruler(const WindowRecord* view);
void end_popup_ruler();
bool popup_ruler_on(const WindowRecord* w);
void place_popup_ruler(const WindowRecord* view);
// Lay the ruler rows (and the bar on the measured line) over the drawn rows.
void draw_popup_ruler(const WindowRecord* view);

// Expand the tabs of a line for display into out (at most max cells): each tab fills to the
// next multiple of tab with blanks, the first of them shown as 0x09 when show_eol is 1.
int expand_tabs_for_display(const char* text, int len, int tab, int show_eol, uint8_t* out, int max);

// Write text from (col, row) without padding, no further right than limit (inclusive).
void put_field(std::string_view text, int col, int row, uint8_t attr, int limit = 1 << 30);

}  // namespace wyr
