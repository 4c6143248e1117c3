// Press-a-key warnings and errors.
#pragma once

#include <string>
#include <string_view>

namespace wyr {

constexpr int WARN_WARNING = 1;  // shown with the "Warning: " prefix when there is room
constexpr int WARN_ERROR = 2;    // shown without prefix
// Added to a kind: Esc passes over the warnings like it that would follow (the caller sees the
// key), and the suffix says so.
constexpr int WARN_ESC_SKIPS = 4;

// The text as shown on a row of the given width: with the " : press a key" suffix when it fits
// (" : press a key (Esc: skip rest)" for WARN_ESC_SKIPS, where that fits), and for a warning the
// "Warning: " prefix as well when that fits too.
std::string warning_text(int kind, std::string_view text, int ncols);

// A message followed by the system's reason for a failure (errno's text): "cannot write to
// 'f.txt': No space left on device". An error number of 0 adds nothing.
std::string with_reason(std::string_view message, int error);
// The same for a message about a name ("cannot write to '" name "'"): the name is shortened in
// the middle so that the whole message, reason and all, fits the screen's width.
std::string with_reason(std::string_view first, std::string_view name, std::string_view last, int error);

// Show the text on the row, wait for one key and restore the row. The key that was pressed (0
// when none was read), for the few callers that let a key such as Esc mean more.
int show_warning(int kind, int row, std::string_view text);

// The screen half of show_warning, giving the key; set by the screen layer. Until then warnings
// are only kept in last_warning.
extern int (*warning_screen)(int kind, int row, const std::string& shown);
// The last text passed to show_warning (for diagnostics and tests).
extern std::string last_warning;

}  // namespace wyr
