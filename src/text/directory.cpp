/*
 * Moves the current directory to the directory of a window's file when exactly one of "TrackPath
 * is on" and "the command is SetDirectory" holds, then redraws the visible windows' headers and,
 * when shown, the directory row.
 */
#include "text/directory.h"

#include <string>

#include "core/state.h"
#include "core/window_walk.h"
#include "platform/files.h"
#include "text/load.h"

namespace wyr {

int set_directory(WindowRecord* w, cmd::CommandId command) {
  if (w) {
    const bool act = (mode.track_path != 0) != (command == cmd::SetDirectory);
    const FileRecord* f = w->file_info;
    if (act && f->file_name[0]) {
      // base_name points into file_name, so the prefix before it keeps the trailing slash:
      // "/a/b.txt" gives "/a/".
      std::string dir(f->file_name, static_cast<size_t>(f->base_name - f->file_name));
      change_dir(dir.c_str());
    }
  }
  // Names are shown relative to the current directory.
  if (load_hooks.draw_header)
    for (WindowRecord* o : all_windows())
      if (o->visible) load_hooks.draw_header(o);
  if (mode.display_cwd && load_hooks.draw_cwd) load_hooks.draw_cwd();
  return 0;
}

}  // namespace wyr
