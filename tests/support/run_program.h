// Run the real program as a child process and collect what it wrote.
#pragma once

#include <string>
#include <vector>

namespace wyr::testing {

struct ProgramResult {
  int status = -1;  // exit status, or minus the signal that ended it
  std::string out;  // standard output
  std::string err;  // standard error
  std::string screen;  // what went to the terminal, with with_terminal
};

struct ProgramRun {
  std::vector<std::string> args;       // arguments after the program name
  std::string program;                 // path to run; the built editor by default
  std::string argv0;                   // the name it is started under; the path by default
  std::string input;                   // fed to standard input (a pipe)
  std::string dir;                     // working directory; unchanged when empty
  std::vector<std::string> env;        // NAME=value entries added to (or replacing) the environment
  std::vector<std::string> unset_env;  // names removed from the environment
  int timeout_seconds = 20;
  // Give the child a pseudo terminal as its controlling terminal (standard input and output
  // stay pipes), sized rows x cols; what the program writes there is kept in `screen`, and
  // terminal_input is typed into it.
  bool with_terminal = false;
  std::string terminal_input;
  int rows = 25, cols = 80;
};

ProgramResult run_program(const ProgramRun& run);

// A fresh temporary directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace wyr::testing
