/*
 * Hands each change to a file's lines on to the followers filled into line_followers. A null
 * follower is skipped, and so is a report with a zero count (for moves and syntax, also a negative
 * one).
 */
#include "text/line_changes.h"

#include "text/lines.h"

namespace wyr {

LineFollowers line_followers;

void lines_changed(WindowRecord* w, int32_t line, int col, int32_t count, LineChange why) {
  if (count == 0) return;
  // The block's marks hear of a change before the places do.
  if (line_followers.block_lines) line_followers.block_lines(w, line, col, count, why);
  if (line_followers.places) line_followers.places(w, line, col, count, why);
}

void block_lines_changed(WindowRecord* w, int32_t line, int32_t count, LineChange why, int col) {
  if (count != 0 && line_followers.places) line_followers.places(w, line, col, count, why);
}

void block_lines_moved(WindowRecord* w, int32_t first, int32_t count, int32_t after) {
  if (count > 0 && line_followers.places_moved) line_followers.places_moved(w, first, count, after);
}

void settle_places() {
  if (line_followers.places_settle) line_followers.places_settle();
}

void chars_changed(FileRecord* f, int32_t line, int col, int count) {
  if (count != 0 && line_followers.block_chars) line_followers.block_chars(f, line, col, count);
}

void syntax_changed(FileRecord* f, TextLine* first, int32_t count) {
  // Nothing is sent for a null first line or for a sentinel line.
  if (line_followers.syntax && count > 0 && first && !is_sentinel(first)) line_followers.syntax(f, first, count);
}

}  // namespace wyr
