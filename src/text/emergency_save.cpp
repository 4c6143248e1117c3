// Copies of the modified files as the program goes down, and their offer when a file is opened
// again. The writing side may run inside a signal handler: no allocation, no stdio, only system
// calls that are async-signal-safe, and every buffer fixed in size (paths are at most PATH_LEN).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "core/message_text.h"
#include "text/line_ends.h"
#include "text/emergency.h"
#include "text/load.h"
#include "text/save.h"

namespace wyr {

namespace {

// Files looked at; more modified files than this are not copied.
constexpr int kMostFiles = 256;

char g_state[PATH_LEN + 2];  // the state directory, ending in '/'; empty when not known
char g_home[PATH_LEN + 2];   // the home directory (copies of earlier versions), ending in '/'
long g_pid;
int g_serial;

// A path or a message, built without allocation.
struct Text {
  char s[PATH_LEN + 240];
  size_t n = 0;
  Text& add(const char* t) {
    while (*t && n + 1 < sizeof s) s[n++] = *t++;
    s[n] = '\0';
    return *this;
  }
  Text& add(const char* t, size_t len) {
    for (size_t i = 0; i < len && n + 1 < sizeof s; ++i) s[n++] = t[i];
    s[n] = '\0';
    return *this;
  }
  Text& add(uint64_t v, int width = 0) {
    char digits[24];
    int k = 0;
    do digits[k++] = static_cast<char>('0' + v % 10); while ((v /= 10) != 0 && k < 23);
    while (k < width && k < 23) digits[k++] = '0';
    while (k > 0 && n + 1 < sizeof s) s[n++] = digits[--k];
    s[n] = '\0';
    return *this;
  }
  Text& hex(uint64_t v) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4)
      if (n + 1 < sizeof s) s[n++] = kHex[(v >> shift) & 15];
    s[n] = '\0';
    return *this;
  }
  // A name safe to write to the terminal: control characters get visible stand-ins.
  Text& shown(const char* t) {
    put_terminal_safe(std::string_view(t), false, [&](const char* p, size_t len) { add(p, len); });
    return *this;
  }
  bool full() const { return n + 1 >= sizeof s; }
};

void write_all_to(int fd, const char* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t w = ::write(fd, p + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    done += static_cast<size_t>(w);
  }
}

// The checksum of a copy: 64-bit FNV-1a over its bytes.
constexpr uint64_t kSumStart = 0xcbf29ce484222325ULL;
uint64_t add_to_sum(uint64_t h, const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(p[i]);
    h *= 0x100000001b3ULL;
  }
  return h;
}

// "YYYY-MM-DD HH:MM:SS" in UTC, from the seconds since the epoch (no library call: the local
// time zone is not async-signal-safe to read).
void add_time(Text& t, int64_t secs) {
  const int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
  const int64_t rest = secs - days * 86400;
  // Days to a civil date (proleptic Gregorian).
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2);
  t.add(static_cast<uint64_t>(y), 4).add("-").add(static_cast<uint64_t>(m), 2).add("-").add(static_cast<uint64_t>(d), 2);
  t.add(" ").add(static_cast<uint64_t>(rest / 3600), 2).add(":").add(static_cast<uint64_t>(rest / 60 % 60), 2);
  t.add(":").add(static_cast<uint64_t>(rest % 60), 2);
}

int64_t wall_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec;
}

