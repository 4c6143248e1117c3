/*
 * Checks the colour entry table and the two colour sets, co80 and mono: each entry name leads to
 * its own slot and back, lookups ignore case, both sets have their defaults, and a prefixed name
 * writes into one set only. It also checks that the display's current set follows whether the
 * terminal has colour. The fixture resets state and both tables before each test. Afterwards it
 * resets the tables again and clears disp.colour, so no test sees another's changes.
 */
#include "config/colours.h"

#include <gtest/gtest.h>

#include <set>

#include "core/state.h"

namespace wyr {
namespace {

class ColourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    reset_colours();
  }
  void TearDown() override {
    reset_colours();
    disp.colour = nullptr;
  }
};

// Gathering the slots in a set also proves that the names cover COLOUR_ENTRIES distinct slots and
// that no two names share one.
TEST_F(ColourTest, EveryEntryNameFindsItsOwnSlot) {
  std::set<Colour> slots;
  for (const ColourName& e : colour_names) {
    EXPECT_EQ(find_colour_entry(e.name), static_cast<int>(e.slot)) << e.name;
    EXPECT_EQ(colour_entry_name(e.slot), e.name);
    slots.insert(e.slot);
  }
  EXPECT_EQ(slots.size(), static_cast<size_t>(COLOUR_ENTRIES));
}

// Only a whole name matches: "Tex" and "Texts" fail, and so does a set prefix such as co80_, which
// only set_colour_entry takes.
TEST_F(ColourTest, LookupIgnoresCaseAndRejectsOtherNames) {
  struct Case {
    const char* name;
    int slot;
  } cases[] = {
      {"text", static_cast<int>(Colour::Text)},
      {"MODELINE", static_cast<int>(Colour::ModeLine)},
      {"cwd", static_cast<int>(Colour::CWD)},
      {"cross", static_cast<int>(Colour::Cross)},
      {"menuitembad", static_cast<int>(Colour::MenuItemBad)},
      {"Menu", static_cast<int>(Colour::Menu)},
      {"Texts", -1},
      {"Tex", -1},
      {"", -1},
      {"co80_Text", -1},  // the prefix is not part of an entry name
  };
  for (const Case& c : cases) EXPECT_EQ(find_colour_entry(c.name), c.slot) << c.name;
}

TEST_F(ColourTest, DefaultsOfBothSets) {
  struct Case {
    Colour slot;
    uint8_t co80, mono;
  } cases[] = {
      {Colour::FileHeader, 0x4B, 0x70}, {Colour::ModeLine, 0x6F, 0x70}, {Colour::Text, 0x17, 0x07},
      {Colour::DirtyLine, 0x1E, 0x0F},  {Colour::Cross, 0x10, 0x70},    {Colour::HelpScreen, 0x30, 0x07},
      {Colour::MenuItemBad, 0x28, 0x70}, {Colour::Overscan, 0x01, 0x00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(co80_colours[c.slot], c.co80) << colour_entry_name(c.slot);
    EXPECT_EQ(mono_colours[c.slot], c.mono) << colour_entry_name(c.slot);
  }
}

TEST_F(ColourTest, SettingByPrefixedNameStoresIntoThatSetOnly) {
  EXPECT_EQ(set_colour_entry("co80_Text", 0x1F), 0);
  EXPECT_EQ(co80_colours[Colour::Text], 0x1F);
  EXPECT_EQ(mono_colours[Colour::Text], 0x07);

  EXPECT_EQ(set_colour_entry("MONO_ruler", 0x70), 0);
  EXPECT_EQ(mono_colours[Colour::Ruler], 0x70);
  EXPECT_EQ(co80_colours[Colour::Ruler], 0x02);

  // Overscan keeps only its low four bits, so 0x3F is stored as 0x0F.
  EXPECT_EQ(set_colour_entry("co80_Overscan", 0x3F), 0);  // only the low four bits
  EXPECT_EQ(co80_colours[Colour::Overscan], 0x0F);

  // A name with an empty entry part, an unknown entry, an unknown prefix or no prefix at all
  // returns -1 and leaves the co80 table as it was.
  const ColourTable before = co80_colours;
  for (const char* bad : {"co80_", "co80_Nothing", "cga_Text", "Text", "mono"})
    EXPECT_EQ(set_colour_entry(bad, 0x11), -1) << bad;
  EXPECT_EQ(co80_colours.attr, before.attr);
}

// select_colour_set points disp.colour at co80_colours for a colour terminal and at mono_colours
// otherwise, and colour_of answers from the chosen set. So the mono Text entry set first is seen
// only once mono is chosen.
TEST_F(ColourTest, CurrentSetFollowsTheTerminal) {
  set_colour_entry("mono_Text", 0x70);
  disp.is_colour = 1;
  select_colour_set();
  EXPECT_EQ(disp.colour, &co80_colours);
  EXPECT_EQ(colour_of(Colour::Text), 0x17);  // a monochrome entry changes nothing in colour

  disp.is_colour = 0;
  select_colour_set();
  EXPECT_EQ(disp.colour, &mono_colours);
  EXPECT_EQ(colour_of(Colour::Text), 0x70);
}

}  // namespace
}  // namespace wyr
