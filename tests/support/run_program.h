// Run the real program as a child process and collect what it wrote.
#pragma once

#include <string>
#include <vector>

namespace wyr::testing {

struct ProgramResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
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
