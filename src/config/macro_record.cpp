/*
 * Creates macro records, replaces their strokes all or nothing, and defers deleting a held record
 * until its last hold ends.
 */
#include "config/macro_record.h"

#include <new>

namespace wyr {

MacroRecord* new_macro() { return new (std::nothrow) MacroRecord(); }

int set_macro_strokes(MacroRecord* m, const Stroke* strokes, int n) {
  if (n < 0 || n > INT16_MAX) return -1;
  std::vector<Stroke> array;
  // Zero or one stroke leaves the vector empty; with n of 0 the strokes pointer is never read.
  if (n > 1) {
    try {
      array.assign(strokes, strokes + n);
    } catch (const std::bad_alloc&) {
      return -1;
    }
  }
  m->strokes.swap(array);
  m->single = n == 1 ? strokes[0] : 0;
  m->count = static_cast<int32_t>(n);
  return 0;
}

void free_macro(MacroRecord* m) {
  if (!m) return;
  if (m->holds > 0) {
    m->released = true;
    return;
  }
  delete m;
}

void hold_macro(MacroRecord* m) {
  if (m) ++m->holds;
}

void unhold_macro(MacroRecord* m) {
  if (!m || m->holds <= 0) return;
  if (--m->holds == 0 && m->released) delete m;
}

}  // namespace wyr
