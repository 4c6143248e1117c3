// Helpers for the block tests: the block as a value, and which cells of a row show the block
// colour.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "config/colours.h"
#include "core/state.h"
#include "support/editor.h"

namespace wyr::testing {

struct BlockMarks {
  int type;
  int32_t br;
  int bc;
  int32_t er;
  int ec;
  bool operator==(const BlockMarks&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const BlockMarks& b) {
  return o << "{" << b.type << ", " << b.br << ", " << b.bc << ", " << b.er << ", " << b.ec << "}";
}

inline BlockMarks marks_of(const FileRecord* f) {
  return {f->block_type, f->block_br, f->block_bc, f->block_er, f->block_ec};
}

inline void set_marks(FileRecord* f, const BlockMarks& b) {
  f->block_type = static_cast<int32_t>(b.type);
  f->block_br = b.br;
  f->block_bc = static_cast<int32_t>(b.bc);
  f->block_er = b.er;
  f->block_ec = static_cast<int32_t>(b.ec);
  state.marked = b.type > 0;
  state.marked_file = f;
}

// The first n cells of screen row r: '#' where the block colour is shown, '.' elsewhere.
inline std::string shade(const Editor& ed, int r, int n) {
  std::string s;
  for (int c = 0; c < n; ++c) s += ed.attr(c, r) == co80_colours[Colour::Blocks] ? '#' : '.';
  return s;
}

}  // namespace wyr::testing
