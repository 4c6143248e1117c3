// The text rules of word wrap and formatting: spaces, justification and filling, on plain strings.
#include "core/line_limit.h"
#include "edit/word_wrap.h"

#include <algorithm>

#include "text/tabs.h"

namespace wyr::wrap_text {

namespace {

Measure measure(bool utf8) { return Measure{1, utf8}; }

// The column just after the last non-blank, and the first non-blank byte (size when none).
int first_text(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return static_cast<int>(i);
}
int text_end(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && blank(s[n - 1])) --n;
  return static_cast<int>(n);
}

// The words of a line: byte start and end of each run of non-blanks.
struct Word {
  int begin, end;
};
std::vector<Word> words_of(const std::string& s) {
  std::vector<Word> out;
  const int n = static_cast<int>(s.size());
  for (int i = 0; i < n;) {
    while (i < n && blank(s[i])) ++i;
    if (i == n) break;
    const int b = i;
    while (i < n && !blank(s[i])) ++i;
    out.push_back({b, i});
  }
  return out;
}

}  // namespace

int column_of(const std::string& s, int i, bool utf8) {
  return index_to_column(s.data(), static_cast<int>(s.size()), ByteOffset(i), measure(utf8)).value();
}

int index_of(const std::string& s, int c, bool utf8) {
  return column_to_index(s.data(), static_cast<int>(s.size()), DisplayColumn(c), measure(utf8)).value();
}

int width(const std::string& s, bool utf8) { return text_width(s.data(), static_cast<int>(s.size()), measure(utf8)); }

void normalise_spaces(std::string& s, int from) {
  if (from >= static_cast<int>(s.size())) return;
  if (from < 0) from = 0;
  std::string out = s.substr(0, static_cast<size_t>(from));
  size_t i = static_cast<size_t>(from);
  while (i < s.size() && blank(s[i])) ++i;  // blanks at the start go
  while (i < s.size()) {
    if (!blank(s[i])) {
      out += s[i++];
      continue;
    }
    size_t run = 0;
    while (i < s.size() && blank(s[i])) ++i, ++run;
    out += run >= 2 && !out.empty() && out.back() == '.' ? "  " : " ";
  }
  s = std::move(out);
}

void right_justify(std::string& s, int margin, int right, bool odd_line, bool utf8) {
  s.resize(static_cast<size_t>(text_end(s)));
  int last = width(s, utf8) - 1;
  if (last <= margin || last > right) return;
  const int from = index_of(s, margin, utf8);
  if (words_of(s.substr(static_cast<size_t>(std::min<int>(from, static_cast<int>(s.size()))))).size() < 2) return;
  // Spaces between the line's own indentation and its words stay as they were.
  const int start = std::max(from, first_text(s));
  normalise_spaces(s, start);
  s.resize(static_cast<size_t>(text_end(s)));
  last = width(s, utf8) - 1;
  int missing = right - last;
  if (missing <= 0) return;
  std::vector<Word> words = words_of(s.substr(static_cast<size_t>(start)));
  int gaps = static_cast<int>(words.size()) - 1;
  // From the right: each gap in turn takes its share of what is still missing.
  for (int g = gaps; g >= 1 && missing > 0; --g) {
    const int share = odd_line ? (missing + g - 1) / g : missing / g;
    s.insert(static_cast<size_t>(start + words[static_cast<size_t>(g)].begin), static_cast<size_t>(share), ' ');
    missing -= share;
  }
}

bool align(std::string& s, Align how, int left, int right, bool utf8, int* shift) {
  *shift = 0;
  const int end = text_end(s);
  if (end == 0) return true;
  const int first = column_of(s, first_text(s), utf8);
  const int last = column_of(s, end, utf8) - 1;
  int delta = 0;
  switch (how) {
    case Align::Left:
      delta = left - first;
      break;
    case Align::Right:
      delta = right - last;
      break;
    case Align::Center:
      delta = (left + right) / 2 - (first + last) / 2;
      break;
  }
  if (delta > 0) {
    if (static_cast<int>(s.size()) + delta >= max_line()) return false;
    s.insert(0, static_cast<size_t>(delta), ' ');
  } else if (delta < 0) {
    delta = -std::min(-delta, first_text(s));
    s.erase(0, static_cast<size_t>(-delta));
  }
  *shift = delta;
  return true;
}

