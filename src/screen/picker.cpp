// The list picker: a box of names in columns, walked with the cursor keys and searched by typing.
#include "screen/picker.h"

#include <algorithm>
#include <chrono>

#include "config/keymap.h"
#include "screen/console.h"
#include "screen/frame.h"
#include "core/chars.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/message_text.h"
#include "core/utf8.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/patterns.h"

namespace wyr {

namespace {

// Keys typed closer together than this extend the search text (ten ticks of the PC clock).
constexpr auto kSearchPause = std::chrono::milliseconds(550);

// Positions in a line-drawing set.
constexpr int VERTICAL = 0, BOTTOM_TEE = 2, TOP_TEE = 8;

const uint8_t* fold_map() { return mode.search_case == 2 ? match_case_map : ignore_case_map; }

// The character of t at *i as the list compares it (case folded as searches fold it; in a
// UTF-8 locale a name is read as UTF-8), *i moved past it; -1 past the end.
int folded_at(const std::string& t, size_t* i) {
  if (*i >= t.size()) return -1;
  const auto b = static_cast<uint8_t>(t[*i]);
  if (b < 0x80 || !state.locale_utf8) {
    ++*i;
    return fold_map()[b];
  }
  const utf8::Decoded d = utf8::decode(t.data(), static_cast<int>(t.size()), static_cast<int>(*i));
  *i += static_cast<size_t>(d.len);
  if (!d.valid) return 0x110000 + b;  // a stray byte sorts after every character
  return static_cast<int>(mode.search_case == 2 ? d.cp : utf8::to_lower(d.cp));
}

int compare_folded(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  for (;;) {
    const int x = folded_at(a, &i), y = folded_at(b, &j);
    if (x != y || x < 0) return x - y;
  }
}

// The text's first characters against the prefix, as the list sorts them.
int compare_prefix(const std::string& text, const std::string& prefix) {
  size_t i = 0, j = 0;
  while (j < prefix.size()) {
    const int x = folded_at(text, &i), y = folded_at(prefix, &j);
    if (x != y) return x - y;
  }
  return 0;
}

bool begins_folded(const std::string& text, const std::string& prefix) { return compare_prefix(text, prefix) == 0; }

// Whether the typed text is one character.
bool one_character(const std::string& t) {
  size_t i = 0;
  return folded_at(t, &i) >= 0 && i == t.size();
}

// A name as the list shows it, cut to width cells with "..." when it is longer.
void put_name(const std::string& name, int width, int row, int col, uint8_t attr) {
  put_string(std::string(static_cast<size_t>(width + 2), ' '), row, col - 1, attr);
  if (!state.locale_utf8) {
    std::string text = name;
    if (static_cast<int>(text.size()) > width)
      text = width > 3 ? text.substr(0, static_cast<size_t>(width - 3)) + "..." : text.substr(0, static_cast<size_t>(width));
    put_string(text, row, col, attr);
    return;
  }
  const std::string text = name_as_text(name, true);
  if (text_cells(text) <= width || width <= 3) {
    put_text(text, row, col, attr, width);
  } else {
    put_text(std::string(head_cells(text, width - 3)) + "...", row, col, attr, width);
  }
}

// Shell sort with the gaps 1, 4, 13, 40, ... from the largest not above n / 9.
template <typename Less>
void shell_sort(std::vector<PickEntry>& v, Less less) {
  const size_t n = v.size();
  size_t gap = 1;
  while (gap * 3 + 1 <= n / 9) gap = gap * 3 + 1;
  for (; gap > 0; gap /= 3) {
    for (size_t i = gap; i < n; ++i) {
      PickEntry e = std::move(v[i]);
      size_t j = i;
      for (; j >= gap && less(e, v[j - gap]); j -= gap) v[j] = std::move(v[j - gap]);
      v[j] = std::move(e);
    }
  }
}

class Picker {
 public:
  Picker(std::vector<PickEntry>& entries, const PickerLayout& layout, int start)
      : entries_(entries), given_(layout), l_(layout), n_(static_cast<int>(entries.size())) {
    cur_ = std::clamp(start, 0, std::max(0, n_ - 1));
    while (dirs_ < n_ && !entries_[static_cast<size_t>(dirs_)].name.empty() &&
           entries_[static_cast<size_t>(dirs_)].name.back() == '/')
      ++dirs_;
    keep_visible();
  }

