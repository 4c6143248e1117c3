// Child processes on the terminal.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wyr {

namespace {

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
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGTERM, SIGHUP, SIGCHLD})
    signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // The terminal for whatever of the three is redirected away from it.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || !isatty(STDERR_FILENO)) {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty >= 0) {
      for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (!isatty(fd)) dup2(tty, fd);
      if (tty > STDERR_FILENO) close(tty);
    }
  }
  if (!run.echo.empty() && isatty(STDOUT_FILENO)) write_all(STDOUT_FILENO, run.echo);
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
  _exit(127);
}

}  // namespace

std::string command_shell() {
  const char* shell = getenv("SHELL");
  return shell && *shell ? std::string(shell) : std::string("/bin/sh");
}

int run_child(const ChildRun& run) {
  const char* argv[4] = {run.shell.c_str(), nullptr, nullptr, nullptr};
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
  const int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return;
  write_all(tty, text);
  close(tty);
}

}  // namespace wyr
