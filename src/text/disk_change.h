// Files that another program wrote to, replaced or removed while they were open: told apart by
// the identity each file record keeps of the file on disk as it was read or last written.
#pragma once

#include "core/records.h"

namespace wyr {

enum class DiskChange {
  None,      // as it was read (or nothing can be told)
  Changed,   // the same file, written to or touched since
  Replaced,  // another file under the name now (also: one where nothing was when it was opened)
  Removed,   // nothing under the name any more
};

// What became of a named file on disk since the record's identity was taken. *now (when
// given) gets the identity on disk now. An unnamed file is never changed.
DiskChange disk_change(const FileRecord* f, DiskIdentity* now = nullptr);

// The file on disk is the text in memory again (read or written): remember it.
void note_on_disk(FileRecord* f, const DiskIdentity& id);

}  // namespace wyr
