// The mode line at the foot of the screen, field by field, the status word, the marker digits,
// and the current-directory line at the top.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/keymap.h"
#include "platform/files.h"
#include "screen/console.h"
#include "screen/display.h"
#include "core/state.h"
#include "core/utf8.h"
#include "text/lines.h"
#include "text/tabs.h"

namespace wyr {

namespace {

// Draws the mode line at the foot of the screen field by field, at columns from mode_col, and the
// current-directory line in row 0. Every drawing function returns at once while
// state.screen_display is 0. show_status_word still records its word in that case. draw_mode_line
// clears the whole line and then calls the field functions. While recording, the recorder's text
// replaces the tabs, indent, case and sync fields, and those three later fields refuse to draw.
// The status word and the marker digits take turns: the digits are drawn only while no status word
// is shown, and clearing the word redraws them.
uint8_t mode_attr() { return colour_of(Colour::ModeLine); }
uint8_t special_attr() { return colour_of(Colour::SpecialMode); }

bool drawing() { return state.screen_display != 0; }

// Write a field of the mode line.
void put(std::string_view text, int col, uint8_t a) { put_field(text, col, disp.mode_line, a); }
void blank(int col, int count) { fill(' ', count, col, disp.mode_line, mode_attr()); }

// A number left-aligned in a field of n cells.
std::string left_aligned(long long v, int n) {
  // Pads but never truncates: 1234 in a field of 3 stays "1234".
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < n) s.append(static_cast<size_t>(n) - s.size(), ' ');
  return s;
}

// A window's own file takes precedence; without a window, state.file is used.
const FileRecord* current_file() { return state.window ? state.window->file_info : state.file; }

// The recorder's line once started: "Recording", then the room left from column 32.
constexpr std::string_view avail_strokes = "  Avail strokes =      ";
// The remaining-strokes number is written at this fixed column, over the blank end of
// avail_strokes.
constexpr int avail_number_col = 50;

constexpr std::string_view status_words[STATUS_WORD_COUNT] = {
    "          ", "wrapped...", "searching ", "replacing ", "diffing...", "Next Key..", "undo one  ",
    "undo group", "undo place", "undo move ", "tallying..", "changed...", "sorting...",
};

}  // namespace

std::string_view status_word_text(int index) {
  // Out-of-range indices read as the blank word rather than failing.
  return index >= 0 && index < STATUS_WORD_COUNT ? status_words[index] : status_words[0];
}

void draw_counts_field() {
  if (!drawing()) return;
  blank(mode_col::counts, 10);
  if (mode.graphic_set > 0) {
    std::string text = "Graphic ?";
    // The field shows "Graphic " and the first character of the set's name, or '?' for a set
    // number beyond GRAPHIC_SETS.
    text.back() = static_cast<char>(mode.graphic_set <= GRAPHIC_SETS ? graphic_sets[mode.graphic_set - 1][0] : '?');
    put(text, mode_col::counts, special_attr());
    return;
  }
  put("F=   W=", mode_col::counts, mode_attr());
  // Counts sit at offsets 2 and 7, after "F=" and "W=", each padded to three cells.
  put(left_aligned(state.file_count, 3), mode_col::counts + 2, mode_attr());
  put(left_aligned(state.window_count, 3), mode_col::counts + 7, mode_attr());
}

void draw_memory_field() {
  if (!drawing()) return;
  blank(mode_col::memory, 10);
  // Values 1 to 3 name the cursor-update direction in place of the memory figure.
  if (mode.cursor_update >= 1 && mode.cursor_update <= 3) {
    static constexpr std::string_view names[] = {"Left", "Down", "Up"};
    put(names[mode.cursor_update - 1], mode_col::memory, special_attr());
    return;
  }
  put("m=", mode_col::memory, mode_attr());
  // The figure is limited to the cells up to mode_col::memory + 9.
  put_field(memory_text(memory_left()), mode_col::memory + 2, disp.mode_line, mode_attr(), mode_col::memory + 9);
}

