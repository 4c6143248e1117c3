// Child processes on the terminal, and helper programs run with pipes.
#include "platform/process.h"
#include "platform/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace wyr {

namespace {

// Loops over partial writes and retries on EINTR; any other error or a zero-byte write drops the
// rest without reporting.
void write_all(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n < 0 && errno == EINTR)
      continue;
    else
      return;
  }
}

// In the child, before exec: only async-signal-safe calls.
[[noreturn]] void start_child(const ChildRun& run, const char* const* argv) {
  // Ignored dispositions and the blocked mask survive exec, so they are reset here to give the
  // child ordinary behaviour, such as ending on Ctrl-C.
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGTERM, SIGHUP, SIGCHLD, SIGXFSZ})
    signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // The terminal for whatever of the three is redirected away from it.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || !isatty(STDERR_FILENO)) {
    // O_NOCTTY keeps this open from making the terminal the child's controlling terminal; only the
    // streams that are not already a terminal are replaced.
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty >= 0) {
      for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (!isatty(fd)) dup2(tty, fd);
      if (tty > STDERR_FILENO) close(tty);
    }
  }
  // The echoed command line holds names the user did not type (a file's, the word at the
  // cursor): none of their bytes may act on the terminal.
  if (!run.echo.empty() && isatty(STDOUT_FILENO))
    put_terminal_safe(run.echo, true, [](const char* p, size_t n) { write_all(STDOUT_FILENO, std::string_view(p, n)); });
  // The redirection comes after the echo, so the echoed command still reaches the terminal while
  // the child's output goes to output_fd.
  if (run.output_fd >= 0) {
    dup2(run.output_fd, STDOUT_FILENO);
    dup2(run.output_fd, STDERR_FILENO);
    if (run.output_fd > STDERR_FILENO) close(run.output_fd);
  }
  // A bare program name is looked up on the path, never in the current directory first.
  if (std::strchr(argv[0], '/'))
    execv(argv[0], const_cast<char* const*>(argv));
  else
    execvp(argv[0], const_cast<char* const*>(argv));
  // Reached only when exec fails. _exit skips exit handlers and stdio flushing, which would
  // otherwise repeat work the parent copied into this process; 127 is the shell's status for a
  // command that could not be run.
  _exit(127);
}

}  // namespace

std::string command_shell() {
  const char* shell = getenv("SHELL");
  // An unset or empty SHELL both fall back to "/bin/sh".
  return shell && *shell ? std::string(shell) : std::string("/bin/sh");
}

