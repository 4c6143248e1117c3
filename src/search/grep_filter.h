// The quick look a grep takes at a file before loading it: the file is read in large blocks and
// searched for the pattern's bytes (or, for an expression, for a piece of text every match must
// hold). A file without them cannot match and is not loaded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wyr {

class GrepFilter {
 public:
  // No filter: every file may match.
  GrepFilter() = default;
  // A filter for the bytes of needle compared through map (256 entries: the case mode's
  // comparison table); an empty needle filters nothing.
  GrepFilter(std::string_view needle, const uint8_t* map);

  // Whether the file may hold a match: false only when it was read to its end without finding
  // the bytes. A file that cannot be read may match (the loader tells what is wrong).
  bool may_match(const char* path) const;
  // The same for bytes in memory.
  bool holds(const char* data, size_t n) const;
  bool active() const { return !needle_.empty(); }
  // The first place in data[0..n) where the needle starts, or n.
  size_t find(const uint8_t* data, size_t n) const;

 private:
  std::string needle_;     // compared form (through the map)
  uint8_t map_[256]{};
  bool exact_ = true;      // the map changes no byte of interest: a plain byte search
  size_t anchor_ = 0;      // the needle's byte searched first (the rarest by a rough table)
  uint8_t anchor_bytes_[2]{};  // the bytes that compare equal to it (one or two)
  int anchor_count_ = 1;
};

}  // namespace wyr
