// Grep: walk a list of file names and patterns, open the files that hold a pattern (the first, or
// all of them) or copy their matching lines into a results window. DefineGrep asks for the
// grep in a dialog, RepeatGrep goes on to the next file, and the command line can start one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/line_limit.h"
#include "core/state.h"
#include "core/warning.h"
#include "edit/movement.h"
#include "platform/console_device.h"
#include "platform/files.h"
#include "platform/patterns.h"
#include "screen/console.h"
#include "screen/dialog.h"
#include "screen/display.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "search/grep_filter.h"
#include "search/regex.h"
#include "search/regex_dfa.h"
#include "search/search.h"
#include "text/lines.h"
#include "text/load.h"
#include "text/load_options.h"
#include "windows/windows.h"

namespace wyr {

namespace {

// The "Files:" text holds at most this many names and patterns; further words are ignored.
constexpr size_t MAX_FILE_PATTERNS = 19;

constexpr int GREP_NONE = 0, GREP_DIALOG = 1, GREP_COMMAND_LINE = 2, GREP_RUNNING = 3;

struct Grep {
  int mode = GREP_NONE;
  bool regx = false;
  bool results = false;
  bool load_all = false;
  bool binary = false;
  std::string pattern;                 // as typed (the results window is named after it)
  std::vector<std::string> patterns;   // the names and patterns to walk
  size_t index = 0;                    // the next of them
  FileList* expanded = nullptr;        // names still to visit from the entry being expanded
  std::string dir;                     // names are resolved against it
  GrepFilter filter;
  std::string loading;                 // the full name of the file being loaded
  bool added = false;                  // the file being loaded gave lines to the results
  bool broken = false;                 // Control-Break came while a file was searched
  LoadMatch found{};                   // where the file being loaded matched, and how long
  int found_len = 0;
} g;

// A Control-Break taken while one file was searched also ends the walk over the files.
void take_break() {
  if (state.control_break) g.broken = true;
  state.control_break = 0;
}

constexpr int PATTERN = 3, FILES = 4, REGX = 5, RESULTS = 6, LOAD_ALL = 7, BINARY = 8;

DialogItem grep_dialog[] = {
    {45, 11, 0, nullptr, nullptr, false, nullptr},
    {3, 2, ITEM_LABEL, "Pattern:", nullptr, false, nullptr},
    {3, 4, ITEM_LABEL, "Files:", nullptr, false, nullptr},
    {12, 2, 30, nullptr, nullptr, false, nullptr},
    {12, 4, 30, nullptr, nullptr, false, nullptr},
    {3, 6, ITEM_UNCHECKED, "RegX", nullptr, false, nullptr},
    {3, 7, ITEM_UNCHECKED, "Results", nullptr, false, nullptr},
    {24, 6, ITEM_UNCHECKED, "Load all", nullptr, false, nullptr},
    {24, 7, ITEM_UNCHECKED, "Binary", nullptr, false, nullptr},
    {0, 0, 0, nullptr, nullptr, false, nullptr},
};

bool checked(int i) { return grep_dialog[i].kind == ITEM_CHECKED; }

// The grep command whose dialog is open.
cmd::CommandId dialog_command = cmd::DefineGrep;

void drop_expanded() {
  free_file_list(g.expanded);
  g.expanded = nullptr;
}

int grep_dialog_callback(int index, const char*) {
  if (index == 0 && checked(REGX)) {
    const char* text = dialog_text(grep_dialog, PATTERN);
    if (*text && search_regex_compile(text, dialog_command) != 0) {
      g.mode = GREP_NONE;
      return PATTERN;
    }
  }
  return 0;
}

void set_grep_pattern(const std::string& text) {
  const int len = static_cast<int>(std::min<size_t>(text.size(), PATTERN_MAX));
  std::memcpy(grep_pattern.text, text.data(), static_cast<size_t>(len));
  grep_pattern.text[len] = '\0';
  grep_pattern.length = static_cast<int32_t>(len);
  grep_pattern.undefined = false;
  prepare_pattern(&grep_pattern);
}

// The quick look before loading: the pattern's bytes, or the piece of text an expression needs.
void make_filter() {
  g.filter = GrepFilter();
  if (g.regx) {
    g.filter = GrepFilter(search_regex_required(PatternSet::Grep), search_compare_map());
  } else if (!grep_pattern.fold_lines) {
    g.filter = GrepFilter(std::string_view(grep_pattern.key, static_cast<size_t>(grep_pattern.length)),
                          search_compare_map());
  }
}

// Split the "Files:" text at blanks and line feeds.
std::vector<std::string> split_words(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* p = text;; ++p) {
    if (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\0') {
      if (!word.empty() && words.size() < MAX_FILE_PATTERNS) words.push_back(word);
      word.clear();
      if (!*p) break;
    } else {
      word += *p;
    }
  }
  return words;
}

// The dialog: a new grep. 0, or -1 when it was abandoned or left something empty.
int define(WindowRecord*, cmd::CommandId command) {
  dialog_command = command;
  if (run_dialog(grep_dialog, grep_dialog_callback) < 0) return -1;
  g.regx = checked(REGX);
  g.results = checked(RESULTS);
  g.load_all = checked(LOAD_ALL);
  g.binary = checked(BINARY);
  const std::string pattern = dialog_text(grep_dialog, PATTERN);
  if (pattern.empty()) return -1;
  g.pattern = pattern;
  if (!g.regx) set_grep_pattern(pattern);
  std::vector<std::string> words = split_words(dialog_text(grep_dialog, FILES));
  if (words.empty()) return -1;
  g.patterns = std::move(words);
  g.index = 0;
  g.mode = GREP_DIALOG;
  drop_expanded();
  g.dir = current_dir();
  return 0;
}

// The next name of the walk, or false when the list is used up.
bool next_name_of_walk(WindowRecord* w, std::string* name) {
  for (;;) {
    if (g.expanded) {
      // Expansion gives the files it found: they need no second look.
      *name = g.expanded->name;
      g.expanded = next_name(g.expanded);
      if (!g.expanded) ++g.index;
      return true;
    } else if (g.index >= g.patterns.size()) {
      return false;
    } else {
      const std::string& entry = g.patterns[g.index];
      if (needs_expansion(entry.c_str())) {
        if (has_recursion(entry)) show_message("Gathering file names...", w ? w->bottom : disp.message_line);
        g.expanded = expand_pattern(entry.c_str());
        state.control_break = 0;
        if (!g.expanded) {
          ++g.index;
          if (w) show_warning(WARN_WARNING, w->bottom, "Invalid path or file name");
          continue;
        }
        continue;
      }
      *name = entry;
      ++g.index;
    }
    const int kind = kind_of(name->c_str());
    if (kind == -1 || kind == ATTR_DIRECTORY) continue;
    return true;
  }
}

bool used_up() { return !g.expanded && g.index >= g.patterns.size(); }

// Search the lines of a file from `first` (line first_no) on: only lines that hold what the
// filter looks for are tried. With results every matching line goes to the results window and
// null is returned; otherwise the first match, with *n, *col and *len set.
TextLine* search_lines(const FileRecord* f, TextLine* first, int32_t first_no, bool results, int32_t* n, int* col,
                       int* len) {
  const int flags = results ? SEARCH_RESULTS : 0;
  begin_scope(f, flags);
  if (!g.filter.active()) {
    *n = first_no;
    *col = 0;
    return find_from(first, n, col, len, false, g.regx, PatternSet::Grep);
  }
  int32_t k = first_no;
  for (TextLine* l = first; !is_sentinel(l); l = l->next, ++k) {
    int text_len = 0;
    const char* text = line_text(l, &text_len);
    if (!g.filter.holds(text, static_cast<size_t>(text_len))) continue;
    if ((k & 0xFF) == 0 && console_break()) return nullptr;
    begin_scope(f, flags);
    set_pass_lines(k, k);
    *n = k;
    *col = 0;
    if (TextLine* found = find_from(l, n, col, len, false, g.regx, PatternSet::Grep); found && !results) return found;
  }
  return nullptr;
}

// The lines of a buffer that may hold a match, one after another: lines holding the text every
// match needs (found with a vectorised search), and of those, for an expression, the lines its
// automaton does not rule out. Where nearly every line holds that text, the search for it does
// not pay, and the automaton runs on its own for a while.
class LineScreen {
 public:
  struct Line {
    uint32_t begin, end;  // end before the line feed and a carriage return before it
    int32_t number;       // from 1
  };