int run_child(const ChildRun& run) {
  const char* argv[4] = {run.shell.c_str(), nullptr, nullptr, nullptr};
  // With an empty command the shell gets no arguments and runs interactively.
  if (!run.command.empty()) {
    argv[1] = "-c";
    argv[2] = run.command.c_str();
  }
  struct sigaction ignore {}, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  const pid_t pid = fork();
  if (pid == 0) start_child(run, argv);
  int status = -1;
  if (pid > 0) {
    int st = 0;
    pid_t r;
    while ((r = waitpid(pid, &st, 0)) < 0 && errno == EINTR) {
    }
    // A normal exit gives its code, a signal 128 plus its number (SIGKILL gives 137); a failed
    // fork or wait leaves -1.
    if (r == pid) status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return status;
}

int make_temp_file(std::string* path) {
  const char* dir = getenv("TMPDIR");
  std::string name = dir && *dir ? dir : "/tmp";
  if (name.back() != '/') name += '/';
  name += "wyr-XXXXXX";
  // mkostemp replaces the six X's in place; O_CLOEXEC keeps the descriptor from leaking into child
  // processes. path is set only on success.
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  *path = name;
  return fd;
}

void write_terminal(std::string_view text) {
  if (isatty(STDOUT_FILENO)) {
    write_all(STDOUT_FILENO, text);
    return;
  }
  // With standard output redirected the text goes straight to the terminal; with no terminal it is
  // dropped.
  const int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return;
  write_all(tty, text);
  close(tty);
}


namespace captured {

// A file descriptor closed when it goes.
struct Fd {
  // Owns the descriptor and closes it in reset or on destruction; copying is deleted so it is
  // never closed twice.
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

bool make_pipe(Fd& read_end, Fd& write_end) {
  int p[2];
  // Close-on-exec on every end: the child's dup2 copies at 0 to 2 stay open across exec, while the
  // originals close, and the exec pipe's write end closing on a successful exec is what the parent
  // reads as success.
  if (pipe2(p, O_CLOEXEC) != 0) return false;
  read_end.fd = p[0];
  write_end.fd = p[1];
  return true;
}

}  // namespace captured

using captured::Fd;
using captured::make_pipe;

// Splits at spaces and tabs; quotes group text and are removed, with no escapes. For a "b c"d 'e
// the words are "a", "b cd" and "e": an unclosed quote runs to the end.
std::vector<std::string> command_words(std::string_view setting) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < setting.size()) {
    while (i < setting.size() && (setting[i] == ' ' || setting[i] == '\t')) ++i;
    if (i == setting.size()) break;
    std::string word;
    while (i < setting.size() && setting[i] != ' ' && setting[i] != '\t') {
      const char q = setting[i];
      if (q == '"' || q == '\'') {
        const size_t end = setting.find(q, i + 1);
        const size_t stop = end == std::string_view::npos ? setting.size() : end;
        word.append(setting.substr(i + 1, stop - i - 1));
        i = end == std::string_view::npos ? stop : stop + 1;
      } else {
        word += q;
        ++i;
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

ChildResult run_captured(const std::vector<std::string>& words, std::string_view input, int timeout_ms, size_t max_output,
                         const ChildProgress& progress) {
  ChildResult r;
  if (words.empty()) {
    r.error = "no command";
    return r;
  }
  Fd in_r, in_w, out_r, out_w, err_r, err_w, exec_r, exec_w;
  if (!make_pipe(in_r, in_w) || !make_pipe(out_r, out_w) || !make_pipe(err_r, err_w) || !make_pipe(exec_r, exec_w)) {
    r.error = std::strerror(errno);
    return r;
  }
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) {
    r.error = std::strerror(errno);
    return r;
  }
  if (pid == 0) {
    // The child: its own process group (so that the time limit ends what it starts too), the
    // pipes as its standard streams, the default signal dispositions.
    setpgid(0, 0);
    signal(SIGPIPE, SIG_DFL);
    dup2(in_r.fd, 0);
    dup2(out_w.fd, 1);
    dup2(err_w.fd, 2);
    execvp(argv[0], argv.data());
    const int e = errno;
    (void)!::write(exec_w.fd, &e, sizeof e);  // tells the parent why
    _exit(127);
  }
  // The parent drops the child's ends, so each read sees end of file once the child and its
  // descendants close theirs.
  in_r.reset();
  out_w.reset();
  err_w.reset();
  exec_w.reset();

  int exec_errno = 0;
  // Blocks until exec either succeeds, closing the pipe so read returns 0, or fails, sending the
  // child's errno.
  if (::read(exec_r.fd, &exec_errno, sizeof exec_errno) == static_cast<ssize_t>(sizeof exec_errno)) {
    waitpid(pid, nullptr, 0);
    r.error = std::strerror(exec_errno);
    return r;
  }
  r.started = true;

  // Feed the input and read both outputs at once, so that neither side waits on a full pipe. A
  // program that ends without reading all of it must not end the editor with SIGPIPE.
  struct sigaction ignore {}, old_pipe {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old_pipe);
  // Non-blocking writes let a large input be fed piece by piece without stalling the reading of
  // outputs.
  fcntl(in_w.fd, F_SETFL, fcntl(in_w.fd, F_GETFL) | O_NONBLOCK);
  size_t fed = 0;
  // An empty input closes the child's standard input at once, so it sees end of file.
  if (input.empty()) in_w.reset();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (out_r.fd >= 0 || err_r.fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      r.timed_out = true;
      break;
    }
    if (progress && !progress(fed)) {
      r.cancelled = true;
      break;
    }
    // A closed end has fd -1, which poll ignores, so one array serves until every stream is done.
    pollfd fds[3] = {{out_r.fd, POLLIN, 0}, {err_r.fd, POLLIN, 0}, {in_w.fd, POLLOUT, 0}};
    // With a progress callback, poll wakes at least every 100 ms so the callback can cancel.
    const int wait_ms = progress ? static_cast<int>(std::min<long long>(left, 100)) : static_cast<int>(left);
    if (poll(fds, 3, wait_ms) < 0 && errno != EINTR) break;
    char buf[65536];
    for (int k = 0; k < 2; ++k) {
      Fd& fd = k == 0 ? out_r : err_r;
      if (fd.fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(fd.fd, buf, sizeof buf);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        fd.reset();
        continue;
      }
      std::string& to = k == 0 ? r.output : r.error;
      // Output past max_output is still read and dropped, so the child never blocks on a full
      // pipe; standard error text is collected into r.error.
      if (to.size() < max_output) to.append(buf, std::min(static_cast<size_t>(n), max_output - to.size()));
    }
    if (in_w.fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = ::write(in_w.fd, input.data() + fed, input.size() - fed);
      if (n > 0) fed += static_cast<size_t>(n);
      // The input side closes when everything is fed or on a hard error such as EPIPE, letting the
      // child see end of file.
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || fed == input.size()) in_w.reset();
    }
  }
  in_w.reset();
  sigaction(SIGPIPE, &old_pipe, nullptr);
  if (r.timed_out || r.cancelled) kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // status is set only on a normal exit that was not cut short by the time limit or a cancel.
  if (!r.timed_out && !r.cancelled && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}

}  // namespace wyr
