// The PopupRuler command: a ruler laid next to a measured line, moved with the cursor keys
// while the window keeps its own cursor and scroll position.
#include <algorithm>

#include "core/line_limit.h"
#include "config/colours.h"
#include "config/keymap.h"
#include "screen/placement.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/popup_ruler_command.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

namespace {

// Shown centred on the mode line in the HelpScreen colour while the ruler is up; the row's cells
// are saved first and put back at the end.
constexpr const char* kHint = "Arrow keys move ruler, Ctrl+Arrows/Home/End/PgUp/PgDn move window";

// The line number shown on the view's first text row.
int32_t first_shown(const WindowRecord* v) { return v->rline - (v->cline - v->first_row); }

// Scroll the view so that line `first` is on its first text row, the cursor keeping its row.
void show_from(WindowRecord* v, int32_t first) {
  const int rows = text_rows(v);
  const int32_t last_page = v->file_info->length - rows + 1;
  first = std::min<int32_t>(first, std::max<int32_t>(last_page, 0));
  first = std::max<int32_t>(first, 0);
  // The cursor goes to the line that keeps its screen row under the new first line; if that move
  // lands elsewhere, it goes to the first line itself, and its row is then taken from where it
  // landed.
  go_to_line(v, first + (v->cline - v->first_row), true);
  if (v->rline != first + (v->cline - v->first_row)) go_to_line(v, first, true);
  set_row(v, v->first_row + static_cast<int>(v->rline - first));
}

// The view's first column, kept between 0 and 1040 minus the text width.
void set_view_column(WindowRecord* v, int col) {
  // Example: with a limit of 1040 and 80 text columns the first column stays within 0 to 960; a
  // text width above the limit pins it at 0.
  col = std::clamp(col, 0, std::max(0, max_line() - text_width(v)));
  v->bcol = static_cast<int32_t>(col);
}

// The longest line shown in the view.
int longest_shown(const WindowRecord* v) {
  // A copy of the record is walked, so the view's own cursor line stays put; a failed step down
  // ends the scan early, and sentinel lines add no width.
  WindowRecord p = *v;
  go_to_line(&p, std::max<int32_t>(first_shown(v), 0), true);
  int longest = 0;
  for (int r = 0; r < text_rows(v); ++r) {
    int len = 0;
    const char* t = line_text(p.ll, &len);
    if (!is_sentinel(p.ll))
      longest = std::max(longest, text_width(t, len, measure_of(p.file_info)));
    if (!line_step_down(&p, true)) break;
  }
  return longest;
}

// The ruler is drawn after the window, so it lies over the text instead of being painted out by
// it.
void draw_view(WindowRecord* v) {
  place_popup_ruler(v);
  redraw_window(v);
  draw_popup_ruler(v);
}

}  // namespace

