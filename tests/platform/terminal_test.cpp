#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "config/key_modifiers.h"
#include "platform/cp437.h"
#include "core/state.h"

namespace wyr {
namespace {

// Just enough of a terminal to replay what the encoder sends: cursor moves, SGR, erase, text.
// Anything else it meets is recorded as an error, as are moves outside the screen.
class MiniTerminal {
 public:
  struct Pen {
    int fg = 39, bg = 49;
    bool bold = false, underline = false, reverse = false;
    bool operator==(const Pen&) const = default;
  };
  struct VtCell {
    std::string glyph = " ";
    Pen pen;
  };

  MiniTerminal(int rows, int cols)
      : rows_(rows), cols_(cols), bottom_(rows - 1), cells_(static_cast<size_t>(rows * cols)) {}

  void feed(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      const auto b = static_cast<uint8_t>(s[i]);
      if (b == 0x1b) {
        i = sequence(s, i);
      } else if (b == '\r') {
        col_ = 0;
        ++i;
      } else if (b < 0x20 || b == 0x7f) {
        errors.push_back("control byte " + std::to_string(b));
        ++i;
      } else {
        size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        put(std::string(s.substr(i, len)));
        i += len;
      }
    }
  }

  const VtCell& at(int row, int col) const { return cells_[static_cast<size_t>(row * cols_ + col)]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool cursor_visible = true;
  int shape = 0;
  int sync_depth = 0;
  int region_changes = 0;
  std::vector<std::string> errors;

 private:
  void put(const std::string& glyph) {
    if (row_ >= rows_ || col_ >= cols_) {
      errors.push_back("text outside the screen");
      return;
    }
    cells_[static_cast<size_t>(row_ * cols_ + col_)] = {glyph, pen_};
    if (col_ < cols_ - 1) ++col_;  // no automatic wrap
  }

  void move(int row, int col) {
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_)
      errors.push_back("cursor moved to " + std::to_string(row) + "," + std::to_string(col));
    row_ = std::clamp(row, 0, rows_ - 1);
    col_ = std::clamp(col, 0, cols_ - 1);
  }

  size_t sequence(std::string_view s, size_t i) {
    if (i + 1 >= s.size() || s[i + 1] != '[') {
      errors.push_back("ESC without [");
      return i + 1;
    }
    size_t j = i + 2;
    std::string params, inter;
    while (j < s.size() && s[j] >= 0x30 && s[j] <= 0x3f) params += s[j++];
    while (j < s.size() && s[j] >= 0x20 && s[j] <= 0x2f) inter += s[j++];
    if (j >= s.size()) {
      errors.push_back("cut-off sequence");
      return j;
    }
    const char f = s[j];
    std::vector<int> n;
    if (!params.empty() && params[0] != '?') {
      n.push_back(0);
      for (char c : params) {
        if (c == ';') n.push_back(0);
        else n.back() = n.back() * 10 + (c - '0');
      }
    }
    auto arg = [&](size_t k, int dflt) { return k < n.size() && n[k] ? n[k] : dflt; };
    if (params == "?2026" && inter.empty()) {
      sync_depth += f == 'h' ? 1 : -1;
    } else if (params == "?25" && inter.empty()) {
      cursor_visible = f == 'h';
    } else if (inter == " " && f == 'q') {
      shape = arg(0, 0);
    } else if (!inter.empty() || (!params.empty() && params[0] == '?')) {
      errors.push_back("unexpected sequence " + params + inter + f);
    } else {
      switch (f) {
        case 'H': move(arg(0, 1) - 1, arg(1, 1) - 1); break;
        case 'A': move(row_ - arg(0, 1), col_); break;
        case 'B': move(row_ + arg(0, 1), col_); break;
        case 'C': move(row_, col_ + arg(0, 1)); break;
        case 'D': move(row_, col_ - arg(0, 1)); break;
        case 'G': move(row_, arg(0, 1) - 1); break;
        case 'J':
          if (arg(0, 0) != 2) errors.push_back("partial erase");
          for (VtCell& c : cells_) c = VtCell{" ", pen_};
          break;
        case 'm':
          if (n.empty()) n.push_back(0);
          for (int v : n) sgr(v);
          break;
        case 'r':  // the scrolling region; the cursor goes home
          top_ = arg(0, 1) - 1;
          bottom_ = arg(1, rows_) - 1;
          if (top_ < 0 || bottom_ >= rows_ || top_ >= bottom_) errors.push_back("bad scrolling region");
          row_ = col_ = 0;
          ++region_changes;
          break;
        case 'S':
        case 'T':
          scroll(f == 'S' ? arg(0, 1) : -arg(0, 1));
          break;
        default: errors.push_back(std::string("unexpected final ") + f);
      }
    }
    return j + 1;
  }