  int run(int* index);

 private:
  int page() const { return l_.rows * l_.columns; }
  void keep_visible();
  void draw_frame_lines() const;
  void draw_entries() const;
  void search(const std::string& c);
  void search_directory_list();
  bool matches(int i, const std::string& prefix) const;
  void follow_screen();
  void resort();

  std::vector<PickEntry>& entries_;
  const PickerLayout& given_;
  PickerLayout l_;  // the given layout, fitted to the screen after a change of its size
  const int n_;
  int cur_ = 0;
  int dirs_ = 0;   // the directories at the start of the list, which searches pass over
  int first_ = 0;  // the first entry shown: a multiple of the rows
  std::string prefix_;
  std::chrono::steady_clock::time_point last_typed_{};
};

void Picker::keep_visible() {
  const int r = std::max(1, l_.rows);
  if (cur_ < first_) first_ = (cur_ / r) * r;
  if (cur_ >= first_ + page()) first_ = std::max(0, (cur_ / r - l_.columns + 1) * r);
}

void Picker::draw_frame_lines() const {
  std::vector<int> separators;
  if (l_.header_rows) separators.push_back(l_.header_rows);
  if (!l_.footer.empty()) separators.push_back(l_.header_rows + 1 + l_.rows);
  draw_frame(l_.box_width, l_.box_height, separators, l_.box_col, l_.box_row);
  int style = disp.cursor_shape[5];
  if (style < 0 || style > 3) style = 3;
  const uint8_t* own = graphic_sets[style];
  const uint8_t* ends = style == 3 ? graphic_sets[2] : own;
  const uint8_t attr = colour_of(Colour::Dialog);
  const int first_list_row = l_.box_row + 1 + l_.header_rows;
  const int last_row = first_list_row + l_.rows;  // the bottom line, or the separator above the footer
  if (!l_.footer.empty()) put_string(l_.footer, last_row + 1, l_.box_col + 2, attr);
  for (int c = 1; c < l_.columns; ++c) {
    const int x = l_.box_col + c * (l_.width + 3);
    put_char(l_.header_rows ? own[TOP_TEE] : ends[TOP_TEE], x, first_list_row - 1, attr);
    for (int y = first_list_row; y < last_row; ++y) put_char(own[VERTICAL], x, y, attr);
    put_char(ends[BOTTOM_TEE], x, last_row, attr);
  }
}

void Picker::draw_entries() const {
  for (int s = 0; s < page(); ++s) {
    const int i = first_ + s;
    const int x = l_.box_col + 2 + (s / l_.rows) * (l_.width + 3);
    const int y = l_.box_row + 1 + l_.header_rows + s % l_.rows;
    uint8_t attr = colour_of(Colour::Dialog);
    const std::string* name = nullptr;
    if (i < n_) {
      const PickEntry& e = entries_[static_cast<size_t>(i)];
      name = &e.name;
      attr = colour_of(i == cur_ ? Colour::HilitedFile : e.colour);
    }
    put_name(name ? *name : std::string(), l_.width, y, x, attr);
  }
  if (l_.header && n_ > 0) l_.header(l_, cur_);
}

bool Picker::matches(int i, const std::string& prefix) const {
  const PickEntry& e = entries_[static_cast<size_t>(i)];
  if (e.keys.empty()) return begins_folded(e.name, prefix);
  for (const std::string& k : e.keys)
    if (begins_folded(k, prefix)) return true;
  return false;
}

void Picker::search(const std::string& c) {
  const auto now = std::chrono::steady_clock::now();
  const bool quick = !prefix_.empty() && now - last_typed_ < kSearchPause;
  const bool digit = c.size() == 1 && c[0] >= '0' && c[0] <= '9' && l_.list == PickList::Windows;
  last_typed_ = now;
  if ((quick || digit) && !prefix_.empty() && !(one_character(prefix_) && prefix_ == c && !digit))
    prefix_ += c;
  else
    prefix_ = c;
  if (n_ == 0) return;
  if (l_.list == PickList::Directory) {
    search_directory_list();
    return;
  }
  // With one character on an entry that has it, step to the next entry with it.
  const int from = one_character(prefix_) && matches(cur_, prefix_) ? cur_ + 1 : cur_;
  for (int k = 0; k < n_; ++k) {
    const int i = (from + k) % n_;
    if (matches(i, prefix_)) {
      cur_ = i;
      keep_visible();
      return;
    }
  }
}

// The directory list searches its files only. One character on a file that begins with it steps
// to the next file with that initial (round to the first). Otherwise, sorted by name, the first
// file that does not sort before the typed text (the last entry when every file does); sorted
// by extension, the next file that begins with it, round to the first, or no move.
void Picker::search_directory_list() {
  if (dirs_ >= n_) return;
  auto name = [this](int i) -> const std::string& { return entries_[static_cast<size_t>(i)].name; };
  // From the file at `from` round the files: the first that begins with the typed text.
  const auto go_to_match = [&](int from) {
    const int files = n_ - dirs_;
    for (int k = 0; k < files; ++k) {
      const int i = dirs_ + (from - dirs_ + k) % files;
      if (begins_folded(name(i), prefix_)) {
        cur_ = i;
        return;
      }
    }
  };
  const bool on_file = cur_ >= dirs_;
  if (one_character(prefix_) && on_file && begins_folded(name(cur_), prefix_)) {
    go_to_match(cur_ + 1);
  } else if (mode.dir_sort == 0) {
    if (on_file && compare_prefix(name(cur_), prefix_) == 0) return;
    int i = dirs_;
    while (i < n_ && compare_prefix(name(i), prefix_) < 0) ++i;
    cur_ = std::min(i, n_ - 1);
  } else {
    go_to_match(on_file ? cur_ : dirs_);
  }
  keep_visible();
}

// SortBoxBlock in the directory list: the other order, the same entry current.
void Picker::resort() {
  mode.dir_sort = static_cast<int32_t>(mode.dir_sort ? 0 : 1);
  const std::string current = n_ ? entries_[static_cast<size_t>(cur_)].name : std::string();
  sort_entries(entries_, PickList::Directory);
  for (int i = 0; i < n_; ++i)
    if (entries_[static_cast<size_t>(i)].name == current) cur_ = i;
  first_ = 0;
  keep_visible();
}

// The screen changed size: the box keeps its place in proportion to the screen, with as many of
// the given rows as fit, and is drawn again.
void Picker::follow_screen() {
  l_.rows = std::max(1, std::min(given_.rows, disp.nlines - 6));
  l_.box_height = given_.box_height - given_.rows + l_.rows;
  move_box(&l_.box_row, &l_.box_col, l_.box_height, l_.box_width);
  first_ = 0;
  keep_visible();
  set_cursor(-1, -1);
  draw_frame_lines();
  draw_entries();
}

int Picker::run(int* index) {
  set_cursor(-1, -1);
  draw_frame_lines();
  // The list can shrink to one row: the box needs its frame and that row.
  const ScreenOverlay overlay([this] { follow_screen(); }, given_.box_height - given_.rows + 1, l_.box_width);
  for (;;) {
    draw_entries();
    const Stroke key = static_cast<Stroke>(read_key());
    if (key == 0 || key == key::Esc) return -1;
    if (key == key::Enter || key == key::PadEnter) {
      if (n_ == 0) return -1;
      *index = cur_;
      return 0;
    }
    if (is_character(key) && key > ' ') {
      // A typed character in the names' encoding: UTF-8 in a UTF-8 locale.
      const auto c = static_cast<uint8_t>(key);
      search(state.locale_utf8 && c >= 0x80 ? cp437_char_text(c, true) : std::string(1, static_cast<char>(c)));
      continue;
    }
    if (key == KEY_TEXT && state.locale_utf8) {
      std::string c;
      append_utf8(c, typed_text());
      search(c);
      continue;
    }
    const int r = std::max(1, l_.rows);
    switch (lookup_key(key)) {
      case cmd::Rturn:
      case cmd::NextLine:
      case cmd::BegNextLine:
        if (n_ == 0) return -1;
        *index = cur_;
        return 0;
      case cmd::AbortCommand:
        return -1;
      case cmd::Tab:
        if (l_.list == PickList::Directory) return 1;
        break;
      case cmd::BackSpace:
        if (l_.list == PickList::Directory && n_ > 0 && entries_[0].name == "../") {
          *index = 0;
          return 0;
        }
        break;
      case cmd::SortBoxBlock:
        if (l_.list == PickList::Directory) resort();
        break;
      case cmd::LineDown:
        if (cur_ + 1 < n_) ++cur_;
        break;
      case cmd::LineUp:
        if (cur_ > 0) --cur_;
        break;
      case cmd::CharRight:
      case cmd::StreamCharRight:
        if (cur_ / r < (n_ - 1) / r) cur_ = std::min(cur_ + r, n_ - 1);
        break;
      case cmd::CharLeft:
      case cmd::StreamCharLeft:
        if (cur_ >= r) cur_ -= r;
        break;
      case cmd::ScreenDown:
        if (first_ + page() < n_) {
          first_ += page();
          cur_ = std::min(cur_ + page(), n_ - 1);
        } else {
          cur_ = n_ - 1;
        }
        break;
      case cmd::ScreenUp:
        first_ = std::max(0, first_ - page());
        cur_ = std::max(0, cur_ - page());
        break;
      case cmd::TopOfFile:
        cur_ = 0;
        break;
      case cmd::EndOfFile:
        cur_ = std::max(0, n_ - 1);
        break;
      case cmd::BegOfLine:
        cur_ = std::min(first_, std::max(0, n_ - 1));
        break;
      case cmd::EndOfLine:
        cur_ = std::max(0, std::min(first_ + page(), n_) - 1);
        break;
      default:
        break;
    }
    keep_visible();
  }
}

}  // namespace

PickerLayout window_list_layout(const std::vector<PickEntry>& entries) {
  PickerLayout l;
  l.list = PickList::Windows;
  const int n = std::max(1, static_cast<int>(entries.size()));
  int longest = 1;
  for (const PickEntry& e : entries) longest = std::max(longest, static_cast<int>(e.name.size()));
  const int rows = std::max(1, std::min(disp.nlines * 2 / 3, n));
  int columns = (n + rows - 1) / rows;
  columns = std::max(1, std::min(columns, (disp.ncols - 5) / (longest + 3)));
  l.columns = columns;
  l.rows = std::max(1, std::min((n + columns - 1) / columns, disp.nlines - 6));
  l.width = longest;
  l.box_width = columns * (longest + 3) + 1;
  l.box_height = l.rows + 2;
  l.header_rows = 0;
  l.box_col = std::max(0, (disp.ncols - l.box_width) / 2);
  l.box_row = std::max(0, (disp.mode_line - l.box_height) / 2);
  return l;
}

PickerLayout directory_list_layout() {
  PickerLayout l;
  l.list = PickList::Directory;
  l.rows = disp.nlines >= 31 ? 15 : 10;
  l.columns = 5;
  l.width = 12;
  l.box_width = 76;
  l.box_height = l.rows + 9;
  l.header_rows = 5;
  l.box_col = std::max(0, (disp.ncols - l.box_width) / 2);
  l.box_row = std::max(0, (disp.mode_line - l.box_height) / 2);
  l.footer = "Cursor keys move.  Enter selects file or new directory";
  return l;
}

void sort_entries(std::vector<PickEntry>& entries, PickList list) {
  if (list == PickList::Directory) {
    const int order = mode.dir_sort;
    shell_sort(entries, [order](const PickEntry& a, const PickEntry& b) {
      return compare_names(a.name.c_str(), b.name.c_str(), order) < 0;
    });
  } else if (list == PickList::Windows) {
    auto slashes = [](const std::string& s) { return std::count(s.begin(), s.end(), '/'); };
    shell_sort(entries, [&](const PickEntry& a, const PickEntry& b) {
      const auto da = slashes(a.path), db = slashes(b.path);
      if (da != db) return da < db;
      const int by_path = compare_folded(a.path, b.path);
      if (by_path != 0) return by_path < 0;
      return compare_folded(a.name, b.name) < 0;
    });
  } else {
    shell_sort(entries, [](const PickEntry& a, const PickEntry& b) { return compare_folded(a.name, b.name) < 0; });
  }
}

int run_picker(std::vector<PickEntry>& entries, const char*, const PickerLayout& layout, int* index) {
  Picker picker(entries, layout, *index);
  return picker.run(index);
}

}  // namespace wyr