int popup_ruler_command(WindowRecord* w, cmd::CommandId) {
  // The ruler needs a text row besides the line it is laid next to; a one-row window gets a
  // warning and the command returns -1.
  if (text_rows(w) < 2) {
    show_warning(WARN_WARNING, w->bottom, "Two lines are required for the popup ruler");
    return -1;
  }
  un_copy_line(w->ll, w, true, true);
  std::vector<Cell> saved_mode_line;
  save_row(disp.mode_line, saved_mode_line);
  fill(' ', disp.ncols, 0, disp.mode_line, colour_of(Colour::HelpScreen));
  const int hint_len = static_cast<int>(std::string_view(kHint).size());
  // Example: the 65-character hint on an 80-column screen starts at column 7; a screen narrower
  // than the hint starts it at column 0.
  put_string(kHint, disp.mode_line, std::max(0, (disp.ncols - hint_len) / 2), colour_of(Colour::HelpScreen));
  set_cursor(-1, -1);

  // Every move below works on this copy, so w keeps its cursor line, row and first column; the
  // flag records whether line numbers were on, so that turning them on here can be undone.
  WindowRecord view = *w;
  const bool numbers_were_on = mode.line_numbers != 0;
  start_popup_ruler(&view);
  draw_view(&view);
  // The view is a copy of the window as it was laid out: a change of screen size ends the ruler
  // (the key read is Esc).
  const ScreenOverlay ends_with_resize(nullptr);

  for (;;) {
    const Stroke k = read_key();
    if (state.stop) break;
    const int c = lookup_key(k);
    if (k == key::Enter || k == key::Esc || c == cmd::Rturn || c == cmd::AbortCommand) break;
    PopupRuler& p = display.popup;
    // Size and first line are read before the key acts, so each move is measured from where the
    // view stood.
    const int rows = text_rows(&view);
    const int width = text_width(&view);
    const int32_t first = first_shown(&view);
    switch (c) {
      case cmd::LineDown:
      case cmd::LineUp: {
        const int32_t last = first + rows - 1;
        if (p.line < first || p.line > last) {
          p.line = p.line < first ? first : last;  // paged away: back onto the view's edge row
        } else if (c == cmd::LineDown && p.line <= view.file_info->length) {
          ++p.line;
          if (p.line > last) show_from(&view, first + 1);
        } else if (c == cmd::LineUp && p.line > 0) {
          --p.line;
          if (p.line < first) show_from(&view, first - 1);
        }
        break;
      }
      case cmd::CharRight:
      case cmd::StreamCharRight:
        if (p.origin < max_line()) {
          // Once the ruler is half the text width into the view, each step right also scrolls one
          // column, so with 80 columns it stays near column 40 of the view.
          if (p.origin - view.bcol >= width / 2)
            set_view_column(&view, view.bcol + 1);
          ++p.origin;
        }
        break;
      case cmd::CharLeft:
      case cmd::StreamCharLeft:
        if (p.origin > 0) {
          --p.origin;
          // Moving left scrolls only when the ruler would pass the view's left edge.
          if (p.origin < view.bcol) set_view_column(&view, view.bcol - 1);
        }
        break;
      case cmd::WordRight: set_view_column(&view, view.bcol + 1); break;
      case cmd::WordLeft: set_view_column(&view, view.bcol - 1); break;
      case cmd::ScreenRight: set_view_column(&view, view.bcol + width); break;
      case cmd::ScreenLeft: set_view_column(&view, view.bcol - width); break;
      case cmd::HalfScreenRight: set_view_column(&view, view.bcol + width / 2); break;
      case cmd::HalfScreenLeft: set_view_column(&view, view.bcol - width / 2); break;
      case cmd::BegOfLine: set_view_column(&view, 0); break;
      // Puts the end of the longest line on screen at the right edge; a line shorter than the
      // width gives a negative column, which is clamped to 0.
      case cmd::EndOfLine: set_view_column(&view, longest_shown(&view) - width); break;
      case cmd::StartOfLine: p.origin = 0; set_view_column(&view, 0); break;
      case cmd::ScreenDown: show_from(&view, first + rows); break;
      case cmd::ScreenUp: show_from(&view, first - rows); break;
      // Half a page rounded up: 20 rows move 10 lines, 21 rows move 11.
      case cmd::HalfScreenDown: show_from(&view, first + (rows - 1) / 2 + 1); break;
      case cmd::HalfScreenUp: show_from(&view, first - ((rows - 1) / 2 + 1)); break;
      case cmd::ScrollDnLine: show_from(&view, first + 1); break;
      case cmd::ScrollUpLine: show_from(&view, first - 1); break;
      case cmd::TopOfFile: show_from(&view, 0); break;
      // The length lies past the last page, so show_from clamps it and the file's end is shown.
      case cmd::EndOfFile: show_from(&view, view.file_info->length); break;
      case cmd::ToggleLineNumbers:
        // Only turns numbers on: the width is one more than the digits of the length (a 1234-line
        // file gives 5), and the text starts that many columns right of the left edge; a second
        // press does nothing.
        if (!mode.line_numbers) {
          mode.line_numbers = 1;
          FileRecord* f = view.file_info;
          f->lnum_width = static_cast<int32_t>(digits(f->length) + 1);
          view.start_col = static_cast<int32_t>(view.left + f->lnum_width);
        }
        break;
      default:
        continue;  // other keys are ignored
    }
    draw_view(&view);
  }

  end_popup_ruler();
  // Numbers turned on while the ruler was up are turned off again, with the file's number width
  // stored negated.
  if (!numbers_were_on && mode.line_numbers) {
    mode.line_numbers = 0;
    w->file_info->lnum_width = static_cast<int32_t>(-w->file_info->lnum_width);
  }
  restore_row(disp.mode_line, saved_mode_line);
  // The file is flagged DIRTY_CURRENT and DIRTY_RULER, because the ruler and the view's moves drew
  // over the window's rows.
  w->file_info->dirty |= DIRTY_CURRENT | DIRTY_RULER;
  return 0;
}

}  // namespace wyr