  void sgr(int v) {
    if (v == 0) pen_ = Pen{};
    else if (v == 1) pen_.bold = true;
    else if (v == 4) pen_.underline = true;
    else if (v == 7) pen_.reverse = true;
    else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) pen_.fg = v;
    else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) pen_.bg = v;
    else errors.push_back("SGR " + std::to_string(v));
  }

  // The region's lines move up by n (down for n < 0); blank lines in the pen's colours come in.
  void scroll(int n) {
    const int k = n < 0 ? -n : n;
    for (int i = 0; i <= bottom_ - top_; ++i) {
      const int r = n > 0 ? top_ + i : bottom_ - i;
      const int from = n > 0 ? r + k : r - k;
      for (int c = 0; c < cols_; ++c)
        cells_[static_cast<size_t>(r * cols_ + c)] =
            from >= top_ && from <= bottom_ ? cells_[static_cast<size_t>(from * cols_ + c)] : VtCell{" ", pen_};
    }
  }

  int rows_, cols_;
  int top_ = 0, bottom_ = 0;
  int row_ = 0, col_ = 0;
  Pen pen_;
  std::vector<VtCell> cells_;
};

std::string glyph_of(char32_t ch) {
  std::string s;
  append_utf8(s, ch);
  return s;
}

// What a PC colour attribute looks like in ANSI terms.
MiniTerminal::Pen colour_pen(uint8_t attr) {
  static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // PC colour number -> ANSI colour number
  MiniTerminal::Pen p;
  p.fg = (attr & 0x08 ? 90 : 30) + ansi[attr & 7];
  p.bg = (attr & 0x80 ? 100 : 40) + ansi[(attr >> 4) & 7];
  return p;
}

struct Frame {
  int rows, cols;
  std::vector<Cell> grid;
  int cursor_col = 0, cursor_row = 0, shape = 0;
  Frame(int r, int c, Cell fill = Cell{' ', 0x07}) : rows(r), cols(c), grid(static_cast<size_t>(r * c), fill) {}
  Cell& at(int row, int col) { return grid[static_cast<size_t>(row * cols + col)]; }
};

// Encode a frame for a terminal of its own size (or the one given) and replay it.
std::string send(ScreenEncoder& enc, MiniTerminal& term, const Frame& f, int term_rows = 0, int term_cols = 0) {
  std::string out;
  enc.encode(out, f.grid, f.rows, f.cols, f.cursor_col, f.cursor_row, f.shape, term_rows ? term_rows : f.rows,
             term_cols ? term_cols : f.cols);
  term.feed(out);
  return out;
}

void expect_shows(const MiniTerminal& term, Frame& f, bool colour, int rows = -1, int cols = -1) {
  rows = rows < 0 ? f.rows : rows;
  cols = cols < 0 ? f.cols : cols;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const Cell cell = f.at(r, c);
      const auto& vt = term.at(r, c);
      ASSERT_EQ(vt.glyph, glyph_of(cell.ch)) << "at " << r << "," << c;
      if (colour) {
        ASSERT_EQ(vt.pen, colour_pen(cell.attr)) << "at " << r << "," << c << " attr " << int(cell.attr);
      }
    }
}

