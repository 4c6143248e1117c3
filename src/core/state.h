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
  int16_t window_count;
  int16_t file_count;     // a new file gets file_count + 1 as its number
  int16_t scratch_count;  // windows made by ScratchWindow so far

  // Command line and positioning.
  int arg_index;  // next argument to examine
  int argc;
  char** argv;
  int32_t jump_line;    // line for the next window; 0 none, negative from the end
  int16_t jump_col;     // 1-based column for it; 1 none, 0 or negative from the end of the line
  int32_t jump_offset;  // byte offset for it; 0 none
  int16_t viewer;       // files load read-only

  // Commands and keys.
  int16_t command;         // the command being executed
  uint32_t command_serial; // counts the commands run (a played macro counts as one)
  int32_t key_pressed;     // the stroke that produced it
  int16_t macro_found[2];  // the macro found by the last key lookup
  int16_t last_command;
  int16_t command_count;   // times in a row the current command has repeated
  int16_t keys_only;       // the next key read is for a command (consumed by key translation)
  int16_t status_flag;     // a transient indicator is on the mode line
  int16_t stop;            // leave the main loop
  volatile int16_t control_break;
  int16_t macro_executing;
  uint16_t macro_flags;  // the flags of the macro playing; 0x04 (NoWarn) keeps warnings back
  Marker macro_mark;

  // Editing.
  LineBuffer lb;
  int16_t marked;  // a block is marked
  FileRecord* marked_file;
  int16_t page_overlap;
  int16_t screen_display;  // 0 suppresses screen output during long operations
  int16_t input_redir;
  int16_t output_redir;
  int16_t syntax_repaint;
  int16_t search_flags;
  const char* exit_message;  // printed at exit, or an option error
  FileList* pending_files;   // names expanded from a pattern argument, not yet loaded

  // Start-up.
  char home_dir[PATH_LEN + 2];   // configuration home directory, ending in "/"
  char start_dir[PATH_LEN + 2];  // current directory when the editor started
  std::string workspace_path;
  int16_t workspace_mode;
  const char* config_name;  // configuration file named with -i
  int16_t locale_utf8;      // the user's locale encodes text as UTF-8
};

constexpr int16_t ENCODING_AUTO = 0;
constexpr int16_t ENCODING_UTF8 = 1;
constexpr int16_t ENCODING_8BIT = 2;

// The user's editing options.
struct ModeSettings {
  int16_t insert;
  int16_t indent;
  int16_t ptab_size;
  int16_t ltab_size;
  int16_t smart_tab;
  int16_t inflate_tabs;  // 0 off, 1 on, 2 real
  int16_t search_case;   // 1 ignore, 2 match
  int16_t cursor_size;   // insert shape bits 0-1, overwrite shape bits 2-3
  int16_t control_z;
  int16_t crlf;          // line ends of new files: EOL_CRLF, EOL_LF, EOL_BINARY or EOL_NATIVE
  int16_t encoding;      // text files: ENCODING_AUTO (the locale's), ENCODING_UTF8, ENCODING_8BIT
  int16_t trailing;
  int16_t show_eol;      // 0, 1, 2
  int16_t word_wrap;     // 0 off, 1 fixed, 2 dynamic
  int16_t left_margin;
  int16_t parg_margin;
  int16_t right_margin;
  int16_t right_justify;
  int16_t history_max;
  int16_t undo_max;
  int16_t undo_group;
  int16_t undo_move;
  int16_t do_backups;
  int16_t ruler;
  char stamp[160];
  int16_t sync;
  int16_t recording;
  int16_t cursor_cross;
  int16_t dir_sort;       // 0 name, 1 extension
  int16_t graphic_set;    // negative = off; its absolute value chooses the set
  int16_t cursor_update;  // 0 right, 1 left, 2 down, 3 up
  int16_t draw_mode;
  int16_t line_numbers;
  int16_t auto_save_wksp;
  int16_t auto_save;  // seconds between recovery copies of modified files; 0 none
  int16_t track_path;
  int16_t display_cwd;
  char help_file[PATH_LEN + 1];
  char help_topic[160];
  // The clipboard: the terminal's (an OSC 52 sequence) when on, and commands that put text on
  // the system's clipboard and take it from there (run without a shell; empty for none).
  int16_t terminal_clipboard;
  int16_t mouse;  // mouse reports: clicks, drags and the wheel
  char clipboard_copy[PATH_LEN + 1];
  char clipboard_paste[PATH_LEN + 1];
  // The program PrintBlock hands its pages to (run without a shell).
  char print_command[PATH_LEN + 1];
};

// Screen geometry and drawing choices.
struct DisplaySettings {
  int16_t nlines;
  int16_t ncols;
  int16_t mode_line;     // nlines - 1
  int16_t message_line;  // nlines - 2
  const ColourTable* colour;
  int16_t cursor_shape[6];  // small, medium, large, overwrite, insert, frame style
  int16_t frame_space;
  int16_t shadow;
  int16_t adapter;
  int16_t is_colour;
  int16_t pad;
  int16_t shadow_width;
  int16_t saved_cursor;
  int16_t saved_overscan;
  int16_t enhanced_keyboard;
};

extern EditorState state;
extern ModeSettings mode;
extern DisplaySettings disp;
// Set to -1 when a device error happened during a disk operation; every disk operation tests it.
extern volatile int16_t ceh_flag;

// Zero every record and give the fields their start values (before any configuration).
void reset_state();

}  // namespace wyr
