// Child processes: the command interpreter run on the terminal, with its output optionally sent
// to a file, and the temporary files that take that output; helper programs run with pipes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wyr {

// The command interpreter: $SHELL when it is set, else /bin/sh.
std::string command_shell();

struct ChildRun {
  std::string shell;    // the program run
  std::string command;  // run as `shell -c command`; empty: the shell alone, interactively
  std::string echo;     // written to the terminal before the command runs (nothing when empty)
  int output_fd = -1;   // when not -1, standard output and standard error go to it
};

// Run the child on the terminal and wait for it: its standard input, output and error are the
// terminal (/dev/tty when the editor's own are redirected), except what output_fd takes. The
// editor ignores the interrupt and quit signals meanwhile; the child gets them as usual. The
// child's exit status, or -1 when it could not be started (a shell that cannot be run exits
// with 127).
int run_child(const ChildRun& run);

// A new empty file for a child's output, made by mkstemp in $TMPDIR (else /tmp), readable and
// writable by the user only. The open descriptor (close-on-exec), with its name in *path; -1
// when none could be made.
int make_temp_file(std::string* path);

// Text straight to the terminal (standard output when it is one, else /dev/tty); nothing when
// there is no terminal.
void write_terminal(std::string_view text);

// The words of a command setting: split at blanks, a word in double or single quotes kept
// whole (quotes removed). Empty when there is no word.
std::vector<std::string> command_words(std::string_view setting);

// A helper program run without a shell and without the terminal (a clipboard program): its
// arguments split from a setting, text fed to its standard input, its output collected, a time
// limit that ends it. Nothing from the text or the setting ever reaches a shell.
struct ChildResult {
  bool started = false;  // false: the program could not be run (error holds why)
  bool timed_out = false;
  bool cancelled = false;  // the progress callback asked to stop: the program was ended
  int status = -1;       // its exit status when it ended by itself
  std::string output;    // what it wrote to standard output (at most max_output bytes)
  std::string error;     // why it could not be run, or what it wrote to standard error
};

// Told how many bytes of the input the program has taken so far, at least every tenth of a
// second; false ends the program (the run is then cancelled).
using ChildProgress = std::function<bool(size_t fed)>;

// Run the program named by words[0] (looked up in PATH) with the input on its standard input;
// after timeout_ms it is killed. Standard error is collected into error.
ChildResult run_captured(const std::vector<std::string>& words, std::string_view input, int timeout_ms,
                      size_t max_output = 64u << 20, const ChildProgress& progress = {});

}  // namespace wyr
