#include "platform/key_decoder.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace wyr {

namespace {

constexpr char kEsc = '\x1b';
// A control sequence longer than this is garbage: it is dropped rather than waited for.
constexpr size_t kLongestSequence = 64;
constexpr uint16_t kCtrlAlt = KEY_CTRL | KEY_ALT;

// Where each printable ASCII character sits on a US keyboard, and whether it needs Shift.
struct AsciiKey {
  KeyCode key = 0;
  bool shifted = false;
};

constexpr const char* kShiftedChars = "!@#$%^&*()_+{}:\"~<>?|";
constexpr const char* kBaseChars = "1234567890-=[];'`,./\\";

const std::array<AsciiKey, 128>& ascii_keys() {
  static const std::array<AsciiKey, 128> table = [] {
    std::array<AsciiKey, 128> t{};
    auto row = [&t](const char* chars, KeyCode first) {
      for (int i = 0; chars[i]; ++i) {
        const auto c = static_cast<unsigned char>(chars[i]);
        t[c] = {static_cast<KeyCode>(first + i), false};
        if (c >= 'a' && c <= 'z') t[c - 32] = {static_cast<KeyCode>(first + i), true};
      }
    };
    row("1234567890-=", key::Digit1);
    row("qwertyuiop[]", key::Q);
    row("asdfghjkl;'`", key::A);
    row("zxcvbnm,./", key::Z);
    t['\\'] = {key::Backslash, false};
    t[' '] = {key::Space, false};
    for (int i = 0; kShiftedChars[i]; ++i)
      t[static_cast<unsigned char>(kShiftedChars[i])] = {t[static_cast<unsigned char>(kBaseChars[i])].key, true};
    return t;
  }();
  return table;
}

bool is_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The character a key types with Shift, given what it types without.
char32_t shifted_char(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  for (int i = 0; kBaseChars[i]; ++i)
    if (static_cast<unsigned char>(kBaseChars[i]) == c) return static_cast<unsigned char>(kShiftedChars[i]);
  return c;
}

char32_t toggle_case(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 'A' && c <= 'Z') return c + 32;
  return c;
}

// An xterm modifier parameter (1 + Shift 1, Alt 2, Ctrl 4, ...) as modifier bits.
uint16_t modifiers(long value) {
  if (value < 2) return 0;
  const long bits = value - 1;
  uint16_t m = 0;
  if (bits & 1) m |= KEY_SHIFT;
  if (bits & 2) m |= KEY_ALT;
  if (bits & 4) m |= KEY_CTRL;
  return m;
}

// Decode one UTF-8 character: 1 done, 0 cut short, -1 not valid UTF-8 at its first byte.
int decode_utf8(std::string_view in, char32_t* cp, size_t* len) {
  const auto b0 = static_cast<uint8_t>(in[0]);
  size_t n;
  char32_t c;
  uint8_t lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    c = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    c = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    return -1;
  }
  for (size_t i = 1; i < n; ++i) {
    if (i >= in.size()) return 0;
    const auto b = static_cast<uint8_t>(in[i]);
    if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return -1;
    c = (c << 6) | (b & 0x3F);
  }
  *cp = c;
  *len = n;
  return 1;
}

KeyEvent named(KeyCode k, uint16_t mods = 0, bool grey = false) {
  KeyEvent ev;
  ev.key = k;
  ev.mods = mods;
  ev.grey = grey;
  return ev;
}

void add_alt(KeyEvent& ev) {
  ev.mods |= KEY_ALT;
  if (ev.key) ev.ch = 0;  // Alt with a key types nothing
}

// The keys of the CSI n ~ form (and its rxvt variants).
KeyCode tilde_key(long n, bool* grey) {
  *grey = n >= 1 && n <= 8;
  switch (n) {
    case 1: case 7: return key::Home;
    case 2: return key::Ins;
    case 3: return key::Del;
    case 4: case 8: return key::End;
    case 5: return key::PgUp;
    case 6: return key::PgDn;
    case 11: case 12: case 13: case 14: case 15: return static_cast<KeyCode>(key::F1 + (n - 11));
    case 17: case 18: case 19: case 20: case 21: return static_cast<KeyCode>(key::F1 + 5 + (n - 17));
    case 23: return key::F11;
    case 24: return key::F12;
    default: return 0;
  }
}

