// The reader: one pass over the data in large blocks, each line allocated once with its final
// length. A line that runs past the end of a block is moved to the front of the buffer and
// finished with the next block.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/line_limit.h"
#include "core/message_text.h"
#include "core/state.h"
#include "platform/files.h"
#include "core/warning.h"
#include "text/journal.h"
#include "text/line_chunks.h"
#include "text/line_ends.h"
#include "text/lines.h"
#include "text/load.h"
#include "text/progress.h"

namespace wyr {

size_t read_block_size = size_t{1} << 18;

namespace {

// Collects the lines read and links them one after the other.
class LineSink {
 public:
  LineSink(FileRecord* f, TextLine* after) : f_(f), prev_(after ? after : f->line_list) {}

  // Adds one line; false when memory ran out.
  bool add(const char* bytes, size_t n) {
    TextLine* l = line_chunks::new_line(bytes, static_cast<int>(n));
    if (!l) return false;
    link_line_after(f_, prev_, l);
    prev_ = l;
    ++count_;
    return true;
  }

  // A text line as found between line feeds: a carriage return before the line feed is
  // dropped (with_cr), and a line too long is cut into pieces of split_line() bytes.
  bool add_text(const char* p, size_t n, bool with_cr) {
    const bool cr = with_cr && n > 0 && p[n - 1] == '\r';
    if (cr) {
      --n;
      crlf = true;
    }
    const auto piece = static_cast<size_t>(split_line());
    while (n > piece) {
      if (!add(p, piece)) return false;
      p += piece;
      n -= piece;
      split = true;
    }
    if (!add(p, n)) return false;
    if (with_cr) note_end(cr);
    return true;
  }

  // Take away every line added (a read that was stopped leaves nothing of itself).
  void drop() {
    for (; count_ > 0; --count_) {
      TextLine* l = prev_;
      prev_ = l->prev;
      unlink_line(f_, l);
      free_line(l);
    }
  }

  // Whether both CR LF and LF ends were read.
  bool mixed() const { return !switches_.empty(); }

  // The lines read after `first` (the first line read), each marked when its end is not the
  // file's style. A line without an end of its own (the last, or a piece of a cut line) has the
  // end of the lines before it, which the save gives it.
  void mark_ends(const TextLine* first, bool file_crlf) const {
    size_t i = 0, next_switch = 0;
    bool cr = first_cr_;
    for (const TextLine* l = first; l && !is_sentinel(l) && i < count_; l = l->next, ++i) {
      if (next_switch < switches_.size() && switches_[next_switch] == i) {
        cr = !cr;
        ++next_switch;
      }
      if (cr != file_crlf) line_ends::set_odd(f_, l, true);
    }
  }

  bool crlf = false;
  bool split = false;

 private:
  // The line just added ended with CR LF (cr) or LF. Only the places where the kind changes are
  // kept, so that a file of one kind costs nothing.
  void note_end(bool cr) {
    if (!any_end_) {
      any_end_ = true;
      first_cr_ = last_cr_ = cr;
    } else if (cr != last_cr_) {
      switches_.push_back(count_ - 1);
      last_cr_ = cr;
    }
  }

