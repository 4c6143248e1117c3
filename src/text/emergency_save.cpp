// Copies of the modified files as the program goes down. Everything here may run inside a
// signal handler: no allocation, no stdio, only system calls that are async-signal-safe, and
// every buffer fixed in size.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/state.h"
#include "screen/prompt.h"
#include "text/emergency.h"
#include "text/load.h"

namespace wyr {

namespace {

// All copies together get this long; a file not done by then is dropped (its partial copy
// removed) and so is every file after it. Written smallest first, so the most files make it.
constexpr int64_t kTimeBudgetNs = 10'000'000'000;
// A file larger than this is not even tried.
constexpr uint64_t kLargestCopy = uint64_t{1} << 30;
// Files looked at; more modified files than this are not copied.
constexpr int kMostFiles = 256;

char g_home[PATH_LEN + 2];  // ends in '/'
long g_pid;
int g_serial;

// A path or a message, built without allocation.
struct Text {
  char s[PATH_LEN + 160];
  size_t n = 0;
  Text& add(const char* t) {
    while (*t && n + 1 < sizeof s) s[n++] = *t++;
    s[n] = '\0';
    return *this;
  }
  Text& add(long v) {
    char digits[24];
    int k = 0;
    unsigned long u = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do digits[k++] = static_cast<char>('0' + u % 10); while ((u /= 10) != 0 && k < 23);
    if (v < 0 && n + 1 < sizeof s) s[n++] = '-';
    while (k > 0 && n + 1 < sizeof s) s[n++] = digits[--k];
    s[n] = '\0';
    return *this;
  }
  bool full() const { return n + 1 >= sizeof s; }
};

void say(const Text& t) {
  size_t done = 0;
  while (done < t.n) {
    const ssize_t w = ::write(STDERR_FILENO, t.s + done, t.n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    done += static_cast<size_t>(w);
  }
}

int64_t now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// The text of a line as the user sees it: the line buffer holds the cursor line's true text
// while it is being edited.
void line_text(const TextLine* l, const char** text, int* len) {
  if (state.lb.copied && state.lb.buff_node == l) {
    *text = state.lb.line_buff;
    *len = state.lb.line_buff_len < 0 ? 0 : state.lb.line_buff_len;
  } else {
    *text = l->text;
    *len = l->len < 0 ? 0 : l->len;
  }
}

// Calls fn(text, len) for every piece of the file's bytes, as a save writes them: each line
// with the file's line end, and the closing Control-Z when the setting asks for one. Stops
// early when fn returns false; a list that runs on past the file's length is cut there.
template <typename Fn>
bool for_each_piece(const FileRecord* f, Fn fn) {
  const bool binary = f->crlf == EOL_BINARY;
  const char* eol = f->crlf == EOL_CRLF ? "\r\n" : "\n";
  const int eol_len = binary ? 0 : (f->crlf == EOL_CRLF ? 2 : 1);
  bool control_z = mode.control_z && !binary;
  int64_t left = int64_t{f->length} + 1;
  for (const TextLine* l = f->line_list ? f->line_list->next : nullptr; l && !is_sentinel(l) && left > 0;
       l = l->next, --left) {
    const char* text;
    int len;
    line_text(l, &text, &len);
    if (len > 0 && !fn(text, len)) return false;
    const bool last = !l->next || is_sentinel(l->next);
    if (last && len > 0 && text[len - 1] == 26) {
      control_z = false;
      continue;
    }
    if (eol_len && !fn(eol, eol_len)) return false;
  }
  if (control_z) return fn("\x1a", 1);
  return true;
}

uint64_t size_of(const FileRecord* f) {
  uint64_t total = 0;
  for_each_piece(f, [&](const char*, int n) {
    total += static_cast<uint64_t>(n);
    return total <= kLargestCopy;
  });
  return total;
}

// The copies this editor made itself (periodic ones), by file: they are brought up to date in
// place of being left alone, and removed when their file is saved or closed.
struct OwnCopy {
  const FileRecord* f;
  char path[PATH_LEN + 80];
};
constexpr int kOwnCopies = 64;
OwnCopy g_own[kOwnCopies];

OwnCopy* own_copy_of(const FileRecord* f) {
  for (OwnCopy& c : g_own)
    if (c.f == f) return &c;
  return nullptr;
}

void note_own_copy(const FileRecord* f, const Text& path) {
  OwnCopy* c = own_copy_of(nullptr);
  if (!c || path.n >= sizeof c->path) return;
  std::memcpy(c->path, path.s, path.n + 1);
  c->f = f;
}

enum class Written { Done, Late, Failed };

char g_buffer[1 << 16];

// Write the file's text to a new file at path. The partial copy is removed when it fails.
Written write_copy(const FileRecord* f, const char* path, mode_t perm, int64_t deadline) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, perm);
  if (fd < 0) return Written::Failed;
  size_t used = 0;
  bool failed = false, late = false;
  auto flush = [&] {
    size_t done = 0;
    while (done < used) {
      const ssize_t w = ::write(fd, g_buffer + done, used - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += static_cast<size_t>(w);
    }
    used = 0;
    if (now_ns() > deadline) {
      late = true;
      return false;
    }
    return true;
  };
  for_each_piece(f, [&](const char* text, int n) {
    while (n > 0) {
      if (used == sizeof g_buffer && !flush()) return !(failed = true);
      const size_t room = sizeof g_buffer - used;
      const size_t k = static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room;
      std::memcpy(g_buffer + used, text, k);
      used += k;
      text += k;
      n -= static_cast<int>(k);
    }
    return true;
  });
  if (!failed && !flush()) failed = true;
  if (!failed && ::fsync(fd) != 0 && errno != EINVAL) failed = true;
  if (::close(fd) != 0) failed = true;
  if (failed) {
    ::unlink(path);
    return late ? Written::Late : Written::Failed;
  }
  return Written::Done;
}

// Bring a copy this editor made up to date: the new text goes to a name beside it first and
// then takes its place, so that the copy is whole at every moment.
Written refresh_own(const FileRecord* f, const OwnCopy& own, int64_t deadline, Text* copy) {
  copy->n = 0;
  copy->add(own.path);
  Text temp;
  temp.add(own.path).add(".new");
  if (temp.full()) return Written::Failed;
  ::unlink(temp.s);
  const Written w = write_copy(f, temp.s, 0600, deadline);
  if (w != Written::Done) return w;
  struct stat st;
  if (::stat(own.path, &st) == 0) ::chmod(temp.s, st.st_mode & 0666);
  if (::rename(temp.s, own.path) != 0) {
    ::unlink(temp.s);
    return Written::Failed;
  }
  return Written::Done;
}

// A copy where none was: beside the file when it can, else into the home directory.
Written save_new(const FileRecord* f, int64_t deadline, Text* copy) {
  if (f->file_name[0]) {
    copy->n = 0;
    copy->add(f->file_name).add(EMERGENCY_SUFFIX);
    struct stat st;
    const mode_t perm = ::stat(f->file_name, &st) == 0 ? (st.st_mode & 0666) : 0600;
    if (!copy->full()) {
      const Written w = write_copy(f, copy->s, perm, deadline);
      if (w != Written::Failed) return w;
    }
  }
  if (!g_home[0]) return Written::Failed;
  if (f->file_name[0]) {
    copy->n = 0;
    copy->add(g_home).add("wyr-save");
    const size_t start = copy->n;
    copy->add(f->file_name);
    for (size_t i = start; i < copy->n; ++i)
      if (copy->s[i] == '/') copy->s[i] = '%';
    if (!copy->full() && copy->n - start + 8 <= 255) {
      const Written w = write_copy(f, copy->s, 0600, deadline);
      if (w != Written::Failed) return w;
    }
  }
  for (int tries = 0; tries < 20; ++tries) {
    copy->n = 0;
    copy->add(g_home).add("wyr-save-").add(g_pid).add("-").add(static_cast<long>(++g_serial));
    const Written w = write_copy(f, copy->s, 0600, deadline);
    if (w != Written::Failed || errno != EEXIST) return w;
  }
  return Written::Failed;
}

// Copy one file: a copy made earlier by this editor is brought up to date, else a new one made.
Written save_one(const FileRecord* f, int64_t deadline, Text* copy) {
  if (const OwnCopy* own = own_copy_of(f)) return refresh_own(f, *own, deadline, copy);
  const Written w = save_new(f, deadline, copy);
  if (w == Written::Done) note_own_copy(f, *copy);
  return w;
}

}  // namespace

void prepare_emergency_saves() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) home = state.home_dir;
  Text t;
  t.add(home);
  if (t.n > 0 && t.s[t.n - 1] != '/') t.add("/");
  if (t.full() || t.n >= sizeof g_home) t.n = 0;
  std::memcpy(g_home, t.s, t.n);
  g_home[t.n] = '\0';
  g_pid = static_cast<long>(getpid());
}

