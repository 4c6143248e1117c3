// Terminal input bytes to key events.
//
// A terminal sends keys as bytes: characters in UTF-8, control bytes, and escape sequences for
// the cursor, editing and function keys (CSI and SS3 forms with xterm modifier parameters, the
// xterm modifyOtherKeys form CSI 27;mod;code ~ and the CSI u form of the progressive keyboard
// protocol). The decoder turns them into KeyEvents the way the PC keyboard would have reported
// the same keystroke: a named key (0xFF + scan code), the character it types, the modifiers held,
// whether it came from the grey cursor block. It holds no terminal: bytes go in, events come out,
// so it can be fed anything.
//
// A sequence may arrive in pieces. Bytes that could still become a longer sequence (a lone ESC, a
// partial CSI, part of a UTF-8 character) are held back until more bytes come or the reader
// decides that nothing more is coming and calls settle(): then a lone ESC is the Esc key, ESC plus
// a character is Alt with that key, and a cut-off sequence gives no key. Unknown or malformed
// sequences and invalid UTF-8 give no key; the decoder never stalls on them.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace wyr {

class KeyDecoder {
 public:
  // The terminal type (TERM), where its bytes mean something of their own: PuTTY's keypad in
  // application mode, the Linux console's Shift+Tab.
  void set_terminal(std::string_view term);
  // Add bytes as they were read. Complete keys become events at once.
  void feed(std::string_view bytes);
  // Nothing more has come for a while: settle what is held back, and close a paste whose end
  // marker never came.
  void settle();
  // Bytes are held back that may still grow into a longer sequence: the reader should wait a
  // little for more before calling settle().
  bool holding() const { return !buf_.empty(); }
  // A bracketed paste is open (its end marker has not come yet).
  bool in_paste() const { return in_paste_; }
  // A bracketed paste comes out whole, as one event with `paste` set; its text is taken here,
  // in the order of those events: UTF-8 as the terminal sent it, every line break (CR, LF or
  // CR LF) as '\n', tabs kept, other control bytes and escape sequences left out.
  std::string take_paste();

  bool has_event() const { return !events_.empty(); }
  // Take the next event; false when none is complete.
  bool next(KeyEvent* ev);
  // Take out every waiting Ctrl+C and Ctrl+Break; returns how many there were. Used while a long
  // operation polls for a break.
  int take_breaks();
  // Characters typed or pasted that have no code-page-437 form (and so gave no key) since the
  // last call.
  int take_untypeable();

  // The lock states. Terminals that speak the progressive keyboard protocol report them with
  // each key (known once the terminal has answered the protocol query); elsewhere Caps Lock
  // counts as off and Num Lock as on.
  bool caps_lock() const { return caps_; }
  bool num_lock() const { return num_; }
  // The terminal answered the progressive keyboard protocol query (CSI ? flags u).
  bool progressive() const { return progressive_; }

 private:
  // One decoding step over the bytes at the front of the buffer.
  struct Step {
    enum Kind { Need, Nothing, Key, PasteStart, PasteEnd, ProtocolReply, Overlong } kind = Nothing;
    size_t used = 0;
    KeyEvent ev;
    int locks = -1;            // lock bits reported with the key (64 Caps, 128 Num), or -1
    bool untypeable = false;   // a character with no code-page-437 form
  };

  void run(bool settling);
  Step step(std::string_view in, bool settling) const;
  Step escape(std::string_view in, bool settling) const;
  Step plain(std::string_view in, bool settling) const;
  Step utf8(std::string_view in, bool settling) const;
  Step csi(std::string_view in, bool settling) const;
  Step ss3(std::string_view in, bool settling) const;
  Step csi_final(std::string_view params, std::string_view inter, char final_byte) const;
  Step mouse(std::string_view params, bool release) const;
  Step code_key(long code, long mods_value) const;
  // A character: typed text (Shift and Caps Lock already applied) or a key's own code.
  Step character(char32_t cp, uint16_t mods, bool text) const;
  Step alt_char(char c, size_t used) const;

  // Add bytes (no ESC among them) to the open paste's text.
  void paste_bytes(std::string_view bytes);
  void end_paste();

  std::string buf_;
  std::deque<KeyEvent> events_;
  std::string paste_;               // the paste being read
  std::deque<std::string> pastes_;  // finished pastes whose events wait
  bool paste_cr_ = false;           // the paste's last byte was a CR (an LF after it adds nothing)
  bool in_paste_ = false;
  bool skipping_ = false;  // inside an overlong control sequence
  bool caps_ = false;
  bool num_ = true;
  bool progressive_ = false;
  enum class TerminalFamily { Other, Putty, Linux } family_ = TerminalFamily::Other;
  int untypeable_ = 0;
};

}  // namespace wyr
