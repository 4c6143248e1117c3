#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/utf8.h"
#include "platform/cp437.h"

namespace wyr {

void (*emergency_save_slot)();
int (*idle_slot)(bool keys_came);

namespace {

using Clock = std::chrono::steady_clock;

// How long bytes that may begin a longer sequence wait for the rest (a lone ESC): short enough
// never to be seen.
constexpr int kSettleMs = 20;
// How long an open bracketed paste waits for its next piece before it counts as ended.
constexpr int kPasteQuietMs = 500;
constexpr int kMaxSide = 4000;

// Taking the terminal for the editor's screen: the alternate screen, no automatic wrap at the
// right edge, and the progressive keyboard protocol in its "disambiguate" level (pushed here and
// popped on leaving, as each screen has its own stack).
constexpr std::string_view kScreenOn = "\x1b[?1049h\x1b[?7l\x1b[>1u\x1b[22;0t";
// Asked once: a terminal that speaks the protocol answers, and then reports the lock keys.
constexpr std::string_view kProtocolQuery = "\x1b[?u";
// The terminal's window title is pushed on taking the screen (CSI 22 t) and popped on leaving it.
constexpr std::string_view kScreenOff = "\x1b[23;0t\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[<u\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h\x1b[?1049l";
// Mouse reports while the editor's screen is shown (when the setting wants them): presses,
// releases and drags, in the SGR form. Leaving the screen turns them off (above).
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// The keyboard: application keypad, xterm modifyOtherKeys level 1, bracketed paste.
constexpr std::string_view kKeyboardOn = "\x1b=\x1b[>4;1m\x1b[?2004h";
// The SGR reset at the end undoes what a terminal that misreads CSI > 4 m as SGR would set.
constexpr std::string_view kKeyboardOff = "\x1b[?2004l\x1b[>4m\x1b>\x1b[0m";

// What the signal handlers need; plain data only, so that they stay async-signal-safe.
int g_tty = -1;
termios g_saved{};     // the user's terminal modes
termios g_raw{};       // the editor's
volatile sig_atomic_t g_raw_on = 0, g_keys_on = 0, g_screen_on = 0;
volatile sig_atomic_t g_winch = 0;   // the size may have changed
volatile sig_atomic_t g_redraw = 0;  // the terminal was handed back and forth: repaint it all
volatile sig_atomic_t g_interrupt = 0;  // SIGINT came: a Control-Break for take_break
int g_wake[2] = {-1, -1};            // written by handlers, so that a wait for keys ends

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kOtherSignals[] = {SIGINT, SIGWINCH, SIGTSTP, SIGCONT, SIGXFSZ};
struct sigaction g_old[65];
bool g_installed[65];

void write_raw(std::string_view s) {
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(g_tty, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void wake() {
  if (g_wake[1] >= 0) {
    const ssize_t n = ::write(g_wake[1], "w", 1);
    (void)n;
  }
}

// Give the terminal back as the user had it. Async-signal-safe.
void restore_now() {
  if (g_tty < 0) return;
  const int saved_errno = errno;
  if (g_screen_on) write_raw(kScreenOff);
  if (g_keys_on) write_raw(kKeyboardOff);
  if (g_raw_on) tcsetattr(g_tty, TCSANOW, &g_saved);
  g_screen_on = 0;
  g_keys_on = 0;
  g_raw_on = 0;
  errno = saved_errno;
}

// Ending signals: the program's data are in a known state only between steps, so a signal that
// comes while a command runs waits for the next look at the terminal, or for the grace time.
volatile sig_atomic_t g_mouse = 0;    // mouse reports wanted on the editor's screen
volatile sig_atomic_t g_at_rest = 0;  // waiting for input: nothing is half changed
volatile sig_atomic_t g_ending = 0;   // the signal that came while a command ran
volatile sig_atomic_t g_going = 0;    // the copies are being made (or were): no second time
constexpr unsigned kGraceSeconds = 2;

bool can_wait(int sig) { return sig == SIGTERM || sig == SIGHUP || sig == SIGQUIT || sig == SIGINT; }

// The signals that end the program: while the copies of the changes are written they wait, so
// that a second one (a hang-up followed by a termination) cannot cut a copy short.
volatile sig_atomic_t g_interrupt_ends = 0;  // no terminal: SIGINT ends the program too

sigset_t ending_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGALRM}) sigaddset(&set, sig);
  if (g_interrupt_ends) sigaddset(&set, SIGINT);
  return set;
}

void block_ending_signals() {
  const sigset_t set = ending_set();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

// Write the copies, once, with every ending signal held back until they are done.
void keep_changes_once() {
  block_ending_signals();
  if (g_going) return;
  g_going = 1;
  if (emergency_save_slot) emergency_save_slot();
}

// Give the terminal back, keep the changes and die of the signal the way it would have killed
// the program (or as the handler that was there before ours would have it). Async-signal-safe.
void end_with(int sig) {
  block_ending_signals();
  restore_now();
  keep_changes_once();
  sigaction(sig, &g_old[sig], nullptr);
  raise(sig);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  // Still here: the signal was taken by the handler that was there before ours.
}

void on_alarm(int) {
  if (g_ending) end_with(g_ending);
}

void on_fatal(int sig) {
  if (!g_going && !g_at_rest && can_wait(sig)) {
    if (!g_ending) {
      g_ending = sig;
      struct sigaction sa {};
      sa.sa_handler = on_alarm;
      sa.sa_mask = ending_set();
      sigaction(SIGALRM, &sa, nullptr);
      alarm(kGraceSeconds);
      wake();
    }
    return;
  }
  end_with(sig);
}

// Called where the data are at rest: an ending signal that waited is taken now.
void end_if_asked() {
  if (g_ending) end_with(g_ending);
}

void on_interrupt(int) { g_interrupt = 1; }

void on_winch(int) {
  g_winch = 1;
  wake();
}

void on_stop(int sig) {
  const int saved_errno = errno;
  const bool screen = g_screen_on, keys = g_keys_on, raw = g_raw_on;
  restore_now();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  struct sigaction mine {};
  sigaction(sig, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);  // stops here until continued
  sigaction(sig, &mine, nullptr);
  if (raw && g_tty >= 0) {
    tcsetattr(g_tty, TCSANOW, &g_raw);
    g_raw_on = 1;
  }
  if (keys) {
    g_keys_on = 1;
    write_raw(kKeyboardOn);
  }
  if (screen) {
    g_screen_on = 1;
    write_raw(kScreenOn);
    if (g_mouse) write_raw(kMouseOn);
  }
  g_winch = 1;
  g_redraw = 1;
  wake();
  errno = saved_errno;
}

void on_continue(int) {
  // Stopped by a signal that cannot be caught: whoever had the terminal meanwhile may have set
  // its modes back.
  if (g_raw_on && g_tty >= 0) tcsetattr(g_tty, TCSANOW, &g_raw);
  g_winch = 1;
  g_redraw = 1;
  wake();
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  if (handler == on_fatal) sa.sa_mask = ending_set();
  sa.sa_flags = flags;
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0) return;
  // A signal the user's environment ignores (nohup) stays ignored.
  if (old.sa_handler == SIG_IGN && sig != SIGINT && sig != SIGWINCH) return;
  if (sigaction(sig, &sa, &g_old[sig]) == 0) g_installed[sig] = true;
}

void install_ending_handlers() {
  for (int sig : kFatalSignals) install(sig, on_fatal, 0);
}

void install_handlers() {
  g_interrupt_ends = 0;
  install_ending_handlers();
  install(SIGINT, on_interrupt, SA_RESTART);
  install(SIGWINCH, on_winch, SA_RESTART);
  install(SIGTSTP, on_stop, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  // A write past the file size limit fails with EFBIG (and the user is asked what to do)
  // instead of ending the editor with every change lost.
  install(SIGXFSZ, SIG_IGN, 0);
}

void remove_handlers() {
  for (int sig : kFatalSignals)
    if (g_installed[sig]) sigaction(sig, &g_old[sig], nullptr), g_installed[sig] = false;
  for (int sig : kOtherSignals)
    if (g_installed[sig]) sigaction(sig, &g_old[sig], nullptr), g_installed[sig] = false;
}

void at_exit() { restore_now(); }

// PC colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2, blue 4.
int ansi_colour(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2); }

void append_number(std::string& out, int n) { out += std::to_string(n); }

// CSI n X, with n left out when it is 1.
std::string csi_count(int n, char final_byte) {
  std::string s = "\x1b[";
  if (n != 1) append_number(s, n);
  s += final_byte;
  return s;
}

std::string cursor_address(int row, int col) {
  std::string s = "\x1b[";
  if (row || col) append_number(s, row + 1);
  if (col) {
    s += ';';
    append_number(s, col + 1);
  }
  s += 'H';
  return s;
}

void keep_shorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

constexpr int kBold = 1, kUnderline = 2, kReverse = 4;

// Two cells are the same: compared as their twelve bytes in two loads, not field by field.
inline bool same_cell(const Cell& a, const Cell& b) {
  uint64_t x, y;
  uint32_t p, q;
  std::memcpy(&x, &a, 8);
  std::memcpy(&y, &b, 8);
  std::memcpy(&p, reinterpret_cast<const char*>(&a) + 8, 4);
  std::memcpy(&q, reinterpret_cast<const char*>(&b) + 8, 4);
  return x == y && p == q;
}

}  // namespace

