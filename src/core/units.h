// Three ways of counting along a line that must not be mixed:
//
// - ByteOffset: the position of a byte in the text of a line as stored (or as the line buffer
//   holds it). A tab character is one byte.
// - DisplayColumn: the column of the text as it is shown, tabs reaching the next stop where the
//   file counts them (inflate_tabs not 0). Column 0 is the line's first character, whatever the
//   window scrolled to.
// - ScreenColumn: a column of the terminal.
//
// Each is a small value type: it is made explicitly from a number, gives the number back only
// through value(), compares with its own kind, moves by a count (offset + 3) and gives a count as
// the difference of two of its own kind. Nothing converts between kinds except the tab mapping
// (text/tabs.h: index_to_column, column_to_index) and the movement helpers built on it
// (edit/movement.h: index_to_shown_column, shown_column_to_index, shown_width; go_to_column
// places a display column on the screen).
//
// The records keep plain integers. What their column fields hold:
//   WindowRecord::rcol, bcol, Marker::rcol, bcol   DisplayColumn (real column, left-edge
//                                                 column)
//   WindowRecord::ccol, start_col, left, right,    ScreenColumn
//   Marker::ccol
//   FileRecord::block_bc, block_ec              DisplayColumn (block_ec -1: a stream that ends
//                                               with its whole end line)
//   LineBuffer::line_buff_len, TextLine::len    a length in bytes: the ByteOffset just past the
//                                               end
#pragma once

#include <compare>

namespace wyr {

template <class Tag>
class Unit {
 public:
  constexpr Unit() = default;
  constexpr explicit Unit(int v) : v_(v) {}

  constexpr int value() const { return v_; }

  constexpr auto operator<=>(const Unit&) const = default;

  // Moving by a count stays in the same unit.
  constexpr Unit operator+(int n) const { return Unit(v_ + n); }
  constexpr Unit operator-(int n) const { return Unit(v_ - n); }
  constexpr Unit& operator+=(int n) {
    v_ += n;
    return *this;
  }
  constexpr Unit& operator-=(int n) {
    v_ -= n;
    return *this;
  }
  constexpr Unit& operator++() {
    ++v_;
    return *this;
  }
  constexpr Unit& operator--() {
    --v_;
    return *this;
  }
  // The distance between two positions of one kind is a plain count.
  constexpr int operator-(const Unit& o) const { return v_ - o.v_; }

 private:
  int v_ = 0;
};

template <class Tag>
constexpr Unit<Tag> operator+(int n, Unit<Tag> u) {
  return u + n;
}

template <class Tag>
constexpr Unit<Tag> min(Unit<Tag> a, Unit<Tag> b) {
  return b < a ? b : a;
}
template <class Tag>
constexpr Unit<Tag> max(Unit<Tag> a, Unit<Tag> b) {
  return a < b ? b : a;
}

struct ByteOffsetTag;
struct DisplayColumnTag;
struct ScreenColumnTag;

using ByteOffset = Unit<ByteOffsetTag>;
using DisplayColumn = Unit<DisplayColumnTag>;
using ScreenColumn = Unit<ScreenColumnTag>;

}  // namespace wyr
