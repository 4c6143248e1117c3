// Status and Statistics: reports on the current window's file, shown in a box until a key.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/line_limit.h"
#include "core/chars.h"
#include "core/state.h"
#include "core/utf8.h"
#include "platform/console_device.h"
#include "platform/files.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/help.h"
#include "syntax/syntax.h"
#include "text/line_ends.h"
#include "text/lines.h"
#include "text/tabs.h"
#include "tools/stamp.h"
#include "tools/status.h"

namespace wyr {

namespace {

// Indexed by block type, with entry 0 empty; read only through block_kind, which guards the range.
constexpr const char* kBlockKinds[] = {"", "Box", "Line", "Stream"};
// Indexed by f->crlf; statistics_rows maps values outside 0..2 to entry 0.
constexpr const char* kLineEnds[] = {"CR+LF", "LF", "Binary"};

template <typename... Args>
std::string format(const char* pattern, Args... args) {
  // Text longer than 159 characters is truncated by snprintf.
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, pattern, args...);
  return buffer;
}

const char* block_kind(int kind) { return kind >= 0 && kind <= 3 ? kBlockKinds[kind] : ""; }

// Year, month, day, hour, minute and second.
std::string stamp(time_t t) {
  struct tm tm {};
  if (!localtime_r(&t, &tm)) return {};
  // A four-digit year, then every other field zero-padded to two digits, e.g. 09:07:02.
  return format_stamp("%Y-%0m-%0d %0H:%0n:%0s", &tm);
}

// The block sentence and, for a block in this file, its size note.
void block_rows(const FileRecord* f, std::vector<std::string>& rows) {
  // Both the marked flag and a marked file are needed before any block is reported.
  if (!state.marked || !state.marked_file) {
    rows.push_back("No block is marked.");
    return;
  }
  if (state.marked_file != f) {
    rows.push_back(format("%s block is marked in another file.", block_kind(state.marked_file->block_type)));
    return;
  }
  const long br = f->block_br, er = f->block_er;
  // Columns are stored 0-based and shown 1-based; line numbers are shown as stored.
  const int bc = f->block_bc + 1, ec = f->block_ec + 1;
  std::string sentence, note;
  long n = er - br;
  switch (f->block_type) {
    case BLOCK_LINE:
      ++n;
      sentence = format("Lines %ld through %ld are marked", br, er);
      if (n > 1) note = format("(%ld lines).", n);
      break;
    case BLOCK_BOX: {
      ++n;
      // Inclusive as well: columns 4 through 6 give a width of 3.
      const int width = f->block_ec - f->block_bc + 1;
      sentence = format("%s block is marked at %ld:%d - %ld:%d", "Box", br, bc, er, ec);
      // Only a block of one line and one column goes without a note.
      if (n != 1 || width != 1)
        note = format("(%ld %s, %d %s).", n, n == 1 ? "line" : "lines", width, width == 1 ? "column" : "columns");
      break;
    }
    default:
      // When block_ec is -1, the end is given by line alone, with no column.
      sentence = f->block_ec == -1 ? format("%s block is marked from %ld:%d to %ld", "Stream", br, bc, er)
                                   : format("%s block is marked from %ld:%d to %ld:%d", "Stream", br, bc, er, ec);
      if (n > 1) note = format("(%ld lines).", n);
      break;
  }
  // With no note, the sentence takes the period; otherwise the sentence and the note take two
  // rows.
  if (note.empty()) {
    rows.push_back(sentence + ".");
  } else {
    rows.push_back(sentence);
    rows.push_back(note);
  }
}

// Counts decimal digits of the absolute value: 0 gives 1 and -120 gives 3.
int digits(long n) {
  int d = 1;
  for (n = n < 0 ? -n : n; n >= 10; n /= 10) ++d;
  return d;
}

}  // namespace