void watch_ending_signals() {
  g_going = 0;
  g_ending = 0;
  g_interrupt_ends = 1;
  install_ending_handlers();
  install(SIGINT, on_fatal, 0);
  install(SIGXFSZ, SIG_IGN, 0);
}

void stop_watching_ending_signals() {
  remove_handlers();
  g_interrupt_ends = 0;
}

std::string terminal_safe(std::string_view text, bool keep_newlines) {
  std::string out;
  out.reserve(text.size());
  put_terminal_safe(text, keep_newlines, [&](const char* p, size_t n) { out.append(p, n); });
  return out;
}

bool terminal_has_colour(const char* term, const char* no_color) {
  if (no_color && *no_color) return false;
  const std::string_view t = term ? term : "";
  if (t == "dumb") return false;
  if (t.size() > 2 && t[0] == 'v' && t[1] == 't' && t[2] >= '0' && t[2] <= '9') return false;
  if (t.ends_with("-m") || t.ends_with("-mono")) return false;
  return true;
}

// ---- ScreenEncoder ----

void ScreenEncoder::set_colour(bool colour) {
  colour_ = colour;
  full_ = true;
}

ScreenEncoder::Look ScreenEncoder::look(const Cell& c) const {
  Look l;
  if (c.ch >= 0x20 && c.ch < 0x7F && !c.marks[0]) {
    l.glyph[0] = static_cast<char>(c.ch);
    l.n = 1;
  } else if (c.ch == WIDE_TAIL || c.ch < 0x20) {
    l.glyph[0] = ' ';  // never shown on its own
    l.n = 1;
  } else {
    l.n = utf8::encode(c.ch, l.glyph);
    for (char32_t m : c.marks)
      if (m) l.n += utf8::encode(m, l.glyph + l.n);
  }
  if (colour_) {
    l.pen = c.attr;
    return l;
  }
  if ((c.attr & 0x77) == 0) {  // invisible: a blank
    l.glyph[0] = ' ';
    l.n = 1;
    l.pen = 0;
    return l;
  }
  int pen = 0;
  if ((c.attr & 0x77) == 0x70) pen |= kReverse;
  else if ((c.attr & 0x07) == 0x01) pen |= kUnderline;
  if (c.attr & 0x08) pen |= kBold;
  l.pen = pen;
  return l;
}