  LineScreen(const uint8_t* text, size_t n, const GrepFilter& literal, const RegexProgram* prog)
      : text_(text), n_(n), literal_(literal), prog_(prog), dfa_(prog ? prog->lines_dfa.get() : nullptr) {}

  bool next(Line* line) {
    while (scan_.pos < n_) {
      size_t stop = n_;
      if (literal_.active() && scan_.pos >= alone_until_) {
        const size_t j = scan_.pos + literal_.find(text_ + scan_.pos, n_ - scan_.pos);
        if (j >= n_) {
          count_lines_to(n_);
          return false;
        }
        const void* nl = memrchr(text_ + scan_.pos, '\n', j - scan_.pos);
        const size_t begin = nl ? static_cast<size_t>(static_cast<const uint8_t*>(nl) - text_) + 1 : scan_.pos;
        near_ = begin - scan_.pos < kNear ? near_ + 1 : 0;
        if (near_ >= kNearTimes && dfa_) {
          alone_until_ = begin + kAloneBytes;
          near_ = 0;
        }
        count_lines_to(begin);
        stop = j;
      } else if (literal_.active()) {
        stop = alone_until_;
      }
      if (dfa_ && !regex_dfa_scan_lines(*dfa_, *prog_, text_, n_, stop, scan_)) continue;
      if (dfa_ && !regex_dfa_screens(*dfa_)) {  // grown too big: the literal alone
        dfa_ = nullptr;
        alone_until_ = 0;
      }
      take_line(line);
      return true;
    }
    return false;
  }

