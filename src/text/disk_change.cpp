#include "text/disk_change.h"

#include <cerrno>

#include "platform/files.h"

namespace wyr {

DiskChange disk_change(const FileRecord* f, DiskIdentity* now) {
  DiskIdentity here{};
  if (now) *now = here;
  if (!f->file_name[0]) return DiskChange::None;
  int error = 0;
  here = disk_identity(f->file_name, &error);
  if (now) *now = here;
  // A name that cannot be looked at (a directory on the way not readable) tells nothing.
  const bool gone = !here.known && (error == ENOENT || error == ENOTDIR);
  if (!f->disk.known) return here.known ? DiskChange::Replaced : DiskChange::None;
  if (!here.known) return gone ? DiskChange::Removed : DiskChange::None;
  if (here.device != f->disk.device || here.inode != f->disk.inode) return DiskChange::Replaced;
  if (here.size != f->disk.size || here.mtime != f->disk.mtime) return DiskChange::Changed;
  return DiskChange::None;
}

void note_on_disk(FileRecord* f, const DiskIdentity& id) {
  f->disk = id;
  f->disk_kept = DiskIdentity{};
}

}  // namespace wyr