void ScreenEncoder::set_pen(std::string& out, int pen) {
  if (pen == pen_) return;
  out += "\x1b[";
  if (colour_) {
    const int fg = (pen & 0x08 ? 90 : 30) + ansi_colour(pen & 0x07);
    const int bg = (pen & 0x80 ? 100 : 40) + ansi_colour((pen >> 4) & 0x07);
    const bool fg_changed = pen_ < 0 || (pen_ & 0x0F) != (pen & 0x0F);
    const bool bg_changed = pen_ < 0 || (pen_ & 0xF0) != (pen & 0xF0);
    if (pen_ < 0) out += "0;";
    if (fg_changed) append_number(out, fg);
    if (fg_changed && bg_changed) out += ';';
    if (bg_changed) append_number(out, bg);
  } else {
    // Turning anything off needs a reset; turning things on only adds them.
    const bool reset = pen_ < 0 || (pen_ & ~pen) != 0;
    const int add = reset ? pen : pen & ~pen_;
    std::string parts = reset ? "0" : "";
    for (auto [bit, code] : {std::pair{kBold, "1"}, std::pair{kUnderline, "4"}, std::pair{kReverse, "7"}})
      if (add & bit) {
        if (!parts.empty()) parts += ';';
        parts += code;
      }
    out += parts;
  }
  out += 'm';
  pen_ = pen;
}

