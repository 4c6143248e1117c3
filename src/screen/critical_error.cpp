// The box that asks what to do when a disk operation fails in a way it cannot handle alone (the
// disk is full or broken, the file system is read-only or has gone): Retry or Cancel.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/state.h"
#include "platform/files.h"
#include "screen/console.h"
#include "screen/frame.h"
#include "screen/help.h"
#include "screen/prompt.h"

namespace wyr {

namespace {

constexpr int kWidth = 70, kHeight = 17;
constexpr int kValueCol = 19;  // where the values start in the box

// The symbolic name of an error number.
const char* errno_name(int e) {
  switch (e) {
    case EIO: return "EIO";
    case ENOSPC: return "ENOSPC";
    case EDQUOT: return "EDQUOT";
    case EROFS: return "EROFS";
    case ENXIO: return "ENXIO";
    case ENODEV: return "ENODEV";
    case ESTALE: return "ESTALE";
    case ENOTCONN: return "ENOTCONN";
    case EFBIG: return "EFBIG";
    case ENOMEDIUM: return "ENOMEDIUM";
    case EHOSTDOWN: return "EHOSTDOWN";
    default: return "";
  }
}

// What kind of trouble it is, and where.
const char* error_class(int e) {
  switch (e) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "Out of Resource:  space, channels, etc...";
    case EIO: return "Hardware Failure:  not the fault of wyr";
    case EROFS: return "Authorization: permission problem";
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return "Media:  wrong disk, bad spot, etc...";
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN: return "Not Found:  file/item not found";
    default: return "Unknown";
  }
}

const char* locus(int e) {
  switch (e) {
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN: return "Network";
    default: return "Block Device (disk or disk emulator)";
  }
}

std::string line_row(char left, char fill, char right) {
  std::string s(kWidth, fill);
  s.front() = left;
  s.back() = right;
  return s;
}

}  // namespace

int critical_error_screen(const CriticalError& e) {
  // Double sides, top and bottom; single separators joined to the double sides.
  constexpr char DV = '\xBA', DH = '\xCD', SH = '\xC4';
  std::vector<std::string> rows(kHeight, line_row(DV, ' ', DV));
  rows[0] = line_row('\xC9', DH, '\xBB');
  rows[2] = rows[13] = line_row('\xC7', SH, '\xB6');
  rows[kHeight - 1] = line_row('\xC8', DH, '\xBC');
  centre(rows[1], "WYR Critical Error Handler", kWidth - 2);
  centre(rows[14], "Please enter action:  (C)ancel or (R)etry", kWidth - 2);
  centre(rows[15], "Make room or mend the device first, then Retry.", kWidth - 2);

  const MountInfo m = mount_of(e.name);
  char code[48];
  std::snprintf(code, sizeof code, "%s (%d)", errno_name(e.error), e.error);
  const std::string values[8][2] = {
      {"Error:", std::strerror(e.error)},
      {"Operation:", e.operation ? "Write" : "Read"},
      {"File:", shorten(e.name ? e.name : "", kWidth - kValueCol - 2, KEEP_BOTH)},
      {"Error Code:", code},
      {"Error Class:", error_class(e.error)},
      {"Locus:", locus(e.error)},
      {"File System:", m.type.empty() ? "N/A" : m.type + " on " + m.point},
      {"Device Name:", m.source.empty() ? "N/A" : m.source},
  };
  for (int i = 0; i < 8; ++i) {
    std::string& r = rows[static_cast<size_t>(4 + i)];
    const std::string& label = values[i][0];
    r.replace(static_cast<size_t>(17 - static_cast<int>(label.size())), label.size(), label);
    const std::string v = values[i][1].substr(0, static_cast<size_t>(kWidth - kValueCol - 1));
    r.replace(kValueCol, v.size(), v);
  }

  const int row = std::min(5, std::max(0, disp.nlines - kHeight));
  const int col = std::max(0, std::min(5, (disp.ncols - kWidth) / 2));
  // The answer comes from the keyboard, never from a playing macro.
  const int choice = show_box_rows(rows, row, col, [] {
    for (;;) {
      console_flush();
      const uint32_t key = read_key();
      if (key == 'r' || key == 'R') return CRITICAL_RETRY;
      if (key == 0 || key == 'c' || key == 'C' || key == 'q' || key == 'Q' || key == key::Esc) return CRITICAL_CANCEL;
    }
  });
  set_cursor(0, disp.mode_line);
  return choice;
}

}  // namespace wyr
