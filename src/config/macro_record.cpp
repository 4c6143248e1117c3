#include "config/macro_record.h"

#include "core/memory.h"

namespace wyr {

MacroRecord* new_macro() { return static_cast<MacroRecord*>(mem::alloc_zeroed(sizeof(MacroRecord))); }

int set_macro_strokes(MacroRecord* m, const Stroke* strokes, int n) {
  if (n < 0 || n > INT16_MAX) return -1;
  Stroke* array = nullptr;
  if (n > 1) {
    int err = 0;
    array = static_cast<Stroke*>(mem::alloc(sizeof(Stroke) * static_cast<size_t>(n), &err));
    if (!array) return -1;
    mem::copy_bytes(array, strokes, sizeof(Stroke) * static_cast<size_t>(n));
  }
  mem::free(m->strokes);
  m->strokes = array;
  m->single = n == 1 ? strokes[0] : 0;
  m->count = static_cast<int16_t>(n);
  return 0;
}

void free_macro(MacroRecord* m) {
  if (!m) return;
  mem::free(m->strokes);
  mem::free(m);
}

}  // namespace wyr