// F13..F20: the Linux console, rxvt and PuTTY send them for Shift+F3..Shift+F10.
KeyCode shifted_f_key(long n) {
  switch (n) {
    case 25: case 26: return static_cast<KeyCode>(key::F1 + 2 + (n - 25));
    case 28: case 29: return static_cast<KeyCode>(key::F1 + 4 + (n - 28));
    case 31: case 32: case 33: case 34: return static_cast<KeyCode>(key::F1 + 6 + (n - 31));
    default: return 0;
  }
}

// The keypad keys in PC order of their digits 0..9.
constexpr KeyCode kPadDigitKeys[10] = {key::Ins, key::End,  key::Down,  key::PgDn, key::Left,
                                       key::Center, key::Right, key::Home, key::Up, key::PgUp};

}  // namespace

void KeyDecoder::set_terminal(std::string_view term) {
  const auto starts = [&](std::string_view p) { return term.substr(0, p.size()) == p; };
  family_ = starts("putty") ? TerminalFamily::Putty : term == "linux" ? TerminalFamily::Linux : TerminalFamily::Other;
}

void KeyDecoder::feed(std::string_view bytes) {
  buf_.append(bytes);
  run(false);
}

void KeyDecoder::settle() {
  run(true);
  if (in_paste_) end_paste();  // its end marker never came
  skipping_ = false;
}

std::string KeyDecoder::take_paste() {
  if (pastes_.empty()) return {};
  std::string text = std::move(pastes_.front());
  pastes_.pop_front();
  return text;
}

void KeyDecoder::paste_bytes(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    const bool lf_after_cr = b == '\n' && paste_cr_;
    paste_cr_ = b == '\r';
    if (lf_after_cr) continue;
    if (b == '\r' || b == '\n') {
      paste_ += '\n';
    } else if (b >= 0x20 ? b != 0x7F : b == '\t') {
      paste_ += c;
    }
  }
}

void KeyDecoder::end_paste() {
  KeyEvent ev;
  ev.paste = true;
  events_.push_back(ev);
  pastes_.push_back(std::move(paste_));
  paste_.clear();
  paste_cr_ = false;
  in_paste_ = false;
}

bool KeyDecoder::next(KeyEvent* ev) {
  if (events_.empty()) return false;
  *ev = events_.front();
  events_.pop_front();
  return true;
}

