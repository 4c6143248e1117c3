// The stamp format language for fixed times, the DOS file time, and where "now" comes from.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "tools/stamp.h"

namespace wyr {
namespace {

// Fields not set here stay zero. The weekday is taken as given and not worked out from the date,
// so callers pass one that matches.
std::tm at(int year, int month, int day, int wday, int hour, int min, int sec) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so at(2024, 3, ...) stores 124 and 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_wday = wday;
  tm.tm_hour = hour;
  tm.tm_min = min;
  tm.tm_sec = sec;
  return tm;
}

TEST(Stamp, EveryLetterAndFlag) {
  const std::tm tuesday = at(2024, 3, 5, 2, 9, 5, 0);  // Tuesday the 5th of March 2024, 9:05:00
  struct Case {
    const char* format;
    const char* stamp;
  } cases[] = {
      {"%H:%0n  %D, %d %M, %Y", "9:05  Tuesday, 5 March, 2024"},
      {"%2d %0M %Y   %2H:%0n:%0s", " 5 Mar 2024    9:05:00"},
      {"%d|%0d|%2d|%+d|%-d", "5|05| 5|5|5"},
      {"%D|%0D|%2D|%+D|%-D", "Tuesday|Tue|Tue|Tuesday  |  Tuesday"},
      {"%M|%0M|%+M|%-M", "March|Mar|March    |    March"},
      {"%m %0m %2m", "3 03  3"},
      {"%n %s %0s", "5 0 00"},
      {"%p|%+p|%-p|%0p", "am|am|am|am"},
      {"%y %2y", "24 24"},
      {"%h %0h", "9 09"},
      {"a%eb%tc", "a\nb\tc"},
      {"%q %0q %%", "%q %q %"},
      {"100%", "100%"},
      {"%0", "%"},
      {"plain", "plain"},
  };
  // Every format is checked against the same fixed Tuesday, and the format is printed on failure.
  for (const Case& c : cases) EXPECT_EQ(format_stamp(c.format, &tuesday), c.stamp) << c.format;
}

TEST(Stamp, HoursAndYears) {
  struct Case {
    int hour;
    int year;
    const char* format;
    const char* stamp;
  } cases[] = {
      {0, 2005, "%h %p %y", "12 am 05"}, {12, 2005, "%h %p", "12 pm"}, {13, 2005, "%h %p", "1 pm"},
      {23, 1999, "%H %h %y %Y", "23 11 99 1999"}, {9, 2000, "%y", "00"},
  };
  for (const Case& c : cases) {
    // Only the hour and year change between cases, with 1 January at minute 30 as the rest of the
    // time.
    const std::tm tm = at(c.year, 1, 1, 0, c.hour, 30, 0);
    EXPECT_EQ(format_stamp(c.format, &tm), c.stamp) << c.format << " at " << c.hour;
  }
}

TEST(Stamp, ALongExpansionIsCut) {
  const std::tm tm = at(2024, 9, 4, 3, 0, 0, 0);  // Wednesday, September
  std::string format;
  // Forty copies of "%D" expand well past STAMP_MAX, so the result is cut to exactly that length,
  // and its start is whole day names.
  for (int i = 0; i < 40; ++i) format += "%D";
  const std::string stamp = format_stamp(format, &tm);
  EXPECT_EQ(stamp.size(), STAMP_MAX);
  EXPECT_EQ(stamp.substr(0, 18), "WednesdayWednesday");
}

TEST(Stamp, DosFileTime) {
  // 9:05:10 on the 5th of March 2024.
  const std::tm tm = calendar_from_dos_time((9u << 11) | (5u << 5) | 5u, (44u << 9) | (3u << 5) | 5u);
  // DOS time keeps seconds halved, so the 5 in the low bits of the time stands for 10 seconds. The
  // date's 44 counts years from 1980, which gives 2024.
  EXPECT_EQ(format_stamp("%Y-%0m-%0d %0H:%0n:%0s", &tm), "2024-03-05 09:05:10");
}

TEST(Stamp, NowComesFromTheClock) {
  stamp_clock = [] { return static_cast<std::time_t>(1718452800); };  // mid June 2024 everywhere
  EXPECT_EQ(format_stamp("%Y %0m %M"), "2024 06 June");
  // A clock that returns -1 yields an empty stamp rather than a formatted date.
  stamp_clock = [] { return static_cast<std::time_t>(-1); };  // no clock: nothing
  EXPECT_EQ(format_stamp("%Y"), "");
  // Clearing the hook goes back to the real clock, so only the four-digit length of the year is
  // checked.
  stamp_clock = nullptr;
  const std::string year = format_stamp("%Y");
  EXPECT_EQ(year.size(), 4u);
}

}  // namespace
}  // namespace wyr
