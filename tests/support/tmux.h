// Run a program in a real terminal for end-to-end tests: a private tmux server (its own socket,
// no configuration) with one detached pane of a chosen size. The server is killed when the
// object goes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace wyr::testing {

class Tmux {
 public:
  // Whether tmux can be run here (tests skip themselves otherwise).
  static bool available();

  // Start the pane running a shell command line. env entries (NAME=value) are added to the
  // environment the pane sees.
  Tmux(int cols, int rows, const std::string& command, const std::vector<std::string>& env = {});
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  bool started() const { return started_; }
  // Keys by tmux's names ("C-s", "Left", "Escape"), sent one after the other.
  void send_keys(const std::vector<std::string>& keys);
  // Text typed as it stands.
  void send_text(const std::string& text);
  // Text pasted as the terminal pastes it (bracketed, when the program asked for that).
  void paste(const std::string& text);
  // Change the size of the window the pane fills.
  void resize(int cols, int rows);
  // Close the pane as closing a terminal window does: its program's terminal hangs up.
  void kill_pane();
  // What the pane shows: one line per row.
  std::string capture();
  // A tmux format expanded for the pane, e.g. "#{alternate_on}".
  std::string pane_format(const std::string& format);
  // Poll until the pane shows the text or the condition holds, at most timeout_ms.
  bool wait_for(const std::string& text, int timeout_ms = 10000);
  bool wait_until(const std::function<bool()>& done, int timeout_ms = 10000);

 private:
  std::string run(std::vector<std::string> args);

  std::string socket_;
  std::vector<std::string> env_;
  bool started_ = false;
};

}  // namespace wyr::testing