  // Lines counted so far (all of them once next() has said false), and the longest.
  int32_t lines() const { return static_cast<int32_t>(scan_.lines) + (n_ > 0 && text_[n_ - 1] != '\n' ? 1 : 0); }
  size_t longest() const { return scan_.longest; }

 private:
  static constexpr size_t kNear = 256;             // a find this close to the last is near
  static constexpr int kNearTimes = 16;            // so many near finds in a row...
  static constexpr size_t kAloneBytes = 1 << 18;   // ...and the automaton runs alone this far

  const uint8_t* text_;
  size_t n_;
  const GrepFilter& literal_;
  const RegexProgram* prog_;
  RegexDfa* dfa_;
  RegexLinesScan scan_;
  size_t alone_until_ = 0;
  int near_ = 0;

  // The line at scan_.pos, passed.
  void take_line(Line* line) {
    const uint8_t* begin = text_ + scan_.pos;
    const auto* nl = static_cast<const uint8_t*>(std::memchr(begin, '\n', n_ - scan_.pos));
    const uint8_t* end = nl ? nl : text_ + n_;
    if (nl && end > begin && end[-1] == '\r') --end;
    line->begin = static_cast<uint32_t>(scan_.pos);
    line->end = static_cast<uint32_t>(end - text_);
    line->number = static_cast<int32_t>(scan_.lines) + 1;
    scan_.longest = std::max(scan_.longest, static_cast<size_t>(end - begin));
    if (nl) {
      ++scan_.lines;
      scan_.pos = static_cast<size_t>(nl - text_) + 1;
    } else {
      scan_.pos = n_;
    }
  }

  // Pass the lines up to `to` (the beginning of a line, or the end) without looking at them.
  void count_lines_to(size_t to) {
    while (scan_.pos < to) {
      const uint8_t* begin = text_ + scan_.pos;
      const auto* nl = static_cast<const uint8_t*>(std::memchr(begin, '\n', to - scan_.pos));
      const uint8_t* end = nl ? nl : text_ + to;
      if (nl && end > begin && end[-1] == '\r') --end;
      scan_.longest = std::max(scan_.longest, static_cast<size_t>(end - begin));
      if (!nl) {
        scan_.pos = to;
        break;
      }
      ++scan_.lines;
      scan_.pos = static_cast<size_t>(nl - text_) + 1;
    }
  }
};

// Whether data holds no byte beyond ASCII (then it is valid UTF-8 without a closer look).
bool all_ascii(const char* data, size_t n) {
  uint64_t seen = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    seen |= word;
    if ((i & 0xFFF) == 0 && (seen & 0x8080808080808080ULL)) return false;
  }
  for (; i < n; ++i) seen |= static_cast<uint8_t>(data[i]);
  return (seen & 0x8080808080808080ULL) == 0;
}

