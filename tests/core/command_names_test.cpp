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
  ASSERT_EQ(command_names.size(), 244u);
  std::map<int, int> names_per_id;
  for (size_t i = 0; i < command_names.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(compare_keywords(command_names[i - 1].name, command_names[i].name), 0) << i;
    }
    ++names_per_id[command_names[i].id];
    // Every entry is reachable by the search, in either case.
    std::string lower(command_names[i].name);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(find_command(lower), command_names[i].id) << lower;
  }
  ASSERT_EQ(names_per_id.size(), 241u);
  for (auto [id, count] : names_per_id)
    EXPECT_EQ(count, id == cmd::NextLine || id == cmd::BegNextLine || id == cmd::Macro ? 2 : 1) << id;
}

TEST(CommandNames, FirstNameOfEachId) {
  for (int id = 0; id < cmd::COMMAND_COUNT; ++id) EXPECT_EQ(find_command(command_name(id)), id) << id;
  EXPECT_EQ(command_name(cmd::NextLine), "NextLine");
  EXPECT_EQ(command_name(cmd::BegNextLine), "BegNextLine");
  EXPECT_EQ(command_name(cmd::Macro), "Macro");
  EXPECT_EQ(command_name(cmd::AbortCommand), "AbortCommand");
  EXPECT_EQ(command_name(-1), "");
  EXPECT_EQ(command_name(cmd::COMMAND_COUNT), "");
}

TEST(CommandFlags, SpotChecksAndCountsPerValue) {
  struct Case {
    cmd::CommandId id;
    uint8_t flags;
  };
  const Case cases[] = {
      {cmd::Null, 0x01},          {cmd::Rturn, 0x01},         {cmd::ToggleDraw, 0x01},
      {cmd::Revert, 0x01},        {cmd::LineDown, 0x00},      {cmd::Help, 0x00},
      {cmd::ToggleReadOnly, 0x00}, {cmd::FillBlock, 0x02},    {cmd::BorderBlockEx, 0x02},
      {cmd::BlockEmailReply, 0x04}, {cmd::SortBoxBlock, 0x06}, {cmd::BlockUndent, 0x06},
      {cmd::OverlayBlock, 0x07},  {cmd::SwapBlock, 0x07},     {cmd::DeleteBlock, 0x0E},
      {cmd::BlockUnComment, 0x0E}, {cmd::CopyBlock, 0x0F},    {cmd::MoveBlock, 0x0F},
      {cmd::BlockToFile, 0x1E},   {cmd::MoveMark, 0x1E},      {cmd::PrintBlock, 0x00},
      {cmd::ToggleQuickEdit, 0x00},
  };
  for (const Case& c : cases) EXPECT_EQ(command_flags[static_cast<size_t>(c.id)], c.flags) << command_name(c.id);

  // How many commands carry each combination: a command left out of a list, or put in a wrong
  // one, changes these.
  std::map<int, int> per_value;
  for (uint8_t f : command_flags) ++per_value[f];
  const std::map<int, int> expected = {{0x00, 165}, {0x01, 31}, {0x02, 7}, {0x04, 5}, {0x06, 8},
                                       {0x07, 2},   {0x0E, 12}, {0x0F, 3}, {0x1E, 6}};
  EXPECT_EQ(per_value, expected);
}

}  // namespace
}  // namespace wyr
