/*
 * Matches file names against the pattern language and expands a pattern into a linked list of path
 * names. A match runs check_sets to reject a malformed set, then split_pattern to cut the wanted
 * and the excluded alternatives at the first "!" and each ";" outside sets, then match_one on each
 * alternative, which reads sets through set_takes. Expansion splits the pattern at "/" and the
 * Expansion walker descends part by part, reading and ordering each directory through sorted_scan
 * and compare_names, and appending to a list the caller frees with next_name or free_file_list.
 * compare_names also orders the directory list itself.
 */
#include "platform/patterns.h"

#include <sys/stat.h>

#include <algorithm>
#include <new>
#include <set>
#include <utility>

#include "platform/console_device.h"
#include "platform/files.h"
#include "core/state.h"
#include "core/utf8.h"

namespace wyr {

namespace {

constexpr size_t npos = std::string_view::npos;

// The character of a name or a pattern at s[i], its bytes in *len: in a UTF-8 locale a
// well-formed UTF-8 character, else one byte (a byte that starts no character stays apart from
// every character).
char32_t char_at(std::string_view s, size_t i, size_t* len) {
  const auto b = static_cast<uint8_t>(s[i]);
  *len = 1;
  if (b < 0x80 || !state.locale_utf8) return b;
  const utf8::Decoded d = utf8::decode(s.data(), static_cast<int>(s.size()), static_cast<int>(i));
  // The result lies above 0x10FFFF, the last Unicode code point, so an invalid byte can never
  // equal a decoded character, yet two equal invalid bytes still match each other.
  if (!d.valid) return 0x110000 + b;
  *len = static_cast<size_t>(d.len);
  return d.cp;
}

// Only ASCII letters have a case in names.
inline char32_t fold(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Walk the set that opens at p[i] ("["). The index just past its "]", or npos with *err set.
size_t scan_set(std::string_view p, size_t i, int* err) {
  size_t n = p.size();
  size_t j = i + 1;
  // A "]" right after "[" or "[!" would end the set at once, so it is reported as empty; a literal
  // "]" has to be written "\]".
  if (j < n && (p[j] == '!' || p[j] == '^')) ++j;
  if (j < n && p[j] == ']') {
    *err = SET_EMPTY;
    return npos;
  }
  // One character of an entry, a backslash taking the next one as it is.
  auto take = [&](size_t& k) -> bool {
    if (p[k] == '\\') {
      if (k + 1 >= n) {
        *err = SET_ESCAPE_AT_END;
        return false;
      }
      ++k;
    }
    size_t len;
    char_at(p, k, &len);
    k += len;
    return true;
  };
  for (;;) {
    if (j >= n) {
      *err = SET_UNCLOSED;
      return npos;
    }
    if (p[j] == ']') return j + 1;
    if (!take(j)) return npos;
    // A "-" after an entry opens a range whose end must be a real character: "[a-]" gives
    // SET_OPEN_RANGE, while a leading "-" as in "[-a]" is taken as a plain entry.
    if (j < n && p[j] == '-') {
      ++j;
      if (j >= n) {
        *err = SET_UNCLOSED;
        return npos;
      }
      if (p[j] == ']') {
        *err = SET_OPEN_RANGE;
        return npos;
      }
      if (!take(j)) return npos;
    }
  }
}

// Does the well-formed set opening at p[i] take c? i moves past the set.
bool set_takes(std::string_view p, size_t& i, char32_t c) {
  size_t j = i + 1;
  // No bounds checks here: scan_set has already proved that the set closes, so every index stays
  // before its "]".
  bool negated = p[j] == '!' || p[j] == '^';
  if (negated) ++j;
  const char32_t lc = fold(c);
  bool found = false;
  auto take = [&]() -> char32_t {
    if (p[j] == '\\') ++j;
    size_t len;
    const char32_t t = fold(char_at(p, j, &len));
    j += len;
    return t;
  };
  while (p[j] != ']') {
    char32_t lo = take();
    char32_t hi = lo;
    if (p[j] == '-') {
      ++j;
      hi = take();
    }
    // Both ends are folded before the swap, so "[Z-A]" and "[a-z]" take the same letters, and c is
    // folded too, making ranges blind to ASCII case.
    if (lo > hi) std::swap(lo, hi);
    if (lc >= lo && lc <= hi) found = true;
  }
  i = j + 1;
  return found != negated;
}

// One alternative (no ";" or "!" outside sets) against a whole name. A "*" remembers where
// it stood; on a mismatch the last "*" takes one more character and the walk resumes.
bool match_one(std::string_view p, std::string_view s) {
  size_t pi = 0, si = 0;
  size_t star_p = npos, star_s = 0;
  while (si < s.size()) {
    size_t len;  // the bytes of the name's character at si
    const char32_t sc = char_at(s, si, &len);
    if (pi < p.size()) {
      char c = p[pi];
      // Remember the pattern index after the star and the name index it faced; a later mismatch
      // returns here with the star absorbing one more character. For "a*c" against "abcc": the
      // star first absorbs "b", "c" matches the third character, the pattern then runs out before
      // the fourth, so the star absorbs "bc" and the final "c" matches.
      if (c == '*') {
        star_p = ++pi;
        star_s = si;
        continue;
      }
      if (c == '?') {
        ++pi;
        si += len;
        continue;
      }
      // A set that refuses the character falls through to the star fallback below, like any other
      // mismatch.
      if (c == '[') {
        size_t after = pi;
        if (set_takes(p, after, sc)) {
          pi = after;
          si += len;
          continue;
        }
      } else {
        size_t plen;
        if (fold(char_at(p, pi, &plen)) == fold(sc)) {
          pi += plen;
          si += len;
          continue;
        }
      }
    }
    if (star_p == npos) return false;
    pi = star_p;
    size_t skipped;
    char_at(s, star_s, &skipped);
    si = star_s += skipped;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

// The index of the next c outside any set from i on, or npos. Sets must be well formed.
size_t find_outside_sets(std::string_view p, size_t i, char c) {
  int err = SET_OK;
  while (i < p.size()) {
    if (p[i] == c) return i;
    // Skipping a whole set keeps a ";" or "!" inside brackets literal; the caller must have run
    // check_sets, since an npos from scan_set would end the loop silently.
    i = p[i] == '[' ? scan_set(p, i, &err) : i + 1;
  }
  return npos;
}

// The pattern cut into its wanted and its excluded alternatives.
struct Parts {
  std::vector<std::string_view> want;
  std::vector<std::string_view> except;
};

void split_alternatives(std::string_view p, std::vector<std::string_view>& out) {
  size_t start = 0;
  for (;;) {
    size_t semi = find_outside_sets(p, start, ';');
    // An empty alternative, as from "a;;b" or a trailing ";", is kept and matches only an empty
    // name.
    out.push_back(p.substr(start, semi == npos ? npos : semi - start));
    if (semi == npos) return;
    start = semi + 1;
  }
}

Parts split_pattern(std::string_view pattern) {
  Parts parts;
  size_t bang = find_outside_sets(pattern, 0, '!');
  std::string_view want = pattern.substr(0, bang);
  // An empty wanted part means "*", so "!a;b" wants every name and then excludes "a" and "b".
  split_alternatives(want.empty() ? std::string_view("*") : want, parts.want);
  if (bang != npos) split_alternatives(pattern.substr(bang + 1), parts.except);
  return parts;
}

bool match_parts(std::string_view pattern, std::string_view name, bool hidden_rule) {
  if (check_sets(pattern) != SET_OK) return false;
  Parts parts = split_pattern(pattern);
  // Under the hidden rule a dotted name may only be wanted by an alternative that itself starts
  // with "."; the exclusions below are not restricted this way.
  bool dotted = hidden_rule && !name.empty() && name[0] == '.';
  bool wanted = false;
  for (std::string_view alt : parts.want) {
    if (dotted && (alt.empty() || alt[0] != '.')) continue;
    if (match_one(alt, name)) {
      wanted = true;
      break;
    }
  }
  if (!wanted) return false;
  for (std::string_view alt : parts.except) {
    if (match_one(alt, name)) return false;
  }
  return true;
}

bool is_directory(const std::string& path) {
  struct stat st;
  // An empty path is the current directory, so it is tested as ".".
  return stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool has_pattern(std::string_view name) { return name.find_first_of("*?[;!") != npos; }

bool has_recursion(std::string_view name) {
  // Each "..." found is tested as a whole component; the search resumes one byte later, so in
  // "..../..." the first hit fails and the one after the "/" succeeds.
  for (size_t i = name.find("..."); i != npos; i = name.find("...", i + 1)) {
    bool starts = i == 0 || name[i - 1] == '/';
    bool ends = i + 3 == name.size() || name[i + 3] == '/';
    if (starts && ends) return true;
  }
  return false;
}

bool needs_expansion(const char* name) {
  struct stat st;
  // An existing name is literal: only an existing directory needs expansion, so a file really
  // named "a*b" is opened as it is.
  if (stat(name, &st) == 0) return S_ISDIR(st.st_mode);
  return has_pattern(name) || has_recursion(name);
}

int check_sets(std::string_view pattern) {
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] != '[') {
      ++i;
      continue;
    }
    int err = SET_OK;
    // scan_set moves past the set's "]", so characters inside a set are never seen as opening
    // another one.
    i = scan_set(pattern, i, &err);
    if (i == npos) return err;
  }
  return SET_OK;
}

bool match_name(std::string_view pattern, std::string_view name) {
  return match_parts(pattern, name, false);
}

bool match_entry(std::string_view pattern, std::string_view name) {
  return match_parts(pattern, name, true);
}

bool admits_hidden(std::string_view pattern) {
  if (check_sets(pattern) != SET_OK) return false;
  for (std::string_view alt : split_pattern(pattern).want) {
    if (!alt.empty() && alt[0] == '.') return true;
  }
  return false;
}

// ---- The directory list's order

namespace {

int compare_text(std::string_view a, std::string_view b, bool ignore_case) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Bytes compare unsigned, so UTF-8 bytes sort after every ASCII character; only ASCII letters
    // are folded.
    const auto x = static_cast<uint8_t>(ignore_case ? fold(static_cast<uint8_t>(a[i])) : static_cast<uint8_t>(a[i]));
    const auto y = static_cast<uint8_t>(ignore_case ? fold(static_cast<uint8_t>(b[i])) : static_cast<uint8_t>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // On a common prefix the shorter name comes first: "ab" before "abc".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Where the extension starts (its "."), or npos. A leading "." does not start one.
size_t extension_at(std::string_view name) {
  size_t dot = name.rfind('.');
  return dot == npos || dot == 0 ? npos : dot;
}

}  // namespace

int compare_names(const char* a, const char* b, int sort_mode) {
  std::string_view x = a, y = b;
  bool up_x = x == "../", up_y = y == "../";
  // "../" compares equal only to itself and precedes every other name, directories included.
  if (up_x || up_y) return up_x == up_y ? 0 : (up_x ? -1 : 1);
  bool dir_x = !x.empty() && x.back() == '/';
  bool dir_y = !y.empty() && y.back() == '/';
  if (dir_x != dir_y) return dir_x ? -1 : 1;
  if (dir_x) {
    x.remove_suffix(1);
    y.remove_suffix(1);
  }
  // Any search_case value but 2 compares letters in one case.
  bool ignore_case = mode.search_case != 2;
  int r = 0;
  if (sort_mode == 1) {
    size_t ex = extension_at(x), ey = extension_at(y);
    // Names without an extension come first; a leading dot, as in ".profile", is not an extension.
    // Between "b.c" and "a.h" the extensions decide, so "b.c" comes first even though "a" precedes
    // "b".
    if ((ex == npos) != (ey == npos)) return ex == npos ? -1 : 1;
    if (ex != npos) {
      r = compare_text(x.substr(ex + 1), y.substr(ey + 1), ignore_case);
      if (r == 0) r = compare_text(x.substr(0, ex), y.substr(0, ey), ignore_case);
    }
  }
  if (r == 0) r = compare_text(x, y, ignore_case);
  // A last byte-exact comparison orders names that differ only in case, so "A" and "a" always come
  // out in one fixed order.
  if (r == 0) r = compare_text(x, y, false);
  return r;
}

// ---- File lists

namespace {

// Null when memory runs out.
FileList* make_node(std::string_view name) {
  try {
    return new FileList{nullptr, std::string(name)};
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The names of one directory's accepted entries, in list order.
std::vector<std::string> sorted_scan(const std::string& path, int scan_mode, std::string* dir,
                                     std::vector<std::pair<uint64_t, uint64_t>>* ids = nullptr) {
  std::vector<std::pair<std::string, std::pair<uint64_t, uint64_t>>> found;
  DirScan scan;
  FindEntry e;
  // Entries are gathered with their device and inode pairs, which the caller may use to recognise
  // a directory seen before.
  for (int rc = scan.first(path.c_str(), scan_mode, &e); rc == 0; rc = scan.next(&e)) {
    if (console_break()) break;
    found.push_back({e.name, {e.dev, e.ino}});
  }
  *dir = scan.directory();
  // A stable sort keeps the scan's order for any names compare_names calls equal.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return compare_names(a.first.c_str(), b.first.c_str(), mode.dir_sort) < 0;
  });
  std::vector<std::string> names;
  names.reserve(found.size());
  for (auto& f : found) {
    names.push_back(std::move(f.first));
    // ids is filled in step with names, so ids[k] belongs to names[k].
    if (ids) ids->push_back(f.second);
  }
  return names;
}

class Expansion {
 public:
  explicit Expansion(std::vector<std::string> parts) : parts_(std::move(parts)) {}

  FileList* run(const std::string& root) {
    walk(root, 0);
    return head_;
  }

 private:
  bool stopped() {
    if (console_break()) stop_ = true;
    return stop_;
  }

  void append(const std::string& name) {
    // Names longer than PATH_LEN are left out, but the walk goes on.
    if (name.size() > PATH_LEN) return;
    FileList* node = make_node(name);
    if (!node) {
      stop_ = true;
      return;
    }
    *tail_ = node;
    // tail_ points at the last node's next field, or at head_ while the list is empty, so each
    // append is constant time and keeps the walk's order.
    tail_ = &node->next;
  }

  void enter(const std::string& path, size_t i) {
    if (path.size() <= PATH_LEN) walk(path, i);
  }

  // path is empty (the current directory) or ends in "/"; parts_[i..] is still to be matched.
  void walk(const std::string& path, size_t i) {
    if (stopped()) return;
    const std::string& part = parts_[i];
    std::string dir;
    if (i + 1 == parts_.size()) {
      // The file pattern; a directory stands for its files, an existing file for itself.
      for (const std::string& name : sorted_scan(path + part, SCAN_FILES, &dir)) {
        if (stopped()) return;
        append(dir + name);
      }
      return;
    }
    if (part == "...") {
      struct stat st;
      // The starting directory is recorded too, so a link pointing back up to it is not walked
      // again.
      if (stat(path.empty() ? "." : path.c_str(), &st) == 0) visited_.insert({st.st_dev, st.st_ino});
      // The rest of the pattern is matched at this level before any subdirectory is entered, which
      // puts a directory's files before those of its subdirectories.
      walk(path, i + 1);
      std::vector<std::pair<uint64_t, uint64_t>> ids;
      std::vector<std::string> subdirs = sorted_scan(path, SCAN_SUBDIRS, &dir, &ids);
      for (size_t k = 0; k < subdirs.size(); ++k) {
        if (stopped()) return;
        // A directory reached again through a link is not walked twice.
        if (visited_.insert(ids[k]).second) enter(dir + subdirs[k], i);
      }
      return;
    }
    // A wildcard part that is not itself an existing directory is matched against subdirectory
    // names, and each one found continues with the next part.
    if (has_pattern(part) && !is_directory(path + part)) {
      for (const std::string& name : sorted_scan(path + part, SCAN_SUBDIRS, &dir)) {
        if (stopped()) return;
        enter(dir + name, i + 1);
      }
      return;
    }
    // A plain part, or an existing directory whose name holds pattern characters, is taken
    // literally as the next directory.
    enter(path + part + "/", i + 1);
  }

  std::vector<std::string> parts_;
  std::set<std::pair<uint64_t, uint64_t>> visited_;
  FileList* head_ = nullptr;
  FileList** tail_ = &head_;
  bool stop_ = false;
};

}  // namespace

FileList* expand_pattern(const char* pattern) {
  std::string_view p = pattern;
  if (p.empty() || check_sets(p) != SET_OK) return nullptr;

  struct stat st;
  // An existing regular file is returned as a single node, pattern characters and all.
  if (stat(pattern, &st) == 0 && S_ISREG(st.st_mode)) return make_node(p);

  std::string root = p[0] == '/' ? "/" : "";
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string_view part = p.substr(start, slash == npos ? npos : slash - start);
    // Empty parts are dropped, so "a//b" and "a/b" expand alike; a leading "/" survives only
    // through root.
    if (!part.empty()) parts.emplace_back(part);
    if (slash == npos) break;
    start = slash + 1;
  }
  // "dir/" and "..." both mean the files they lead to.
  if (parts.empty() || p.back() == '/' || parts.back() == "...") parts.emplace_back("*");
  return Expansion(std::move(parts)).run(root);
}

FileList* next_name(FileList* node) {
  if (!node) return nullptr;
  FileList* next = node->next;
  // The node came from new in make_node; the caller owns the list and releases it only through
  // here or free_file_list.
  delete node;
  return next;
}

void free_file_list(FileList* list) {
  while (list) list = next_name(list);
}

// ---- The pattern help box

std::vector<std::string> pattern_help_box() {
  constexpr int LEFT = 11;
  constexpr int RIGHT = 44;
  // Widths add up: 1 + LEFT + 1 + RIGHT + 1 = 11 + 44 + 3 = 58, the full width, and INNER is the
  // 56 columns between the outer borders.
  constexpr int INNER = PATTERN_HELP_WIDTH - 2;
  // Code-page-437 frame characters.
  constexpr char TL = '\xC9', TR = '\xBB', BL = '\xC8', BR = '\xBC', DV = '\xBA', DH = '\xCD';
  constexpr char SV = '\xB3', SH = '\xC4', T_DOWN = '\xD1', T_UP = '\xC1', T_LEFT = '\xC7',
                 T_RIGHT = '\xB6';

  static const char* const table[][2] = {
      {"  *", "  match zero or more characters"},
      {"  ?", "  match any one character"},
      {"  [set]", "  match any character in the set"},
      {"  [!set]", "  match any character not in the set"},
      {"  [^set]", "  same as above"},
      {"  a;b!c;d", "  match \"a\" or \"b\" but exclude \"c\" and \"d\""},
      {"  !a;b", "  match everything except \"a\" and \"b\""},
      {"", ""},
      {"  ...", "  enter subdirectories (eg: \".../*.c\")"},
      {"  dirname", "  same as \"dirname/*\""},
  };
  static const char* const notes[] = {
      "A set is a group (\"a1.\") and/or range (\"a-z\") of",
      "characters.  To include '!^]-' in the set, precede",
      "it with '\\'.  To match ';' or '!' make it part of a",
      "set.  The names will be sorted according to the",
      "current directory list order (name or extension).",
  };

  auto padded = [](std::string s, int width) {
    // resize both pads and cuts, so every cell is exactly width columns.
    s.resize(static_cast<size_t>(width), ' ');
    return s;
  };
  std::vector<std::string> rows;
  rows.push_back(TL + std::string(LEFT, DH) + T_DOWN + std::string(RIGHT, DH) + TR);
  for (const auto& row : table) rows.push_back(DV + padded(row[0], LEFT) + SV + padded(row[1], RIGHT) + DV);
  rows.push_back(T_LEFT + std::string(LEFT, SH) + T_UP + std::string(RIGHT, SH) + T_RIGHT);
  for (const char* note : notes) rows.push_back(DV + padded(std::string("  ") + note, INNER) + DV);
  rows.push_back(BL + std::string(INNER, DH) + BR);
  return rows;
}

}  // namespace wyr