std::string memory_text(uint64_t bytes) {
  // Example: 100 MiB gives "100M", 2 MiB gives "2048k", and exactly 1048576 bytes is shown in
  // full.
  if (bytes > 64ull * 1048576) return std::to_string(bytes / 1048576) + "M";
  if (bytes > 1048576) return std::to_string(bytes / 1024) + "k";
  return std::to_string(bytes);
}

void draw_tabs_field() {
  if (!drawing()) return;
  if (mode.recording) {
    draw_recording_field();
    return;
  }
  blank(mode_col::tabs, 10);
  const FileRecord* f = current_file();
  std::string text = "Tabs=";
  text += mode.smart_tab ? 'S' : 'F';
  const int inflate = f ? f->inflate_tabs : mode.inflate_tabs;
  text += inflate == 1 ? 'I' : inflate == 2 ? 'R' : 'D';
  // The size shown follows the tab mode: ptab_size with smart tabs, ltab_size otherwise. Each
  // value comes from the file when there is one. Example: smart tabs, inflate 1 and size 4 give
  // "Tabs=SI4".
  const int size = mode.smart_tab ? (f ? f->ptab_size : mode.ptab_size) : (f ? f->ltab_size : mode.ltab_size);
  text += left_aligned(size, 3);
  put(text, mode_col::tabs, mode_attr());
}

void draw_recording_field() {
  if (!drawing() || !mode.recording) return;
  blank(mode_col::tabs, 10);
  put("Recording", mode_col::tabs, special_attr());
  // The recorder's text runs into the wrap field's first cell; the wrap field keeps it.
  put_field(avail_strokes, mode_col::indent, disp.mode_line, mode_attr(), mode_col::wrap - 1);
  if (display_sources.macro_room)
    put(std::to_string(display_sources.macro_room()), avail_number_col, mode_attr());
}

void draw_indent_field() {
  // Not drawn while recording, because the recorder's text covers this stretch of the line.
  if (!drawing() || mode.recording) return;
  put(mode.indent ? "Indent" : "      ", mode_col::indent, mode_attr());
}

void draw_case_field() {
  if (!drawing() || mode.recording) return;
  put(mode.search_case == 2 ? "Match " : "Ignore", mode_col::search_case, mode_attr());
}

void draw_sync_field() {
  if (!drawing() || mode.recording) return;
  put(mode.sync ? "Sync" : "    ", mode_col::sync, mode_attr());
}

void draw_wrap_field() {
  if (!drawing()) return;
  put(mode.word_wrap == 1 ? "FW" : mode.word_wrap == 2 ? "DW" : "  ", mode_col::wrap, mode_attr());
}

void draw_char_field(const WindowRecord* w) {
  if (!drawing()) return;
  // The field is left alone while window sizing, swap choice, incremental search or a popup is
  // active.
  if (display.sizing_window || display.choosing_swap || display.isearch || display.popup.line >= 0) return;
  if (mode.draw_mode) {
    put("Draw ", mode_col::character, special_attr());
    return;
  }
  if (!w || !w->ll) return;
  const FileRecord* f = w->file_info;
  int len = 0;
  const char* text = line_text(w->ll, &len);
  int index = w->rcol;
  // The window's display column is turned into a byte index. On a sentinel line rcol is used as it
  // stands; later branches do not read text there.
  if (!is_sentinel(w->ll)) index = column_to_index(text, len, DisplayColumn(w->rcol), measure_of(f)).value();
  std::string field;
  const utf8::Decoded d = f->utf8 && !is_sentinel(w->ll) && index < len ? utf8::decode(text, len, index) : utf8::Decoded{0, 1, false};
  if (d.valid && d.cp >= 0x80) {
    // A character of a UTF-8 line: itself and its code point, in six cells at most.
    char hex[12];
    const int width = utf8::char_width(d.cp);
    // A two-cell character drops the '=' so that it still fits six cells. Example: one-cell U+00E9
    // gives its bytes then "=e9x" and a space, and two-cell U+4E2D gives its bytes then "4e2d".
    std::snprintf(hex, sizeof hex, d.cp < 0x1000 ? "=%xx" : width == 2 ? "%x" : "=%x", static_cast<unsigned>(d.cp));
    field.assign(text + index, static_cast<size_t>(d.len));
    field += hex;
    field.append(static_cast<size_t>(std::max(0, 6 - width - static_cast<int>(std::strlen(hex)))), ' ');
  } else if (!is_sentinel(w->ll) && index < len) {
    const uint8_t c = static_cast<uint8_t>(text[index]);
    char hex[8];
    // A single byte shows as itself and its hex, as in "A=41x", five cells.
    std::snprintf(hex, sizeof hex, "=%02xx", c);
    field = std::string(1, static_cast<char>(c)) + hex;
  } else if (!is_sentinel(w->ll) && index == len) {
    field = " =EOL";
  } else {
    field = " =   ";
  }
  // What a wider field of a UTF-8 character left is cleared.
  if (f->utf8 && field.size() == 5 && !(d.valid && d.cp >= 0x80)) field += ' ';
  put(field, mode_col::character, mode_attr());
}