TEST(TerminalOutput, EveryCharacterAndColourAsItsGlyph) {
  Frame f(16, 16);
  for (int i = 0; i < 256; ++i) f.at(i / 16, i % 16) = Cell{cp437_to_unicode(static_cast<uint8_t>(i)), static_cast<uint8_t>(i)};
  f.cursor_col = 3;
  f.cursor_row = 4;
  ScreenEncoder enc;
  MiniTerminal term(16, 16);
  const std::string out = send(enc, term, f);
  EXPECT_TRUE(term.errors.empty()) << term.errors.front();
  expect_shows(term, f, true);
  // Spot checks of the tables the replay relies on.
  EXPECT_EQ(term.at(0, 1).glyph, "\u263A");  // 0x01
  EXPECT_EQ(term.at(1, 15).glyph, "\u25BC");  // 0x1F
  EXPECT_EQ(term.at(7, 15).glyph, "\u2302");  // 0x7F
  EXPECT_EQ(term.at(12, 4).glyph, "\u2500");  // 0xC4
  EXPECT_EQ(term.at(0, 0).glyph, " ");        // 0x00
  EXPECT_EQ(term.at(15, 15).glyph, " ");      // 0xFF
  EXPECT_EQ(term.at(0, 1).pen.fg, 34);        // PC blue
  EXPECT_EQ(term.at(0, 3).pen.fg, 36);        // cyan
  EXPECT_EQ(term.at(0, 4).pen.fg, 31);        // red
  EXPECT_EQ(term.at(0, 6).pen.fg, 33);        // brown
  EXPECT_EQ(term.at(0, 14).pen.fg, 93);       // yellow
  EXPECT_EQ(term.at(4, 0).pen.bg, 41);        // red background
  EXPECT_EQ(term.at(15, 0).pen.bg, 107);      // bright white background, no blinking
  // One synchronized update, cursor shown where asked.
  EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_EQ(term.sync_depth, 0);
  EXPECT_TRUE(term.cursor_visible);
  EXPECT_EQ(term.row(), 4);
  EXPECT_EQ(term.col(), 3);
}

// A cell's combining marks are written right after its character, whatever the character: an
// ASCII letter takes them as a wide one does.
TEST(TerminalOutput, MarksGoOutWithTheirCharacter) {
  struct Case {
    char32_t base;
    std::vector<char32_t> marks;
    const char* sent;
  };
  const Case cases[] = {
      {U'e', {0x301}, "e\xCC\x81"},
      {U'a', {0x301, 0x323}, "a\xCC\x81\xCC\xA3"},
      {U'\u00E9', {0x323}, "\xC3\xA9\xCC\xA3"},
      {U'\u4E2D', {0x301}, "\xE4\xB8\xAD\xCC\x81"},
  };
  for (const Case& c : cases) {
    Frame f(2, 8);
    Cell cell{c.base, 0x07};
    for (char32_t m : c.marks) cell.add_mark(m);
    f.at(0, 1) = cell;
    if (c.base == U'\u4E2D') f.at(0, 2) = Cell{WIDE_TAIL, 0x07};
    ScreenEncoder enc;
    MiniTerminal term(2, 8);
    const std::string out = send(enc, term, f);
    EXPECT_NE(out.find(c.sent), std::string::npos) << out;
  }
}

TEST(TerminalOutput, OnlyChangesAreSent) {
  Frame f(25, 80);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) f.at(r, c) = Cell{static_cast<uint8_t>('a' + (r + c) % 26), 0x17};
  ScreenEncoder enc;
  MiniTerminal term(25, 80);
  send(enc, term, f);
  EXPECT_EQ(send(enc, term, f), "");  // nothing changed: nothing sent

  f.at(10, 40).ch = 'X';
  const std::string one = send(enc, term, f);
  expect_shows(term, f, true);
  EXPECT_LT(one.size(), 50u) << one;

  f.at(10, 42).ch = 'Y';  // two cells apart in the same colours: no cursor address between them
  f.at(10, 45).attr = 0x4E;
  const std::string row = send(enc, term, f);
  expect_shows(term, f, true);
  EXPECT_LT(row.size(), 70u) << row;

  f.cursor_col = 5;
  f.cursor_row = 20;
  const std::string move = send(enc, term, f);  // only the cursor moved
  EXPECT_EQ(move.find("?25l"), std::string::npos) << move;
  EXPECT_LT(move.size(), 30u) << move;
  EXPECT_EQ(term.row(), 20);
  EXPECT_EQ(term.col(), 5);

  f.cursor_row = -1;
  send(enc, term, f);
  EXPECT_FALSE(term.cursor_visible);
  EXPECT_TRUE(term.errors.empty()) << term.errors.front();
}

