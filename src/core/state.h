// The editor's run-time state: what it is doing now, the user's settings and the screen's geometry.
// Every subsystem reads and writes these fields directly by name.
#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"

namespace wyr {

struct ColourTable;
struct FileList;

// What the editor is doing now.
struct EditorState {
  // Windows and files.
  WindowRecord* window;  // the current window; all commands act on it
  FileRecord* file;      // the current file
  FileRecord* file_list;
  WindowRecord* window_list;
  SyntaxLanguage* syntax_list;
  int32_t window_count;
  int32_t file_count;     // a new file gets file_count + 1 as its number
  int32_t scratch_count;  // windows made by ScratchWindow so far

  // Command line and positioning.
  int arg_index;  // next argument to examine
  int argc;
  char** argv;
  int32_t jump_line;    // line for the next window; 0 none, negative from the end
  int32_t jump_col;     // 1-based column for it; 1 none, 0 or negative from the end of the line
  int32_t jump_offset;  // byte offset for it; 0 none
  int32_t viewer;       // files load read-only

  // Commands and keys.
  int32_t command;         // the command being executed
  uint32_t command_serial; // counts the commands run (a played macro counts as one)
  int32_t key_pressed;     // the stroke that produced it
  int32_t macro_found[2];  // the macro found by the last key lookup
  int32_t last_command;
  int32_t command_count;   // times in a row the current command has repeated
  int32_t keys_only;       // the next key read is for a command (consumed by key translation)
  int32_t status_flag;     // a transient indicator is on the mode line
  int32_t stop;            // leave the main loop
  volatile int32_t control_break;
  int32_t macro_executing;
  uint16_t macro_flags;  // the flags of the macro playing; 0x04 (NoWarn) keeps warnings back
  int32_t script_playing;  // the keystroke file of the "e" option plays: warnings wait for no key
  Marker macro_mark;

  // Editing.
  LineBuffer lb;
  int32_t marked;  // a block is marked
  FileRecord* marked_file;
  int32_t page_overlap;
  int32_t screen_display;  // 0 suppresses screen output during long operations
  int32_t input_redir;
  int32_t output_redir;
  int32_t syntax_repaint;
  int32_t search_flags;
  const char* exit_message;  // printed at exit, or an option error
  FileList* pending_files;   // names expanded from a pattern argument, not yet loaded

  // Start-up.
  char home_dir[PATH_LEN + 2];   // configuration home directory, ending in "/"
  char start_dir[PATH_LEN + 2];  // current directory when the editor started
  std::string workspace_path;
  int32_t workspace_mode;
  const char* config_name;  // configuration file named with -i
  int32_t locale_utf8;      // the user's locale encodes text as UTF-8
};

constexpr int32_t ENCODING_AUTO = 0;
constexpr int32_t ENCODING_UTF8 = 1;
constexpr int32_t ENCODING_8BIT = 2;

// The user's editing options.
struct ModeSettings {
  int32_t insert;
  int32_t indent;
  int32_t ptab_size;
  int32_t ltab_size;
  int32_t smart_tab;
  int32_t inflate_tabs;  // 0 off, 1 on, 2 real
  int32_t search_case;   // 1 ignore, 2 match
  int32_t cursor_size;   // insert shape bits 0-1, overwrite shape bits 2-3
  int32_t control_z;
  int32_t crlf;          // line ends of new files: EOL_CRLF, EOL_LF, EOL_BINARY or EOL_NATIVE
  int32_t encoding;      // text files: ENCODING_AUTO (the locale's), ENCODING_UTF8, ENCODING_8BIT
  int32_t trailing;
  int32_t show_eol;      // 0, 1, 2
  int32_t word_wrap;     // 0 off, 1 fixed, 2 dynamic
  int32_t left_margin;
  int32_t parg_margin;
  int32_t right_margin;
  int32_t right_justify;
  int32_t history_max;
  int32_t undo_max;
  int32_t undo_group;
  int32_t undo_move;
  int32_t do_backups;
  int32_t ruler;
  char stamp[160];
  int32_t sync;
  int32_t recording;
  int32_t cursor_cross;
  int32_t dir_sort;       // 0 name, 1 extension
  int32_t graphic_set;    // negative = off; its absolute value chooses the set
  int32_t cursor_update;  // 0 right, 1 left, 2 down, 3 up
  int32_t draw_mode;
  int32_t line_numbers;
  int32_t auto_save_wksp;
  int32_t auto_save;  // seconds between recovery copies of modified files; 0 none
  int32_t track_path;
  int32_t display_cwd;
  char help_file[PATH_LEN + 1];
  char help_topic[160];
  // The clipboard: the terminal's (an OSC 52 sequence) when on, and commands that put text on
  // the system's clipboard and take it from there (run without a shell; empty for none).
  int32_t terminal_clipboard;
  int32_t mouse;  // mouse reports: clicks, drags and the wheel
  char clipboard_copy[PATH_LEN + 1];
  char clipboard_paste[PATH_LEN + 1];
  // The program PrintBlock hands its pages to (run without a shell).
  char print_command[PATH_LEN + 1];
  // The longest line the reader keeps whole; 0 for no limit (see core/line_limit.h).
  int32_t line_limit;
};

// Screen geometry and drawing choices.
struct DisplaySettings {
  int32_t nlines;
  int32_t ncols;
  int32_t mode_line;     // nlines - 1
  int32_t message_line;  // nlines - 2
  const ColourTable* colour;
  int32_t cursor_shape[6];  // small, medium, large, overwrite, insert, frame style
  int32_t frame_space;
  int32_t shadow;
  int32_t adapter;
  int32_t is_colour;
  int32_t pad;
  int32_t shadow_width;
  int32_t saved_cursor;
  int32_t saved_overscan;
  int32_t enhanced_keyboard;
};

extern EditorState state;
extern ModeSettings mode;
extern DisplaySettings disp;
// Set to -1 when a device error happened during a disk operation; every disk operation tests it.
extern volatile int32_t ceh_flag;

// Zero every record and give the fields their start values (before any configuration).
void reset_state();

}  // namespace wyr
