// Key codes and key events: what the keyboard devices report and what the key map turns into
// strokes.
#pragma once

#include <cstdint>

namespace wyr {

// KeyCode values.
using KeyCode = uint16_t;
constexpr KeyCode KEY_NAMED = 0x100;    // named keys: 0xFF + PC scan code
constexpr KeyCode KEY_SHIFT = 0x200;
constexpr KeyCode KEY_CTRL = 0x400;
constexpr KeyCode KEY_ALT = 0x800;
constexpr KeyCode KEY_GREY = 0x1000;    // grey-key marker of a raw key event (never in a KeyCode)
constexpr KeyCode KEY_COMMAND = 0x1000; // 0x1000 | CommandId: a command stroke
// A typed character that has no code-page-437 form (the console keeps which one: typed_text()).
// It types like a character key and is bound to nothing.
constexpr KeyCode KEY_TEXT = 0x1FF;
// A bracketed paste from the terminal: its whole text, inserted as text (the console keeps it:
// pasted_text()). Bound to nothing.
constexpr KeyCode KEY_PASTE = 0x1FE;
// A mouse report (the console keeps it: mouse_event()). Bound to nothing.
constexpr KeyCode KEY_MOUSE = 0x1FD;

// What a mouse report says.
constexpr uint8_t MOUSE_PRESS = 1;
constexpr uint8_t MOUSE_RELEASE = 2;
constexpr uint8_t MOUSE_DRAG = 3;  // moved with a button held
constexpr uint8_t MOUSE_WHEEL_UP = 4;
constexpr uint8_t MOUSE_WHEEL_DOWN = 5;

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
  char32_t text = 0;        // a typed character without a code-page-437 form (ch is 0)
  uint16_t mods = 0;
  bool grey = false;
  bool menu = false;        // the Menu key
  bool paste = false;       // a whole bracketed paste; the device has its text (take_paste)
  uint8_t mouse = 0;        // a mouse report (MOUSE_PRESS ...); mods tell the keys held
  uint8_t button = 0;       // 0 left, 1 middle, 2 right
  int32_t mouse_col = 0;    // the cell, from 0
  int32_t mouse_row = 0;
  bool encoded = false;     // code holds a finished KeyCode
  KeyCode code = 0;
  bool resized = false;     // no key: the device changed size while a key was awaited
};

}  // namespace wyr
