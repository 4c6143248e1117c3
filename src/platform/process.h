// Child processes: the command interpreter run on the terminal, with its output optionally sent
// to a file, and the temporary files that take that output.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace wyr