int KeyDecoder::take_breaks() {
  const KeyCode c = ascii_keys()['c'].key;
  int n = 0;
  for (auto it = events_.begin(); it != events_.end();) {
    const bool ctrl_c = it->key == c && (it->mods & (KEY_SHIFT | kCtrlAlt)) == KEY_CTRL;
    if (ctrl_c || it->key == key::CtrlBreak) {
      it = events_.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

int KeyDecoder::take_untypeable() {
  const int n = untypeable_;
  untypeable_ = 0;
  return n;
}

void KeyDecoder::run(bool settling) {
  static constexpr std::string_view kPasteEnd = "\x1b[201~";
  size_t pos = 0;
  while (pos < buf_.size()) {
    if (in_paste_) {
      // Pasted text is taken in bulk up to an escape byte: the end marker, or noise.
      const size_t esc = std::min(buf_.find('\x1b', pos), buf_.size());
      paste_bytes(std::string_view(buf_).substr(pos, esc - pos));
      pos = esc;
      if (pos == buf_.size()) break;
      const std::string_view rest = std::string_view(buf_).substr(pos);
      if (rest.substr(0, kPasteEnd.size()) == kPasteEnd) {
        pos += kPasteEnd.size();
        end_paste();
      } else if (rest.size() < kPasteEnd.size() && kPasteEnd.substr(0, rest.size()) == rest && !settling) {
        break;  // perhaps the start of the end marker: wait for the rest
      } else {
        // Another escape sequence inside the text is left out, whole.
        const Step s = escape(rest, settling);
        if (s.kind == Step::Need) break;
        pos += s.used ? s.used : 1;
      }
      continue;
    }
    if (skipping_) {
      // The rest of an overlong control sequence, up to and with its final byte.
      const auto b = static_cast<uint8_t>(buf_[pos]);
      if (b >= 0x20 && b <= 0x7E) ++pos;
      if (b < 0x20 || b >= 0x40) skipping_ = false;
      continue;
    }
    Step s = step(std::string_view(buf_).substr(pos), settling);
    if (s.kind == Step::Need) break;
    pos += s.used ? s.used : 1;
    switch (s.kind) {
      case Step::Key:
        if (s.untypeable) ++untypeable_;
        if (s.locks >= 0 && progressive_) {
          caps_ = (s.locks & 64) != 0;
          num_ = (s.locks & 128) != 0;
        }
        events_.push_back(s.ev);
        break;
      case Step::PasteStart: in_paste_ = true; break;
      case Step::PasteEnd: in_paste_ = false; break;
      case Step::ProtocolReply: progressive_ = true; break;
      case Step::Overlong: skipping_ = true; break;
      default:
        if (s.untypeable) ++untypeable_;
        break;
    }
  }
  buf_.erase(0, pos);
}

KeyDecoder::Step KeyDecoder::step(std::string_view in, bool settling) const {
  return in[0] == kEsc ? escape(in, settling) : plain(in, settling);
}

KeyDecoder::Step KeyDecoder::character(char32_t cp, uint16_t mods, bool text) const {
  Step s;
  if (cp >= 0x20 && cp < 0x7F) {
    const AsciiKey& a = ascii_keys()[cp];
    const bool letter = is_letter(cp);
    char32_t typed = cp;
    if (text) {
      // What the terminal typed already has Shift and Caps Lock applied: tell Shift from them.
      if (a.shifted != (letter && caps_)) mods |= KEY_SHIFT;
    } else {
      // A key code: the key's own character, with the modifiers reported beside it.
      if (a.shifted) mods |= KEY_SHIFT;
      else if (mods & KEY_SHIFT) typed = shifted_char(cp);
      if (letter && caps_) typed = toggle_case(typed);
    }
    s.kind = Step::Key;
    s.ev.key = a.key;
    s.ev.mods = mods;
    s.ev.ch = (mods & kCtrlAlt) ? 0 : static_cast<uint8_t>(typed);
    return s;
  }
  if (cp < 0xA0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return s;  // controls, garbage
  const int c = unicode_to_cp437(cp);
  if (c <= 0) {
    s.kind = Step::Key;
    s.untypeable = true;
    s.ev.text = cp;
    s.ev.mods = mods;
    return s;
  }
  s.kind = Step::Key;
  s.ev.ch = static_cast<uint8_t>(c);
  s.ev.mods = mods;
  return s;
}

KeyDecoder::Step KeyDecoder::utf8(std::string_view in, bool settling) const {
  Step s;
  s.used = 1;
  char32_t cp = 0;
  size_t len = 0;
  const int r = decode_utf8(in, &cp, &len);
  if (r == 0 && !settling) s.kind = Step::Need;
  if (r <= 0) return s;
  s = character(cp, 0, true);
  s.used = len;
  return s;
}

KeyDecoder::Step KeyDecoder::plain(std::string_view in, bool settling) const {
  const auto b = static_cast<uint8_t>(in[0]);
  if (b >= 0x80) return utf8(in, settling);
  Step s;
  s.used = 1;
  if (b >= 0x20 && b < 0x7F) {
    s = character(b, 0, true);
    s.used = 1;
    return s;
  }
  s.kind = Step::Key;
  switch (b) {
    case 0x00: s.ev = named(key::Space, KEY_CTRL); break;
    case 0x08: case 0x7F: s.ev = named(key::Backspace); break;
    case 0x09: s.ev = named(key::Tab); break;
    case 0x0D: s.ev = named(key::Enter); break;
    case 0x1C: s.ev = named(key::Backslash, KEY_CTRL); break;
    case 0x1D: s.ev = named(key::RBracket, KEY_CTRL); break;
    case 0x1E: s.ev = named(key::Digit1 + 5, KEY_CTRL); break;  // Ctrl+6
    case 0x1F: s.ev = named(key::Slash, KEY_CTRL); break;
    default:
      if (b <= 0x1A) {
        s.ev = named(ascii_keys()['a' + b - 1].key, KEY_CTRL);
      } else {
        s.kind = Step::Nothing;  // ESC never gets here
      }
  }
  return s;
}

KeyDecoder::Step KeyDecoder::escape(std::string_view in, bool settling) const {
  Step s;
  s.used = 1;
  if (in.size() == 1) {
    s.kind = settling ? Step::Key : Step::Need;
    s.ev = named(key::Esc);
    return s;
  }
  if (in[1] == '[') return csi(in, settling);
  if (in[1] == 'O') return ss3(in, settling);
  if (in[1] == kEsc) {
    // ESC ESC [ ... is Alt with the key of the sequence (older terminals send Alt so);
    // otherwise the first ESC is the Esc key on its own.
    if (in.size() == 2 && !settling) {
      s.kind = Step::Need;
      return s;
    }
    if (in.size() > 2 && (in[2] == '[' || in[2] == 'O')) {
      Step inner = escape(in.substr(1), settling);
      if (inner.kind == Step::Need) return inner;
      inner.used += 1;
      if (inner.kind == Step::Key) add_alt(inner.ev);
      return inner;
    }
    s.kind = Step::Key;
    s.ev = named(key::Esc);
    return s;
  }
  // The Linux console sends Shift+Tab as ESC TAB, as it does Alt+Tab: the first is the one
  // the editor has a use for.
  if (in[1] == '\t' && family_ == TerminalFamily::Linux) {
    s.kind = Step::Key;
    s.used = 2;
    s.ev = named(key::Tab, KEY_SHIFT);
    return s;
  }
  // ESC and a key: Alt with that key.
  Step inner = plain(in.substr(1), settling);
  if (inner.kind == Step::Need) return inner;
  if (inner.kind != Step::Key && !inner.untypeable) {
    s.kind = Step::Key;  // ESC before a byte that means nothing: the Esc key, then that byte
    s.ev = named(key::Esc);
    return s;
  }
  inner.used += 1;
  if (inner.kind == Step::Key) add_alt(inner.ev);
  return inner;
}

KeyDecoder::Step KeyDecoder::alt_char(char c, size_t used) const {
  Step s = character(static_cast<unsigned char>(c), 0, true);
  add_alt(s.ev);
  s.used = used;
  return s;
}

KeyDecoder::Step KeyDecoder::csi(std::string_view in, bool settling) const {
  const size_t n = in.size();
  Step s;
  if (n == 2) {
    if (!settling) {
      s.kind = Step::Need;
      return s;
    }
    return alt_char('[', 2);
  }
  if (in[2] == '[') {
    // The Linux console's F1..F5: ESC [ [ A..E.
    s.used = 3;
    if (n == 3) {
      if (!settling) s.kind = Step::Need;
      return s;
    }
    if (in[3] >= 'A' && in[3] <= 'E') {
      s.kind = Step::Key;
      s.ev = named(static_cast<KeyCode>(key::F1 + (in[3] - 'A')));
    }
    if (in[3] >= 0x40 && in[3] <= 0x7E) s.used = 4;
    return s;
  }
  size_t p = 2;
  while (p < n && in[p] >= 0x30 && in[p] <= 0x3F) ++p;  // parameter bytes
  size_t q = p;
  while (q < n && in[q] >= 0x20 && in[q] <= 0x2F) ++q;  // intermediate bytes
  const std::string_view params = in.substr(2, p - 2);
  const std::string_view inter = in.substr(p, q - p);
  // rxvt sends Shift with the editing keys as ESC [ n $, which has no final byte.
  const bool rxvt_shift = inter == "$" && p > 2;
  if (q == n) {
    s.used = n;
    if (n >= kLongestSequence) {
      s.kind = Step::Overlong;
      return s;
    }
    if (!settling) {
      s.kind = Step::Need;
      return s;
    }
    if (rxvt_shift) {
      s = csi_final(params, "", '~');
      s.used = n;
      s.ev.mods |= KEY_SHIFT;
    }
    return s;
  }
  const auto f = static_cast<uint8_t>(in[q]);
  if (f >= 0x40 && f <= 0x7E && !rxvt_shift) {
    s = csi_final(params, inter, static_cast<char>(f));
    s.used = q + 1;
    return s;
  }
  // A byte that cannot be part of a control sequence: what came before it was cut short.
  if (rxvt_shift) {
    s = csi_final(params, "", '~');
    s.used = q;
    s.ev.mods |= KEY_SHIFT;
    return s;
  }
  if (q == 2) return alt_char('[', 2);
  s.used = q;
  return s;
}

// An SGR mouse report: CSI < button ; column ; row M (or m for a release), 1-based cells.
KeyDecoder::Step KeyDecoder::mouse(std::string_view params, bool release) const {
  Step s;
  long v[3] = {};
  size_t i = 0;
  for (const char c : params) {
    if (c == ';') {
      if (++i >= 3) return s;
    } else if (c >= '0' && c <= '9') {
      if (v[i] < 100000) v[i] = v[i] * 10 + (c - '0');
    } else {
      return s;
    }
  }
  if (i != 2 || v[1] < 1 || v[2] < 1) return s;
  const long b = v[0];
  s.kind = Step::Key;
  s.ev.mods = static_cast<uint16_t>(((b & 4) ? KEY_SHIFT : 0) | ((b & 8) ? KEY_ALT : 0) | ((b & 16) ? KEY_CTRL : 0));
  s.ev.mouse_col = static_cast<int32_t>(std::min(v[1] - 1, 9999L));
  s.ev.mouse_row = static_cast<int32_t>(std::min(v[2] - 1, 9999L));
  if (b & 64) {
    if ((b & 3) > 1) return Step{};  // sideways wheels
    s.ev.mouse = (b & 3) == 0 ? MOUSE_WHEEL_UP : MOUSE_WHEEL_DOWN;
  } else {
    s.ev.button = static_cast<uint8_t>(b & 3);
    if ((b & 3) == 3 && !release) return Step{};  // a move with no button held
    s.ev.mouse = release ? MOUSE_RELEASE : (b & 32) ? MOUSE_DRAG : MOUSE_PRESS;
  }
  return s;
}

KeyDecoder::Step KeyDecoder::csi_final(std::string_view params, std::string_view inter, char f) const {
  Step s;
  char marker = 0;
  if (!params.empty() && params[0] >= 0x3C) {
    marker = params[0];
    params.remove_prefix(1);
  }
  if (marker == '?' && f == 'u' && inter.empty()) {
    s.kind = Step::ProtocolReply;
    return s;
  }
  if (marker == '<' && (f == 'M' || f == 'm') && inter.empty()) return mouse(params, f == 'm');
  if (marker || !inter.empty()) return s;  // replies and reports this editor never asks for

  // Up to four fields separated by ';', each with up to three parts separated by ':'.
  long field[4][3] = {};
  bool present[4][3] = {};
  size_t fi = 0, si = 0;
  for (char c : params) {
    if (c == ';') {
      if (++fi >= 4) return s;
      si = 0;
    } else if (c == ':') {
      if (++si >= 3) return s;
    } else if (c >= '0' && c <= '9') {
      if (field[fi][si] < 10000000) field[fi][si] = field[fi][si] * 10 + (c - '0');
      present[fi][si] = true;
    } else {
      return s;
    }
  }
  const long p0 = present[0][0] ? field[0][0] : 1;
  const long mods_value = present[1][0] ? field[1][0] : 1;
  if (present[1][1] && field[1][1] == 3) return s;  // a key release
  const uint16_t m = modifiers(mods_value);

  bool grey = true;
  switch (f) {
    case 'A': s.ev = named(key::Up, m, true); break;
    case 'B': s.ev = named(key::Down, m, true); break;
    case 'C': s.ev = named(key::Right, m, true); break;
    case 'D': s.ev = named(key::Left, m, true); break;
    case 'H': s.ev = named(key::Home, m, true); break;
    case 'F': s.ev = named(key::End, m, true); break;
    case 'E': case 'G': s.ev = named(key::Center, m); break;  // keypad 5 without Num Lock
    case 'P': case 'Q': case 'R': case 'S': s.ev = named(static_cast<KeyCode>(key::F1 + (f - 'P')), m); break;
    case 'Z': s.ev = named(key::Tab, m | KEY_SHIFT); break;
    case 'a': case 'b': case 'c': case 'd': {
      // rxvt's Shift with the cursor keys.
      if (!params.empty()) return s;
      static constexpr KeyCode arrows[4] = {key::Up, key::Down, key::Right, key::Left};
      s.ev = named(arrows[f - 'a'], KEY_SHIFT, true);
      break;
    }
    case 'u':
      s = code_key(p0, mods_value);
      if (s.kind == Step::Key && present[1][0]) s.locks = static_cast<int>((mods_value - 1) & 0xC0);
      return s;
    case '~': case '^': case '@': {
      if (f == '~' && p0 == 27 && present[2][0]) return code_key(field[2][0], mods_value);  // modifyOtherKeys
      if (f == '~' && p0 == 200) {
        s.kind = Step::PasteStart;
        return s;
      }
      if (f == '~' && p0 == 201) {
        s.kind = Step::PasteEnd;
        return s;
      }
      KeyCode k = tilde_key(p0, &grey);
      uint16_t extra = 0;
      if (!k && (k = shifted_f_key(p0)) != 0) extra = KEY_SHIFT;
      if (!k) return s;
      // rxvt marks Ctrl with a final ^ and Ctrl+Shift with @.
      extra |= f == '^' ? KEY_CTRL : f == '@' ? KEY_CTRL | KEY_SHIFT : 0;
      s.ev = named(k, m | extra, grey);
      break;
    }
    default:
      return s;
  }
  s.kind = Step::Key;
  if (present[1][0]) s.locks = static_cast<int>((mods_value - 1) & 0xC0);
  return s;
}

KeyDecoder::Step KeyDecoder::code_key(long code, long mods_value) const {
  const uint16_t m = modifiers(mods_value);
  Step s;
  s.kind = Step::Key;
  switch (code) {
    case 13: s.ev = named(key::Enter, m); return s;
    case 9: s.ev = named(key::Tab, m); return s;
    case 27: s.ev = named(key::Esc, m); return s;
    case 8: case 127: s.ev = named(key::Backspace, m); return s;
    default: break;
  }
  if (code >= 0x20 && code < 0x7F) return character(static_cast<char32_t>(code), m, false);
  if (code < 57344 || code > 63743) {
    if (code < 0xA0 || code > 0x10FFFF) return Step{};
    return character(static_cast<char32_t>(code), m, false);
  }
  // The protocol's own codes for keys that have no character.
  const bool bare = (m & (KEY_SHIFT | kCtrlAlt)) == 0;
  const bool no_ctrl_alt = (m & kCtrlAlt) == 0;
  if (code >= 57399 && code <= 57408) {
    // Keypad digits with Num Lock on: a digit, or with Shift the cursor key underneath.
    s.ev = named(kPadDigitKeys[code - 57399], m);
    if (bare) s.ev.ch = static_cast<uint8_t>('0' + (code - 57399));
    return s;
  }
  switch (code) {
    case 57361: s.ev = named(key::PrintScreen, m); return s;
    case 57362:
      if (!(m & KEY_CTRL)) return Step{};
      s.ev = named(key::CtrlBreak);  // Ctrl+Pause is Ctrl-Break, the key code as it stands
      return s;
    case 57363: s.ev.menu = true; return s;
    case 57409:
      s.ev = named(key::Del, m);
      if (bare) s.ev.ch = '.';
      return s;
    case 57410: s.ev = named(key::PadSlash, m); s.ev.ch = no_ctrl_alt ? '/' : 0; return s;
    case 57411: s.ev = named(key::PadStar, m); s.ev.ch = no_ctrl_alt ? '*' : 0; return s;
    case 57412: s.ev = named(key::PadMinus, m); s.ev.ch = no_ctrl_alt ? '-' : 0; return s;
    case 57413: s.ev = named(key::PadPlus, m); s.ev.ch = no_ctrl_alt ? '+' : 0; return s;
    case 57414: s.ev = named(key::PadEnter, m); return s;
    case 57415: return character('=', m, false);
    case 57416: return character(',', m, false);
    default: break;
  }
  if (code >= 57417 && code <= 57427) {
    // Keypad cursor keys (Num Lock off): not the grey block.
    static constexpr KeyCode pad[11] = {key::Left, key::Right, key::Up,  key::Down, key::PgUp,  key::PgDn,
                                        key::Home, key::End,   key::Ins, key::Del,  key::Center};
    s.ev = named(pad[code - 57417], m);
    return s;
  }
  return Step{};  // lock keys, modifier keys, media keys, F13 and up
}

KeyDecoder::Step KeyDecoder::ss3(std::string_view in, bool settling) const {
  const size_t n = in.size();
  Step s;
  if (n == 2) {
    if (!settling) {
      s.kind = Step::Need;
      return s;
    }
    return alt_char('O', 2);
  }
  size_t p = 2;
  while (p < n && ((in[p] >= '0' && in[p] <= '9') || in[p] == ';')) ++p;
  if (p == n) {
    s.used = n;
    if (!settling && n < 16) s.kind = Step::Need;
    return s;
  }
  const char f = in[p];
  if (f < 0x40 || f > 0x7E) {
    if (p == 2) return alt_char('O', 2);
    s.used = p;
    return s;
  }
  s.used = p + 1;
  // Modifiers, when a terminal sends them here, are the last number.
  long value = 1;
  const std::string_view params = in.substr(2, p - 2);
  const size_t semi = params.rfind(';');
  const std::string_view last = semi == std::string_view::npos ? params : params.substr(semi + 1);
  if (!last.empty() && last.size() < 4) {
    value = 0;
    for (char c : last) value = value * 10 + (c - '0');
  }
  const uint16_t m = modifiers(value);
  const bool no_ctrl_alt = (m & kCtrlAlt) == 0;
  s.kind = Step::Key;
  switch (f) {
    case 'A': s.ev = named(key::Up, m, true); break;
    case 'B': s.ev = named(key::Down, m, true); break;
    case 'C': s.ev = named(key::Right, m, true); break;
    case 'D': s.ev = named(key::Left, m, true); break;
    case 'H': s.ev = named(key::Home, m, true); break;
    case 'F': s.ev = named(key::End, m, true); break;
    case 'E': s.ev = named(key::Center, m); break;
    case 'P': case 'Q': case 'R': case 'S':
      if (family_ == TerminalFamily::Putty && params.empty()) {
        // PuTTY's keypad in application mode: Num Lock, /, *, - (its F1..F4 are CSI n ~).
        if (f == 'P') {
          s.kind = Step::Nothing;
          return s;
        }
        static constexpr KeyCode pad[3] = {key::PadSlash, key::PadStar, key::PadMinus};
        static constexpr char typed[3] = {'/', '*', '-'};
        s.ev = named(pad[f - 'Q'], m);
        s.ev.ch = no_ctrl_alt ? static_cast<uint8_t>(typed[f - 'Q']) : 0;
        break;
      }
      s.ev = named(static_cast<KeyCode>(key::F1 + (f - 'P')), m);
      break;
    case 'a': case 'b': case 'c': case 'd': {
      // rxvt's Ctrl with the cursor keys.
      static constexpr KeyCode arrows[4] = {key::Up, key::Down, key::Right, key::Left};
      s.ev = named(arrows[f - 'a'], m | KEY_CTRL, true);
      break;
    }
    // The keypad in application mode.
    case 'M': s.ev = named(key::PadEnter, m); break;
    case 'j': s.ev = named(key::PadStar, m); s.ev.ch = no_ctrl_alt ? '*' : 0; break;
    case 'k': s.ev = named(key::PadPlus, m); s.ev.ch = no_ctrl_alt ? '+' : 0; break;
    case 'm': s.ev = named(key::PadMinus, m); s.ev.ch = no_ctrl_alt ? '-' : 0; break;
    case 'o': s.ev = named(key::PadSlash, m); s.ev.ch = no_ctrl_alt ? '/' : 0; break;
    case 'l':
      if (family_ == TerminalFamily::Putty) {  // PuTTY's keypad +
        s.ev = named(key::PadPlus, m);
        s.ev.ch = no_ctrl_alt ? '+' : 0;
        break;
      }
      { Step c = character(',', m, false); c.used = s.used; return c; }
    case 'X': { Step c = character('=', m, false); c.used = s.used; return c; }
    case 'n':
      s.ev = named(key::Del, m);
      if (m == 0) s.ev.ch = '.';
      break;
    default:
      if (f >= 'p' && f <= 'y') {
        s.ev = named(kPadDigitKeys[f - 'p'], m);
        if (m == 0) s.ev.ch = static_cast<uint8_t>('0' + (f - 'p'));
        break;
      }
      s.kind = Step::Nothing;
      break;
  }
  return s;
}

}  // namespace wyr
