// Laying out a menu box and letting the user choose from it.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "config/colours.h"
#include "config/keymap.h"
#include "screen/console.h"
#include "screen/frame.h"
#include "screen/menu.h"
#include "core/command_ids.h"
#include "core/state.h"

namespace wyr {

namespace {

// Builds and runs pop-up menu boxes drawn from arrays of MenuEntry. build_menu runs once per menu:
// it finds the first and last selectable rows, sizes the box, and renders each row into row_text
// with its hotkey letter and right-aligned label. run_menu keeps the box on screen, saves the
// cells beneath it, redraws it on every key, and moves the highlight with keys, the mouse wheel or
// hotkeys. Accepting a pop-out row runs a nested run_menu. When it finishes, run_menu restores the
// saved cells and reports through MenuEnd how the menu ended, so a menu bar can move to a
// neighbouring menu.
constexpr char kHotkeys[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kHotkeyCount = 52;

bool selectable(const MenuEntry& e) { return e.binding >= 0; }

// A label or separator text centred over the row's inner cells.
void centre_inside(std::string& row, std::string_view text) {
  if (row.size() > 2) centre(row, text, row.size() - 2);
}

// The hotkey letter of a row: its place among the selectable rows; 0 after the 52nd.
char hotkey_of(const MenuRecord* m, int row) {
  int k = 0;
  for (int i = 0; i < row; ++i)
    if (selectable(m->items[i])) ++k;
  return k < kHotkeyCount ? kHotkeys[k] : 0;
}

// Draw the box rows with the current item highlighted.
void draw_box(const MenuRecord* m, int row, int col) {
  // The disabled colour is applied first and the highlight after it, so a disabled current row
  // shows MenuItemBad rather than the disabled colour.
  const uint8_t normal = colour_of(Colour::Menu);
  const uint8_t disabled = colour_of(Colour::MenuDisabled);
  for (int i = 0; i < m->count; ++i) {
    const MenuEntry& e = m->items[i];
    put_string(e.row_text, row + i, col, normal);
    const int inner = m->width - 2;
    if (selectable(e) && e.disabled) set_attributes(col + 1, row + i, inner, disabled);
    if (i == m->current && selectable(e))
      set_attributes(col + 1, row + i, inner, colour_of(e.disabled ? Colour::MenuItemBad : Colour::MenuItem));
  }
}

// Moves one selectable row in the given direction, wrapping between first and last. It makes at
// most count tries and returns from unchanged if no other row is selectable.
int step(const MenuRecord* m, int from, int direction) {
  int i = from;
  for (int n = 0; n < m->count; ++n) {
    i += direction;
    if (i > m->last) i = m->first;
    if (i < m->first) i = m->last;
    if (selectable(m->items[i])) return i;
  }
  return from;
}

}  // namespace

// Entry texts may start with a zero byte, as the Make menu's do; that byte is skipped. A null text
// reads as "".
const char* menu_text(const MenuEntry& e) {
  if (!e.text) return "";
  return e.text[0] == 0 ? e.text + 1 : e.text;
}

void build_menu(MenuRecord* m, std::string (*label)(int32_t binding)) {
  m->first = m->last = -1;
  size_t longest_text = 0, longest_label = 0;
  std::vector<std::string> labels(static_cast<size_t>(m->count));
  for (int i = 0; i < m->count; ++i) {
    const MenuEntry& e = m->items[i];
    if (!selectable(e)) continue;
    if (m->first < 0) m->first = i;
    m->last = i;
    longest_text = std::max(longest_text, std::strlen(menu_text(e)));
    if (label) labels[static_cast<size_t>(i)] = label(e.binding);
    longest_label = std::max(longest_label, labels[static_cast<size_t>(i)].size());
  }
  // Titles are non-selectable inner rows whose text starts with a space. That space is dropped
  // when the title is centred, so it counts one cell less toward the width.
  for (int i = 0; i < m->count; ++i) {
    const MenuEntry& e = m->items[i];
    if (!selectable(e) && e.text && i > 0 && i < m->count - 1 && menu_text(e)[0] == ' ')
      longest_text = std::max(longest_text, std::strlen(menu_text(e)) - 1);
  }
  // With no selectable row, first, last and current all become 0, so indexing items stays in
  // range.
  if (m->first < 0) m->first = m->last = 0;
  m->current = m->first;
  // The 9 extra cells cover the two borders, the four-cell " a) " prefix, and the gaps around the
  // label. Example: longest text 19 and no labels gives width 28.
  m->width = static_cast<int>(longest_text + longest_label) + 9;

  std::vector<int> separators;
  for (int i = 1; i < m->count - 1; ++i) {
    const MenuEntry& e = m->items[i];
    // A null text reads as "", so a plain MENU_LINE row becomes a separator, while a titled one
    // does not.
    if (e.binding == MENU_LINE && menu_text(e)[0] != ' ') separators.push_back(i);
  }
  const std::vector<std::string> frame = frame_rows(m->width, m->count, separators);
  for (int i = 0; i < m->count; ++i) {
    MenuEntry& e = m->items[i];
    std::string row = i < static_cast<int>(frame.size()) ? frame[static_cast<size_t>(i)] : std::string();
    const std::string_view text = menu_text(e);
    if (i == 0 || i == m->count - 1) {
      // Border rows.
    } else if (!selectable(e)) {
      centre_inside(row, text.empty() || text[0] != ' ' ? text : text.substr(1));
    } else {
      const char key = hotkey_of(m, i);
      std::string inside = std::string(" ") + (key ? std::string{key, ')'} : std::string("  ")) + " ";
      inside += text;
      const std::string& l = labels[static_cast<size_t>(i)];
      const size_t room = static_cast<size_t>(m->width - 2);
      // Padding puts the label so that it ends one cell before the right border. resize then pads
      // a short row or cuts off a row that is too long.
      if (inside.size() + l.size() + 1 < room) inside.append(room - 1 - inside.size() - l.size(), ' ');
      inside += l;
      inside.resize(room, ' ');
      row.replace(1, room, inside);
    }
    e.row_text = row;
  }
}

int32_t run_menu(MenuRecord* m, int row, int col, MenuEnd* how, MenuBarMove* bar) {
  MenuEnd end = MenuEnd::Abort;
  if (how) *how = end;
  // *how already reads Abort, so an early return still reports an aborted menu.
  if (m->count < 2 || m->width < 2) return -1;
  if (!m->prepared) prepare_menu(m);
  // Keep the box on the screen.
  if (col + m->width > disp.ncols) col = m->width > disp.ncols ? 1 : disp.ncols - 1 - m->width;
  if (col < 0) col = 0;
  // A box that runs off the bottom opens above row when it fits there, and otherwise sits against
  // the bottom. Example: 25 lines, 13 rows, row 20 gives row 7.
  if (row + m->count > disp.nlines) row = m->count < row ? row - m->count : disp.nlines - m->count;
  if (row < 0) row = 0;
  // A current row left over from an earlier run is kept only if it is still a selectable row in
  // range.
  if (m->current < m->first || m->current > m->last || !selectable(m->items[m->current])) m->current = m->first;

  std::vector<Cell> under;
  save_box(under, m->width, m->count, row, col);
  set_cursor(-1, -1);
  // A change of screen size: the box keeps its place in proportion to the screen.
  const ScreenOverlay overlay([&] {
    move_box(&row, &col, m->count, m->width);
    save_box(under, m->width, m->count, row, col);
    draw_box(m, row, col);
    draw_shadow(m->width, m->count, row, col);
    set_cursor(-1, -1);
  }, 0, m->width);  // (a long menu on a short screen shows its top, as when it opened there)
  int32_t result = -1;
  // Accept the current item: its binding, or what its pop-out ends with. false to go on here.
  const auto accept = [&]() {
    const MenuEntry& e = m->items[m->current];
    if (!selectable(e) || e.disabled) return false;
    if (e.binding == MENU_POPOUT) {
      if (!e.popout) return false;
      MenuEnd inner = MenuEnd::Abort;
      // The pop-out opens one row below its item and 5 columns in. Only an aborted pop-out keeps
      // this menu open. Any other ending, including Menu, Left or Right with result -1, closes
      // this menu as well and is passed outward.
      const int32_t picked = run_menu(e.popout, row + m->current + 1, col + 5, &inner, bar);
      if (inner == MenuEnd::Abort) return false;
      end = inner;
      result = picked;
      return true;
    }
    end = MenuEnd::Accept;
    result = e.binding;
    return true;
  };
  for (;;) {
    draw_box(m, row, col);
    draw_shadow(m->width, m->count, row, col);
    const Stroke key = static_cast<Stroke>(read_key());
    // A zero key or Esc leaves end as Abort.
    if (key == 0 || key == key::Esc) break;
    if (key == KEY_MOUSE) {
      const KeyEvent& ev = mouse_event();
      if (ev.mouse == MOUSE_WHEEL_DOWN || ev.mouse == MOUSE_WHEEL_UP) {
        m->current = step(m, m->current, ev.mouse == MOUSE_WHEEL_DOWN ? 1 : -1);
        continue;
      }
      if (ev.mouse != MOUSE_PRESS || ev.button != 0) continue;
      // r and c are relative to the box's top-left border cell, so rows 0 and count-1 are the
      // borders.
      const int r = ev.mouse_row - row, c = ev.mouse_col - col;
      if (r > 0 && r < m->count - 1 && c > 0 && c < m->width - 1) {
        if (!selectable(m->items[r])) continue;
        m->current = r;
        if (accept()) break;
        continue;
      }
      // A click on screen row 0 that title_at maps to a menu index asks the bar to open that menu.
      // Any other click outside the box just aborts.
      const int title = bar && bar->title_at && ev.mouse_row == 0 ? bar->title_at(ev.mouse_col) : -1;
      if (title >= 0) {
        bar->to = title;
        end = MenuEnd::Menu;
      }
      break;  // a click outside the box closes it
    }
    if (key == key::Enter || key == key::PadEnter) {
      if (accept()) break;
      continue;
    }
    if (is_character(key)) {
      if (bar && key >= '0' && key <= '9') {
        // Digits pick bar menus: '1' to '9' give 0 to 8, and '0' gives 9. A digit whose menu
        // bar_menu rejects is ignored.
        const int to = key == '0' ? 9 : static_cast<int>(key - '1');
        if (bar_menu(to)) {
          bar->to = to;
          end = MenuEnd::Menu;
          break;
        }
        continue;
      }
      // strchr also matches the string's terminating zero, so key 0 is rejected separately.
      const char* at = std::strchr(kHotkeys, static_cast<int>(key));
      if (!at || key == 0) continue;
      bool done = false;
      // The first enabled row with that letter is taken. If accepting it fails, as with an aborted
      // pop-out, the menu stays open with that row current.
      for (int i = m->first; i <= m->last; ++i) {
        if (selectable(m->items[i]) && hotkey_of(m, i) == static_cast<char>(key) && !m->items[i].disabled) {
          m->current = i;
          done = accept();
          break;
        }
      }
      if (done) break;
      continue;
    }
    const int command = lookup_key(key);
    if (command == cmd::AbortCommand) break;
    if (command == cmd::Rturn) {
      if (accept()) break;
      continue;
    }
    if (command == cmd::LineDown) m->current = step(m, m->current, 1);
    if (command == cmd::LineUp) m->current = step(m, m->current, -1);
    // Left and right only end the menu when a bar is present; otherwise they do nothing here.
    if (bar && (command == cmd::CharRight || command == cmd::StreamCharRight)) {
      end = MenuEnd::Right;
      break;
    }
    if (bar && (command == cmd::CharLeft || command == cmd::StreamCharLeft)) {
      end = MenuEnd::Left;
      break;
    }
  }
  restore_box(under, m->width, m->count, row, col);
  if (how) *how = end;
  // Only an accepted item returns a binding. Every other ending returns -1, and *how tells which
  // it was.
  return end == MenuEnd::Accept ? result : -1;
}

}  // namespace wyr
