/*
 * Builds the text of the current file or of the marked block and feeds it to the configured print
 * command's standard input, then turns any failure into a warning on the message line. print_text
 * walks the lines from first to last and cuts each one by the block kind. print_block asks whether
 * to print the file or the block, builds that text and records where each line starts. Those
 * offsets let the byte count the child has taken so far be shown as a line number while the
 * command runs. The message row is saved before the command starts and restored after it ends.
 */
#include "block/print_block.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "block/block.h"
#include "block/block_lines.h"
#include "block/block_text.h"
#include "core/state.h"
#include "core/warning.h"
#include "edit/edit_common.h"
#include "platform/console_device.h"
#include "platform/cp437.h"
#include "platform/process.h"
#include "screen/console.h"
#include "screen/prompt.h"
#include "text/lines.h"
#include "text/load.h"

namespace wyr {

namespace {

// Long enough for a spooler to take a large file; the user can cancel sooner with Ctrl-Break.
constexpr int kPrintTimeoutMs = 60000;

// Columns from..to (to -1: the end) of a shown line, cut at characters.
std::string columns(const FileRecord* f, std::string t, int from, int to) {
  // Display columns are turned into byte positions in the shown text, with the end taken at column
  // to+1 so that column to itself is included. If the end does not lie past the start, the result
  // is empty.
  const size_t a = static_cast<size_t>(block_text::column_at(f, t, DisplayColumn(from), false).value());
  const size_t b = to < 0 ? t.size() : static_cast<size_t>(block_text::column_at_end(f, t, DisplayColumn(to + 1), false).value());
  return b > a ? t.substr(a, b - a) : std::string();
}

void show_progress(int32_t line, int32_t lines) {
  char text[96];
  std::snprintf(text, sizeof text, "Printing line %-7d of %-7d Press Control-Break to cancel.", static_cast<int>(line),
                static_cast<int>(lines));
  show_message(text, disp.message_line);
  console_flush();
}

}  // namespace

std::string print_text(const FileRecord* f, bool block) {
  const int kind = block ? f->block_type : 0;
  const int32_t first = block ? f->block_br : 1, last = block ? f->block_er : f->length;
  // A stream that begins and ends on one line, with a real end column, is cut like a box from bc
  // to ec. A stream whose end column is -1 is cut by columns to the end of its last line instead.
  const bool one_line_stream = kind == BLOCK_STREAM && first == last && f->block_ec != -1;
  // Conversion from code page 437 happens only when the file is not UTF-8 and the system's text
  // is.
  const bool to_utf8 = !f->utf8 && text_is_utf8(ENCODING_AUTO);
  std::string out;
  const TextLine* l = line_at(f, first, nullptr);
  // The walk stops at the sentinel, so a block row past the end of the file ends the loop early.
  for (int32_t n = first; n <= last && !is_sentinel(l); ++n, l = l->next) {
    std::string t;
    bool has_text = false;
    if (kind == BLOCK_BOX || one_line_stream)
      t = block_lines::box_slice(f, l, f->block_bc, f->block_ec, &has_text);
    else if (kind == BLOCK_STREAM)
      t = columns(f, block_text::shown_text(f, l), n == first ? f->block_bc : 0, n == last ? f->block_ec : -1);
    else
      t = block_text::shown_text(f, l);
    // The printer takes text in the system's encoding, as the terminal does.
    out += to_utf8 ? cp437_text_to_utf8(t) : t;
    out += "\r\n";
  }
  return out;
}

int print_block(WindowRecord* w, cmd::CommandId) {
  if (editing::write_back(w) != 0) return -1;
  static constexpr Choice file_or_block[] = {{'F', 0}, {'B', 1}};
  const int choice = ask_choice("Print file or block?", disp.message_line,
                                CHOICE_LIST | CHOICE_MACRO | CHOICE_ENTER | CHOICE_ESC, file_or_block);
  // Escape, or any other refusal, gives a negative choice and prints nothing.
  if (choice < 0) return -1;
  const bool block = choice == 1;
  const FileRecord* f = w->file_info;
  if (block) {
    // The mark may lie in a file other than the window's, and in that case that file is printed.
    // prepare_block must succeed first.
    if (!state.marked || prepare_block(w) != 0 || !state.marked_file) return -1;
    f = state.marked_file;
  }
  const std::vector<std::string> words = command_words(mode.print_command);
  if (words.empty()) {
    editing::complain("no print command: set PrintCommand in the configuration file");
    return -1;
  }
  const std::string text = print_text(f, block);

  // Where each line starts in the text, for the progress shown while the command takes it.
  std::vector<size_t> starts;
  // Every line ends with CR LF, so each find lands on one, and the loop stops once at reaches
  // text.size(). For example, "ab\r\ncd\r\n" gives starts {0, 4}. Empty text gives no starts, and
  // lines is then 0.
  for (size_t at = 0; at < text.size(); at = text.find("\r\n", at) + 2) starts.push_back(at);
  const int32_t lines = static_cast<int32_t>(starts.size());
  std::vector<Cell> saved;
  save_row(disp.message_line, saved);
  int32_t shown = -1;
  // The break flag is cleared before the run and again after it, so a Ctrl-Break pressed while
  // printing does not reach the next command.
  state.control_break = 0;
  const ChildResult r = run_captured(words, text, kPrintTimeoutMs, 64u << 10, [&](size_t fed) {
    // upper_bound counts the line starts at or before fed, which gives the 1-based number of the
    // line being sent. With starts {0, 4} and fed 5, the line is 2. The callback returns false on
    // a break, and that cancels the child.
    const int32_t line = static_cast<int32_t>(std::upper_bound(starts.begin(), starts.end(), fed) - starts.begin());
    if (line != shown) show_progress(std::min(line, lines), lines);
    shown = line;
    return !console_break();
  });
  state.control_break = 0;
  restore_row(disp.message_line, saved);

  const std::string& name = words[0];
  std::string why;
  // A cancelled print returns without a warning.
  if (r.cancelled)
    return -1;
  if (!r.started)
    why = r.error;
  else if (r.timed_out)
    why = "it did not end within " + std::to_string(kPrintTimeoutMs / 1000) + " seconds";
  else if (r.status != 0) {
    // Only the first line of the command's error output is kept. When that line is empty, the exit
    // status is reported instead.
    why = r.error.substr(0, r.error.find('\n'));
    if (why.empty()) why = "it failed with status " + std::to_string(r.status);
  }
  if (why.empty()) return 0;
  // The reason is cut to 60 characters so that the warning stays short.
  if (why.size() > 60) why.resize(60);
  show_warning(WARN_WARNING, disp.message_line, "cannot print with '" + name + "': " + why);
  return -1;
}

}  // namespace wyr