// Results straight from the file's bytes, without loading it: the file is read in large blocks
// of whole lines, only the lines the screen lets through are kept and searched. Lines come out
// as the loader would make them. False when the file needs the loader (not a plain text file, a
// line too long for one line, a binary file to be searched).
bool results_from_bytes(const std::string& name) {
  const RegexProgram* prog = g.regx ? &grep_regex_program() : nullptr;
  if (prog && (prog->entry < 0 || !prog->lines_dfa)) prog = nullptr;
  if (!g.filter.active() && !prog) return false;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (256 << 20)) return false;

  // The block being read, kept for the next file; a line longer than it makes it grow.
  constexpr size_t kBlock = size_t{1} << 20;
  static std::vector<char> block;
  if (block.size() < kBlock) block.resize(kBlock);
  // The lines that may match, kept (the text of each in texts) until the whole file is known to
  // need no loader: a line too long for one line sends it there, which cuts the line.
  struct Kept {
    const char* text;
    uint32_t len;
    int32_t number;
  };
  // The texts in pages that never move once filled.
  constexpr size_t kPage = size_t{1} << 20;
  static std::vector<std::unique_ptr<char[]>> pages;
  static std::vector<Kept> kept_lines;
  size_t pages_used = 0, page_room = 0;
  char* page = nullptr;
  auto keep = [&](const char* text, size_t len) -> const char* {
    if (len == 0) return nullptr;
    if (len > page_room) {
      if (len > kPage) {  // a page of its own, left out of the reuse
        pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(pages_used), std::unique_ptr<char[]>(new char[len]));
      } else if (pages_used == pages.size()) {
        pages.emplace_back(new char[kPage]);
      }
      page = pages[pages_used++].get();
      page_room = len > kPage ? len : kPage;
    }
    std::memcpy(page, text, len);
    const char* kept = page;
    page += len;
    page_room -= len;
    return kept;
  };
  kept_lines.clear();
  size_t longest = 0;
  int32_t lines_before = 0;  // lines of the blocks before
  bool utf8 = true;
  size_t carried = 0;  // the start of a line, left over from the block before
  const auto left = static_cast<size_t>(st.st_size);  // up to the size the file had when looked at
  size_t read_in = 0;
  for (bool at_end = false, first = true; !at_end; first = false) {
    if (carried == block.size()) block.resize(block.size() * 2);
    size_t have = carried;
    while (have < block.size() && read_in < left) {
      const ssize_t got = ::read(fd, block.data() + have, std::min(block.size() - have, left - read_in));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) break;
      have += static_cast<size_t>(got);
      read_in += static_cast<size_t>(got);
    }
    at_end = have < block.size();
    const char* data = block.data();
    if (first && looks_binary(reinterpret_cast<const unsigned char*>(data), std::min<size_t>(have, 1024)))
      return !g.binary;  // skipped as the loader skips it, or searched by the loader as records
    // Whole lines only, but for the last block.
    size_t whole = have;
    if (!at_end) {
      const void* nl = memrchr(data, '\n', have);
      if (!nl) {  // one line fills the block
        carried = have;
        continue;
      }
      whole = static_cast<size_t>(static_cast<const char*>(nl) - data) + 1;
    }
    const auto* udata = reinterpret_cast<const uint8_t*>(data);
    LineScreen screen(udata, whole, g.filter, prog);
    for (LineScreen::Line line{}; screen.next(&line);) {
      kept_lines.push_back({keep(data + line.begin, line.end - line.begin), line.end - line.begin, lines_before + line.number});
    }
    longest = std::max(longest, screen.longest());
    lines_before += screen.lines();
    if (utf8) utf8 = loaded_as_utf8(data, all_ascii(data, whole) ? 0 : whole, current_options.encoding);
    carried = have - whole;
    std::memmove(block.data(), data + whole, carried);
    if (console_break()) break;
  }
  // Broken off: the results of the lines found so far.
  const bool broken = state.control_break != 0;
  take_break();
  if (kept_lines.empty()) return true;
  if (!broken && longest > static_cast<size_t>(split_line())) return false;

  static FileRecord file;
  std::snprintf(file.file_name, sizeof file.file_name, "%s", full_path(name).c_str());
  const char* slash = std::strrchr(file.file_name, '/');
  file.base_name = slash ? slash + 1 : file.file_name;
  file.length = broken ? kept_lines.back().number : lines_before;
  file.utf8 = utf8;
  file.inflate_tabs = 0;
  TextLine top{nullptr, nullptr, nullptr, -1, 0, 0}, bottom{nullptr, nullptr, nullptr, -1, 0, 0};
  TextLine line{nullptr, &bottom, &top, 0, 0, 0};
  top.next = &line;
  bottom.prev = &line;
  for (const Kept& k : kept_lines) {
    if (state.control_break) break;
    line.len = static_cast<int32_t>(k.len);
    line.text = k.len ? const_cast<char*>(k.text) : nullptr;
    int32_t n = 0;
    int col = 0, found_len = 0;
    search_lines(&file, &line, k.number, true, &n, &col, &found_len);
  }
  take_break();
  return true;
}