void ScreenEncoder::move_to(std::string& out, int row, int col, const std::vector<Cell>* bridge) {
  if (pos_row_ == row && pos_col_ == col) return;
  std::string best = cursor_address(row, col);
  if (pos_row_ >= 0 && pos_col_ >= 0) {
    std::string vertical;
    if (row != pos_row_) vertical = row > pos_row_ ? csi_count(row - pos_row_, 'B') : csi_count(pos_row_ - row, 'A');
    std::string horizontal = csi_count(col + 1, 'G');
    if (col == pos_col_) horizontal.clear();
    else if (col > pos_col_) keep_shorter(horizontal, csi_count(col - pos_col_, 'C'));
    else keep_shorter(horizontal, csi_count(pos_col_ - col, 'D'));
    if (col == 0) keep_shorter(horizontal, "\r");
    keep_shorter(best, vertical + horizontal);
    // A few cells ahead on the same row in the same colours: writing them again is shorter.
    if (bridge && row == pos_row_ && col > pos_col_) {
      std::string again;
      for (int c = pos_col_; c < col && again.size() < best.size(); ++c) {
        const size_t at = static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(c);
        const Cell& cell = (*bridge)[at];
        const bool wide = cell.ch == WIDE_TAIL || (c + 1 < cols_ && (*bridge)[at + 1].ch == WIDE_TAIL);
        const Look l = look(cell);
        if (l.pen != pen_ || wide) {
          again = best;
          break;
        }
        again.append(l.glyph, static_cast<size_t>(l.n));
      }
      keep_shorter(best, std::move(again));
    }
  }
  out += best;
  pos_row_ = row;
  pos_col_ = col;
}

// A cell no frame holds: rows the terminal moved new blank lines into are written in full.
constexpr Cell kUnknownCell{0x110001, 0};

bool ScreenEncoder::row_is(const std::vector<Cell>& grid, int r, int shown_row) const {
  const auto n = static_cast<size_t>(cols_);
  return std::memcmp(&grid[static_cast<size_t>(r) * n], &shown_[static_cast<size_t>(shown_row) * n], sizeof(Cell) * n) == 0;
}