  FileRecord* f_;
  TextLine* prev_;
  size_t count_ = 0;             // lines added
  bool any_end_ = false;
  bool first_cr_ = false, last_cr_ = false;
  std::vector<size_t> switches_;  // the lines from which on the kind of end changes
};

// A text line that has not met its line feed yet cannot be cut while it is shorter than this:
// the longest line, one more byte, and a carriage return that may still be dropped.
size_t unfinished_max() { return static_cast<size_t>(split_line()) + 2; }

void report(int kind, const std::string& text) { show_warning(kind, disp.message_line, text); }

// After standard input has been read to its end the keyboard becomes standard input.
void reattach_keyboard() {
  int tty = open("/dev/tty", O_RDONLY | O_CLOEXEC);
  if (tty >= 0) {
    if (tty != STDIN_FILENO) {
      dup2(tty, STDIN_FILENO);
      close(tty);
    }
  }
  // Without a terminal standard input stays where it is: at its end.
  state.input_redir = 0;
}

}  // namespace

int read_lines_fd(int fd, const char* name, FileRecord* f, int32_t* type, int len, TextLine* after,
                  bool* split, bool may_stop) {
  const bool binary = *type == EOL_BINARY;
  size_t rec = static_cast<size_t>(len);
  if (binary && (len < 1 || len > SPLIT_LINE)) rec = DEFAULT_RECORD_LEN;
  const size_t block = read_block_size ? read_block_size : 1;
  const size_t longest = unfinished_max();
  // The buffer holds the bytes of the line being read and one block more; it grows while a long
  // line has not met its line feed.
  size_t keep = binary ? rec : std::min(longest, size_t{1} << 16);

  // A file read in whole is not a change; lines inserted into a file are.
  std::optional<JournalPause> whole;
  if (!after) whole.emplace();
  LineSink sink(f, after);
  auto* buf = static_cast<char*>(std::malloc(keep + block));
  if (!buf) {
    report(WARN_WARNING, std::string("File '") + name + "' too big");
    return 1;
  }

  struct stat st {};
  const uint64_t size = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
  Progress progress(build_message(after ? "Inserting '" : "Loading '", name, "'", false), size, Progress::Unit::Bytes);
  uint64_t read_in = 0;
  bool stopped = false;

  int result = 0;
  size_t have = 0;  // bytes in buf; they hold no line feed (text) or less than a record (binary)
  for (;;) {
    if (have + block > keep + block) {
      const size_t grown = std::min(std::max(keep * 2, have), longest);
      auto* more = static_cast<char*>(std::realloc(buf, grown + block));
      if (!more) {
        result = 1;
        break;
      }
      buf = more;
      keep = grown;
    }
    ssize_t got = read(fd, buf + have, block);
    if (got < 0 && errno == EINTR) continue;
    // A failing disk: the user may mend it and have the same bytes read again.
    if (got < 0 && *name && is_critical_error(errno) && retry_after_critical_error(name, errno, 0)) continue;
    if (got < 0 || ceh_flag) {
      report(WARN_WARNING, with_reason("error reading file '", name, "'", got < 0 ? errno : EIO));
      result = -1;
      break;
    }
    if (got == 0) break;
    read_in += static_cast<uint64_t>(got);
    if (!progress.step(read_in) && may_stop) {
      stopped = true;
      result = -1;
      break;
    }
    const size_t end = have + static_cast<size_t>(got);
    size_t start = 0;
    bool ok = true;
    if (binary) {
      for (; ok && end - start >= rec; start += rec) ok = sink.add(buf + start, rec);
    } else {
      size_t from = have;  // the kept part has no line feed
      while (ok) {
        auto* nl = static_cast<char*>(std::memchr(buf + from, '\n', end - from));
        if (!nl) break;
        const size_t at = static_cast<size_t>(nl - buf);
        ok = sink.add_text(buf + start, at - start, true);
        start = from = at + 1;
      }
      // A line that is already too long gives its full pieces now.
      const auto piece = static_cast<size_t>(split_line());
      while (ok && end - start >= longest) {
        ok = sink.add(buf + start, piece);
        sink.split = true;
        start += piece;
      }
    }
    if (!ok) {
      result = 1;
      break;
    }
    have = end - start;
    if (have && start) std::memmove(buf, buf + start, have);
  }
  if (stopped) {
    std::free(buf);
    sink.drop();
    state.control_break = 0;
    report(WARN_WARNING, build_message("Control-Break pressed: '", name, after ? "' was not inserted" : "' was not loaded"));
    return -1;
  }
  // The data ends without a line feed: what is left is the last line, taken as it is.
  if (result == 0 && have) {
    bool ok = binary ? sink.add(buf, have) : sink.add_text(buf, have, false);
    if (!ok) result = 1;
  }
  std::free(buf);
  if (result == 1) report(WARN_WARNING, std::string("File '") + name + "' too big");
  if (!binary) *type = sink.crlf ? EOL_CRLF : EOL_LF;
  // A file read in whole keeps its lines' own ends; lines read into a file take its style.
  if (!binary && !after) {
    line_ends::file_read(f, result == 0 && sink.mixed());
    if (result == 0 && sink.mixed()) sink.mark_ends(f->line_list->next, *type == EOL_CRLF);
  }
  if (split) *split = sink.split;
  return result;
}

int read_file_lines(const char* name, FileRecord* f, int32_t* type, int len, TextLine* after, bool may_stop) {
  const bool from_stdin = !*name;
  int fd = STDIN_FILENO;
  if (!from_stdin) {
    // Opened without waiting, so that a FIFO or a device never holds the editor up: anything
    // but a regular file is refused.
    fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    const int error = fd < 0 ? errno : ceh_flag ? EIO : fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (error != 0 || !S_ISREG(st.st_mode)) {
      if (fd >= 0) close(fd);
      // Anything else that is not a regular file (a FIFO, a device) has no errno of its own.
      report(WARN_ERROR, error != 0 ? with_reason("File '", name, "' not found or error loading file", error)
                                    : build_message("File '", name, "' not found or error loading file: Not a regular file"));
      return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  } else if (!state.input_redir) {
    // Standard input was read already (or is the keyboard): nothing more comes from it.
    if (*type != EOL_BINARY) *type = EOL_LF;
    return 0;
  }

  const char* shown = from_stdin ? "pipe" : name;
  bool split = false;
  int result = read_lines_fd(fd, shown, f, type, len, after, &split, may_stop);
  if (from_stdin)
    reattach_keyboard();
  else
    close(fd);
  if (split) {
    f->long_lines_split = 1;
    report(WARN_WARNING, std::string("File '") + shown +
                             "' has lines longer than " + std::to_string(split_line()) +
                             " characters: they were split");
  }
  if (!after && line_ends::mixed(f))
    report(WARN_WARNING, std::string("'") + shown + "' has mixed line ends: saving writes " +
                             (*type == EOL_CRLF ? "CR LF" : "LF") + " on every line");
  return result;
}

}  // namespace wyr
