/*
 * Starts a program as a child process with pipes for its standard input, output and error, and
 * optionally a pseudo terminal as its controlling terminal, then serves all of them from one poll
 * loop until both output pipes reach end of file or the deadline passes. It returns the collected
 * output, errors, terminal text and exit status. The child's environment is the parent's, with
 * entries named in the run removed or replaced. TempDir makes a uniquely named directory under the
 * system temporary path; its write and read take names relative to it, and its destructor removes
 * everything in it.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace wyr::testing {

namespace {

// An entry's name is the text before its first '='. A parent entry is dropped when that name is in
// unset_env or is set by env, and env's entries are then appended, so env {"HOME=/t"} replaces any
// inherited HOME rather than adding a second one.
std::vector<std::string> child_environment(const ProgramRun& run) {
  std::vector<std::string> env;
  auto overridden = [&](const std::string& entry) {
    std::string name = entry.substr(0, entry.find('='));
    for (const std::string& u : run.unset_env)
      if (u == name) return true;
    for (const std::string& e : run.env)
      if (e.substr(0, e.find('=')) == name) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!overridden(*e)) env.emplace_back(*e);
  for (const std::string& e : run.env) env.push_back(e);
  return env;
}

}  // namespace

ProgramResult run_program(const ProgramRun& run) {
  const std::string program = run.program.empty() ? WYR_BINARY : run.program;
  std::vector<std::string> args;
  args.push_back(run.argv0.empty() ? program : run.argv0);
  args.insert(args.end(), run.args.begin(), run.args.end());
  std::vector<std::string> env = child_environment(run);

  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe");
  int master = -1;
  std::string slave_name;
  // The window size is set on the master before the fork, so the program already sees rows x cols
  // when it first asks its terminal.
  if (run.with_terminal) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) || unlockpt(master)) throw std::runtime_error("pty");
    slave_name = ptsname(master);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(run.rows);
    ws.ws_col = static_cast<unsigned short>(run.cols);
    ioctl(master, TIOCSWINSZ, &ws);
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    // No controlling terminal unless one was asked for.
    setsid();
    if (master >= 0) {
      int slave = open(slave_name.c_str(), O_RDWR);
      // The exit codes 125 (terminal), 126 (chdir) and 127 (exec) tell the failures apart, and the
      // parent reports them as the status.
      if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(125);
      // The slave stays open: closing its last descriptor would hang the terminal up. The
      // program opens /dev/tty itself.
      close(master);
    }
    if (!run.dir.empty() && chdir(run.dir.c_str()) != 0) _exit(126);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // With SIGPIPE ignored, a write into the input pipe after the child has closed its end fails
  // with an error instead of ending the test process; that error then closes the pipe.
  signal(SIGPIPE, SIG_IGN);
  size_t written = 0;
  // With no input, the pipe closes at once so the child reads end of file. Otherwise it is made
  // non-blocking, so a write puts in only what fits and the loop keeps reading output while the
  // child is not reading its input.
  if (run.input.empty()) {
    close(in[1]);
    in[1] = -1;
  } else {
    fcntl(in[1], F_SETFL, O_NONBLOCK);
  }
  ProgramResult result;
  size_t typed = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeout_seconds);
  bool out_open = true, err_open = true;
  // Only the output and error pipes keep the loop going; the input pipe and the terminal are
  // served alongside while they are open.
  while (out_open || err_open) {
    pollfd fds[4];  // output, errors, input and the terminal
    int n = 0;
    if (out_open) fds[n++] = {out[0], POLLIN, 0};
    if (err_open) fds[n++] = {err[0], POLLIN, 0};
    if (in[1] >= 0) fds[n++] = {in[1], POLLOUT, 0};
    // Writing to the terminal is asked for only while terminal input remains; each write sends a
    // single byte.
    if (master >= 0) fds[n++] = {master, static_cast<short>(POLLIN | (typed < run.terminal_input.size() ? POLLOUT : 0)), 0};
    // The 100 ms timeout makes sure the deadline is checked even when nothing happens.
    int r = poll(fds, static_cast<nfds_t>(n), 100);
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    if (r <= 0) continue;
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == master) {
        if (fds[i].revents & POLLIN) {
          char buf[4096];
          ssize_t got = read(master, buf, sizeof buf);
          if (got > 0) result.screen.append(buf, static_cast<size_t>(got));
        }
        if ((fds[i].revents & POLLOUT) && typed < run.terminal_input.size()) {
          ssize_t w = write(master, run.terminal_input.data() + typed, 1);  // one key at a time
          if (w > 0) typed += static_cast<size_t>(w);
        }
        // After a hangup the master is closed and left out of later polls.
        if (fds[i].revents & (POLLHUP | POLLERR)) {
          close(master);
          master = -1;
        }
        continue;
      }
      if (fds[i].fd == in[1]) {
        ssize_t w = write(in[1], run.input.data() + written, run.input.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        // The input pipe closes after its last byte or on a write error, for example when the
        // child has already closed its standard input.
        if (w < 0 || written == run.input.size()) {
          close(in[1]);
          in[1] = -1;
        }
        continue;
      }
      char buf[4096];
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      bool is_out = fds[i].fd == out[0];
      // A read of zero bytes (end of file) or an error marks that stream as closed.
      if (got <= 0) {
        (is_out ? out_open : err_open) = false;
      } else {
        (is_out ? result.out : result.err).append(buf, static_cast<size_t>(got));
      }
    }
  }
  if (in[1] >= 0) close(in[1]);
  if (master >= 0) close(master);
  close(out[0]);
  close(err[0]);
  int status = 0;
  // waitpid also collects a child that was killed at the deadline.
  waitpid(pid, &status, 0);
  // An exit with code 3 gives 3, and a child ended by SIGKILL gives -9.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
  return result;
}

TempDir::TempDir() {
  // mkdtemp replaces the XXXXXX with a unique suffix, and path_ keeps the canonical form, with any
  // symbolic links in the temporary path resolved.
  std::string tmpl = (std::filesystem::temp_directory_path() / "wyr-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
  path_ = std::filesystem::canonical(tmpl).string();
}

TempDir::~TempDir() {
  // Every filesystem error goes into ec, so the destructor never throws.
  std::error_code ec;
  // Restore write permission first, so that tests that take it away do not leave litter.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const {
  std::filesystem::path p = std::filesystem::path(path_) / name;
  // Missing parent directories are created first, so a name such as ".wyrhome/wyr.cfg" works. An
  // existing file is overwritten.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << content;
}

std::string TempDir::read(const std::string& name) const {
  // When the file is missing, the stream holds nothing to copy and the result is the empty string.
  std::ifstream f(std::filesystem::path(path_) / name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace wyr::testing
