// Date and time stamps: the editor's own small format language (format_stamp), the conversion
// of a DOS file time, and the commands that type the current date and time (DateTimeStamp) and
// change the format it uses (StampFormat).
//
// The format: '%' then at most one flag, then a letter. Flags: '0' numbers zero-padded to two
// digits and names short, '2' numbers blank-padded to two columns and names short, '+' names
// left-aligned in their width, '-' names right-aligned. Letters: d day of month, D day name
// (width 9), e a line feed, h hour 1..12, H hour 0..23, m month 1..12, M month name (width 9),
// n minutes, p "am" or "pm", s seconds, t a tab, y year in the century (two digits), Y year,
// Z the time zone's abbreviation; "%%" is one '%'. Any other letter stands as it is, with its
// '%' (a flag before it dropped); a '%' at the very end is kept.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// The longest stamp: what a format expands to is cut here.
constexpr size_t STAMP_MAX = 161;

// Expand the format for the calendar fields (std::tm: seconds, minutes, hour, day of month,
// month 0..11, years since 1900, day of week 0..6 from Sunday, daylight-saving flag), or for
// the local time now when none is given. Empty when the time cannot be had.
std::string format_stamp(std::string_view format, const std::tm* fields = nullptr);

// The calendar fields of a DOS file time and date (day of week and daylight flag left 0).
std::tm calendar_from_dos_time(unsigned time_word, unsigned date_word);

// Where "now" comes from: the system clock unless a test sets another (null: the system clock).
extern std::time_t (*stamp_clock)();

int date_time_stamp(WindowRecord* w, cmd::CommandId);  // DateTimeStamp
int stamp_format(WindowRecord* w, cmd::CommandId);     // StampFormat

}  // namespace wyr
