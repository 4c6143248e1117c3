/*
 * Holds the two configurable attribute tables, each initialised from its constant defaults, and
 * the name lookups the configuration reader uses to change them. set_colour_entry picks a table by
 * its name prefix and finds the slot by binary search in colour_names before storing the byte
 * there. select_colour_set then points disp.colour at one of the two tables, and colour_of reads
 * through that pointer. Until a set is chosen, colour_of reads from the colour defaults.
 */
#include "config/colours.h"

#include <algorithm>

#include "core/state.h"

namespace wyr {

const ColourTable co80_defaults{{
    0x4B, 0x6F, 0x03, 0xE4, 0x6F, 0x4F, 0x17, 0x1E, 0x1F, 0x12, 0x71, 0x5F, 0x10, 0x02,
    0x0A, 0x5F, 0x30, 0x70, 0x79, 0x78, 0x5F, 0x30, 0x3E, 0x70, 0x78, 0x2F, 0x28, 0x01,
}};

const ColourTable mono_defaults{{
    0x70, 0x70, 0x07, 0x0F, 0x07, 0x01, 0x07, 0x0F, 0x0F, 0x01, 0x70, 0x7F, 0x70, 0x70,
    0x7F, 0x7F, 0x07, 0x07, 0x0F, 0x01, 0x70, 0x70, 0x07, 0x07, 0x01, 0x70, 0x70, 0x00,
}};

void (*set_border_colour)(int colour);

ColourTable co80_colours = co80_defaults;
ColourTable mono_colours = mono_defaults;

void reset_colours() {
  co80_colours = co80_defaults;
  mono_colours = mono_defaults;
}

int find_colour_entry(std::string_view name) {
  // The binary search depends on colour_names staying sorted without regard to case, so "modeline"
  // finds ModeLine. The value returned is the entry's slot, not its position in colour_names.
  auto it = std::lower_bound(colour_names.begin(), colour_names.end(), name,
                             [](const ColourName& e, std::string_view n) { return colour_name_compare(e.name, n) < 0; });
  if (it != colour_names.end() && colour_name_compare(it->name, name) == 0) return static_cast<int>(it->slot);
  return -1;
}

std::string_view colour_entry_name(Colour slot) {
  for (const ColourName& e : colour_names)
    if (e.slot == slot) return e.name;
  return {};
}

int set_colour_entry(std::string_view prefixed_name, uint8_t attr) {
  ColourTable* table = nullptr;
  std::string_view rest;
  // The prefix is compared without regard to case. The size test rejects a bare prefix with
  // nothing after it.
  if (prefixed_name.size() > 5 && colour_name_compare(prefixed_name.substr(0, 5), "co80_") == 0) {
    table = &co80_colours;
    rest = prefixed_name.substr(5);
  } else if (prefixed_name.size() > 5 && colour_name_compare(prefixed_name.substr(0, 5), "mono_") == 0) {
    table = &mono_colours;
    rest = prefixed_name.substr(5);
  } else {
    return -1;
  }
  int slot = find_colour_entry(rest);
  if (slot < 0) return -1;
  // Only Overscan is trimmed to its low four bits. Every other slot stores the full byte.
  if (static_cast<Colour>(slot) == Colour::Overscan) attr &= 0x0F;
  table->attr[static_cast<size_t>(slot)] = attr;
  return 0;
}

void select_colour_set() {
  disp.colour = disp.is_colour ? &co80_colours : &mono_colours;
  // Only a colour terminal gets a border, and only when the display filled in the hook.
  if (disp.is_colour && set_border_colour) set_border_colour(co80_colours[Colour::Overscan] & 0x0F);
}

uint8_t colour_of(Colour c) { return disp.colour ? (*disp.colour)[c] : co80_defaults[c]; }

}  // namespace wyr
