// Diff: both texts are read forward in step from a position in each, and the scan stops at the
// first place where they differ. Not a longest-common-subsequence comparison: it finds the next
// difference, the user moves past it and asks for the next.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace wyr {

struct DiffOptions {
  bool all_space = false;      // blanks are skipped wherever they are (implies leading_space)
  bool leading_space = false;  // each line is compared from its first non-blank
  bool blank_lines = false;    // lines of blanks only are skipped
  bool end_of_line = false;    // a line end does not count
  bool ignore_case = false;
  // Asked now and then during a long scan: true stops it (Ctrl-Break). Null: never stops.
  bool (*stop)() = nullptr;
};

// One side of the scan: a line of a file (the end-of-file line has no text), its number and a
// byte offset in it.
struct DiffSide {
  TextLine* line;
  int32_t line_no;
  int col;
  bool tab_is_blank = false;
};

enum class DiffResult {
  Found,    // the sides are at the difference
  Equal,    // both reached their end-of-file lines
  AtEnd,    // a start line is an end-of-file line
  Stopped,  // options.stop said so
};

// Scan from the sides' positions. With Found the sides are where the texts differ (the shorter
// one at its end-of-file line when one text is a prefix of the other).
DiffResult diff_scan(DiffSide& a, DiffSide& b, const DiffOptions& options);

}  // namespace wyr