namespace {

// Copy every modified file; tell what became of each on standard error when asked.
int copy_modified_files(bool tell) {
  const int64_t deadline = now_ns() + kTimeBudgetNs;
  const FileRecord* files[kMostFiles];
  uint64_t sizes[kMostFiles];
  int count = 0;
  for (const FileRecord* f = state.file_list; f && count < kMostFiles; f = f->next) {
    if (!f->modified || f->scratch) continue;
    // Smallest first: a large file that runs out of time keeps no smaller one from being saved.
    const uint64_t size = size_of(f);
    int i = count++;
    for (; i > 0 && sizes[i - 1] > size; --i) {
      files[i] = files[i - 1];
      sizes[i] = sizes[i - 1];
    }
    files[i] = f;
    sizes[i] = size;
  }
  int written = 0;
  for (int i = 0; i < count; ++i) {
    const FileRecord* f = files[i];
    Text copy, message;
    message.add("wyr: ");
    if (!tell) {
      if (sizes[i] <= kLargestCopy && now_ns() <= deadline && save_one(f, deadline, &copy) == Written::Done) ++written;
      continue;
    }
    const Written w = sizes[i] > kLargestCopy || now_ns() > deadline ? Written::Late : save_one(f, deadline, &copy);
    if (w == Written::Done) {
      ++written;
      message.add("the changes to '").add(shown_name(f)).add("' are kept in '").add(copy.s).add("'\n");
    } else if (w == Written::Late) {
      message.add("'").add(shown_name(f)).add("' is too large to copy in time: its changes are lost\n");
    } else {
      message.add("no copy of '").add(shown_name(f)).add("' could be written: its changes are lost\n");
    }
    say(message);
  }
  return written;
}

int64_t g_last_auto_save;  // when the periodic copies were last written; 0 not yet
bool g_auto_save_due;      // keys came since then

}  // namespace

