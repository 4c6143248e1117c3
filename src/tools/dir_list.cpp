// The directory list: DirList, and the list every file-name question opens for a pattern or a
// directory.
#include "tools/dir_list.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "config/colours.h"
#include "core/message_text.h"
#include "core/state.h"
#include "core/warning.h"
#include "platform/files.h"
#include "platform/patterns.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "text/load.h"
#include "tools/stamp.h"

namespace wyr {

namespace {

// Drives the directory list. split_list_path turns a typed path into a directory and a pattern.
// read_listing fills a DirListing with picker entries and their details. pick_file loops on
// run_picker, walking into a chosen directory, taking a Tab-edited path, or returning the full
// path of a chosen file. HeaderPainter draws the current entry's details above the list whenever
// the picker asks. with_slash makes a directory string end in '/' so names and patterns can be
// joined to it.
std::string with_slash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The header rows of the directory list for the current entry.
struct HeaderPainter {
  const std::string* title;
  const DirListing* listing;

  void operator()(const PickerLayout& at, int current) const {
    const uint8_t attr = colour_of(Colour::Dialog);
    const int left = at.box_col + 2;
    // Each label, "Directory : " and the rest, is 12 characters. A box 60 wide leaves 60 - 4 - 12
    // = 44 for a value.
    const int field = at.box_width - 4 - 12;  // the room after a label
    const PickEntry& e = listing->entries[static_cast<size_t>(current)];
    // Sorting reorders entries, so details are found through the tag and not by position.
    const DirDetails& d = listing->details[static_cast<size_t>(e.tag)];
    auto row = [&](int r, const std::string& label, const std::string& value) {
      // Each row is blanked first so a shorter value leaves nothing of the previous entry's.
      put_string(std::string(static_cast<size_t>(at.box_width - 4), ' '), at.box_row + r, left, attr);
      put_string(label, at.box_row + r, left, attr);
      put_text(value, at.box_row + r, left + static_cast<int>(label.size()), attr, field);
    };
    row(1, "Directory : ", shorten_middle(name_as_text(*title, state.locale_utf8), field));
    // A long name keeps its end when it is not much longer than the field, else both ends.
    const int name_room = field;
    // With the list 30 wide and a field of 44, names of up to 71 characters keep their end, and
    // longer ones keep both ends.
    const int kind = static_cast<int>(e.name.size()) <= at.width + name_room - 3 ? KEEP_END : KEEP_BOTH;
    row(2, "File name : ", shorten(name_as_text(e.name, state.locale_utf8), name_room, kind));
    row(3, "File time : ", list_time(d.mtime_ns));
    char size[16];
    // The size is right-aligned in 10 places.
    std::snprintf(size, sizeof size, "%10lld", static_cast<long long>(d.size));
    row(4, "File size : ", size);
    // The attribute letters share the size row at column 28.
    put_string(attribute_letters(d.attrib), at.box_row + 4, at.box_col + 28, attr);
    const std::string count = "File count : " + std::to_string(listing->entries.size());
    put_string(count, at.box_row + 4, at.box_col + at.box_width - 2 - static_cast<int>(count.size()), attr);
  }
};

}  // namespace

DirTarget split_list_path(const std::string& path) {
  DirTarget t;
  // An empty path lists everything in the current directory, and so does a null one, through
  // pick_file.
  if (path.empty()) {
    t.dir = current_dir();
    t.pattern = "*";
  } else if (path.back() == '/' || kind_of(path.c_str()) == ATTR_DIRECTORY) {
    t.dir = with_slash(full_path(path));
    t.pattern = "*";
  } else {
    const size_t slash = path.rfind('/');
    t.dir = slash == std::string::npos ? current_dir() : with_slash(full_path(path.substr(0, slash + 1)));
    t.pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (t.pattern.empty()) t.pattern = "*";
  }
  return t;
}

bool read_listing(const DirTarget& target, DirListing* out) {
  out->entries.clear();
  out->details.clear();
  auto add = [out](std::string name, const DirDetails& d) {
    PickEntry e;
    e.name = std::move(name);
    e.path = e.name;
    // Hidden and system entries are drawn in the disabled colour.
    e.colour = (d.attrib & (ATTR_HIDDEN | ATTR_SYSTEM)) ? Colour::Disabled : Colour::Dialog;
    // The tag is the index the details get in the following push_back.
    e.tag = static_cast<int>(out->details.size());
    out->details.push_back(d);
    out->entries.push_back(std::move(e));
  };
  DirScan scan;
  FindEntry found;
  bool any = false;
  for (int r = scan.first((target.dir + target.pattern).c_str(), SCAN_LISTING, &found); r == 0; r = scan.next(&found)) {
    add(found.name, DirDetails{found.size, found.mtime_ns, found.attrib});
    any = true;
  }
  // An unreadable directory and an empty match both give false, and no "../" is added then.
  if (!any) return false;
  if (target.dir != "/") {
    DirDetails up;
    up.attrib = ATTR_DIRECTORY;
    const std::string parent = full_path(target.dir + "..");
    // The parent's attributes are used without the hidden bit. If they cannot be read, it is still
    // marked a directory.
    if (const int a = file_attributes(parent.c_str()); a >= 0) up.attrib = a & ~ATTR_HIDDEN;
    if (int64_t t = 0; file_time(parent.c_str(), &t) == 0) up.mtime_ns = t;
    add("../", up);
  }
  sort_entries(out->entries, PickList::Directory);
  return true;
}

std::string attribute_letters(int attrib) {
  std::string a;
  // A directory shows 'D' even when its archive bit is set.
  a += (attrib & ATTR_DIRECTORY) ? 'D' : (attrib & ATTR_ARCHIVE) ? 'A' : '-';
  a += (attrib & ATTR_SYSTEM) ? 'S' : '-';
  a += (attrib & ATTR_HIDDEN) ? 'H' : '-';
  a += (attrib & ATTR_READONLY) ? 'R' : '-';
  return a;
}

std::string list_time(int64_t mtime_ns) {
  // The nanoseconds are cut to whole seconds for localtime_r, and a failed conversion gives an
  // empty string.
  const std::time_t t = static_cast<std::time_t>(mtime_ns / 1000000000);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return {};
  return format_stamp("%2d %0M %Y   %2H:%0n:%0s", &tm);
}

int pick_file(const char* path, std::string* picked) {
  DirTarget target = split_list_path(path ? path : "");
  DirListing listing;
  if (!read_listing(target, &listing)) {
    show_warning(WARN_WARNING, disp.message_line, "Invalid path or file name");
    return -1;
  }
  int result = -1;
  std::string title;
  for (;;) {
    // The title lives outside the loop because HeaderPainter keeps a pointer to it for the next
    // picker run.
    title = target.dir + target.pattern;
    PickerLayout layout = directory_list_layout();
    layout.header = HeaderPainter{&title, &listing};
    int index = 0;
    // A negative r leaves the list, 1 is Tab, and any other value picks the entry at index.
    const int r = run_picker(listing.entries, title.c_str(), layout, &index);
    DirTarget next = target;
    if (r < 0) break;
    if (r == 1) {
      // Tab: the path is edited where it is shown.
      char buffer[PATH_LEN + 1];
      std::snprintf(buffer, sizeof buffer, "%s", title.c_str());
      // The edit field lies over the "Directory : " row, just after its 12-character label.
      const int col = layout.box_col + 2 + 12;
      if (edit_line(col, layout.box_row + 1, layout.box_width - 4 - 12, colour_of(Colour::Dialog), '_', buffer,
                    sizeof buffer, history(History::Files)) < 0)
        break;
      next = split_list_path(buffer);
    } else {
      const std::string& name = listing.entries[static_cast<size_t>(index)].name;
      // Directory entries end in '/', as "../" does; any other name is a file and is returned with
      // the directory in front.
      if (name.empty() || name.back() != '/') {
        *picked = target.dir + name;
        result = 0;
        break;
      }
      // Walking into a directory keeps the current pattern, since next started as a copy of
      // target.
      next.dir = with_slash(full_path(target.dir + name));
    }
    // A new place that lists nothing keeps the old listing.
    DirListing fresh;
    if (read_listing(next, &fresh)) {
      target = next;
      listing = std::move(fresh);
    }
  }
  // The picker drew over the windows, so they are drawn again when there are any.
  if (state.window) redraw_all();
  return result;
}

int dir_list_command(WindowRecord* w, cmd::CommandId command) {
  char buffer[PATH_LEN + 1] = "";
  // The question goes on the window's bottom row, or on the message line when there is no window.
  const int row = w ? w->bottom : disp.message_line;
  if (prompt_line("Search path or pattern : ", row, buffer, sizeof buffer, history(History::Files)) < 0) return -1;
  std::string picked;
  if (pick_file(buffer, &picked) != 0) return -1;
  return load_into_window(picked.c_str(), LOAD_REDRAW, command);
}

}  // namespace wyr
