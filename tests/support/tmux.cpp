/*
 * Drives a private tmux server. Each call runs the tmux binary found on PATH through run_program
 * with this object's socket name and an empty configuration, targeting the session "t". The
 * constructor starts that session detached and then checks that it answers; the destructor kills
 * the server. wait_for and wait_until poll a condition every 50 ms until it holds or their time
 * runs out.
 */
#include "support/tmux.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/run_program.h"

namespace wyr::testing {

namespace {

// PATH entries are tried in order, and an empty entry means the current directory; an unset PATH
// falls back to /usr/bin:/bin. The result is "" when no executable tmux is found.
std::string tmux_path() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/tmux";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

}  // namespace

bool Tmux::available() { return !tmux_path().empty(); }

Tmux::Tmux(int cols, int rows, const std::string& command, const std::vector<std::string>& env) : env_(env) {
  // The socket name joins the process id and a counter shared by all objects, so tests in one
  // process or in parallel processes never share a server.
  static std::atomic<int> count{0};
  socket_ = "wyr-test-" + std::to_string(getpid()) + "-" + std::to_string(count++);
  env_.push_back("SHELL=/bin/sh");
  // An editor whose pane is killed under it ends after its terminal has gone; in a sanitizer
  // build the leak check at its end can then hang, spinning, long after the test. Editors in a
  // pane run without it (the in-process tests keep it).
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Existing options are kept, so "halt_on_error=1" becomes "halt_on_error=1:detect_leaks=0".
  env_.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
  run({"new-session", "-d", "-x", std::to_string(cols), "-y", std::to_string(rows), "-s",
       "t", command});
  // started_ is true only if the server reports the session named "t".
  started_ = pane_format("#{session_name}") == "t";
}

Tmux::~Tmux() { run({"kill-server"}); }

std::string Tmux::run(std::vector<std::string> args) {
  ProgramRun r;
  r.program = tmux_path();
  r.args = {"-L", socket_, "-f", "/dev/null"};
  r.args.insert(r.args.end(), args.begin(), args.end());
  r.env = env_;
  // TMUX and TMUX_PANE are removed so that tmux does not act on an enclosing session.
  r.unset_env = {"TMUX", "TMUX_PANE"};
  r.timeout_seconds = 10;
  return run_program(r).out;
}

void Tmux::send_keys(const std::vector<std::string>& keys) {
  // The "--" makes a key that starts with '-' a key rather than an option. One run per key keeps
  // them in order.
  for (const std::string& k : keys) run({"send-keys", "-t", "t", "--", k});
}

void Tmux::send_text(const std::string& text) { run({"send-keys", "-t", "t", "-l", "--", text}); }

void Tmux::paste(const std::string& text) {
  run({"set-buffer", "-b", "p", "--", text});
  // With -p the buffer is pasted bracketed when the program in the pane asked for bracketed paste.
  run({"paste-buffer", "-p", "-b", "p", "-t", "t"});
}

void Tmux::resize(int cols, int rows) {
  run({"resize-window", "-t", "t", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

void Tmux::kill_pane() { run({"kill-pane", "-t", "t"}); }

std::string Tmux::capture() { return run({"capture-pane", "-p", "-t", "t"}); }

std::string Tmux::pane_format(const std::string& format) {
  std::string s = run({"display-message", "-p", "-t", "t", format});
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

bool Tmux::wait_for(const std::string& text, int timeout_ms) {
  return wait_until([&] { return capture().find(text) != std::string::npos; }, timeout_ms);
}

// done is checked before the deadline, so a condition that already holds returns true even with a
// timeout of 0.
bool Tmux::wait_until(const std::function<bool()>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace wyr::testing
