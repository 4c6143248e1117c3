// What the tools hand the folders below them.
#include "tools/dir_list.h"
#include "tools/tools.h"
#include "text/load.h"

namespace wyr {

void install_tools() {
  install_diff();
  reset_execute_dialog();
  load_hooks.pick_file = [](const char* path, std::string* picked) { return pick_file(path, picked); };
}

}  // namespace wyr
