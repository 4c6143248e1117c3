// The console: the only code that touches the display and the keyboard. Everything else draws
// by placing code-page-437 characters with attribute bytes into a grid of cells, and reads keys
// as KeyCodes through read_key.
//
// The grid is the editor's own screen ("video memory"). A ConsoleDevice shows it: the terminal
// device sends what changed to a real terminal; the memory device keeps it for tests and takes
// its keys from a script.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace wyr {

struct Cell {
  uint8_t ch;
  uint8_t attr;  // low nibble foreground, high nibble background
  bool operator==(const Cell&) const = default;
};

// KeyCode values.
using KeyCode = uint16_t;
constexpr KeyCode KEY_NAMED = 0x100;    // named keys: 0xFF + PC scan code
constexpr KeyCode KEY_SHIFT = 0x200;
constexpr KeyCode KEY_CTRL = 0x400;
constexpr KeyCode KEY_ALT = 0x800;
constexpr KeyCode KEY_GREY = 0x1000;    // grey-key marker of a raw key event (never in a KeyCode)
constexpr KeyCode KEY_COMMAND = 0x1000; // 0x1000 | CommandId: a command stroke

// Base codes of named keys.
namespace key {
constexpr KeyCode Esc = 0x100;
constexpr KeyCode Digit1 = 0x101;  // 1..9 then 0 at 0x10A
constexpr KeyCode Digit0 = 0x10A;
constexpr KeyCode Minus = 0x10B;
constexpr KeyCode Equals = 0x10C;
constexpr KeyCode Backspace = 0x10D;
constexpr KeyCode Tab = 0x10E;
constexpr KeyCode Q = 0x10F;  // Q W E R T Y U I O P
constexpr KeyCode LBracket = 0x119;
constexpr KeyCode RBracket = 0x11A;
constexpr KeyCode Enter = 0x11B;
constexpr KeyCode A = 0x11D;  // A S D F G H J K L
constexpr KeyCode Semicolon = 0x126;
constexpr KeyCode Quote = 0x127;
constexpr KeyCode Backquote = 0x128;
constexpr KeyCode Backslash = 0x12A;
constexpr KeyCode Z = 0x12B;  // Z X C V B N M
constexpr KeyCode Comma = 0x132;
constexpr KeyCode Period = 0x133;
constexpr KeyCode Slash = 0x134;
constexpr KeyCode CtrlBreak = 0x135;
constexpr KeyCode PadStar = 0x136;
constexpr KeyCode Space = 0x138;
constexpr KeyCode F1 = 0x13A;  // F1..F10 = 0x13A..0x143
constexpr KeyCode F10 = 0x143;
constexpr KeyCode PadEnter = 0x144;
constexpr KeyCode PadSlash = 0x145;
constexpr KeyCode Home = 0x146;
constexpr KeyCode Up = 0x147;
constexpr KeyCode PgUp = 0x148;
constexpr KeyCode PadMinus = 0x149;
constexpr KeyCode Left = 0x14A;
constexpr KeyCode Center = 0x14B;
constexpr KeyCode Right = 0x14C;
constexpr KeyCode PadPlus = 0x14D;
constexpr KeyCode End = 0x14E;
constexpr KeyCode Down = 0x14F;
constexpr KeyCode PgDn = 0x150;
constexpr KeyCode Ins = 0x151;
constexpr KeyCode Del = 0x152;
constexpr KeyCode PrintScreen = 0x153;
constexpr KeyCode Key102 = 0x155;
constexpr KeyCode F11 = 0x156;
constexpr KeyCode F12 = 0x157;
}  // namespace key

// One key event as a device reports it, before encoding: a named key (0 when the event is only
// a character), the character it types (0 for none), the modifiers held (KEY_SHIFT, KEY_CTRL,
// KEY_ALT), whether it came from the grey cursor block, or an already encoded KeyCode (scripts).
struct KeyEvent {
  KeyCode key = 0;
  uint8_t ch = 0;
  uint16_t mods = 0;
  bool grey = false;
  bool menu = false;        // the Menu key
  bool encoded = false;     // code holds a finished KeyCode
  KeyCode code = 0;
  bool resized = false;     // no key: the device changed size while a key was awaited
};

