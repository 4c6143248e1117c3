// The colour tables: one attribute byte (low four bits foreground, high four bits background)
// for every element of the screen, in a set for colour terminals and a set for monochrome ones.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace wyr {

// The entries of a colour table, in slot order.
enum class Colour : uint8_t {
  FileHeader,
  ModeLine,
  Wrapped,
  SpecialMode,
  CWD,
  MessageLine,
  Text,
  DirtyLine,
  CurLine,
  EndOfFile,
  Blocks,
  Swap,
  Cross,
  Ruler,
  RulerPointer,
  BreakPoint,
  HelpScreen,
  Dialog,
  EditLabel,
  Disabled,
  HilitedFile,
  MenuHeader,
  MenuSelected,
  Menu,
  MenuDisabled,
  MenuItem,
  MenuItemBad,
  Overscan,
};
constexpr int COLOUR_ENTRIES = 28;

struct ColourTable {
  std::array<uint8_t, COLOUR_ENTRIES> attr;
  uint8_t operator[](Colour c) const { return attr[static_cast<size_t>(c)]; }
  uint8_t& operator[](Colour c) { return attr[static_cast<size_t>(c)]; }
};

// The two sets as configured (the configuration file changes them).
extern ColourTable co80_colours;
extern ColourTable mono_colours;
// Their values before any configuration.
extern const ColourTable co80_defaults;
extern const ColourTable mono_defaults;

// Put both sets back to their defaults.
void reset_colours();

// The entry names in alphabetical order (ASCII case ignored), for the configuration reader.
struct ColourName {
  std::string_view name;
  Colour slot;
};
inline constexpr std::array<ColourName, COLOUR_ENTRIES> colour_names{{
    {"Blocks", Colour::Blocks},
    {"BreakPoint", Colour::BreakPoint},
    {"Cross", Colour::Cross},
    {"CurLine", Colour::CurLine},
    {"CWD", Colour::CWD},
    {"Dialog", Colour::Dialog},
    {"DirtyLine", Colour::DirtyLine},
    {"Disabled", Colour::Disabled},
    {"EditLabel", Colour::EditLabel},
    {"EndOfFile", Colour::EndOfFile},
    {"FileHeader", Colour::FileHeader},
    {"HelpScreen", Colour::HelpScreen},
    {"HilitedFile", Colour::HilitedFile},
    {"Menu", Colour::Menu},
    {"MenuDisabled", Colour::MenuDisabled},
    {"MenuHeader", Colour::MenuHeader},
    {"MenuItem", Colour::MenuItem},
    {"MenuItemBad", Colour::MenuItemBad},
    {"MenuSelected", Colour::MenuSelected},
    {"MessageLine", Colour::MessageLine},
    {"ModeLine", Colour::ModeLine},
    {"Overscan", Colour::Overscan},
    {"Ruler", Colour::Ruler},
    {"RulerPointer", Colour::RulerPointer},
    {"SpecialMode", Colour::SpecialMode},
    {"Swap", Colour::Swap},
    {"Text", Colour::Text},
    {"Wrapped", Colour::Wrapped},
}};

// Compare two entry names without regard to ASCII case: <0, 0 or >0.
constexpr int colour_name_compare(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(lower(a[i]));
    unsigned char y = static_cast<unsigned char>(lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

static_assert([] {
  for (size_t i = 1; i < colour_names.size(); ++i)
    if (colour_name_compare(colour_names[i - 1].name, colour_names[i].name) >= 0) return false;
  return true;
}(), "colour_names must stay sorted for the binary search");

// The slot of an entry name without its prefix ("Text", "modeline"), or -1.
int find_colour_entry(std::string_view name);
// The name of a slot as the configuration writes it.
std::string_view colour_entry_name(Colour slot);

// Store an attribute at an entry named with its set's prefix ("co80_Text", "MONO_Ruler").
// Overscan keeps only the low four bits. 0, or -1 when the name is not an entry of either set.
int set_colour_entry(std::string_view prefixed_name, uint8_t attr);

// Choose the current set (disp.colour): the colour set on a colour terminal, else the monochrome
// set; on a colour terminal the border takes the Overscan entry.
void select_colour_set();
// Shows the border (overscan) colour on the display; filled at start-up, may be left null.
extern void (*set_border_colour)(int colour);

// An attribute of the current set (the colour defaults before a set was chosen).
uint8_t colour_of(Colour c);

}  // namespace wyr