std::vector<std::string> fill(const std::vector<std::string>& lines, const FillSettings& how, bool* stopped) {
  *stopped = false;
  std::vector<std::string> out;
  std::string cur;      // the line being filled
  bool cur_words = false;  // it holds a word
  int sep = 1;             // the spaces before the next word
  auto flush = [&] {
    out.push_back(cur);
    cur.clear();
    cur_words = false;
  };
  auto margin = [&] { return out.empty() ? how.first_margin : how.margin; };
  // Every filled line but the last is a completed one.
  auto justify = [&] {
    if (!how.justify) return;
    for (size_t k = 0; k + 1 < out.size(); ++k)
      right_justify(out[k], k == 0 ? how.first_margin : how.margin, how.right, k % 2 == 0, how.utf8);
  };
  for (size_t li = 0; li < lines.size(); ++li) {
    std::string line = lines[li];
    normalise_spaces(line, 0);
    if (cur_words) {
      // Joining this line onto the one being filled.
      std::string tail = line;
      if (!tail.empty() && tail.back() == ' ') tail.resize(static_cast<size_t>(text_end(tail)));
      if (static_cast<int>(cur.size() + static_cast<size_t>(sep) + tail.size()) >= max_line()) {
        *stopped = true;
        flush();
        justify();
        for (size_t k = li; k < lines.size(); ++k) out.push_back(lines[k]);
        return out;
      }
    }
    const std::vector<Word> words = words_of(line);
    for (size_t wi = 0; wi < words.size(); ++wi) {
      const std::string word = line.substr(static_cast<size_t>(words[wi].begin), static_cast<size_t>(words[wi].end - words[wi].begin));
      if (cur_words) {
        const int end = width(cur, how.utf8) + sep + width(word, how.utf8) - 1;
        if (end > how.right) {
          flush();
        }
      }
      if (!cur_words) {
        cur.assign(static_cast<size_t>(margin()), ' ');
      } else {
        cur.append(static_cast<size_t>(sep), ' ');
      }
      cur += word;
      cur_words = true;
      // The spaces after it: two after a period that had two or more, or that ends the line.
      const bool period = word.back() == '.';
      const bool line_end = wi + 1 == words.size();
      sep = period && (line_end || words[wi + 1].begin - words[wi].end >= 2) ? 2 : 1;
    }
  }
  if (cur_words) flush();
  justify();
  return out;
}

WordPlace word_place(const std::vector<std::string>& lines, int line, int col, bool utf8) {
  WordPlace p;
  int count = 0;
  for (int li = 0; li < static_cast<int>(lines.size()); ++li) {
    const std::vector<Word> words = words_of(lines[static_cast<size_t>(li)]);
    for (size_t wi = 0; wi < words.size(); ++wi, ++count) {
      const std::string& s = lines[static_cast<size_t>(li)];
      const int begin = column_of(s, words[wi].begin, utf8);
      const int end = column_of(s, words[wi].end, utf8);
      if (li < line || (li == line && begin <= col)) {
        p.word = count;
        p.offset = li == line ? std::min(col - begin, end - begin) : end - begin;
      } else if (li == line && wi == 0) {
        // Before the first word of the cursor's line: at that word.
        return {count, 0};
      } else {
        return p;
      }
    }
    if (li == line && !words.empty()) return p;
  }
  return p;
}

void find_word(const std::vector<std::string>& lines, WordPlace p, bool utf8, int* line, int* col) {
  int count = 0;
  *line = 0;
  *col = 0;
  for (int li = 0; li < static_cast<int>(lines.size()); ++li) {
    const std::string& s = lines[static_cast<size_t>(li)];
    for (const Word& w : words_of(s)) {
      const int begin = column_of(s, w.begin, utf8);
      const int end = column_of(s, w.end, utf8);
      *line = li;
      *col = begin + std::min(p.offset, end - begin);
      if (count++ == p.word) return;
    }
  }
}

}  // namespace wyr::wrap_text
