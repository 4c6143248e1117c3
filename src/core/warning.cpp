#include "core/warning.h"

#include "core/state.h"

namespace wyr {

void (*warning_screen)(int kind, int row, const std::string& shown);
std::string last_warning;

std::string warning_text(int kind, std::string_view text, int ncols) {
  const int len = static_cast<int>(text.size());
  if (ncols < len + 14) return std::string(text);
  std::string shown;
  if (kind == WARN_WARNING && len + 14 + 9 < ncols) shown = "Warning: ";
  shown += text;
  shown += " : press a key";
  return shown;
}

void show_warning(int kind, int row, std::string_view text) {
  last_warning = std::string(text);
  // A macro that plays with NoWarn goes on without its warnings.
  constexpr uint16_t no_warn = 0x04;
  if (kind == WARN_WARNING && state.macro_executing && (state.macro_flags & no_warn)) return;
  if (warning_screen) warning_screen(kind, row, warning_text(kind, text, disp.ncols));
  if (state.status_flag > 0) state.status_flag = 0;
}

}  // namespace wyr
