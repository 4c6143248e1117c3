// Loading files: reading text and binary data into lines, telling binary files from text,
// making the file record and opening a window on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// Whether a text file loaded with the given encoding option (ENCODING_AUTO: the settings', whose
// own ENCODING_AUTO follows the locale) holds UTF-8.
bool text_is_utf8(int32_t option);
// Whether text loaded with the option holds UTF-8: as text_is_utf8, except that where the choice
// is left to the locale, text that is not well-formed UTF-8 is 8-bit (each byte a character of
// the code page). Of a file's lines, or of the bytes of a whole file.
bool loaded_as_utf8(const FileRecord* f, int32_t option);
bool loaded_as_utf8(const char* bytes, size_t len, int32_t option);

// Types a load asks for (the crlf field of a file holds EOL_CRLF, EOL_LF or EOL_BINARY).
constexpr int32_t LOAD_DETECT = 3;  // read as text and find out the line-end style

// Load flags.
constexpr int LOAD_REDRAW = 0x1;        // a window is on screen already: redraw what changed
constexpr int LOAD_FIRST = 0x3;         // the first window at start-up: redraw the whole screen
constexpr int LOAD_READ_ONLY = 0x4;     // load read-only
constexpr int LOAD_WRITABLE = 0x8;      // load writable even in viewer mode
constexpr int LOAD_COMMAND_LINE = 0x10; // the command line's options apply

// Binary record length used when the asked-for one is out of range.
constexpr int DEFAULT_RECORD_LEN = 64;

// Bytes asked of read(2) at a time. Any size gives the same lines; tests make it small.
extern size_t read_block_size;

// Where a grep found its match in a loaded file.
struct LoadMatch {
  int32_t line;  // line number
  int32_t col;   // column in the line
  TextLine* ll;
};

// Read lines from an open descriptor and link them after `after` (the top-of-file line when
// null). Text (*type other than EOL_BINARY) is split at line feeds, a carriage return before
// the line feed dropped; *type becomes EOL_CRLF when any line ended so, else EOL_LF. Binary
// data is cut into records of len bytes (DEFAULT_RECORD_LEN when len is outside 1..1024).
// `name` is used in messages. Returns 0, 1 when memory ran out (the lines read so far stay),
// or -1 on a read error (likewise). *split is set when a text line had to be cut. A long read
// shows its progress; with may_stop a Control-Break stops it, and it returns -1 having added no
// line (and said so).
int read_lines_fd(int fd, const char* name, FileRecord* f, int32_t* type, int len, TextLine* after,
                  bool* split, bool may_stop = false);

// Open the named file (the empty name: standard input) and read it as read_lines_fd does.
// Reports its own failures. A file whose long lines were cut is told about once and remembers
// it in long_lines_split. Standard input is read once; afterwards the keyboard is standard
// input and input_redir is 0.
int read_file_lines(const char* name, FileRecord* f, int32_t* type, int len, TextLine* after, bool may_stop = false);

// Whether the named file looks binary: 0 text, 1 binary (record length in the current options'
// binary_len), -1 skip it, or the binary-length prompt's cancel result.
int detect_binary(const char* name);
// The binary test on the first bytes of a file: whether they count as binary.
bool looks_binary(const unsigned char* data, size_t n);

// Make the file record for a name (empty: standard input, a scratch window or a grep results
// window, by the command it loads for), read it and make it the current file. A grep's load
// keeps only a file that holds a match. 0, 1 when it was too big and is partly loaded, -1 when
// nothing was loaded (everything made is freed again).
int create_file_record(const char* name, int32_t type, int len, cmd::CommandId command);

// Whether a file of this name could be made: its directory exists.
bool path_can_exist(const char* name);

// Load a file for a command and open a window on it with the load options applied (a grep
// opens only files with a match; a shell command's output is not added to the file-name
// history). 0 loaded, -1 not.
int load_into_window(const char* name, int flags, cmd::CommandId command);
// A new scratch file (no name, as ScratchWindow makes it) in a window of its own.
int load_scratch_into_window(int flags);

// Set by the workspace reader while it loads: names are not added to the file-name history.
extern bool loading_workspace;

// Calls into steps that are not part of loading. Each is optional; the loader does without
// (see each entry) until the step that provides it sets it.
struct LoadHooks {
  // "BINARY line length (0 for text) : " with the default: 0 and *answer, or the cancel result.
  // Without it the default length is used.
  int (*prompt_binary_length)(int row, int default_len, int* answer);
  // A file-name prompt with the file-name history: 0 answered, -1 Esc. Without it the commands
  // that need a name refuse with a message.
  int (*prompt_file_name)(const char* prompt, int row, std::string* answer);
  // A Yes/No question: 1 for Yes. Without it the answer is No.
  int (*ask_yes_no)(const char* question, int row);
  // The directory list on a directory or pattern: 0 with the picked name, -1 left.
  int (*pick_file)(const char* path, std::string* picked);
  void (*add_file_history)(const char* name);
  void (*add_language_history)(const char* name);

  // A window showing the file just loaded, made current; null when none could be made (the
  // user was told). Without it nothing is opened and the load fails.
  WindowRecord* (*open_window)();

  // Display.
  void (*redraw_screen)();
  void (*redraw_windows)();
  void (*draw_header)(WindowRecord* w);
  void (*draw_mode_line)();
  void (*draw_cwd)();                    // the current-directory row
  bool (*menu_running)();                // a pull-down menu command is running
  void (*show_message)(const char* text);  // a passing text on the message row

  // Editing, syntax and the undo journal.
  void (*add_line)(WindowRecord* w);  // the AddLine command; without it the line is linked here
  // Choose the syntax language of a text file (option: null by name, "" none, else a name);
  // returns the language's name or null.
  const char* (*choose_language)(WindowRecord* w, const char* option);
  void (*free_undo)(FileRecord* f);                      // drop the file's undo journal

  // Grep and macros.
  int (*grep_search)(FileRecord* f, LoadMatch* match);  // 1 with the match, 0 none
  const char* (*grep_results_pattern)();  // the pattern while a grep makes its results window
  void (*play_macro)(WindowRecord* w, int32_t key);
};
extern LoadHooks load_hooks;

}  // namespace wyr
