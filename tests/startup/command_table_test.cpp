// The command table as the program gives it to the dispatcher.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/command_names.h"
#include "core/dispatch.h"
#include "startup/command_table.h"

namespace wyr {
namespace {

// The compile-time check proves one row per command; this shows the rows' names are the
// command names the configuration and macro files use.
TEST(CommandTable, EachRowCarriesItsCommandsName) {
  std::set<int> ids;
  for (const CommandRow& r : command_table()) {
    EXPECT_EQ(r.name, command_name(r.id));
    ids.insert(r.id);
  }
  EXPECT_EQ(ids.size(), static_cast<size_t>(LAST_DISPATCHABLE + 1));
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
  install_commands();
  for (const Case& c : cases) EXPECT_EQ(command_row(c.id)->flags, c.flags) << command_name(c.id);

  // How many commands carry each combination: a command left out of a list, or put in a wrong
  // one, changes these.
  std::map<int, int> per_value;
  for (const CommandRow& r : command_table()) ++per_value[r.flags];
  const std::map<int, int> expected = {{0x00, 165}, {0x01, 31}, {0x02, 7}, {0x04, 5}, {0x06, 8},
                                       {0x07, 2},   {0x0E, 12}, {0x0F, 3}, {0x1E, 6}};
  EXPECT_EQ(per_value, expected);
}

}  // namespace
}  // namespace wyr
