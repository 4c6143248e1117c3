// The directory list: the names matching a path or pattern in the list picker, with the details
// of the current one above them, walking into directories until a file is picked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "core/records.h"
#include "screen/picker.h"

namespace wyr {

// What the list shows of one entry besides its name.
struct DirDetails {
  int64_t size = 0;
  int64_t mtime_ns = 0;
  int attrib = 0;  // ATTR_* bits
};

// Where a path or pattern leads: the directory listed (full path, ending in '/') and the name
// pattern inside it ("*" for a directory given alone).
struct DirTarget {
  std::string dir;
  std::string pattern;
};
DirTarget split_list_path(const std::string& path);

// The entries of a listing: the directories (every one, "../" first unless the directory is the
// root) and the files matching the pattern, sorted as the list sorts; details[entry.tag] are the
// entry's details. False when the directory cannot be read or nothing at all is found.
struct DirListing {
  std::vector<PickEntry> entries;
  std::vector<DirDetails> details;
};
bool read_listing(const DirTarget& target, DirListing* out);

// The attribute letters of the list's header: 'A' a file, 'D' a directory (else '-'), then 'S'
// neither, 'H' a hidden name, 'R' not writable.
std::string attribute_letters(int attrib);
// The time as the list shows it: " 5 Mar 2026    9:05:00" (local time).
std::string list_time(int64_t mtime_ns);

// The directory list on a path or pattern: 0 with *picked the full path of the file chosen,
// -1 left (or nothing matched, after a warning).
int pick_file(const char* path, std::string* picked);

// DirList: ask for a path or pattern and load the file picked into a new window.
int dir_list_command(WindowRecord* w, cmd::CommandId);

}  // namespace wyr
