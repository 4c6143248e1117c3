#include "search/grep_filter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace wyr {

namespace {

// How common a byte is in text, roughly (higher: more common); the needle's least common byte
// is searched for first.
int commonness(uint8_t c) {
  if (c == ' ' || c == 'e' || c == 't' || c == 'a' || c == 'o' || c == 'i' || c == 'n') return 9;
  if (c == 's' || c == 'r' || c == 'h' || c == 'l' || c == 'd' || c == '\n') return 8;
  if (c >= 'a' && c <= 'z') return 6;
  if (c == '(' || c == ')' || c == ';' || c == ',' || c == '.' || c == '=' || c == '_' || c == '\t') return 6;
  if (c >= 'A' && c <= 'Z') return 4;
  if (c >= '0' && c <= '9') return 4;
  if (c < 0x80) return 3;
  return 2;
}

constexpr size_t kBlock = 1 << 20;

}  // namespace

GrepFilter::GrepFilter(std::string_view needle, const uint8_t* map) {
  if (needle.empty()) return;
  std::memcpy(map_, map, sizeof map_);
  needle_.resize(needle.size());
  for (size_t i = 0; i < needle.size(); ++i) needle_[i] = static_cast<char>(map_[static_cast<uint8_t>(needle[i])]);
  // A plain byte search is right when no byte maps to a needle byte but the byte itself.
  for (int c = 0; c < 256 && exact_; ++c)
    if (map_[c] != c && needle_.find(static_cast<char>(map_[c])) != std::string::npos) exact_ = false;
  if (exact_) return;
  int best = 100;
  for (size_t i = 0; i < needle_.size(); ++i) {
    const uint8_t v = static_cast<uint8_t>(needle_[i]);
    int equal = 0;
    for (int c = 0; c < 256; ++c) equal += map_[c] == v;
    // A byte with more than two equals is not worth a byte search.
    const int score = equal > 2 ? 50 : commonness(v) + (equal - 1);
    if (score < best) {
      best = score;
      anchor_ = i;
    }
  }
  const uint8_t v = static_cast<uint8_t>(needle_[anchor_]);
  anchor_count_ = 0;
  for (int c = 0; c < 256; ++c)
    if (map_[c] == v && anchor_count_ < 2) anchor_bytes_[anchor_count_++] = static_cast<uint8_t>(c);
  if (best >= 50) anchor_count_ = 0;  // compare at every place instead
}

size_t GrepFilter::find(const uint8_t* data, size_t n) const {
  const size_t m = needle_.size();
  if (n < m) return n;
  if (exact_) {
    const void* at = memmem(data, n, needle_.data(), m);
    return at ? static_cast<size_t>(static_cast<const uint8_t*>(at) - data) : n;
  }
  const auto* s = reinterpret_cast<const uint8_t*>(needle_.data());
  auto same_at = [&](size_t start) {
    for (size_t k = 0; k < m; ++k)
      if (map_[data[start + k]] != s[k]) return false;
    return true;
  };
  if (anchor_count_ == 0) {
    for (size_t start = 0; start + m <= n; ++start)
      if (same_at(start)) return start;
    return n;
  }
  // Places of the anchor byte, searched from anchor_ on so that a whole needle fits before them.
  const uint8_t* end = data + n - (m - 1 - anchor_);
  const uint8_t* next[2] = {nullptr, nullptr};
  const uint8_t* from = data + anchor_;
  for (;;) {
    for (int k = 0; k < anchor_count_; ++k)
      if (!next[k] || next[k] < from)
        next[k] = from < end ? static_cast<const uint8_t*>(std::memchr(from, anchor_bytes_[k], static_cast<size_t>(end - from))) : nullptr;
    const uint8_t* at = nullptr;
    for (int k = 0; k < anchor_count_; ++k)
      if (next[k] && (!at || next[k] < at)) at = next[k];
    if (!at) return n;
    const size_t start = static_cast<size_t>(at - data) - anchor_;
    if (same_at(start)) return start;
    from = at + 1;
  }
}

bool GrepFilter::holds(const char* data, size_t n) const {
  if (!active()) return true;
  return find(reinterpret_cast<const uint8_t*>(data), n) < n;
}

bool GrepFilter::may_match(const char* path) const {
  if (!active()) return true;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  static std::vector<uint8_t> buffer;
  const size_t keep = needle_.size() - 1;
  buffer.resize(kBlock + keep);
  size_t have = 0;  // bytes carried over from the block before
  bool found = false;
  bool failed = false;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data() + have, kBlock);
    if (got < 0) {
      failed = true;
      break;
    }
    if (got == 0) break;
    const size_t n = have + static_cast<size_t>(got);
    if (find(buffer.data(), n) < n) {
      found = true;
      break;
    }
    have = n < keep ? n : keep;
    std::memmove(buffer.data(), buffer.data() + n - have, have);
  }
  ::close(fd);
  return found || failed;
}

}  // namespace wyr
