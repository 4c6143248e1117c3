/*
 * Completes the file name at the end of a prompt's answer. step splits the text into a kept part
 * (base_) and the name, lists the matching directory entries, and either cycles through them (a
 * name with pattern characters) or puts in the single match or the names' common beginning. A
 * later step continues a cycle only while the text is exactly what the last step left (shown_);
 * reset, called on other keys, starts over.
 */
#include "screen/prompt_complete.h"

#include <algorithm>
#include <cstdlib>

#include "platform/files.h"
#include "core/chars.h"
#include "core/state.h"
#include "platform/patterns.h"

namespace wyr {

namespace {

// Where the word holding the name starts (in a command line, after the last blank), and where
// the name starts within it (after the last "/").
struct NameAt {
  size_t word, name;
};
// Example: the command line "edit src/ma" gives word 5 and name 9, so the directory is "src/" and
// the name "ma".
NameAt find_name(const std::string& text, bool command_line) {
  NameAt at{0, 0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (command_line && text[i] == ' ') at.word = at.name = i + 1;
    if (text[i] == '/') at.name = i + 1;
  }
  return at;
}

// The longest beginning the names share, letters compared in either case, spelled as in the
// first name.
std::string common_beginning(const std::vector<std::string>& names) {
  // names must not be empty. Example: "Makefile" and "main.c" share "Ma" when case is ignored.
  size_t n = names.front().size();
  for (const std::string& s : names) {
    size_t i = 0;
    while (i < n && i < s.size() &&
           to_lower(static_cast<uint8_t>(s[i])) == to_lower(static_cast<uint8_t>(names.front()[i])))
      ++i;
    n = i;
  }
  return names.front().substr(0, n);
}

}  // namespace

std::string expand_home(std::string_view name) {
  if (name.size() < 2 || name[0] != '~' || name[1] != '/') return std::string(name);
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::string(name);
  std::string out(home);
  while (!out.empty() && out.back() == '/') out.pop_back();
  out += name.substr(1);
  return out;
}

std::vector<std::string> matching_names(std::string_view directory, std::string_view pattern) {
  std::vector<std::string> names;
  std::string path = expand_home(directory);
  path += pattern;
  // A path longer than PATH_LEN finds nothing.
  if (path.size() > static_cast<size_t>(PATH_LEN)) return names;
  DirScan scan;
  FindEntry entry;
  for (int r = scan.first(path.c_str(), SCAN_MATCHING, &entry); r == 0; r = scan.next(&entry))
    names.emplace_back(entry.name);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return compare_names(a.c_str(), b.c_str(), mode.dir_sort) < 0;
  });
  return names;
}

void NameCompletion::reset() {
  cycle_ = Cycle::None;
  names_.clear();
  index_ = -1;
}

bool NameCompletion::show(std::string& text, int max) {
  const std::string& name = index_ < 0 ? origin_ : names_[static_cast<size_t>(index_)];
  // A completion that would pass max leaves the text as it was and reports no change.
  if (static_cast<int>(base_.size() + name.size()) > max) return false;
  text = base_ + name;
  shown_ = text;
  return true;
}

bool NameCompletion::step(std::string& text, int max, int direction, bool command_line) {
  if (cycle_ != Cycle::None && text == shown_) {
    // Next (or previous) name, the origin between the last name and the first.
    const int n = static_cast<int>(names_.size());
    // With three names the index runs -1, 0, 1, 2 and back to -1; Shift+Tab from -1 goes to 2.
    index_ += direction < 0 ? -1 : 1;
    if (index_ >= n) index_ = -1;
    if (index_ < -1) index_ = n - 1;
    return show(text, max);
  }

  reset();
  const NameAt at = find_name(text, command_line);
  base_ = text.substr(0, at.name);
  const std::string directory = text.substr(at.word, at.name - at.word);
  const std::string name = text.substr(at.name);
  if (has_pattern(name)) {
    names_ = matching_names(directory, name);
    if (names_.empty()) return false;
    cycle_ = Cycle::Pattern;
    origin_ = name;
    index_ = 0;
    return show(text, max);
  }

  names_ = matching_names(directory, name + "*");
  if (names_.empty()) return false;
  // A single match is shown whole and the state dropped, so the next Tab searches again from the
  // new text.
  if (names_.size() == 1) {
    origin_ = names_.front();
    names_.clear();
    const bool changed = show(text, max);
    reset();
    return changed;
  }
  cycle_ = Cycle::Common;
  origin_ = common_beginning(names_);
  index_ = -1;
  return show(text, max);
}

}  // namespace wyr
