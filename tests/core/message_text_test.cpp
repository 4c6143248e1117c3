// Texts of messages: names shown as text, cut to a width.
#include "core/message_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/state.h"

namespace wyr {
namespace {

TEST(NameAsText, UnreadableBytesBecomeEscapesInAUtf8Locale) {
  struct Case {
    std::string name;
    const char* utf8;   // as shown in a UTF-8 locale
  };
  const Case cases[] = {
      {"plain.txt", "plain.txt"},
      {"ünïcode-ñame.txt", "ünïcode-ñame.txt"},
      {"中文.txt", "中文.txt"},
      {"bad\xFFname", "bad\\xFFname"},
      {"cut\xC3", "cut\\xC3"},                       // a character's first byte alone
      {"over\xC0\xAF", "over\\xC0\\xAF"},            // an overlong form
      {"tab\there", "tab\\x09here"},                  // a control character
      {"c1\xC2\x85", "c1\\xC2\\x85"},                // a C1 control, both its bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(name_as_text(c.name, true), c.utf8) << c.name;
    EXPECT_EQ(name_as_text(c.name, false), c.name) << c.name;
  }
}


// A name carried by a message shows its stray bytes as escapes in a UTF-8 locale.
TEST(BuildMessage, NamesNotUtf8ShowAsEscapes) {
  const bool before = state.locale_utf8;
  state.locale_utf8 = true;
  EXPECT_EQ(build_message("File ", "bad\xFFname", " not found", false), "File bad\\xFFname not found");
  EXPECT_EQ(build_message("File ", "ünïcode", " not found", false), "File ünïcode not found");
  state.locale_utf8 = false;
  EXPECT_EQ(build_message("File ", "bad\xFFname", " not found", false), "File bad\xFFname not found");
  state.locale_utf8 = before;
}

}  // namespace
}  // namespace wyr