void draw_trailing_field() {
  if (!drawing()) return;
  put(mode.trailing ? "T" : " ", mode_col::trailing, mode_attr());
}

void draw_control_z_field() {
  if (!drawing()) return;
  put(mode.control_z ? "Z" : " ", mode_col::control_z, mode_attr());
}

void draw_insert_field() {
  if (!drawing()) return;
  put(mode.insert ? "i" : "o", mode_col::insert, mode_attr());
  // Cursor shapes 4 and 3 from disp.cursor_shape are used for insert and overwrite.
  set_cursor_shape(disp.cursor_shape[mode.insert ? 4 : 3]);
}

void draw_marker_digits(const WindowRecord* w) {
  if (!drawing() || !w || display.status_word != STATUS_NONE) return;
  std::string marks;
  const FileRecord* f = w->file_info;
  for (int i = 0; i < 4; ++i)
    if (f->marker[i].set && f->marker[i].rline == w->rline) marks += static_cast<char>('0' + i);
  const int first = mode_col::markers_end - static_cast<int>(marks.size());
  // The digits are right-aligned at markers_end, and the unused cells of the four-cell area to
  // their left are blanked. Example: markers 1 and 3 give "13" at markers_end - 2, with two blanks
  // before it.
  blank(mode_col::markers_end - 4, 4 - static_cast<int>(marks.size()));
  put(marks, first, colour_of(Colour::Wrapped));
}

void show_status_word(int index) {
  if (index < 0 || index >= STATUS_WORD_COUNT) index = STATUS_NONE;
  display.status_word = index;
  if (!drawing()) return;
  // The blank word takes the help-screen colour during incremental search, and otherwise the
  // mode-line colour.
  uint8_t a = index != STATUS_NONE ? colour_of(Colour::Wrapped)
              : display.isearch    ? colour_of(Colour::HelpScreen)
                                   : mode_attr();
  put(status_words[index], mode_col::status, a);
  if (index == STATUS_NONE && state.window && !display.isearch) draw_marker_digits(state.window);
}

void draw_mode_line() {
  if (!drawing()) return;
  fill(' ', disp.ncols, 0, disp.mode_line, mode_attr());
  draw_counts_field();
  draw_memory_field();
  if (mode.recording) {
    draw_recording_field();
  } else {
    draw_tabs_field();
    draw_indent_field();
    draw_case_field();
    draw_sync_field();
  }
  draw_wrap_field();
  // The character field is drawn here only in draw mode, where it shows just "Draw ".
  if (mode.draw_mode) draw_char_field(state.window);
  draw_trailing_field();
  draw_control_z_field();
  draw_insert_field();
  if (mode.display_cwd) draw_cwd_line();
}

void draw_cwd_line() {
  if (!drawing() || !mode.display_cwd) return;
  std::string dir = current_dir();
  // An empty directory shows as ".".
  if (dir.empty()) dir.push_back('.');
  const uint8_t a = colour_of(Colour::CWD);
  fill(' ', disp.ncols, 0, 0, a);
  put_field(shorten_middle(dir, disp.ncols), 0, 0, a);
}

}  // namespace wyr