bool ScreenEncoder::scroll_band(std::string& out, const std::vector<Cell>& grid, int vis_rows) {
  if (vis_rows < 4 || cols_ > term_cols_) return false;  // a region moves whole rows of the terminal
  int best_len = 0, best_shift = 0, best_top = 0;
  for (int shift : {1, -1, 2, -2, 3, -3}) {
    // Rows r of the new frame that hold old row r + shift, and had changed: the longest run.
    int run = 0, moved = 0;
    for (int r = 0; r <= vis_rows; ++r) {
      const int from = r + shift;
      const bool same = r < vis_rows && from >= 0 && from < vis_rows && row_is(grid, r, from);
      if (same) {
        ++run;
        if (!row_is(grid, r, r)) ++moved;
        continue;
      }
      if (run > best_len && moved * 2 > run) {
        best_len = run;
        best_shift = shift;
        best_top = r - run;
      }
      run = moved = 0;
    }
  }
  if (best_len < 3) return false;
  // New rows top..top+len-1 are old rows top+shift..: the region spans both.
  const int k = best_shift > 0 ? best_shift : -best_shift;
  const int region_top = best_shift > 0 ? best_top : best_top + best_shift;
  const int region_bottom = region_top + best_len + k - 1;
  out += "\x1b[" + std::to_string(region_top + 1) + ';' + std::to_string(region_bottom + 1) + 'r';
  out += csi_count(k, best_shift > 0 ? 'S' : 'T');
  out += "\x1b[r";
  pos_row_ = pos_col_ = -1;  // setting a region moves the cursor home
  // What the terminal now shows: the band moved, blank lines of unknown colours where it left.
  const auto n = static_cast<size_t>(cols_);
  auto row_at = [&](int r) { return shown_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * n); };
  if (best_shift > 0) {
    std::copy(row_at(region_top + k), row_at(region_bottom + 1), row_at(region_top));
    std::fill(row_at(region_bottom + 1 - k), row_at(region_bottom + 1), kUnknownCell);
  } else {
    std::copy_backward(row_at(region_top), row_at(region_bottom + 1 - k), row_at(region_bottom + 1));
    std::fill(row_at(region_top), row_at(region_top + k), kUnknownCell);
  }
  return true;
}

void ScreenEncoder::encode(std::string& out, const std::vector<Cell>& grid, int rows, int cols, int cursor_col,
                           int cursor_row, int shape, int term_rows, int term_cols) {
  if (grid.size() < static_cast<size_t>(std::max(rows, 0)) * static_cast<size_t>(std::max(cols, 0))) return;
  const bool full = full_ || rows != rows_ || cols != cols_ || term_rows != term_rows_ || term_cols != term_cols_ ||
                    shown_.size() != grid.size();
  rows_ = rows;
  cols_ = cols;
  term_rows_ = term_rows;
  term_cols_ = term_cols;
  cursor_col_ = cursor_col;
  cursor_row_ = cursor_row;
  cursor_shape_ = shape;
  const int vis_rows = std::min(rows, term_rows), vis_cols = std::min(cols, term_cols);

  std::string body;
  if (full) {
    body += "\x1b[0m\x1b[2J";
    pen_ = -1;
    pos_row_ = pos_col_ = -1;
  } else {
    // Most rows did not change: compared as memory first. When several did, they may have
    // scrolled.
    changed_.assign(static_cast<size_t>(vis_rows), 0);
    int count = 0;
    for (int r = 0; r < vis_rows; ++r) {
      changed_[static_cast<size_t>(r)] = !row_is(grid, r, r);
      count += changed_[static_cast<size_t>(r)];
    }
    if (count >= 3 && scroll_band(body, grid, vis_rows)) {
      for (int r = 0; r < vis_rows; ++r) changed_[static_cast<size_t>(r)] = !row_is(grid, r, r);
    }
  }
  for (int r = 0; r < vis_rows; ++r) {
    const size_t row_start = static_cast<size_t>(r) * static_cast<size_t>(cols);
    if (!full && !changed_[static_cast<size_t>(r)]) continue;
    for (int c = 0; c < vis_cols; ++c) {
      // Stretches of eight unchanged cells are passed over at once.
      while (!full && c + 8 <= vis_cols &&
             std::memcmp(&shown_[row_start + static_cast<size_t>(c)], &grid[row_start + static_cast<size_t>(c)], 8 * sizeof(Cell)) == 0 &&
             (c + 8 >= vis_cols || grid[row_start + static_cast<size_t>(c) + 8].ch != WIDE_TAIL))
        c += 8;
      if (c >= vis_cols) break;
      const size_t i = row_start + static_cast<size_t>(c);
      if (grid[i].ch == WIDE_TAIL) continue;  // written with the character to its left
      // A wide character takes the next cell too: it is written again when either half changed.
      const bool wide = c + 1 < vis_cols && grid[i + 1].ch == WIDE_TAIL;
      if (!full && same_cell(shown_[i], grid[i]) && (!wide || same_cell(shown_[i + 1], grid[i + 1]))) continue;
      const Look l = look(grid[i]);
      move_to(body, r, c, &grid);
      set_pen(body, l.pen);
      body.append(l.glyph, static_cast<size_t>(l.n));
      const int next = c + (wide ? 2 : 1);
      // At the right edge the cursor stays put or waits to wrap, depending on the terminal.
      if (next >= term_cols) pos_row_ = pos_col_ = -1;
      else pos_col_ = next;
    }
  }
  if (full) {
    shown_ = grid;
  } else {
    for (int r = 0; r < rows; ++r) {
      const size_t row_start = static_cast<size_t>(r) * static_cast<size_t>(cols);
      Cell* to = &shown_[row_start];
      const Cell* from = &grid[row_start];
      if (std::memcmp(to, from, sizeof(Cell) * static_cast<size_t>(cols)) != 0)
        std::memcpy(to, from, sizeof(Cell) * static_cast<size_t>(cols));
    }
  }
  full_ = false;

  const bool visible = cursor_row >= 0 && cursor_row < vis_rows && cursor_col >= 0 && cursor_col < vis_cols;
  // The cursor is hidden while cells are written, so it is never seen jumping about.
  const bool hide_while_drawing = !body.empty() && cursor_visible_ != 0;
  std::string tail;
  if (visible) {
    move_to(tail, cursor_row, cursor_col, nullptr);
    const int s = std::clamp(shape, 0, 2);
    if (s != shape_) {
      static constexpr const char* kShapes[3] = {"\x1b[3 q", "\x1b[5 q", "\x1b[1 q"};  // underline, bar, block
      tail += kShapes[s];
      shape_ = s;
    }
    if (cursor_visible_ != 1 || hide_while_drawing) tail += "\x1b[?25h";
    cursor_visible_ = 1;
  } else {
    if (cursor_visible_ != 0 && !hide_while_drawing) tail += "\x1b[?25l";
    cursor_visible_ = 0;
  }
  if (body.empty() && tail.empty()) return;
  out += "\x1b[?2026h";
  if (hide_while_drawing) out += "\x1b[?25l";
  out += body;
  out += tail;
  out += "\x1b[?2026l";
}

