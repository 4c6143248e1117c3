#include "text/line_ends.h"

#include <unordered_map>

namespace wyr::line_ends {

namespace {

struct FileEnds {
  bool mixed = false;
  Answer answer = Answer::NotAsked;
};

// The lines with the other end, each with its file (for forgetting a file's lines at once).
// Looking a line up allocates nothing and takes no lock: the copies written in a signal handler
// look here too.
std::unordered_map<const TextLine*, const FileRecord*> odd_map;
std::unordered_map<const FileRecord*, FileEnds> file_map;
std::unordered_map<const TextLine*, const FileRecord*>& odd_lines() { return odd_map; }
std::unordered_map<const FileRecord*, FileEnds>& files() { return file_map; }

void forget_lines_of(const FileRecord* f) {
  auto& lines = odd_lines();
  for (auto it = lines.begin(); it != lines.end();)
    it = it->second == f ? lines.erase(it) : std::next(it);
}

}  // namespace

bool odd(const TextLine* l) {
  const auto& lines = odd_lines();
  return !lines.empty() && lines.count(l) != 0;
}

void set_odd(const FileRecord* f, const TextLine* l, bool is_odd) {
  if (is_odd)
    odd_lines()[l] = f;
  else if (!odd_lines().empty())
    odd_lines().erase(l);
}

void file_read(const FileRecord* f, bool is_mixed) {
  if (is_mixed)
    files()[f] = FileEnds{true, Answer::NotAsked};
  else
    files().erase(f);
}

bool mixed(const FileRecord* f) {
  const auto it = files().find(f);
  return it != files().end() && it->second.mixed;
}

Answer answer(const FileRecord* f) {
  const auto it = files().find(f);
  return it == files().end() ? Answer::NotAsked : it->second.answer;
}

void set_answer(const FileRecord* f, Answer a) { files()[f].answer = a; }

void make_uniform(const FileRecord* f) {
  forget_lines_of(f);
  const auto it = files().find(f);
  if (it != files().end()) it->second.mixed = false;
}

void line_freed(const TextLine* l) {
  if (!odd_lines().empty()) odd_lines().erase(l);
}

void file_freed(const FileRecord* f) {
  if (!odd_lines().empty()) forget_lines_of(f);
  files().erase(f);
}

}  // namespace wyr::line_ends