std::vector<std::string> status_rows(const FileRecord* f) {
  std::vector<std::string> rows;
  // Entry 0 is reported as the previous position; entries 1 to 3 are the numbered markers.
  const Marker& previous = f->marker[0];
  rows.push_back(previous.set ? format("The previous position is at %ld:%d.", static_cast<long>(previous.rline), previous.rcol + 1)
                              : std::string("The previous position is not set."));
  // The empty rows separate the groups in the box.
  rows.emplace_back();
  for (int i = 1; i <= 3; ++i) {
    const Marker& m = f->marker[i];
    rows.push_back(m.set ? format("Marker %d is set at %ld:%d.", i, static_cast<long>(m.rline), m.rcol + 1)
                         : format("Marker %d is not set.", i));
  }
  rows.emplace_back();
  block_rows(f, rows);
  rows.emplace_back();
  // A breakpoint of 0 is reported as none.
  rows.push_back(f->breakpoint ? format("The breakpoint is set at line %ld.", static_cast<long>(f->breakpoint))
                               : std::string("No breakpoint is set."));
  rows.emplace_back();
  rows.push_back(f->syntax ? format("\"%s\" syntax highlighting.", f->syntax->name.c_str())
                           : std::string("No syntax highlighting information."));
  rows.emplace_back();
  rows.push_back(f->ref_count == 1 ? std::string("1 window references this file.")
                                   : format("%d windows reference this file.", f->ref_count));
  rows.emplace_back();
  const bool named = f->file_name[0] != 0;
  // The file's time as a two-second directory stamp keeps it: 12:34:57 reads 12:34:56.
  const time_t file_time = static_cast<time_t>(f->ftime / 1000000000);
  // A file with an empty name or a zero time leaves the field blank after its label.
  rows.push_back("File time:    " + (named && f->ftime ? stamp(file_time - file_time % 2) : std::string()));
  rows.push_back("Current time: " + stamp(std::time(nullptr)));
  return rows;
}

int status_command(WindowRecord* w, cmd::CommandId) {
  if (!w) return -1;
  show_text_box("Status", shown_name(w->file_info), status_rows(w->file_info));
  return 0;
}

StatisticsTally tally(const FileRecord* f, bool (*stop)()) {
  StatisticsTally t;
  // Starts from 20 bytes per line plus two more lines and 436; each non-empty line adds its share
  // below. Ten lines give 20*12+436 = 676 before text.
  t.memory = 20L * (f->length + 2) + 436;
  long width_sum = 0;
  // The minimums start at max_line() so the first real value lowers them; they go back to 0 after
  // the loop when nothing was counted.
  t.line_min = t.word_min = t.string_min = max_line();
  const Measure measure = measure_of(f);
  long n_line = 0;
  for (const TextLine* l = f->line_list->next; !is_sentinel(l); l = l->next) {
    // The stop callback is polled every 4096 lines; when it fires, the partial tally comes back
    // with stopped set.
    if (stop && (++n_line & 4095) == 0 && stop()) {
      t.stopped = true;
      return t;
    }
    const int n = l->len;
    // Blank lines count only as blank, so they never lower line_min or add to width_sum.
    if (n == 0) {
      ++t.blank;
      continue;
    }
    // Lines of up to 4 bytes cost 6 and longer ones n+2.
    t.memory += n > 4 ? n + 2 : 6;
    t.text_bytes += n;
    // The width comes from text_width under the file's measure, so it can differ from the byte
    // count.
    const int width = text_width(l->text, n, measure);
    width_sum += width;
    t.line_min = std::min<long>(t.line_min, width);
    t.line_max = std::max<long>(t.line_max, width);
    long word = 0, string = 0;
    bool in_word = false, in_string = false;
    // Records the finished run in min and max and resets it; does nothing when no run is open.
    const auto end_word = [&] {
      if (!in_word) return;
      t.word_min = std::min(t.word_min, word);
      t.word_max = std::max(t.word_max, word);
      in_word = false;
      word = 0;
    };
    const auto end_string = [&] {
      if (!in_string) return;
      t.string_min = std::min(t.string_min, string);
      t.string_max = std::max(t.string_max, string);
      in_string = false;
      string = 0;
    };
    // Strings are runs of non-space characters, and words are runs of non-delimiters inside them.
    // "ab+c d" gives 2 strings, 3 words, 1 symbol, 4 alnum and 1 space.
    for (int i = 0; i < n;) {
      const auto c = static_cast<uint8_t>(l->text[i]);
      // In UTF-8 text a character of several bytes counts once; letters, digits and marks of
      // every script are word characters.
      int step = 1;
      bool delimiter = is_word_delimiter(c);
      // In UTF-8 files a byte of 0x80 or more starts a decoded character, which is stepped over
      // whole; word_char_at, not the byte table, decides whether it is a delimiter.
      if (f->utf8 && c >= 0x80) {
        const utf8::Decoded d = utf8::decode(l->text, n, i);
        step = d.len;
        delimiter = !word_char_at(l->text, n, i, true);
      }
      i += step;
      if (is_space(c)) {
        ++t.spaces;
        end_string();
        end_word();
        continue;
      }
      ++t.chars;
      ++string;
      if (!in_string) {
        ++t.strings;
        in_string = true;
      }
      if (delimiter) {
        ++t.symbols;
        end_word();
      } else {
        ++t.alnum;
        ++word;
        if (!in_word) {
          ++t.words;
          in_word = true;
        }
      }
    }
    // The end of a line closes any open string and word.
    end_string();
    end_word();
  }
  // With no non-space character anywhere, line_min is reset too, even if space-only lines set it.
  if (t.strings == 0) t.string_min = t.line_min = 0;
  if (t.words == 0) t.word_min = 0;
  const long length = f->length;
  t.non_blank = length - t.blank;
  // A zero divisor gives 0; adding half the divisor rounds to nearest, so a width sum of 7 over 2
  // lines gives (7+1)/2 = 4.
  const auto divide = [](long a, long b) { return b ? a / b : 0; };
  t.line_avg = divide(width_sum + t.non_blank / 2, t.non_blank);
  t.all_avg = divide(width_sum + length / 2, length);
  t.word_avg = divide(t.alnum + t.words / 2, t.words);
  t.string_avg = divide(t.chars + t.strings / 2, t.strings);
  // Adding alnum/200 before multiplying by 100 is the half-divisor rounding; symbols are taken
  // relative to alnum and spaces relative to chars. One symbol and 4 alnum give 25.
  t.symbol_pct = divide(100 * (t.symbols + t.alnum / 200), t.alnum);
  t.space_pct = divide(100 * (t.spaces + t.chars / 200), t.chars);

  // The size is text bytes plus one line end per line; binary files add no ends.
  t.file_size = t.text_bytes;
  if (f->crlf != EOL_BINARY) {
    const long eol = f->crlf == EOL_CRLF ? 2 : 1;
    t.file_size += eol * length;
    // A file that keeps both kinds of end: the lines with the other kind.
    if (line_ends::mixed(f)) {
      long odd = 0;
      for (const TextLine* l = f->line_list->next; !is_sentinel(l); l = l->next) odd += line_ends::odd(l);
      t.file_size += eol == 2 ? -odd : odd;
    }
    const TextLine* last = f->line_list_end->prev;
    // A last line ending in byte 26 takes one line end off; otherwise, with mode.control_z set,
    // one byte is added.
    if (length > 0 && !is_sentinel(last) && last->len > 0 && last->text[last->len - 1] == 26)
      t.file_size -= eol;
    else if (mode.control_z)
      t.file_size += 1;
  }
  return t;
}

