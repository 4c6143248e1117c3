// Showing the help boxes: centred over the screen until a key, the key summary screens (or the
// help file's), the report boxes, and the box that asks what to do after a failed disk operation.
#include "screen/help.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "config/colours.h"
#include "config/keymap.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/frame.h"
#include "screen/prompt.h"

namespace wyr {

// The hooks that higher layers fill in. box_for_command asks dialog_box first, and leaving the
// pointer null skips that step.
HelpHooks help_hooks;

namespace {

// The screens of a help file, when one was read: [0] editing, [1] viewing.
std::vector<std::string> file_screens[2];

// The rows the last report command registered.
std::vector<std::string> text_rows;

// Returns a copy of the rows for a box. Text always gives the registered report rows, which are
// empty when no report is up. Editing and Viewing use the screens of a help file that was read,
// and fall back to the built-in rows when that screen is empty.
std::vector<std::string> rows_of(HelpBox box) {
  if (box == HelpBox::Text) return text_rows;
  if (box == HelpBox::Editing && !file_screens[0].empty()) return file_screens[0];
  if (box == HelpBox::Viewing && !file_screens[1].empty()) return file_screens[1];
  return help_box_rows(box);
}

// The width of a box of these rows: its widest row.
int widest(const std::vector<std::string>& rows) {
  size_t width = 0;
  for (const std::string& r : rows) width = std::max(width, r.size());
  return static_cast<int>(width);
}

// True only when there is a current window whose file record is read-only. A missing window or
// file counts as writable, so Help then shows the editing screen.
bool read_only_file() { return state.window && state.window->file_info && state.window->file_info->read_only; }

}  // namespace

HelpBox box_for_command(cmd::CommandId command) {
  const int c = command;
  // The dialog hook decides first. The command's own case applies only when the hook is absent or
  // answers None, so one command can offer different boxes for different dialog fields.
  if (help_hooks.dialog_box) {
    const HelpBox b = help_hooks.dialog_box(c);
    if (b != HelpBox::None) return b;
  }
  switch (c) {
    case cmd::About: return HelpBox::About;
    case cmd::Help: return read_only_file() ? HelpBox::Viewing : HelpBox::Editing;
    case cmd::RegXForward:
    case cmd::RegXBackward:
    case cmd::RepeatRegXForward:
    case cmd::RepeatRegXBackward:
    case cmd::DefineSearch:
    case cmd::RepeatSearch: return HelpBox::RegularExpressions;
    case cmd::EditFile:
    case cmd::DirList: return HelpBox::Wildcards;
    case cmd::StampFormat: return HelpBox::StampFormats;
    case cmd::BorderBlock: return HelpBox::BorderStyles;
    case cmd::Execute: return HelpBox::Execute;
    case cmd::CharacterSet: return HelpBox::CharacterSet;
    case cmd::Status:
    case cmd::Statistics: return HelpBox::Text;
    default: return HelpBox::None;
  }
}

int show_box_rows(const std::vector<std::string>& rows, int row, int col, const std::function<int()>& wait,
                  void (*extra)(int row, int col)) {
  // The box is as tall as its row count and as wide as its widest row. draw pads shorter rows with
  // blanks, so the drawn rectangle matches the area save_box stored.
  const int height = static_cast<int>(rows.size());
  const int width = widest(rows);
  const int32_t old_pad = disp.pad;
  // disp.pad holds FrameSpace while the box is saved, drawn and restored. Its previous value comes
  // back only after the restore.
  disp.pad = disp.frame_space;
  std::vector<Cell> under;
  save_box(under, width, height, row, col);
  const uint8_t attr = colour_of(Colour::HelpScreen);
  // Draw order matters: the padded rows go first, then extra draws over them (so the rows cannot
  // blank its cells), then the shadow.
  const auto draw = [&] {
    set_cursor(-1, -1);
    for (int i = 0; i < height; ++i) {
      std::string r = rows[static_cast<size_t>(i)];
      r.resize(static_cast<size_t>(width), ' ');
      put_string(r, row + i, col, attr);
    }
    if (extra) extra(row, col);
    draw_shadow(width, height, row, col);
  };
  // The overlay callback moves the box with move_box, saves what lies under the new place and
  // draws again. row and col are captured by reference, so the final restore_box puts back the
  // area at the moved position.
  const ScreenOverlay overlay([&] {
    move_box(&row, &col, height, width);
    save_box(under, width, height, row, col);
    draw();
  }, height, width);
  draw();
  const int result = wait();
  restore_box(under, width, height, row, col);
  disp.pad = old_pad;
  return result;
}

int show_help_box(HelpBox box) {
  const std::vector<std::string> rows = rows_of(box);
  if (rows.empty()) return 0;
  const int height = static_cast<int>(rows.size());
  const int width = widest(rows);
  // Every box except Viewing waits for any key and returns 0. Viewing returns 1 when the key read
  // looks up to the Help command, and help_command takes that as the request to show the editing
  // screen next.
  const auto wait = [box] {
    if (box != HelpBox::Viewing) {
      read_key();
      return 0;
    }
    // The Help key (H among the viewer's letters) shows the other screen.
    state.keys_only = 1;
    return lookup_key(static_cast<Stroke>(read_key())) == cmd::Help ? 1 : 0;
  };
  // A text row cannot hold character 0: it goes into its cell of the grid by itself.
  const auto zero_cell = [](int row, int col) { put_char(0, col + 7, row + 4, colour_of(Colour::HelpScreen)); };
  // The box is centred above the mode line and across the columns, clamped at 0. For example, an
  // 18-row box with mode_line 24 starts at row 3. The unary plus turns the lambda into a function
  // pointer so both branches share one type. Its cell, column col+7 on row row+4, is where
  // character_set_box leaves character 0 blank.
  return show_box_rows(rows, std::max(0, (disp.mode_line - height) / 2), std::max(0, (disp.ncols - width) / 2), wait,
                       box == HelpBox::CharacterSet ? +zero_cell : nullptr);
}

void show_command_help(cmd::CommandId command) {
  const HelpBox box = box_for_command(command);
  if (box == HelpBox::None) return;
  show_help_box(box);
}

// A read-only file gets the viewer screen first; if that screen is closed with the Help key, the
// editing screen follows. The result is always 0.
int help_command(WindowRecord*, cmd::CommandId) {
  if (read_only_file()) {
    if (show_help_box(HelpBox::Viewing) == 1) show_help_box(HelpBox::Editing);
    return 0;
  }
  show_help_box(HelpBox::Editing);
  return 0;
}

int about_command(WindowRecord*, cmd::CommandId) {
  show_help_box(HelpBox::About);
  return 0;
}

int character_set_command(WindowRecord*, cmd::CommandId) {
  show_help_box(HelpBox::CharacterSet);
  return 0;
}

void show_text_box(std::string_view title, std::string_view name, const std::vector<std::string>& report) {
  // The width allows three cells on each side of the longest of the shortened name and the report
  // rows. For example, a longest row of 34 gives width 40.
  const std::string shown = shorten(name, 54, KEEP_BOTH);
  size_t longest = shown.size();
  for (const std::string& r : report) longest = std::max(longest, r.size());
  const int width = static_cast<int>(longest) + 6;
  // Six rows surround the report: top, title, separator (row 2), name, blank and bottom. For
  // example, 3 report rows give height 9, with the report on rows 5 to 7 and the bottom edge on
  // row 8.
  const int height = static_cast<int>(report.size()) + 6;
  const std::vector<int> separators = {2};
  std::vector<std::string> rows = frame_rows(width, height, separators);
  if (rows.empty()) return;
  // put writes from column at, but never before column 1, so the left frame stays. It copies at
  // most width-2 characters.
  const auto put = [&](size_t row, std::string_view text, int at) {
    const size_t n = std::min(text.size(), static_cast<size_t>(width - 2));
    rows[row].replace(static_cast<size_t>(std::max(1, at)), n, text.substr(0, n));
  };
  // A 10-character title in a 40-wide box starts at column 15.
  put(1, title, (width - static_cast<int>(title.size())) / 2);
  put(3, shown, (width - static_cast<int>(shown.size())) / 2);
  // Every report row starts at (width - longest)/2, which is always 3 since width is longest+6, so
  // the rows stay aligned as one block. Empty rows keep the blank row that frame_rows gave them.
  for (size_t i = 0; i < report.size(); ++i)
    if (!report[i].empty()) put(5 + i, report[i], (width - static_cast<int>(longest)) / 2);
  // rows_of reads text_rows for the Text box. The rows are cleared once the box closes, so no
  // stale report is shown later.
  text_rows = std::move(rows);
  show_help_box(HelpBox::Text);
  text_rows.clear();
}

void reset_help_screens() {
  file_screens[0].clear();
  file_screens[1].clear();
  text_rows.clear();
}

void read_help_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  // If the path cannot be opened, the current screens stay as they are.
  if (!in) return;
  std::vector<std::string> screens[2];
  int which = 0;
  bool skipping = false;
  std::string line;
  // The second marker line ends reading, because which then reaches 2. Anything after it is
  // ignored.
  while (which < 2 && std::getline(in, line)) {
    // getline in binary mode keeps the CR of a CRLF ending. Dropping it lets such lines equal the
    // marker and keeps the byte out of the screens.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "<<<>>>") {
      ++which;
      skipping = false;
      continue;
    }
    if (skipping) continue;
    // Each screen keeps at most 50 lines of at most 100 bytes. After the 50th line, the rest up to
    // the next marker is skipped, so 60 lines before the marker leave 50.
    if (line.size() > 100) line.resize(100);
    screens[which].push_back(line);
    if (screens[which].size() >= 50) skipping = true;
  }
  // Both file screens are replaced, each padded to its own widest line. A screen that got no lines
  // stays empty, so rows_of uses the built-in one.
  for (int s = 0; s < 2; ++s) {
    size_t width = 0;
    for (const std::string& l : screens[s]) width = std::max(width, l.size());
    for (std::string& l : screens[s]) l.resize(width, ' ');
    file_screens[s] = std::move(screens[s]);
  }
}

}  // namespace wyr
