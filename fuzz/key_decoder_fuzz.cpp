// Terminal bytes into the key decoder, in pieces cut where the input says, with the reader's
// settling in between: whatever comes, the decoder must neither crash nor stall nor hold on to
// bytes after settling.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyr::KeyDecoder d;
  // The first byte chooses the piece size (0: all at once) and whether to settle between pieces.
  const size_t piece = size > 0 ? (data[0] & 0x3F) : 0;
  const bool settle_between = size > 0 && (data[0] & 0x40);
  const bool breaks_between = size > 0 && (data[0] & 0x80);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  if (!rest.empty()) rest.remove_prefix(1);
  size_t events = 0;
  while (!rest.empty()) {
    const size_t n = piece == 0 || piece > rest.size() ? rest.size() : piece;
    d.feed(rest.substr(0, n));
    rest.remove_prefix(n);
    if (settle_between) d.settle();
    if (breaks_between) d.take_breaks();
    wyr::KeyEvent ev;
    while (d.next(&ev)) ++events;
  }
  d.settle();
  wyr::KeyEvent ev;
  while (d.next(&ev)) ++events;
  d.take_untypeable();
  // Settled with no paste open, nothing may be held back; a key for every byte at most (plus
  // the paste markers a sequence may give without a key).
  if (d.holding() && !d.in_paste()) __builtin_trap();
  if (events > size + 2) __builtin_trap();
  return 0;
}