std::vector<std::string> statistics_rows(const FileRecord* f, const StatisticsTally& t) {
  // Label widths are fixed, while each number column takes the width of its largest value so the
  // three columns line up.
  const int lw1 = 5, lw2 = 6, lw3 = 7;
  const int nw1 = digits(std::max<long>(t.line_max, f->length));
  const int nw2 = std::max(digits(std::max(t.alnum, t.symbols)), digits(t.symbol_pct));
  const int nw3 = std::max(digits(std::max(t.chars, t.spaces)), digits(t.space_pct));
  const auto row = [&](const char* a, long x, const char* b, long y, const char* c, long z) {
    return format("%*s: %*ld   %*s: %*ld   %*s: %*ld", lw1, a, nw1, x, lw2, b, nw2, y, lw3, c, nw3, z);
  };
  std::vector<std::string> rows;
  rows.push_back(row("Lines", t.non_blank, "Words", t.words, "Strings", t.strings));
  rows.push_back(row("min", t.line_min, "min", t.word_min, "min", t.string_min));
  rows.push_back(row("max", t.line_max, "max", t.word_max, "max", t.string_max));
  rows.push_back(row("avg", t.line_avg, "avg", t.word_avg, "avg", t.string_avg));
  rows.emplace_back();
  rows.push_back(row("Blank", t.blank, "Al-num", t.alnum, "Chars", t.chars));
  rows.push_back(row("Total", static_cast<long>(f->length), "Symbol", t.symbols, "Space", t.spaces));
  rows.push_back(row("avg", t.all_avg, "%age", t.symbol_pct, "%age", t.space_pct));
  rows.emplace_back();
  const int crlf = f->crlf >= 0 && f->crlf <= 2 ? f->crlf : 0;
  // Padded to the width of the memory figure; both labels are 13 characters, so the two numbers
  // line up.
  rows.push_back(format("File size:   %*ld (%s)", digits(t.memory), t.file_size, kLineEnds[crlf]));
  rows.push_back(format("Memory size: %ld", t.memory));
  return rows;
}

int statistics_command(WindowRecord* w, cmd::CommandId) {
  if (!w) return -1;
  FileRecord* f = w->file_info;
  // A nonzero result from un_copy_line stops the command before any counting.
  if (un_copy_line(w->ll, w, true, tabs_expanded(f)) != 0) return -1;
  // The status word is flushed to the console before the count, so it shows during a long tally.
  show_status_word(STATUS_TALLYING);
  console_flush();
  // The lambda captures nothing, so it converts to the plain function pointer tally takes.
  const StatisticsTally t = tally(f, [] { return console_break(); });
  show_status_word(STATUS_NONE);
  // A count broken off early shows no box.
  if (t.stopped) return -1;
  show_text_box("Statistics", shown_name(f), statistics_rows(f, t));
  return 0;
}

}  // namespace wyr
