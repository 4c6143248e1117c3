// The program's entry and exit.
#pragma once

#include <string>
#include <vector>

namespace wyr {

// The whole run: help and version requests, home directory, leading options, initialize,
// the main loop and terminate. Always returns 0.
int run_editor(int argc, char** argv);

// The phases of a run, for the entry and for tests that drive the editor: start_editor answers a
// help request, or finds the home directory, reads the leading options and initializes; the main
// loop runs while the result is Run; end_editor terminates and prints the exit message.
enum class StartResult { Run, Answered, Failed };
StartResult start_editor(int argc, char** argv);
void end_editor();

// Answer a help or version request (a single argument "/?", "-?", "--help", "--version",
// "-g?", "-G?" or "-??") on standard output. Returns whether the argument was one.
bool answer_help_request(int argc, char** argv);

// Whether the program name (a path) starts the viewer: its name part begins with "wyv".
bool is_viewer_name(const char* argv0);
// The configuration home directory: $WYRHOME, else $HOME, when it holds "wyr.cfg"; else the
// configuration directory ($XDG_CONFIG_HOME/wyr/ or ~/.config/wyr/), which need not exist; the
// current directory when none of them is known. A full path ending in "/". The program's own
// directory is never used: nothing is written beside the program.
std::string find_home_dir();
// Where the read-only files shipped with the program are: PREFIX/share/wyr/ for PREFIX/bin/wyr.
std::string shipped_dir(const char* argv0);
// The "Files" list ending the answer to --help: the directories in use.
std::vector<std::string> files_lines(const char* argv0);
// The shipped directory of this run, found at start.
extern std::string shipped_files_dir;
// Read the leading -v, -i and -w options from state.arg_index on.
void read_leading_options();

int initialize();
void terminate();

// Calls into subsystems that start up or shut down with the editor. Each is optional: a
// subsystem that is present sets its entry before run_editor starts.

}  // namespace wyr