// A window that scrolls a few lines: the terminal moves the rows (a scrolling region) and only
// the rows that came into view, and the header that changed, are written. Side-by-side windows,
// where whole rows did not move, are drawn cell by cell as before.
TEST(TerminalOutput, AScrolledWindowMovesItsRowsOnTheTerminal) {
  auto text_line = [](int n) { return "line " + std::to_string(n) + " of a long text with words in it"; };
  auto draw = [&](Frame& f, int first, bool split) {
    for (int c = 0; c < f.cols; ++c) f.at(0, c) = Cell{c < 9 ? static_cast<char32_t>('0' + first % 10) : U'=', 0x1E};
    for (int r = 1; r < f.rows - 2; ++r) {
      const std::string t = text_line(first + r);
      for (int c = 0; c < f.cols; ++c) {
        const bool right = split && c >= f.cols / 2;
        const std::string u = right ? text_line(100 + r) : t;  // the right window stays put
        const size_t i = static_cast<size_t>(right ? c - f.cols / 2 : c);
        f.at(r, c) = Cell{i < u.size() ? static_cast<char32_t>(u[i]) : U' ', static_cast<uint8_t>(r == 3 ? 0x4F : 0x17)};
      }
    }
    for (int c = 0; c < f.cols; ++c) f.at(f.rows - 1, c) = Cell{U'-', 0x70};
  };
  struct Case {
    const char* what;
    int from, to;  // the first line shown, before and after
    bool split;
    bool region;
  };
  const Case cases[] = {
      {"down one line", 10, 11, false, true},   {"up one line", 10, 9, false, true},
      {"down three lines", 10, 13, false, true}, {"up two lines", 10, 8, false, true},
      {"a page: drawn", 10, 30, false, false},   {"side by side: drawn", 10, 11, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Frame f(25, 80);
    draw(f, k.from, k.split);
    ScreenEncoder enc;
    MiniTerminal term(25, 80);
    send(enc, term, f);
    draw(f, k.to, k.split);
    const std::string out = send(enc, term, f);
    EXPECT_TRUE(term.errors.empty()) << term.errors.front();
    expect_shows(term, f, true);
    EXPECT_EQ(term.region_changes > 0, k.region) << out;
    if (k.region) {
      const size_t moved = static_cast<size_t>(k.to > k.from ? k.to - k.from : k.from - k.to);
      EXPECT_LT(out.size(), 120 + moved * 200) << out;  // the header and the rows that came in
    }
  }
}

TEST(TerminalOutput, RandomChangesAlwaysEndWithTheGrid) {
  std::mt19937 rng(77);
  Frame f(12, 40);
  ScreenEncoder enc;
  MiniTerminal term(12, 40);
  for (int round = 0; round < 300; ++round) {
    const int changes = static_cast<int>(rng() % 30);
    for (int i = 0; i < changes; ++i) {
      Cell& c = f.at(static_cast<int>(rng() % 12), static_cast<int>(rng() % 40));
      c.ch = cp437_to_unicode(static_cast<uint8_t>(rng() % 4 ? 'a' + rng() % 3 : rng() % 256));
      if (rng() % 3 == 0) c.attr = static_cast<uint8_t>(rng() % 4 ? 0x07 : rng() % 256);
    }
    f.cursor_row = static_cast<int>(rng() % 13) - 1;
    f.cursor_col = static_cast<int>(rng() % 40);
    f.shape = static_cast<int>(rng() % 3);
    if (round % 50 == 0) enc.invalidate();
    send(enc, term, f);
    ASSERT_TRUE(term.errors.empty()) << "round " << round << ": " << term.errors.front();
    expect_shows(term, f, true);
    ASSERT_EQ(term.sync_depth, 0);
    ASSERT_EQ(term.cursor_visible, f.cursor_row >= 0);
    if (f.cursor_row >= 0) {
      ASSERT_EQ(term.row(), f.cursor_row);
      ASSERT_EQ(term.col(), f.cursor_col);
      static constexpr int kShapes[3] = {3, 5, 1};  // underline, bar, block
      ASSERT_EQ(term.shape, kShapes[f.shape]);
    }
  }
}

TEST(TerminalOutput, MonochromeShowsAttributesAsAMonochromeAdapter) {
  struct Case {
    uint8_t attr;
    bool visible, bold, underline, reverse;
  };
  const Case cases[] = {
      {0x07, true, false, false, false}, {0x70, true, false, false, true}, {0x01, true, false, true, false},
      {0x09, true, true, true, false},   {0x0F, true, true, false, false}, {0x00, false, false, false, false},
      {0x1F, true, true, false, false},  {0x78, true, true, false, true},  {0x08, false, false, false, false},
  };
  Frame f(1, static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) f.at(0, static_cast<int>(i)) = Cell{'X', cases[i].attr};
  ScreenEncoder enc(false);
  MiniTerminal term(1, f.cols);
  const std::string out = send(enc, term, f);
  EXPECT_TRUE(term.errors.empty()) << term.errors.front();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& vt = term.at(0, static_cast<int>(i));
    const Case& c = cases[i];
    EXPECT_EQ(vt.glyph, c.visible ? "X" : " ") << std::hex << int(c.attr);
    EXPECT_EQ(vt.pen.bold, c.bold) << std::hex << int(c.attr);
    EXPECT_EQ(vt.pen.underline, c.underline) << std::hex << int(c.attr);
    EXPECT_EQ(vt.pen.reverse, c.reverse) << std::hex << int(c.attr);
    EXPECT_EQ(vt.pen.fg, 39);  // no colours at all
    EXPECT_EQ(vt.pen.bg, 49);
  }
}

