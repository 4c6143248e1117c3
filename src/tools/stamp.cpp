/*
 * Expands a small format language into date and time text, then types it or edits the format it
 * uses. format_stamp takes a std::tm, or the local time read through stamp_clock or std::time, and
 * walks the format. Each directive is sent to add_number or add_name, which append to one output
 * string that is cut at STAMP_MAX. calendar_from_dos_time unpacks packed DOS fields into a std::tm
 * that format_stamp can take. date_time_stamp expands mode.stamp and types it into the window, and
 * stamp_format replaces mode.stamp from a prompt.
 */
#include "tools/stamp.h"

#include <cstdio>
#include <cstring>

#include "core/state.h"
#include "core/warning.h"
#include "edit/type_text.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

// format_stamp reads this on every call made without fields, so setting it changes what "now" is
// for later stamps.
std::time_t (*stamp_clock)() = nullptr;

namespace {

// Row 0 holds full names and row 1 three-letter ones; short_name (true for flags '0' and '2')
// picks the row.
constexpr const char* day_names[2][7] = {
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
};
constexpr const char* month_names[2][12] = {
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
     "December"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
};
constexpr int NAME_WIDTH = 9;  // "Wednesday", "September"

void add_number(std::string& out, int value, char flag) {
  char text[16];
  // Flag '0' gives "07", '2' gives " 7" and any other flag "7"; wider values are never cut, so
  // 2024 stays "2024" under '0'.
  std::snprintf(text, sizeof text, flag == '0' ? "%02d" : flag == '2' ? "%2d" : "%d", value);
  out += text;
}

void add_name(std::string& out, const char* name, int width, char flag) {
  char text[64];
  // Under '-', "May" with width 9 becomes six spaces then "May"; width 0 (am/pm, zone) means no
  // padding at all.
  if (flag == '+')
    std::snprintf(text, sizeof text, "%-*s", width, name);
  else if (flag == '-')
    std::snprintf(text, sizeof text, "%*s", width, name);
  else
    std::snprintf(text, sizeof text, "%s", name);
  out += text;
}

// An out-of-range calendar field indexes entry 0 of the name tables instead of reading past them.
int in_range(int v, int n) { return v >= 0 && v < n ? v : 0; }

}  // namespace

std::string format_stamp(std::string_view format, const std::tm* fields) {
  std::tm now{};
  if (!fields) {
    const std::time_t t = stamp_clock ? stamp_clock() : std::time(nullptr);
    // A clock that fails, or a time that cannot be converted, gives an empty stamp.
    if (t == static_cast<std::time_t>(-1) || !localtime_r(&t, &now)) return {};
    fields = &now;
  }
  const std::tm& tm = *fields;
  std::string out;
  // The size is checked before each format character, so one long directive can still overshoot;
  // the resize after the loop trims it.
  for (size_t i = 0; i < format.size() && out.size() < STAMP_MAX; ++i) {
    const char c = format[i];
    if (c != '%' || i + 1 == format.size()) {
      out += c;
      continue;
    }
    char flag = 0;
    const char next = format[++i];
    if (next == '0' || next == '2' || next == '+' || next == '-') {
      flag = next;
      // A flag with nothing after it emits a lone '%' and ends the expansion, dropping the flag
      // character.
      if (++i == format.size()) {
        out += '%';
        break;
      }
    }
    const bool short_name = flag == '0' || flag == '2';
    switch (format[i]) {
      case '%': out += '%'; break;
      case 'd': add_number(out, tm.tm_mday, flag); break;
      case 'D': add_name(out, day_names[short_name][in_range(tm.tm_wday, 7)], NAME_WIDTH, flag); break;
      case 'e': out += '\n'; break;
      // tm_hour 15 gives 3; both 0 and 12 give 12.
      case 'h': add_number(out, tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, flag); break;
      case 'H': add_number(out, tm.tm_hour, flag); break;
      case 'm': add_number(out, tm.tm_mon + 1, flag); break;
      case 'M': add_name(out, month_names[short_name][in_range(tm.tm_mon, 12)], NAME_WIDTH, flag); break;
      case 'n': add_number(out, tm.tm_min, flag); break;
      case 'p': add_name(out, tm.tm_hour < 12 ? "am" : "pm", 0, flag); break;
      case 's': add_number(out, tm.tm_sec, flag); break;
      case 't': out += '\t'; break;
      // Always zero-padded whatever the flag; adding 100 before the second modulo keeps years
      // before 1900 positive, e.g. tm_year -1 gives 99 and 124 gives 24.
      case 'y': add_number(out, ((tm.tm_year % 100) + 100) % 100, '0'); break;
      case 'Y': add_number(out, tm.tm_year + 1900, flag); break;
      case 'Z': {
        // tzset reloads tzname from the environment; a negative (unknown) tm_isdst picks the
        // standard-time name.
        tzset();
        add_name(out, tzname[tm.tm_isdst > 0 ? 1 : 0], 0, flag);
        break;
      }
      default:
        out += '%';
        out += format[i];
        break;
    }
  }
  if (out.size() > STAMP_MAX) out.resize(STAMP_MAX);
  return out;
}

std::tm calendar_from_dos_time(unsigned time_word, unsigned date_word) {
  std::tm tm{};
  // Seconds are stored in two-second units in bits 0-4, minutes in bits 5-10 and the hour in bits
  // 11-15; 0x6328 gives 12:25:16.
  tm.tm_sec = static_cast<int>(2 * (time_word & 0x1F));
  tm.tm_min = static_cast<int>((time_word >> 5) & 0x3F);
  tm.tm_hour = static_cast<int>((time_word >> 11) & 0x1F);
  tm.tm_mday = static_cast<int>(date_word & 0x1F);
  // DOS months are 1-based and years count from 1980, so shift to std::tm's 0-based month and
  // years since 1900.
  tm.tm_mon = static_cast<int>((date_word >> 5) & 0x0F) - 1;
  tm.tm_year = static_cast<int>((date_word >> 9) & 0x7F) + 80;
  return tm;
}

int date_time_stamp(WindowRecord* w, cmd::CommandId) {
  const std::string stamp = format_stamp(mode.stamp);
  // A window whose line is the sentinel, or a read-only file, gets the stamp shown as an error on
  // its bottom row (or the message line when hidden) rather than typed.
  if (is_sentinel(w->ll) || w->file_info->read_only) {
    show_warning(WARN_ERROR, w->visible ? w->bottom : disp.message_line, stamp);
    return -1;
  }
  return type_text(stamp, w);
}

int stamp_format(WindowRecord* w, cmd::CommandId) {
  // A nonzero result from un_copy_line ends the command before the prompt appears.
  if (un_copy_line(w->ll, w, true, tabs_expanded(w->file_info)) != 0) return -1;
  // Sized like mode.stamp, so copying the answer back cannot cut it.
  char answer[sizeof mode.stamp];
  std::snprintf(answer, sizeof answer, "%s", mode.stamp);
  // A result of zero or below leaves mode.stamp unchanged.
  if (prompt_line("Enter new stamp format (F1 = help) : ", disp.message_line, answer, sizeof answer,
                  history(History::Stamps)) <= 0)
    return -1;
  std::snprintf(mode.stamp, sizeof mode.stamp, "%s", answer);
  return 0;
}

}  // namespace wyr