// The state directory and its parents, made when missing (each for the user alone).
bool ensure_state_dir() {
  if (!g_state[0]) return false;
  char part[sizeof g_state];
  const size_t n = std::strlen(g_state);
  for (size_t at = 1; at < n; ++at) {
    if (g_state[at] != '/') continue;
    std::memcpy(part, g_state, at);
    part[at] = '\0';
    if (::mkdir(part, 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Tell what became of a copy: on standard error, and in the state directory's log, which is
// still there when the terminal is gone.
void tell(const Text& t, bool on_stderr) {
  if (on_stderr) write_all_to(STDERR_FILENO, t.s, t.n);
  if (!ensure_state_dir()) return;
  Text log;
  log.add(g_state).add("wyr-save.log");
  const int fd = ::open(log.s, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  Text line;
  add_time(line, wall_seconds());
  line.add(" UTC pid ").add(static_cast<uint64_t>(g_pid)).add(": ");
  write_all_to(fd, line.s, line.n);
  write_all_to(fd, t.s, t.n);
  ::close(fd);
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
// with its own line end, and the closing Control-Z when the setting asks for one. Stops
// early when fn returns false; a list that runs on past the file's length is cut there.
template <typename Fn>
bool for_each_piece(const FileRecord* f, Fn fn) {
  const bool binary = f->crlf == EOL_BINARY;
  bool control_z = mode.control_z && !binary;
  int64_t left = int64_t{f->length} + 1;
  for (const TextLine* l = f->line_list ? f->line_list->next : nullptr; l && !is_sentinel(l) && left > 0;
       l = l->next, --left) {
    const char* text;
    int len;
    line_text(l, &text, &len);
    if (len > 0 && !fn(text, static_cast<size_t>(len))) return false;
    const bool last = !l->next || is_sentinel(l->next);
    if (last && len > 0 && text[len - 1] == 26) {
      control_z = false;
      continue;
    }
    if (binary) continue;
    int eol_len;
    const char* eol = line_ends::end_of(f, l, &eol_len);
    if (!fn(eol, static_cast<size_t>(eol_len))) return false;
  }
  if (control_z) return fn("\x1a", 1);
  return true;
}

uint64_t size_of(const FileRecord* f) {
  uint64_t total = 0;
  for_each_piece(f, [&](const char*, size_t n) {
    total += n;
    return true;
  });
  return total;
}

// The copies this editor made itself (periodic ones, and the ones of an ending), by file: they
// are brought up to date in place of being left alone, and removed when their file is saved or
// closed.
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

enum class Written { Done, Taken, Failed };

char g_buffer[1 << 16];

// The name a copy is written under until it is whole: ".NAME.wyr-PID-wyrcpy" beside it, the form
// of the save's own temporaries, so that what a killed writer left is cleared away as theirs is.
void temporary_name(Text* t, const char* final_name) {
  const char* slash = std::strrchr(final_name, '/');
  const size_t dir = slash ? static_cast<size_t>(slash - final_name) + 1 : 0;
  t->add(final_name, dir).add(".").add(final_name + dir).add(".wyr-").add(static_cast<uint64_t>(g_pid)).add("-wyrcpy");
}

// The record that vouches for a copy: where it is, whose text it keeps, its length and checksum.
// Its name comes from the copy's path, so that a copy has one record.
void record_name(Text* t, const char* copy) {
  t->add(g_state).add("copy-").hex(add_to_sum(kSumStart, copy, std::strlen(copy))).add(".rec");
}

void sync_dir_of(const char* path) {
  Text dir;
  dir.add(path);
  while (dir.n > 0 && dir.s[dir.n - 1] != '/') --dir.n;
  if (dir.n == 0) dir.add(".");
  dir.s[dir.n] = '\0';
  const int fd = ::open(dir.s, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool write_record(const char* copy, const char* original, const char* shown, uint64_t size, uint64_t sum) {
  if (!ensure_state_dir()) return false;
  Text name;
  record_name(&name, copy);
  Text temp;
  temporary_name(&temp, name.s);
  Text body;
  body.add("wyr copy record 1\ncopy ").add(copy).add("\nfile ").add(original).add("\nname ").add(shown);
  body.add("\nsize ").add(size).add("\nsum ").hex(sum).add("\ntime ").add(static_cast<uint64_t>(wall_seconds())).add("\n");
  if (name.full() || temp.full() || body.full()) return false;
  ::unlink(temp.s);
  const int fd = ::open(temp.s, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  write_all_to(fd, body.s, body.n);
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (::close(fd) != 0 || !ok || ::rename(temp.s, name.s) != 0) {
    ::unlink(temp.s);
    return false;
  }
  return true;
}

// A name that never replaces what is there. A file system without the flag gets a hard link,
// which never replaces either.
bool rename_no_replace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  if (::link(from, to) != 0) return false;
  ::unlink(from);
  return true;
}

// A copy gets the original's read and write bits and its group where the user may give it that
// group; otherwise neither the group nor others get any.
void set_access(int fd, const struct stat* original) {
  if (!original) {
    ::fchmod(fd, 0600);
    return;
  }
  mode_t perm = original->st_mode & 0666;
  if (::fchown(fd, static_cast<uid_t>(-1), original->st_gid) != 0) perm &= 0600;
  ::fchmod(fd, perm);
}

// Write a copy to a temporary name beside final, flush it to the disk and only then give it
// the final name (replacing what is there when replace says so, else never): a copy under the
// name is whole at every moment. produce(put) hands over the bytes, put(text, n) returning
// false when a write failed. On success the record is written too.
template <typename Produce>
Written write_copy(const char* final_name, const struct stat* original, bool replace, const char* file,
                   const char* shown, Produce produce) {
  Text temp;
  temporary_name(&temp, final_name);
  if (temp.full()) return Written::Failed;
  ::unlink(temp.s);  // left by this very process
  const int fd = ::open(temp.s, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Written::Failed;
  set_access(fd, original);
  size_t used = 0;
  uint64_t size = 0, sum = kSumStart;
  bool failed = false;
  auto flush = [&] {
    size_t done = 0;
    while (done < used) {
      const ssize_t w = ::write(fd, g_buffer + done, used - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += static_cast<size_t>(w);
    }
    used = 0;
    return true;
  };
  auto put = [&](const char* text, size_t n) {
    size += n;
    sum = add_to_sum(sum, text, n);
    while (n > 0) {
      if (used == sizeof g_buffer && !flush()) return !(failed = true);
      const size_t room = sizeof g_buffer - used;
      const size_t k = n < room ? n : room;
      std::memcpy(g_buffer + used, text, k);
      used += k;
      text += k;
      n -= k;
    }
    return true;
  };
  if (!produce(put)) failed = true;
  if (!failed && !flush()) failed = true;
  if (!failed && ::fsync(fd) != 0 && errno != EINVAL) failed = true;
  if (::close(fd) != 0) failed = true;
  if (!failed && !(replace ? ::rename(temp.s, final_name) == 0 : rename_no_replace(temp.s, final_name))) {
    const bool taken = errno == EEXIST;
    ::unlink(temp.s);
    return taken ? Written::Taken : Written::Failed;
  }
  if (failed) {
    ::unlink(temp.s);
    return Written::Failed;
  }
  sync_dir_of(final_name);
  write_record(final_name, file, shown, size, sum);
  return Written::Done;
}

Written write_file_copy(const FileRecord* f, const char* final_name, const struct stat* original, bool replace) {
  return write_copy(final_name, original, replace, f->file_name, shown_name(f),
                    [&](auto& put) { return for_each_piece(f, put); });
}

// A name for the state directory: letters, digits, '.', '-' and '_' of the given name, the
// others as '_'.
void add_plain_name(Text* t, const char* name) {
  size_t k = 0;
  for (const char* p = name; *p && k < 60; ++p, ++k) {
    const char c = *p;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_';
    const char shown = plain && !(c == '.' && k == 0) ? c : '_';
    t->add(&shown, 1);
  }
}

// A new copy in the state directory: "wyr-save-PID-NAME" for a named file (its base name),
// "wyr-save-PID-NAME.txt" for an unnamed window (its shown name, or its number).
Written save_in_state_dir(const FileRecord* f, Text* copy) {
  if (!ensure_state_dir()) return Written::Failed;
  const bool named = f->file_name[0] != '\0';
  for (int tries = 0; tries < 50; ++tries) {
    copy->n = 0;
    copy->add(g_state).add("wyr-save-").add(static_cast<uint64_t>(g_pid)).add("-");
    const size_t before = copy->n;
    add_plain_name(copy, named ? f->base_name : shown_name(f));
    if (copy->n == before) copy->add(static_cast<uint64_t>(f->file_no < 0 ? 0 : f->file_no));
    if (tries > 0) copy->add("-").add(static_cast<uint64_t>(++g_serial));
    if (!named) copy->add(".txt");
    if (copy->full()) return Written::Failed;
    const Written w = write_file_copy(f, copy->s, nullptr, false);
    if (w != Written::Taken) return w;
  }
  return Written::Failed;
}

// A copy where none was: a named file's beside it when it can, else (and an unnamed window's
// always) in the state directory.
Written save_new(const FileRecord* f, Text* copy) {
  if (f->file_name[0]) {
    copy->n = 0;
    copy->add(f->file_name).add(EMERGENCY_SUFFIX);
    struct stat st;
    const bool known = ::stat(f->file_name, &st) == 0;
    if (!copy->full()) {
      const Written w = write_file_copy(f, copy->s, known ? &st : nullptr, false);
      if (w == Written::Done) return w;
    }
  }
  return save_in_state_dir(f, copy);
}

// Copy one file: a copy made earlier by this editor is brought up to date, else a new one made.
Written save_one(const FileRecord* f, Text* copy) {
  if (const OwnCopy* own = own_copy_of(f)) {
    copy->n = 0;
    copy->add(own->path);
    struct stat st;
    const bool known = f->file_name[0] && ::stat(f->file_name, &st) == 0;
    const Written w = write_file_copy(f, own->path, known ? &st : nullptr, true);
    if (w == Written::Done) return w;
  }
  const Written w = save_new(f, copy);
  if (w == Written::Done) note_own_copy(f, *copy);
  return w;
}

// Copy every modified file, smallest first (a large file that fails keeps no smaller one from
// being saved); tell what became of each on standard error and in the log when asked.
int copy_modified_files(bool say) {
  const FileRecord* files[kMostFiles];
  uint64_t sizes[kMostFiles];
  int count = 0;
  for (const FileRecord* f = state.file_list; f && count < kMostFiles; f = f->next) {
    if (!f->modified) continue;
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
    const Written w = save_one(f, &copy);
    if (w == Written::Done) ++written;
    if (!say && w == Written::Done) continue;
    message.add("wyr: ");
    if (w == Written::Done)
      message.add("the changes to '").shown(shown_name(f)).add("' are kept in '").shown(copy.s).add("'\n");
    else
      message.add("no copy of '").shown(shown_name(f)).add("' could be written: its changes are lost\n");
    tell(message, say);
  }
  return written;
}

int64_t now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

bool g_copies_kept;         // the copies of an ending were written: they stay
int64_t g_last_auto_save;  // when the periodic copies were last written; 0 not yet
bool g_auto_save_due;      // keys came since then

}  // namespace

void prepare_emergency_saves() {
  auto keep = [](char* into, size_t room, std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (dir.size() >= room) dir.clear();
    std::memcpy(into, dir.c_str(), dir.size() + 1);
  };
  keep(g_state, sizeof g_state, state_dir());
  const char* home = std::getenv("HOME");
  keep(g_home, sizeof g_home, home && *home ? home : state.home_dir);
  g_pid = static_cast<long>(getpid());
  g_copies_kept = false;
  if (g_state[0]) remove_stale_temporaries(g_state, {});  // records of writers killed on the way
}

int emergency_save_all() {
  // These copies outlive the program: the closing of the files that may follow (the terminal
  // went away and the editor ends as usual) must not take them for copies it no longer needs.
  g_copies_kept = true;
  return copy_modified_files(true);
}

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

void drop_kept_copy(const std::string& copy) {
  ::unlink(copy.c_str());
  Text record;
  record_name(&record, copy.c_str());
  ::unlink(record.s);
}

void drop_own_copy(const FileRecord* f) {
  OwnCopy* c = f && !g_copies_kept ? own_copy_of(f) : nullptr;
  if (!c) return;
  drop_kept_copy(c->path);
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

std::string keep_copy_of_file(const std::string& target) {
  const int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return {};
  struct stat st;
  if (::fstat(in, &st) != 0) {
    ::close(in);
    return {};
  }
  auto produce = [&](auto& put) {
    if (::lseek(in, 0, SEEK_SET) != 0) return false;
    for (;;) {
      static char chunk[1 << 16];
      const ssize_t n = ::read(in, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      if (!put(chunk, static_cast<size_t>(n))) return false;
    }
  };
  std::string copy = target + EMERGENCY_SUFFIX;
  Written w = write_copy(copy.c_str(), &st, false, target.c_str(), target.c_str(), produce);
  if (w != Written::Done && ensure_state_dir()) {
    const size_t slash = target.rfind('/');
    for (int tries = 0; tries < 50 && w != Written::Done; ++tries) {
      Text name;
      name.add(g_state).add("wyr-save-").add(static_cast<uint64_t>(g_pid)).add("-");
      add_plain_name(&name, target.c_str() + (slash == std::string::npos ? 0 : slash + 1));
      if (tries > 0) name.add("-").add(static_cast<uint64_t>(++g_serial));
      copy = name.s;
      w = write_copy(copy.c_str(), nullptr, false, target.c_str(), target.c_str(), produce);
      if (w != Written::Taken) break;
    }
  }
  ::close(in);
  return w == Written::Done ? copy : std::string();
}

std::vector<KeptCopy> find_kept_copies(const std::string& file, std::vector<std::string>* notes) {
  std::vector<KeptCopy> found;
  auto note = [&](const std::string& path, const char* why) {
    const size_t slash = path.rfind('/');
    if (notes) notes->push_back("'" + terminal_safe(path.substr(slash == std::string::npos ? 0 : slash + 1)) + "' " + why);
  };
  // A record: what it vouches for.
  struct Record {
    std::string copy, file, name;
    uint64_t size = 0, sum = 0;
    int64_t time = 0;
  };
  auto read_record = [](const std::string& path, Record* r) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0 && text.size() < 16384;) text.append(chunk, static_cast<size_t>(n));
    ::close(fd);
    if (text.rfind("wyr copy record 1\n", 0) != 0) return false;
    size_t at = 0;
    bool sized = false, summed = false;
    while (at < text.size()) {
      const size_t eol = text.find('\n', at);
      if (eol == std::string::npos) break;
      const std::string line = text.substr(at, eol - at);
      at = eol + 1;
      const size_t space = line.find(' ');
      if (space == std::string::npos) continue;
      const std::string key = line.substr(0, space), value = line.substr(space + 1);
      if (key == "copy") r->copy = value;
      else if (key == "file") r->file = value;
      else if (key == "name") r->name = value;
      else if (key == "size") sized = true, r->size = std::strtoull(value.c_str(), nullptr, 10);
      else if (key == "sum") summed = true, r->sum = std::strtoull(value.c_str(), nullptr, 16);
      else if (key == "time") r->time = std::strtoll(value.c_str(), nullptr, 10);
    }
    return sized && summed && !r->copy.empty();
  };
  // A copy is offered when it is a file of the user's own (never followed through a link) whose
  // bytes are the ones its record vouches for.
  auto check = [&](const std::string& path, bool quiet_when_missing) {
    for (const KeptCopy& k : found)
      if (k.path == path) return;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      if (!quiet_when_missing) note(path, "is gone");
      return;
    }
    if (S_ISLNK(st.st_mode)) return note(path, "is a symbolic link: not opened");
    if (!S_ISREG(st.st_mode)) return;
    if (st.st_uid != geteuid()) return note(path, "is not yours: not opened");
    Text rec;
    record_name(&rec, path.c_str());
    Record r;
    if (!read_record(rec.s, &r) || r.copy != path || r.file != file)
      return note(path, "cannot be checked: not offered");
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    uint64_t size = 0, sum = kSumStart;
    static char chunk[1 << 16];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) {
      size += static_cast<uint64_t>(n);
      sum = add_to_sum(sum, chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    if (size != r.size || sum != r.sum) return note(path, "is not a complete copy: not offered");
    found.push_back({path, r.name, r.time ? r.time : static_cast<int64_t>(st.st_mtime), size});
  };
  if (!file.empty()) {
    check(file + EMERGENCY_SUFFIX, true);
    const std::string legacy = home_copy_name(file);
    if (!legacy.empty()) check(legacy, true);
  }
  if (g_state[0]) {
    if (DIR* d = ::opendir(g_state)) {
      while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name.size() < 9 || name.substr(0, 5) != "copy-" || name.substr(name.size() - 4) != ".rec") continue;
        Record r;
        const std::string path = std::string(g_state) + e->d_name;
        if (!read_record(path, &r) || r.file != file) continue;
        struct stat st;
        if (::lstat(r.copy.c_str(), &st) != 0 && errno == ENOENT) {
          ::unlink(path.c_str());  // its copy was removed
          continue;
        }
        check(r.copy, false);
      }
      ::closedir(d);
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const KeptCopy& a, const KeptCopy& b) { return a.time > b.time; });
  return found;
}

std::string describe_kept_copy(const KeptCopy& k) {
  char when[32] = "";
  const time_t t = static_cast<time_t>(k.time);
  struct tm local {};
  if (localtime_r(&t, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  const size_t slash = k.path.rfind('/');
  return "'" + k.path.substr(slash == std::string::npos ? 0 : slash + 1) + "' (" + when + ", " +
         std::to_string(k.size) + " bytes)";
}

void offer_emergency_copy(const char* name, cmd::CommandId command) {
  if (!name || !*name || !load_hooks.ask_yes_no) return;
  const std::string own = name;
  const size_t suffix = sizeof EMERGENCY_SUFFIX - 1;
  if (own.size() >= suffix && own.compare(own.size() - suffix, suffix, EMERGENCY_SUFFIX) == 0) return;
  std::vector<std::string> notes;
  const std::vector<KeptCopy> copies = find_kept_copies(own, &notes);
  // Newest first; the first one taken is opened.
  for (size_t i = 0; i < copies.size(); ++i) {
    std::string which = copies.size() > 1 ? "(" + std::to_string(i + 1) + " of " + std::to_string(copies.size()) + ") " : "";
    const std::string question = build_question("Open the changes kept in ", which + describe_kept_copy(copies[i]), "?");
    if (load_hooks.ask_yes_no(question.c_str(), disp.message_line) == 1) {
      load_into_window(copies[i].path.c_str(), LOAD_REDRAW, command);
      break;
    }
  }
  // What was not offered, and why, after the questions (which would cover it).
  if (!notes.empty() && load_hooks.show_message) {
    std::string all;
    for (const std::string& n : notes) all += (all.empty() ? "" : "; ") + n;
    load_hooks.show_message(all.c_str());
  }
}

std::string unnamed_copies_note() {
  const std::vector<KeptCopy> copies = find_kept_copies("", nullptr);
  if (copies.empty()) return {};
  std::string text = copies.size() == 1 ? "A copy of an unnamed window is kept: " : "Copies of unnamed windows are kept: ";
  for (size_t i = 0; i < copies.size(); ++i) text += (i ? ", " : "") + describe_kept_copy(copies[i]);
  return text + " in " + g_state;
}

}  // namespace wyr