TEST(TerminalOutput, SmallerTerminalIsNeverDrawnOutside) {
  Frame f(10, 40, Cell{'#', 0x1E});
  f.cursor_col = 35;  // outside the terminal: hidden
  f.cursor_row = 2;
  ScreenEncoder enc;
  MiniTerminal small(6, 30);
  send(enc, small, f, 6, 30);
  EXPECT_TRUE(small.errors.empty()) << small.errors.front();
  expect_shows(small, f, true, 6, 30);
  EXPECT_FALSE(small.cursor_visible);

  // The terminal grows back: everything is drawn again.
  MiniTerminal big(10, 40);
  const std::string out = send(enc, big, f);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  expect_shows(big, f, true);
  // And after a repaint request, the last frame in full.
  MiniTerminal again(10, 40);
  std::string re;
  enc.repaint(re, 10, 40);
  again.feed(re);
  expect_shows(again, f, true);
}

TEST(TerminalColour, MonochromeTerminalsAndNoColor) {
  struct Case {
    const char* term;
    const char* no_color;
    bool colour;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, true}, {"screen", nullptr, true},  {"vte-256color", nullptr, true},
      {"linux", "", true},               {"dumb", nullptr, false},   {"vt100", nullptr, false},
      {"vt220", nullptr, false},         {"xterm-mono", nullptr, false}, {"xterm", "1", false},
      {nullptr, nullptr, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(terminal_has_colour(c.term, c.no_color), c.colour) << (c.term ? c.term : "(none)");
}

// The device on a pseudo terminal: the test holds the other side, as the terminal would.
class TerminalDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    set_size(24, 90);
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
    dev_ = std::make_unique<TerminalConsole>(slave_);
  }
  void TearDown() override {
    dev_.reset();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  void set_size(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  // What the device wrote so far.
  std::string output() {
    std::string s;
    char buf[8192];
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) break;
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, static_cast<size_t>(n));
    }
    return s;
  }
  void type(const std::string& bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  KeyCode next_code() {
    KeyEvent ev;
    EXPECT_TRUE(dev_->next_key(&ev));
    return encode_key(ev, false, true);
  }
  // key_waiting does not block: ask until the typed bytes have crossed the pseudo terminal.
  bool waiting_soon() {
    for (int i = 0; i < 200; ++i) {
      if (dev_->key_waiting()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  bool open_device() {
    int rows = 0, cols = 0;
    bool colour = false;
    if (dev_->open(&rows, &cols, &colour) != 0) return false;
    rows_ = rows;
    cols_ = cols;
    return true;
  }

  int master_ = -1, slave_ = -1;
  termios before_{};
  std::unique_ptr<TerminalConsole> dev_;
  int rows_ = 0, cols_ = 0;
};

TEST_F(TerminalDevice, TakesTheTerminalAndGivesItBack) {
  ASSERT_TRUE(open_device());
  EXPECT_EQ(rows_, 24);
  EXPECT_EQ(cols_, 90);
  termios raw{};
  ASSERT_EQ(tcgetattr(slave_, &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
  EXPECT_EQ(raw.c_oflag, before_.c_oflag);
  std::string out = output();
  EXPECT_NE(out.find("\x1b[>4;1m"), std::string::npos);  // modifyOtherKeys
  EXPECT_NE(out.find("\x1b[?2004h"), std::string::npos);  // bracketed paste
  EXPECT_EQ(out.find("\x1b[?1049h"), std::string::npos);  // not yet the editor's screen

  dev_->show_screen(1);
  std::vector<Cell> grid(static_cast<size_t>(24 * 90), Cell{'z', 0x1F});
  dev_->present(grid, 24, 90, 0, 0, 1);
  out = output();
  EXPECT_EQ(out.rfind("\x1b[?1049h", 0), 0u);
  EXPECT_NE(out.find("\x1b[>1u"), std::string::npos);
  EXPECT_NE(out.find("zzzz"), std::string::npos);

  // Around a child process the user's modes are back; then the editor's again.
  dev_->suspend();
  termios mid{};
  tcgetattr(slave_, &mid);
  EXPECT_EQ(mid.c_lflag, before_.c_lflag);
  out = output();
  EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos);
  dev_->present(grid, 24, 90, 0, 0, 1);
  EXPECT_EQ(output(), "");  // the user's screen is never written
  dev_->resume();
  dev_->show_screen(1);
  dev_->present(grid, 24, 90, 0, 0, 1);
  EXPECT_NE(output().find("zzzz"), std::string::npos);  // all drawn again

  dev_->close();
  termios after{};
  tcgetattr(slave_, &after);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  out = output();
  for (const char* seq : {"\x1b[<u", "\x1b[?7h", "\x1b[0 q", "\x1b[?25h", "\x1b[?1049l", "\x1b[?2004l", "\x1b[>4m", "\x1b>",
                          "\x1b[23;0t", "\x1b[?1000l", "\x1b[?1002l", "\x1b[?1006l"})
    EXPECT_NE(out.find(seq), std::string::npos) << seq + 1;
  // The exit resets come before the screen switch that shows the user's screen.
  EXPECT_LT(out.find("\x1b[<u"), out.find("\x1b[?1049l"));
}

TEST_F(TerminalDevice, KeysAndBreaks) {
  ASSERT_TRUE(open_device());
  dev_->show_screen(1);
  type("\x13\x1b[1;2A");
  EXPECT_EQ(next_code(), key::A + 1 + KEY_CTRL);  // Ctrl+S: a key, not flow control
  EXPECT_EQ(next_code(), key::Up | KEY_SHIFT);
  type("\x1b");  // a lone ESC arrives once the line stays quiet
  EXPECT_EQ(next_code(), key::Esc);

  // Polled during a long operation, Ctrl+C is a break; read as a key, it is a key.
  // The device keeps the break for take_break; the editor's state is not its to write.
  state.control_break = 0;
  type("a\x03");
  EXPECT_TRUE(waiting_soon());
  EXPECT_EQ(state.control_break, 0);
  EXPECT_TRUE(dev_->take_break());
  EXPECT_FALSE(dev_->take_break());
  EXPECT_EQ(next_code(), 'a');
  EXPECT_FALSE(dev_->key_waiting());
  type("\x03");
  EXPECT_EQ(next_code(), key::Z + 2 + KEY_CTRL);
  EXPECT_FALSE(dev_->take_break());

  // SIGINT from outside is a break and nothing else.
  raise(SIGINT);
  EXPECT_EQ(state.control_break, 0);
  EXPECT_TRUE(dev_->take_break());
  EXPECT_FALSE(dev_->take_break());
  EXPECT_FALSE(dev_->key_waiting());

  // The other side goes away: no key will ever come.
  ::close(master_);
  master_ = -1;
  KeyEvent ev;
  EXPECT_FALSE(dev_->next_key(&ev));
}

// Whether keys have come, asked between commands to leave a frame out: it reads nothing, so a
// Ctrl+C typed ahead stays a key for the next command rather than becoming a break.
TEST_F(TerminalDevice, InputPendingTakesNothingOut) {
  ASSERT_TRUE(open_device());
  dev_->show_screen(1);
  EXPECT_FALSE(dev_->input_pending());
  type("\x03x");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(dev_->input_pending());
  EXPECT_TRUE(dev_->input_pending());
  EXPECT_FALSE(dev_->take_break());
  EXPECT_EQ(next_code(), key::Z + 2 + KEY_CTRL);
  EXPECT_TRUE(dev_->input_pending());  // the x, decoded already
  EXPECT_EQ(next_code(), 'x');
  EXPECT_FALSE(dev_->input_pending());
}

// A sequence split by a read boundary while the editor is busy (drawing the keys before it)
// for longer than the escape wait: the rest is waiting when the editor comes back, and the
// sequence is one key, never a lone ESC followed by its bytes as typed text.
TEST_F(TerminalDevice, ASplitSequenceIsOneKeyHoweverSlowTheEditor) {
  ASSERT_TRUE(open_device());
  dev_->show_screen(1);
  const struct {
    std::string bytes;
    KeyCode code;
  } cases[] = {
      {"\x1b[B", key::Down},
      {"\x1b[1;5C", key::Right | KEY_CTRL},
      {"\x1bOP", key::F1},
      {"\x1b[15~", key::F1 + 4},
  };
  for (const auto& c : cases) {
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      SCOPED_TRACE("sequence " + std::to_string(&c - cases) + " cut after byte " + std::to_string(cut));
      type(c.bytes.substr(0, cut));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      EXPECT_FALSE(dev_->key_waiting());  // the start is read and held
      type(c.bytes.substr(cut));
      std::this_thread::sleep_for(std::chrono::milliseconds(40));  // the editor is busy
      EXPECT_EQ(next_code(), c.code);
      EXPECT_FALSE(dev_->key_waiting());
    }
  }
}

TEST_F(TerminalDevice, SizeChanges) {
  ASSERT_TRUE(open_device());
  int rows = 0, cols = 0;
  EXPECT_FALSE(dev_->resized(&rows, &cols));
  set_size(30, 100);
  raise(SIGWINCH);
  ASSERT_TRUE(dev_->resized(&rows, &cols));
  EXPECT_EQ(rows, 30);
  EXPECT_EQ(cols, 100);
  EXPECT_FALSE(dev_->resized(&rows, &cols));
  set_size(5, 20);  // however small: what to show then is the console's business
  raise(SIGWINCH);
  ASSERT_TRUE(dev_->resized(&rows, &cols));
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(cols, 20);
}

TEST_F(TerminalDevice, SignalHandlersAreOnlyThereWhileOpen) {
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  ASSERT_TRUE(open_device());
  struct sigaction during {};
  sigaction(SIGTERM, nullptr, &during);
  EXPECT_NE(during.sa_handler, before.sa_handler);
  dev_->close();
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace wyr

namespace wyr {
namespace {

TEST(TerminalSafe, EveryCharacterThatWouldActGetsAVisibleStandIn) {
  struct Case {
    const char* what;
    std::string text;
    bool keep_newlines;
    std::string shown;
  } cases[] = {
      {"plain text and UTF-8 letters", "caf\xc3\xa9 \xe4\xb8\xad", false, "caf\xc3\xa9 \xe4\xb8\xad"},
      {"an escape sequence", "a\x1b]2;x\x07" "b", false, "a^[]2;x^Gb"},
      {"DEL and a tab", "\x7f\t", false, "^?^I"},
      {"a C1 control as a character", "a\xc2\x9b" "1m", false, "a\\x9b1m"},
      {"a lone byte that is not UTF-8", "a\x9b\xff" "b", false, "a??b"},
      {"a cut sequence at the end", "a\xe4\xb8", false, "a??"},
      {"line feeds kept", "one\ntwo\n", true, "one\ntwo\n"},
      {"line feeds shown", "one\ntwo", false, "one^Jtwo"},
      {"carriage return", "x\ry", true, "x^My"},
  };
  for (const Case& c : cases) EXPECT_EQ(terminal_safe(c.text, c.keep_newlines), c.shown) << c.what;
}

}  // namespace
}  // namespace wyr