void ScreenEncoder::repaint(std::string& out, int term_rows, int term_cols) {
  full_ = true;
  cursor_visible_ = -1;
  shape_ = -1;
  const std::vector<Cell> grid = shown_;
  encode(out, grid, rows_, cols_, cursor_col_, cursor_row_, cursor_shape_, term_rows, term_cols);
}

// ---- TerminalConsole ----

TerminalConsole::~TerminalConsole() {
  if (open_) close();
}

int TerminalConsole::open(int* rows, int* cols, bool* colour) {
  if (open_) return -1;
  if (given_fd_ >= 0) {
    in_fd_ = out_fd_ = given_fd_;
  } else if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    in_fd_ = STDIN_FILENO;
    out_fd_ = STDOUT_FILENO;
  } else {
    // A filter (input or output redirected): keys and screen go through the terminal itself.
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    in_fd_ = out_fd_ = fd;
    own_fd_ = true;
  }
  if (!isatty(in_fd_) || tcgetattr(in_fd_, &saved_) != 0) {
    if (own_fd_) ::close(in_fd_);
    in_fd_ = out_fd_ = -1;
    own_fd_ = false;
    return -1;
  }
  colour_ = terminal_has_colour(std::getenv("TERM"), std::getenv("NO_COLOR"));
  encoder_.set_colour(colour_);
  keys_ = KeyDecoder();
  const char* term = std::getenv("TERM");
  keys_.set_terminal(term ? term : "");
  gone_ = false;
  queried_ = false;

  if (pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
  g_tty = out_fd_;
  g_going = 0;
  g_ending = 0;
  g_saved = saved_;
  static bool exit_hook = false;
  if (!exit_hook) exit_hook = std::atexit(at_exit) == 0;
  install_handlers();

  g_winch = 1;
  check_size();
  size_pending_ = false;
  keyboard_on();
  open_ = true;
  *rows = rows_;
  *cols = cols_;
  *colour = colour_;
  return 0;
}

