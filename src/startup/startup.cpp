#include "startup/startup.h"

namespace wyr {

int run_editor(int, char**) { return 0; }

}  // namespace wyr