// What shows the grid and supplies key events.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;
  // Take over the device. Sets the size and whether colours can be shown. 0 or -1.
  virtual int open(int* rows, int* cols, bool* colour) = 0;
  // Give the device back exactly as it was.
  virtual void close() = 0;
  // Around a child process: show the user's screen and give the device back; then take it again.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // 0 the user's screen, 1 the editor's.
  virtual void show_screen(int which) = 0;
  // Bring what the grid holds to the device. cursor_row < 0 hides the cursor. shape: 0 small,
  // 1 medium, 2 large.
  virtual void present(const std::vector<Cell>& grid, int rows, int cols, int cursor_col,
                       int cursor_row, int shape) = 0;
  // A key event waits (does not block).
  virtual bool key_waiting() = 0;
  // Wait for the next key event. Returns false when no key will ever come (a script ran out,
  // the terminal went away).
  virtual bool next_key(KeyEvent* ev) = 0;
  virtual bool caps_lock() = 0;
  virtual bool num_lock() = 0;
  // The device changed size since the last call: the new size.
  virtual bool resized(int* rows, int* cols) = 0;
  // Whether standard input and standard output are something other than the terminal.
  virtual void redirection(bool* input, bool* output);
  // Characters typed since the last call that have no code-page-437 form and so gave no key.
  virtual int take_untypeable() { return 0; }
};

// The device in use; set before console_init.
void set_console_device(std::unique_ptr<ConsoleDevice> device);
ConsoleDevice* console_device();

// Screen operations. Coordinates are screen cells; nothing wraps; output past an edge is cut off.
int console_init();
void console_exit();
void console_suspend();
void console_resume(bool wait);
void show_screen(int which);
void clear_screen();
void put_char(uint8_t ch, int col, int row, uint8_t attr);
void put_string(std::string_view text, int row, int col, uint8_t attr);
void put_cells(const uint8_t* chars, const uint8_t* attrs, int count, int row, int col);
// count > 0 a horizontal run, count < 0 a vertical run of -count cells downwards.
void fill(uint8_t ch, int count, int col, int row, uint8_t attr);
void set_attributes(int col, int row, int count, uint8_t attr);
void save_row(int row, std::vector<Cell>& buffer);
void restore_row(int row, const std::vector<Cell>& buffer);
void save_box(std::vector<Cell>& buffer, int width, int height, int top, int left);
void restore_box(const std::vector<Cell>& buffer, int width, int height, int top, int left);
void draw_shadow(int width, int height, int top, int left);
// A negative column or row hides the cursor.
void set_cursor(int col, int row);
// 0 small, 1 medium, 2 large.
void set_cursor_shape(int shape);
void set_border(int colour);

// The grid, for readers (the display, tests).
const Cell& cell_at(int col, int row);
int cursor_col();
int cursor_row();
int cursor_shape();

// Bring the grid to the device now (the console does this before waiting for a key).
void console_flush();
// At most every 50 ms, for long operations that show progress.
void console_flush_throttled();

// Keyboard operations.
int key_ready();
// Waits for a key and returns it encoded. When no key will ever come, sets state.stop and
// returns 0. A change of the screen size is taken up here (see on_resize).
uint32_t read_key();
// Called by read_key when the screen changed size (the grid and disp have the new size): lays
// the screen out afresh and redraws it, and returns true when it did. A key read for anything
// but a command (a prompt, a dialog, a menu) is then answered with Esc, so that what was drawn
// for the old size goes; the next read for a command calls it again to redraw what that left.
extern bool (*on_resize)();
void flush_keys();
int caps_lock_on();
int num_lock_on();
// How many characters were typed since the last call that have no code-page-437 form (they were
// not typed); the display may tell the user so.
int untypeable_keys();

// Encode a raw key event by the modifier, Num Lock and keys-only rules. Returns 0 for an event
// that gives no key.
KeyCode encode_key(const KeyEvent& ev, bool keys_only, bool num_lock);

// The shadow width for a screen of the given size.
int shadow_width_for(int cols, int rows);

}  // namespace wyr
