/*
 * Checks the command name table: find_command matches whole names without regard to case, several
 * ids have a second name, the list is in strictly increasing compare_keywords order and reachable
 * in lower case, and command_name returns each id's first name.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "core/command_names.h"

namespace wyr {
namespace {

TEST(CommandNames, FindIgnoresCaseAndKnowsSecondNames) {
  struct Case {
    const char* name;
    int id;
  };
  // Second names share the first name's id (CopyWord is 3 like NextLine); a near miss, an inner or
  // trailing space or an empty string gives -1.
  const Case cases[] = {
      {"NextLine", 3},    {"nextline", 3},  {"NEXTLINE", 3},       {"CopyWord", 3},
      {"copystring", 4},  {"BegNextLine", 4}, {"PlayBack", 121},   {"Macro", 121},
      {"Null", 0},        {"AbortCommand", 240}, {"TwoCharKey", 239}, {"toggleQuickEdit", 238},
      {"SetMark1", 114},  {"BlockRot13", 91},
      {"", -1},           {"NextLin", -1},  {"NextLines", -1},     {"Next Line", -1},
      {"NextLine ", -1},  {"Macro1", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(find_command(c.name), c.id) << c.name;
}

TEST(CommandNames, ListIsSortedAndNamesEveryCommand) {
  // 244 names for 241 ids: three ids each have two names.
  ASSERT_EQ(command_names.size(), 244u);
  std::map<int, int> names_per_id;
  for (size_t i = 0; i < command_names.size(); ++i) {
    if (i > 0) {
      // Strictly increasing, so no two names compare equal.
      EXPECT_LT(compare_keywords(command_names[i - 1].name, command_names[i].name), 0) << i;
    }
    ++names_per_id[command_names[i].id];
    // Every entry is reachable by the search, in either case.
    std::string lower(command_names[i].name);
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(find_command(lower), command_names[i].id) << lower;
  }
  ASSERT_EQ(names_per_id.size(), 241u);
  for (auto [id, count] : names_per_id)
    EXPECT_EQ(count, id == cmd::NextLine || id == cmd::BegNextLine || id == cmd::Macro ? 2 : 1) << id;
}

TEST(CommandNames, FirstNameOfEachId) {
  // Every id from 0 below COMMAND_COUNT has a name that finds it again.
  for (int id = 0; id < cmd::COMMAND_COUNT; ++id) EXPECT_EQ(find_command(command_name(id)), id) << id;
  EXPECT_EQ(command_name(cmd::NextLine), "NextLine");
  EXPECT_EQ(command_name(cmd::BegNextLine), "BegNextLine");
  EXPECT_EQ(command_name(cmd::Macro), "Macro");
  EXPECT_EQ(command_name(cmd::AbortCommand), "AbortCommand");
  // Ids outside the table have an empty name.
  EXPECT_EQ(command_name(-1), "");
  EXPECT_EQ(command_name(cmd::COMMAND_COUNT), "");
}


}  // namespace
}  // namespace wyr