void TerminalConsole::close() {
  if (!open_) return;
  if (screen_) editor_screen_off();
  if (keyboard_) keyboard_off();
  remove_handlers();
  g_tty = -1;
  for (int& fd : g_wake) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  if (own_fd_) ::close(in_fd_);
  in_fd_ = out_fd_ = -1;
  own_fd_ = false;
  open_ = false;
}

void TerminalConsole::suspend() {
  if (!open_) return;
  if (screen_) editor_screen_off();
  if (keyboard_) keyboard_off();
}

void TerminalConsole::resume() {
  if (!open_) return;
  if (!keyboard_) keyboard_on();
  g_winch = 1;  // the child may have seen the terminal change size
}

void TerminalConsole::show_screen(int which) {
  if (!open_) return;
  if (which == 1 && !screen_ && keyboard_) editor_screen_on();
  if (which == 0 && screen_) editor_screen_off();
}

void TerminalConsole::keyboard_on() {
  termios raw = saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Output processing stays as the user had it.
  g_raw = raw;
  g_raw_on = 1;
  tcsetattr(in_fd_, TCSADRAIN, &raw);
  g_keys_on = 1;
  write_out(kKeyboardOn);
  keyboard_ = true;
}

void TerminalConsole::keyboard_off() {
  write_out(kKeyboardOff);
  g_keys_on = 0;
  tcsetattr(in_fd_, TCSADRAIN, &saved_);
  g_raw_on = 0;
  keyboard_ = false;
}

void TerminalConsole::editor_screen_on() {
  g_screen_on = 1;
  std::string s(kScreenOn);
  if (g_mouse) s += kMouseOn;
  if (!queried_) s += kProtocolQuery;
  queried_ = true;
  write_out(s);
  encoder_.invalidate();
  screen_ = true;
}

void TerminalConsole::editor_screen_off() {
  write_out(kScreenOff);
  g_screen_on = 0;
  encoder_.invalidate();
  screen_ = false;
}

void TerminalConsole::write_out(std::string_view s) {
  size_t done = 0;
  while (done < s.size() && out_fd_ >= 0) {
    const ssize_t n = ::write(out_fd_, s.data() + done, s.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{out_fd_, POLLOUT, 0};
      poll(&p, 1, 100);
    } else {
      return;  // the terminal is gone; reading will find out
    }
  }
}

bool TerminalConsole::check_size() {
  bool repaint = false;
  if (g_redraw) {
    g_redraw = 0;
    encoder_.invalidate();
    repaint = true;
  }
  if (!g_winch) return repaint;
  g_winch = 0;
  winsize ws{};
  int rows = 25, cols = 80;
  if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = std::min<int>(ws.ws_row, kMaxSide);
    cols = std::min<int>(ws.ws_col, kMaxSide);
  }
  if (rows != term_rows_ || cols != term_cols_) {
    term_rows_ = rows;
    term_cols_ = cols;
    encoder_.invalidate();
    repaint = true;
  }
  if (rows != rows_ || cols != cols_) {
    rows_ = rows;
    cols_ = cols;
    size_pending_ = true;
  }
  return repaint;
}

bool TerminalConsole::resized(int* rows, int* cols) {
  if (!open_) return false;
  check_size();
  if (!size_pending_) return false;
  size_pending_ = false;
  *rows = rows_;
  *cols = cols_;
  return true;
}

void TerminalConsole::present(const std::vector<Cell>& grid, int rows, int cols, int cursor_col, int cursor_row,
                              int shape) {
  if (!open_ || !screen_) return;  // the user's screen is never written
  check_size();
  out_.clear();
  encoder_.encode(out_, grid, rows, cols, cursor_col, cursor_row, shape, term_rows_, term_cols_);
  if (!out_.empty()) write_out(out_);  // one write for the whole frame
}

void TerminalConsole::set_title(std::string_view title) {
  if (!open_ || !screen_) return;
  std::string seq = "\x1b]2;" + terminal_safe(title) + '\x07';
  write_out(seq);
}

