/*
 * Builds and shows press-a-key messages. warning_text fits the suffix and prefix to the row width,
 * and with_reason appends the system's reason text. show_warning records the text and drops it for
 * NoWarn macros and keystroke files. Otherwise it passes the text to the screen hook and returns
 * the key.
 */
#include "core/warning.h"

#include <cstring>

#include "core/message_text.h"
#include "core/state.h"

namespace wyr {

int (*warning_screen)(int kind, int row, const std::string& shown);
std::string last_warning;

std::string warning_text(int kind, std::string_view text, int ncols) {
  const int len = static_cast<int>(text.size());
  std::string_view suffix = " : press a key (Esc: skip rest)";
  // The long suffix has 31 characters and the short one 14. If even the short one does not fit,
  // the bare text is returned.
  if (!(kind & WARN_ESC_SKIPS) || ncols < len + static_cast<int>(suffix.size())) suffix = " : press a key";
  const int n = static_cast<int>(suffix.size());
  if (ncols < len + n) return std::string(text);
  std::string shown;
  // The Esc bit is masked off, so an Esc-skipping warning still gets the prefix. Example: 40
  // characters on 80 columns give 40+31+9 = 80, which is not below 80, so the prefix is left out.
  if ((kind & ~WARN_ESC_SKIPS) == WARN_WARNING && len + n + 9 < ncols) shown = "Warning: ";
  shown += text;
  shown += suffix;
  return shown;
}

std::string with_reason(std::string_view message, int error) {
  std::string s(message);
  if (error != 0) {
    s += ": ";
    s += std::strerror(error);
  }
  return s;
}

std::string with_reason(std::string_view first, std::string_view name, std::string_view last, int error) {
  return build_message(first, name, with_reason(last, error));
}

int show_warning(int kind, int row, std::string_view text) {
  last_warning = std::string(text);
  // A macro that plays with NoWarn goes on without its warnings.
  constexpr uint16_t no_warn = 0x04;
  // Only a plain WARN_WARNING is dropped; errors, and warnings with WARN_ESC_SKIPS, still show.
  if (kind == WARN_WARNING && state.macro_executing && (state.macro_flags & no_warn)) return 0;
  // A keystroke file runs unattended: what it was told is reported when it stops.
  if (state.script_playing) return 0;
  // Without a screen hook the key is 0.
  const int key = warning_screen ? warning_screen(kind, row, warning_text(kind, text, disp.ncols)) : 0;
  if (state.status_flag > 0) state.status_flag = 0;
  return key;
}

}  // namespace wyr
