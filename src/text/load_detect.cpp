// Telling binary files from text by their first bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/chars.h"
#include "text/load_options.h"
#include "core/state.h"
#include "text/load.h"

namespace wyr {

namespace {

constexpr size_t kSample = 1024;

// Reads up to kSample bytes of a regular file; -1 when it cannot be read (or is no regular file).
ssize_t read_sample(const char* name, unsigned char* buf) {
  int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  ssize_t n = -1;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    n = 0;
    while (static_cast<size_t>(n) < kSample) {
      ssize_t got = read(fd, buf + n, kSample - static_cast<size_t>(n));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      n += got;
    }
  }
  close(fd);
  return n;
}

}  // namespace

bool looks_binary(const unsigned char* data, size_t n) {
  constexpr uint8_t text_bits = CC_UPPER | CC_LOWER | CC_DIGIT | CC_PUNCT | CC_SPACE;
  size_t text = 0, other = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = data[i];
    if ((char_class[c] & text_bits) || c == 8 || c == 26 || c == 27)
      ++text;
    else
      ++other;
  }
  return text / 16 < other;
}

int detect_binary(const char* name) {
  if (!*name) return 0;
  unsigned char sample[kSample];
  ssize_t n = read_sample(name, sample);
  // What cannot be read counts as text: loading it reports the trouble.
  if (n <= 0 || !looks_binary(sample, static_cast<size_t>(n))) return 0;

  LoadOptions& o = current_options;
  if (o.binary_len == SKIP_BINARY) return -1;
  if (o.binary_len < 0) {
    o.binary_len = static_cast<int32_t>(-o.binary_len);
    return 1;
  }
  int answer = o.binary_len;
  if (load_hooks.prompt_binary_length) {
    const int row = state.window ? state.window->bottom : disp.message_line;
    int result = load_hooks.prompt_binary_length(row, o.binary_len, &answer);
    if (result != 0) return result;
    if (answer < 0 || answer >= MAX_LINE) answer = DEFAULT_RECORD_LEN;  // records keep their classic bounds
  }
  o.binary_len = static_cast<int32_t>(answer);
  return answer != 0 ? 1 : 0;
}

}  // namespace wyr