void TerminalConsole::set_mouse(bool on) {
  g_mouse = on;
  if (open_ && screen_) write_out(on ? kMouseOn : kMouseOff);
}

void TerminalConsole::set_clipboard(std::string_view text) {
  if (!open_) return;
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string seq = "\x1b]52;c;";
  seq.reserve(seq.size() + (text.size() + 2) / 3 * 4 + 1);
  for (size_t i = 0; i < text.size(); i += 3) {
    const size_t n = std::min<size_t>(3, text.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<uint8_t>(text[i + k]) : 0u);
    for (size_t k = 0; k < 4; ++k) seq += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  seq += '\x07';
  write_out(seq);
}

int TerminalConsole::read_input(int timeout_ms, bool at_rest) {
  pollfd fds[2] = {{in_fd_, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
  if (at_rest) {
    end_if_asked();
    g_at_rest = 1;
    end_if_asked();
  }
  const int r = poll(fds, g_wake[0] >= 0 ? 2 : 1, timeout_ms);
  g_at_rest = 0;
  if (r <= 0) return 0;  // timeout, or a signal
  if (g_wake[0] >= 0 && (fds[1].revents & POLLIN)) {
    char drain[64];
    while (::read(g_wake[0], drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents & POLLIN) {
    char buf[4096];
    const ssize_t n = ::read(in_fd_, buf, sizeof buf);
    if (n > 0) {
      keys_.feed(std::string_view(buf, static_cast<size_t>(n)));
      last_input_ = Clock::now();
      keys_came_ = true;
      return 1;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    return -1;
  }
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return -1;
  return 0;
}

bool TerminalConsole::key_waiting() {
  if (!open_) return false;
  // Long operations poll this between small steps: look at the terminal at most every
  // millisecond.
  const auto now = Clock::now();
  if (!gone_ && now - last_poll_ >= std::chrono::milliseconds(1)) {
    last_poll_ = now;
    if (read_input(0, false) < 0) gone_ = true;  // a command is under way: not a rest
    const int quiet = keys_.holding() ? kSettleMs : kPasteQuietMs;
    if ((keys_.holding() || keys_.in_paste()) && now - last_input_ >= std::chrono::milliseconds(quiet)) keys_.settle();
  }
  if (keys_.take_breaks() > 0) break_ = true;
  return keys_.has_event();
}

bool TerminalConsole::input_pending() {
  if (!open_ || gone_) return false;
  if (keys_.has_event()) return true;
  pollfd fd{in_fd_, POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
}

bool TerminalConsole::take_break() {
  const bool taken = break_ || g_interrupt;
  break_ = false;
  g_interrupt = 0;
  return taken;
}

bool TerminalConsole::next_key(KeyEvent* ev) {
  if (!open_) return false;
  for (;;) {
    if (keys_.next(ev)) return true;
    if (gone_) {
      keep_changes_once();
      return false;
    }
    if (check_size() && screen_) {
      // Resized while waiting: the console takes the new size and draws the next frame for it.
      *ev = KeyEvent{};
      ev->resized = true;
      return true;
    }
    int wait = -1;
    if (keys_.holding() || keys_.in_paste()) {
      // The rest of a sequence may have come while the editor was busy (drawing the keys before
      // it): a sequence is only cut off when nothing is waiting, however long ago its start came.
      const int got = read_input(0, true);
      if (got != 0) {
        if (got < 0) {
          gone_ = true;
          keys_.settle();
        }
        continue;
      }
      const int limit = keys_.holding() ? kSettleMs : kPasteQuietMs;
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_input_).count();
      if (elapsed >= limit) {
        keys_.settle();
        continue;
      }
      wait = limit - static_cast<int>(elapsed);
    }
    if (wait < 0 && idle_slot) {
      wait = idle_slot(keys_came_);
      keys_came_ = false;
    }
    if (read_input(wait, true) < 0) {
      gone_ = true;
      keys_.settle();
    }
  }
}

}  // namespace wyr
