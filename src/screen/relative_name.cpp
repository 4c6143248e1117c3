// File names as the user sees them: relative to the current directory where that is shorter,
// and in headers with the directory after the base name.
#include <algorithm>
#include <string>

#include "core/message_text.h"
#include "platform/files.h"
#include "screen/display.h"

namespace wyr {

std::string shorten_middle(std::string_view text, int n) {
  if (n <= 0) return {};
  if (text_cells(text) <= n) return std::string(text);
  if (n <= 3) return std::string(head_cells(text, n));
  const int keep = n - 3;
  const int head = (keep + 1) / 2;
  std::string out(head_cells(text, head));
  out.append("...").append(tail_cells(text, keep - head));
  return out;
}

std::string relative_path(std::string_view path, std::string_view dir_in, bool header_form) {
  if (path.empty()) return {};
  std::string dir(dir_in);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  const size_t last_slash = path.rfind('/');
  const std::string_view base = last_slash == std::string_view::npos ? path : path.substr(last_slash + 1);
  if (dir.empty()) {
    // Without a current directory: the whole path; headers put the base name first.
    if (!header_form || last_slash == std::string_view::npos) return std::string(path);
    return std::string(base) + " - " + std::string(path.substr(0, last_slash + 1));
  }

  std::string_view rest = path;
  bool up = false;
  if (path.substr(0, dir.size()) == dir) {
    rest = path.substr(dir.size());
  } else {
    // One level up, unless the parent is the root.
    const size_t slash = dir.rfind('/', dir.size() - 2);
    if (dir.size() >= 2 && slash != std::string::npos && slash > 0) {
      std::string_view parent = std::string_view(dir).substr(0, slash + 1);
      if (path.substr(0, parent.size()) == parent) {
        rest = path.substr(parent.size());
        up = true;
      }
    }
  }
  const std::string prefix = up ? "../" : "";
  if (header_form) {
    std::string_view inner = rest.substr(!rest.empty() && rest[0] == '/' ? 1 : 0);
    if (std::count(inner.begin(), inner.end(), '/') >= 2)
      return std::string(base) + " - " + prefix + std::string(rest.substr(0, rest.rfind('/') + 1));
  }
  return prefix + std::string(rest);
}

std::string relative_name(const FileRecord* f, bool header_form) {
  if (!f->file_name[0]) return {};
  return relative_path(f->file_name, current_dir(), header_form);
}

}  // namespace wyr