// The walk. 0 when a window was opened (or the results were shown), -1 when not.
int walk(WindowRecord* w, cmd::CommandId command) {
  const bool defining = w && (g.mode == GREP_NONE || command == cmd::DefineGrep) && g.mode != GREP_COMMAND_LINE;
  if (defining && define(w, command) != 0) return -1;

  int flags = w ? LOAD_REDRAW : LOAD_FIRST;
  LoadOptions options = current_options;
  if (g.mode == GREP_DIALOG) {
    options.binary_mode = BINARY_DETECT;
    const int32_t len = static_cast<int32_t>(std::abs(default_options.binary_len));
    options.binary_len = g.binary ? static_cast<int32_t>(-(len ? len : DEFAULT_RECORD_LEN)) : SKIP_BINARY;
  } else if (g.mode == GREP_COMMAND_LINE || g.mode == GREP_RUNNING) {
    g.mode = GREP_RUNNING;
    flags |= LOAD_COMMAND_LINE;
    options = default_options;
    if (g.binary) {
      options.binary_mode = BINARY_DETECT;
      const int32_t len = static_cast<int32_t>(std::abs(options.binary_len));
      options.binary_len = static_cast<int32_t>(-(len && len != SKIP_BINARY ? len : DEFAULT_RECORD_LEN));
    }
  }
  if (g.mode == GREP_NONE || used_up()) {
    if (w && used_up() && g.mode != GREP_NONE)
      show_warning(WARN_WARNING, w->bottom, command == cmd::RepeatGrep ? "No more files to load" : "Pattern not found");
    return -1;
  }

  if (w && leave_line(w) != 0) return -1;
  state.search_flags = static_cast<int32_t>((g.regx ? SEARCH_REGX : 0) | (g.results ? SEARCH_RESULTS : 0));
  if (g.results) {
    forget_results();
    set_results_pattern(g.pattern.c_str());
  }
  make_filter();
  const std::string remembered = current_dir();
  change_dir(g.dir.c_str());
  const int row = w ? w->bottom : disp.message_line;
  std::vector<Cell> saved_row;
  save_row(row, saved_row);

  WindowRecord* first_opened = nullptr;
  bool stopped = false;
  std::string name;
  bool broken = false;
  g.broken = false;
  while (!state.stop && next_name_of_walk(w, &name)) {
    show_message("Searching:  " + name, row);
    console_flush_throttled();
    // Control-Break (Ctrl+C) between two files ends the walk; what was found so far stays.
    key_ready();
    if (console_break() || g.broken) {
      broken = true;
      break;
    }
    // Results only: the lines are taken from the bytes, the file is never loaded.
    if (g.results && !g.load_all && results_from_bytes(name)) continue;
    if (!g.filter.may_match(name.c_str())) continue;
    current_options = options;
    g.loading = full_path(name);
    g.added = false;
    const int loaded = load_into_window(name.c_str(), flags, command);
    g.loading.clear();
    if (loaded != 0) continue;
    // The cursor on the match, the match highlighted (columns as the file shows them).
    if (g.found.ll) {
      go_to_match(state.window, g.found.ll, g.found.line, g.found.col, g.found_len);
      g.found = LoadMatch{};
    }
    if (!first_opened) first_opened = state.window;
    if (!w) flags = (flags & ~LOAD_FIRST) | LOAD_REDRAW;
    if (!g.load_all) {
      stopped = true;
      break;
    }
  }
  current_options = default_options;
  broken = broken || g.broken;

  if (!mode.track_path) change_dir(remembered.c_str());
  int result = -1;
  if (stopped) {
    draw_header(state.window);
    result = 0;
  } else if (g.results && results_file()) {
    show_results();
    result = 0;
  } else if (g.load_all && first_opened) {
    switch_to_window(first_opened);
    clear_match_highlight();
    redraw_window(first_opened);
    result = 0;
  } else {
    restore_row(row, saved_row);
  }
  state.search_flags = 0;
  if (broken) {
    state.control_break = 0;
    flush_keys();
    show_warning(WARN_WARNING, w ? w->bottom : disp.message_line, "Control-Break pressed");
    return result;
  }
  if (w && result != 0 && used_up())
    show_warning(WARN_WARNING, w->bottom, command == cmd::RepeatGrep ? "No more files to load" : "Pattern not found");
  return result;
}

