// How long a line may be. Without a LineLimit setting a line holds up to LONGEST_LINE bytes (the
// sum of two lengths still fits in 32 bits); with one, the classic rules hold: the reader splits
// lines at the limit and commands keep lines below the limit plus 16 (1024 gives 1040).
#pragma once

#include <cstdint>

#include "core/records.h"
#include "core/state.h"

namespace wyr {

constexpr int32_t LONGEST_LINE = INT32_MAX / 4 - LINE_SLACK;
// The extra room commands have over the reader's limit.
constexpr int32_t LIMIT_EXTRA = MAX_LINE - SPLIT_LINE;
// The smallest and largest LineLimit the configuration takes (0 aside).
constexpr int32_t LINE_LIMIT_MIN = 80;
constexpr int32_t LINE_LIMIT_MAX = LONGEST_LINE - LIMIT_EXTRA;

inline bool line_limited() { return mode.line_limit > 0; }
// No command makes a line of max_line() characters or more; columns run 0..max_line()-1.
inline int32_t max_line() { return line_limited() ? mode.line_limit + LIMIT_EXTRA : LONGEST_LINE; }
// The reader splits physical lines longer than this.
inline int32_t split_line() { return line_limited() ? mode.line_limit : LONGEST_LINE - LIMIT_EXTRA; }

}  // namespace wyr
