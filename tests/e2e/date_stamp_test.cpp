// DateTimeStamp types the time in the stamp format; StampFormat changes the format.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "e2e/edit_support.h"
#include "core/state.h"
#include "core/warning.h"
#include "screen/history.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::current_lines;
using testing::Editor;
using Lines = std::vector<std::string>;

// regex_match succeeds only when the pattern covers the entire text, not part of it.
bool matches(const std::string& text, const char* pattern) { return std::regex_match(text, std::regex(pattern)); }

TEST(DateStamp, TypesTheStampAtTheCursor) {
  struct Case {
    const char* what;
    const char* config;
    const char* keys;
    // Matched against the whole line, so the pattern has to cover the text around the stamp too.
    const char* first;  // the first line afterwards, as a regular expression
    const char* second;
  } cases[] = {
      {"the default format", "", "right c+2",
       "a[0-9]{1,2}:[0-9]{2}  [A-Z][a-z]+day, [0-9]{1,2} [A-Z][a-z]+, [0-9]{4}b", "c"},
      {"a new format", "", "s+a+f \"[%Y-%0m-%0d]\" enter c+2", "\\[[0-9]{4}-[0-9]{2}-[0-9]{2}\\]ab", "c"},
      {"the configured format", "TimeStamp \"%0D\"\n", "c+2", "(Sun|Mon|Tue|Wed|Thu|Fri|Sat)ab", "c"},
      {"a line feed splits the line", "", "right s+a+f \"<%e>\" enter c+2", "a<", ">b"},
      {"overwrite mode", "", "ins s+a+f \"%%%%\" enter c+2", "%%", "c"},
      {"an empty answer keeps the format", "TimeStamp \"%%\"\n", "s+a+f del enter c+2", "%ab", "c"},
      {"a cancelled answer keeps the format", "TimeStamp \"%%\"\n", "s+a+f \"x\" esc c+2", "%ab", "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", "ab\nc\n"}}, .args = {"a.txt"}, .config = c.config});
    ed.keys(c.keys);
    const Lines lines = current_lines();
    // Guards the lines[1] read below; in the line-feed case the first line splits, so there are
    // three lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(matches(lines[0], c.first)) << lines[0];
    EXPECT_TRUE(matches(lines[1], c.second)) << lines[1];
  }
}

// In a UTF-8 file every character of the format goes in as itself, those without a code-page
// form (中) as well as those with one (é).
TEST(DateStamp, Utf8CharactersOfTheFormat) {
  // The UTF-8 locale makes the file UTF-8, so "中" and "é" are written as their UTF-8 bytes.
  Editor ed({.files = {{"a.txt", "ab\n"}}, .args = {"a.txt"}, .config = "TimeStamp \"中%%é\"\n", .locale = "C.UTF-8"});
  ed.keys("c+2 f2");
  EXPECT_EQ(ed.file("a.txt"), "中%éab\n");
}

TEST(DateStamp, ReadOnlyShowsTheStamp) {
  // In this run the text is not changed. The stamp shows as the warning instead, and the file
  // keeps its one line "ab".
  Editor ed({.files = {{"a.txt", "ab\n"}}, .args = {"a.txt"}, .config = "TimeStamp \"<%Y>\"\n", .program = "wyv"});
  last_warning.clear();
  ed.keys("c+2");
  EXPECT_TRUE(matches(last_warning, "<[0-9]{4}>")) << last_warning;
  EXPECT_EQ(current_lines(), (Lines{"ab"}));
}

TEST(DateStamp, FormatsAreKeptInTheHistory) {
  Editor ed({.files = {{"a.txt", "ab\n"}}, .args = {"a.txt"}});
  ed.keys("s+a+f \"%Y\" enter");
  // The history holds the default format first and the newly entered one after it, while
  // mode.stamp holds the format now in use.
  const std::vector<std::string_view> formats = history_texts(History::Stamps);
  ASSERT_EQ(formats.size(), 2u);
  EXPECT_EQ(formats[0], "%H:%0n  %D, %d %M, %Y");
  EXPECT_EQ(formats[1], "%Y");
  EXPECT_STREQ(mode.stamp, "%Y");
}

}  // namespace
}  // namespace wyr