// Search a file the loader has just read. 1 with the match, 0 when the file is to be dropped.
// The loader asks only while it loads for a grep.
int search_loaded_file(FileRecord* f, LoadMatch* m) {
  // Named already, for the results' lines.
  std::snprintf(f->file_name, sizeof f->file_name, "%s", g.loading.c_str());
  const char* slash = std::strrchr(f->file_name, '/');
  f->base_name = slash ? slash + 1 : f->file_name;
  f->utf8 = loaded_as_utf8(f, current_options.encoding);
  g.found = LoadMatch{};
  int32_t n = 0;
  int col = 0, len = 0;
  if (g.results) {
    const FileRecord* before = results_file();
    const int32_t lines_before = before ? before->length : 0;
    search_lines(f, f->line_list->next, 1, true, &n, &col, &len);
    const FileRecord* after = results_file();
    g.added = after && (after != before || after->length != lines_before);
    if (!g.load_all || !g.added) {
      f->file_name[0] = '\0';
      return 0;
    }
    n = 0;
    col = 0;
  }
  TextLine* found = search_lines(f, f->line_list->next, 1, false, &n, &col, &len);
  take_break();
  f->file_name[0] = '\0';
  if (!found) return 0;
  m->line = n;
  m->col = static_cast<int32_t>(col);
  m->ll = found;
  g.found = *m;
  g.found_len = len;
  // The window opens with the match's line in view, as a line asked for on the command line.
  state.jump_line = n;
  state.jump_col = 1;
  return 1;
}

}  // namespace

HelpBox grep_dialog_help() {
  if (!dialog_running(grep_dialog)) return HelpBox::None;
  if (grep_dialog[0].kind == FILES) return HelpBox::Wildcards;
  return checked(REGX) ? HelpBox::RegularExpressions : HelpBox::None;
}

HelpBox search_dialog_help(int command) {
  switch (command) {
    case cmd::ReplaceString: return replace_dialog_help();
    case cmd::DefineGrep:
    case cmd::RepeatGrep: return grep_dialog_help();
    default: return HelpBox::None;
  }
}

int grep_command(WindowRecord* w, cmd::CommandId command) { return walk(w, command); }

int command_line_grep(const char* option, WindowRecord* w) {
  const char letter = option[0];
  drop_expanded();
  g = Grep{};
  g.regx = letter == 'g' || letter == 'G';
  g.results = option[1] == '=';
  g.load_all = current_options.load_all != 0;
  g.binary = !(current_options.binary_mode == BINARY_DETECT && current_options.binary_len == SKIP_BINARY);
  mode.search_case = (letter == 'f' || letter == 'g') ? 1 : 2;
  prepare_search_patterns();
  g.pattern = state.argv[state.arg_index];
  history_add(g.pattern, history(History::Search));
  for (int i = state.arg_index + 1; i < state.argc; ++i) g.patterns.emplace_back(state.argv[i]);
  g.dir = state.start_dir;
  // The command line's grep runs as DefineGrep would.
  const RunningCommand grep(cmd::DefineGrep);
  if (g.regx) {
    if (search_regex_compile(g.pattern.c_str(), cmd::DefineGrep) != 0) {
      state.exit_message = "Invalid regular expression";
      return -2;
    }
  } else {
    set_grep_pattern(g.pattern);
  }
  g.mode = GREP_COMMAND_LINE;
  const int result = walk(w, cmd::DefineGrep);
  // With a window the walk has said so; before the first window nothing else would.
  if (result != 0 && !w && !state.stop) show_warning(WARN_WARNING, disp.message_line, "string not found");
  return result == 0 ? 0 : -1;
}

void install_grep() {
  drop_expanded();
  g = Grep{};
  free_dialog_values(grep_dialog);
  for (int i = REGX; i <= BINARY; ++i) grep_dialog[i].kind = ITEM_UNCHECKED;
  grep_dialog[PATTERN].history = history(History::Search);
  grep_dialog[FILES].history = history(History::Files);
  load_hooks.grep_search = search_loaded_file;
  load_hooks.grep_results_pattern = nullptr;
}

}  // namespace wyr