int emergency_save_all() { return copy_modified_files(true); }

int auto_save_idle(bool keys_came) {
  if (mode.auto_save <= 0) return -1;
  if (keys_came) g_auto_save_due = true;
  if (!g_auto_save_due) return -1;
  const int64_t now = now_ns();
  const int64_t period = int64_t{mode.auto_save} * 1'000'000'000;
  if (g_last_auto_save == 0) g_last_auto_save = now;  // the first change starts the clock
  if (now - g_last_auto_save < period) return static_cast<int>((period - (now - g_last_auto_save)) / 1'000'000) + 1;
  copy_modified_files(false);
  g_last_auto_save = now;
  g_auto_save_due = false;
  return -1;
}

void drop_own_copy(const FileRecord* f) {
  OwnCopy* c = f ? own_copy_of(f) : nullptr;
  if (!c) return;
  ::unlink(c->path);
  c->f = nullptr;
}

std::string home_copy_name(const std::string& path) {
  if (!g_home[0]) return {};
  std::string name = "wyr-save" + path;
  for (char& c : name)
    if (c == '/') c = '%';
  if (name.size() > 255) return {};
  return g_home + name;
}

void offer_emergency_copy(const char* name) {
  if (!name || !*name || !load_hooks.ask_yes_no) return;
  const std::string own = name;
  const size_t suffix = sizeof EMERGENCY_SUFFIX - 1;
  if (own.size() >= suffix && own.compare(own.size() - suffix, suffix, EMERGENCY_SUFFIX) == 0) return;
  std::string copy = own + EMERGENCY_SUFFIX;
  struct stat st;
  if (::stat(copy.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    copy = home_copy_name(own);
    if (copy.empty() || ::stat(copy.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  }
  const size_t slash = copy.rfind('/');
  const std::string question =
      build_question("Open the changes kept in '", copy.substr(slash == std::string::npos ? 0 : slash + 1), "'?");
  if (load_hooks.ask_yes_no(question.c_str(), disp.message_line) == 1) load_into_window(copy.c_str(), LOAD_REDRAW);
}

}  // namespace wyr
